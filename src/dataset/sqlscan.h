#pragma once

#include "sqldialect.h"

#include <QString>

namespace dataset {

class Condition;

// True when the text holds more than one statement: a ';' outside texts,
// quoted identifiers and comments with anything but blanks, ';' or
// comments after it. The engines run such text as several statements, so
// the connection refuses it.
bool holdsSeveralStatements(const QString &sql);

// Binds the conditions of a statement the program wrote: every top-level
// WHERE condition (up to GROUP BY, ORDER BY or the end) is read whole by the
// condition language and rendered with its literals as bound parameters;
// the rest of the text stays as written. A caller's condition is added to
// the statement's first top-level WHERE (or becomes it), never as text.
//
// Throws dataset::Error with a Czech message for a text that is not one
// plain statement: a ';', a comment, unbalanced parentheses, a condition
// that does not read, or anything after a WHERE condition but ORDER BY or
// GROUP BY lists of names.
SqlText bindConditions(const QString &sql, const SqlDialect &dialect);
SqlText bindConditions(const QString &sql, const SqlDialect &dialect, const Condition &callerCondition);

} // namespace dataset
