#pragma once

#include "datastore/operatorinterface.h"

#include <QList>
#include <QStringList>

namespace testing_support {

// The operator of the rule tests: records every message, question and beep,
// and answers questions from a script (yes by default).
class ScriptedOperator final : public datastore::OperatorInterface {
public:
    QStringList messages;
    QStringList questions;
    QList<datastore::ShiftQuestion> shiftQuestions;
    int beeps = 0;
    int busyDepth = 0;
    int maxBusyDepth = 0;
    QList<bool> answers;       // consumed in order; empty: answerByDefault
    bool answerByDefault = true;

    void message(const QString &text) override { messages << text; }
    bool question(const QString &text) override
    {
        questions << text;
        return nextAnswer();
    }
    bool shiftQuestion(const datastore::ShiftQuestion &question) override
    {
        shiftQuestions << question;
        return nextAnswer();
    }
    void beep() override { ++beeps; }
    void setBusy(bool busy) override
    {
        busyDepth += busy ? 1 : -1;
        maxBusyDepth = std::max(maxBusyDepth, busyDepth);
    }

    void clear()
    {
        messages.clear();
        questions.clear();
        shiftQuestions.clear();
        beeps = 0;
    }

private:
    bool nextAnswer() { return answers.isEmpty() ? answerByDefault : answers.takeFirst(); }
};

} // namespace testing_support
