#pragma once

#include "datastore/operatorinterface.h"

namespace shell {

// The operator of the record rules at a real screen: messages and yes/no
// questions through widgets::Messages (scriptable in tests), the question
// window DotazForm, the bell and the busy cursor.
class GuiOperator final : public datastore::OperatorInterface {
public:
    void message(const QString &text) override;
    bool question(const QString &text) override;
    bool shiftQuestion(const datastore::ShiftQuestion &question) override;
    void beep() override;
    void setBusy(bool busy) override;

    int busyDepth() const { return busyDepth_; }

private:
    int busyDepth_ = 0;
};

// The hourglass for the length of a scope, without an operator.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace shell
