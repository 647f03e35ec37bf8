#pragma once

#include <QString>
#include <stdexcept>

namespace dataset {

// The silent abort: a record rule or command abandons the operation that
// fired it without a message. The operation does not happen, the row keeps
// its state, and the exception travels up to the command that started it,
// where the UI helper swallows it.
struct Abort {};

// Any other failure of the data layer, with a message fit for the operator
// (Czech, naming what went wrong).
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message);
    const QString &message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace dataset
