#pragma once

#include "datastore/operatorinterface.h"

// The operator of a benchmark workstation: says yes to every question and
// keeps the last message it was shown.
class AnsweringOperator final : public datastore::OperatorInterface {
public:
    void message(const QString &text) override { lastMessage = text.simplified(); }
    bool question(const QString &) override { return true; }
    bool shiftQuestion(const datastore::ShiftQuestion &) override { return true; }
    void beep() override {}
    void setBusy(bool) override {}

    QString lastMessage;
};
