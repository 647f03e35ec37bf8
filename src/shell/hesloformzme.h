/*
 * Declares the own-password dialog, with its message texts and its widgets as public members, so
 * outside code can fill the fields or press the buttons. changePassword is the single action, and
 * it reports whether the stored password was replaced.
 */
#pragma once

#include "shellwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

// The change of the logged-in user's own password.
class HesloZMEForm : public ShellWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Změna hesla uživatele");
    static inline const QString WrongOld = QStringLiteral("Zadali jste nesprávné původní heslo !");
    static inline const QString Mismatch = QStringLiteral("Nové heslo není shodné s potvrzením !");
    static inline const QString EmptyNew = QStringLiteral("Nové heslo nesmí být prázdné !");
    static inline const QString Changed = QStringLiteral("Heslo bylo změno !");

    explicit HesloZMEForm(HlavniForm &main);

    QLabel *UserLabel = nullptr;
    QLineEdit *OldPassword = nullptr;
    QLineEdit *NewPassword = nullptr;
    QLineEdit *Confirmation = nullptr;
    QPushButton *ChangeButton = nullptr;
    QPushButton *EndButton = nullptr;

    // "&Změnit heslo": true when the password was changed.
    bool changePassword();
};

} // namespace shell
