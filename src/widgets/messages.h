#pragma once

#include <QString>

namespace widgets {

// How the program talks to the operator: Czech message boxes with an OK
// button, yes/no questions ("&Ano"/"&Ne"), the error box and the save
// dialog. The application uses real dialogs (DialogMessages); tests install
// a scripted implementation so nothing ever blocks on a modal window.
class Messages {
public:
    virtual ~Messages() = default;

    virtual void information(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
    // True for "&Ano".
    virtual bool question(const QString &text) = 0;
    // The chosen file path, or empty when the operator cancelled. The
    // dialog proposes defaultName with the extension and asks before
    // overwriting an existing file.
    virtual QString saveFileName(const QString &title, const QString &defaultName, const QString &extension) = 0;

    // The implementation in use: the installed one, else real dialogs.
    static Messages &current();
    // Installs an implementation (not owned); nullptr restores the dialogs.
    static void install(Messages *messages);
};

} // namespace widgets
