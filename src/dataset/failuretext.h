#pragma once

#include <QString>
#include <exception>

namespace dataset {

// The operator's Czech words for any exception that reached the top of a
// program: the message of a dataset::Error, a note on exhausted memory, or
// an unexpected failure with whatever the exception says about itself.
QString failureText(std::exception_ptr failure);

} // namespace dataset
