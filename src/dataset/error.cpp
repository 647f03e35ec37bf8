/*
 * Builds the exception so what() and message() carry the same text.
 */
#include "error.h"

namespace dataset {

Error::Error(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message) {}

} // namespace dataset
