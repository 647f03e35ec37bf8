#pragma once

#include "datastore/operatorinterface.h"

#include <QTextStream>

// The operator of a command run from a script: messages go to the output,
// and every question is answered "yes" (the command itself is the consent).
class ConsoleOperator final : public datastore::OperatorInterface {
public:
    explicit ConsoleOperator(QTextStream &out) : out_(out) {}

    void message(const QString &text) override { out_ << text.trimmed() << '\n'; }
    bool question(const QString &) override { return true; }
    bool shiftQuestion(const datastore::ShiftQuestion &) override { return true; }
    void beep() override {}
    void setBusy(bool) override {}

private:
    QTextStream &out_;
};
