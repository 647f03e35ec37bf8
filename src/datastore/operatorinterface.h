#pragma once

#include <QString>

namespace datastore {

// The question window of the shift rules: the caption, the question, which
// picture it shows and whether its background is red (a deletion).
struct ShiftQuestion {
    enum class Picture { Deletion, Creation };

    QString caption = QStringLiteral("Zrušit záznam");
    QString text;
    Picture picture = Picture::Deletion;
    bool red = false;
};

// How the record rules talk to the person at the workstation. The program
// implements it with real dialogs; tests with a scripted operator that
// records what was shown and answers as told. Rules never touch widgets.
class OperatorInterface {
public:
    virtual ~OperatorInterface() = default;

    // A plain message box with an OK button.
    virtual void message(const QString &text) = 0;
    // A yes/no question ("&Ano"/"&Ne"); true for yes.
    virtual bool question(const QString &text) = 0;
    // The shift question window; true when answered "&Ano", false for
    // "&Ne" or when closed otherwise.
    virtual bool shiftQuestion(const ShiftQuestion &question) = 0;
    virtual void beep() = 0;
    // The busy (hourglass) cursor on or off.
    virtual void setBusy(bool busy) = 0;
};

// The operator of a program without a screen (tools): messages go nowhere,
// every question is answered "no".
class SilentOperator final : public OperatorInterface {
public:
    void message(const QString &) override {}
    bool question(const QString &) override { return false; }
    bool shiftQuestion(const ShiftQuestion &) override { return false; }
    void beep() override {}
    void setBusy(bool) override {}
};

// Shows the busy cursor for the length of a scope.
class BusyScope {
public:
    explicit BusyScope(OperatorInterface &op) : op_(op) { op_.setBusy(true); }
    ~BusyScope() { op_.setBusy(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    OperatorInterface &op_;
};

} // namespace datastore
