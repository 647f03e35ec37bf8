#pragma once

#include "sqldialect.h"

#include <QString>

namespace dataset {

// Binds the conditions of a statement the program wrote: every top-level
// WHERE condition (up to GROUP BY, HAVING, ORDER BY, UNION or the end) is read
// by the condition language and rendered with its literals as bound
// parameters; the rest of the text stays as written. Throws dataset::Error
// when a condition does not read.
SqlText bindConditions(const QString &sql, const SqlDialect &dialect);

} // namespace dataset
