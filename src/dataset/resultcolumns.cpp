/*
 * Keeps a result's field names in order and indexes them by lowercase name for lookups that ignore
 * letter case.
 */
#include "resultcolumns.h"

namespace dataset {

ResultColumns::ResultColumns(QSqlRecord record) : record_(std::move(record))
{
    const int count = record_.count();
    names_.reserve(count);
    byLowerName_.reserve(count);
    for (int c = 0; c < count; ++c)
        names_ << record_.fieldName(c);
    // Inserting from the last column back leaves the first of two equal names in the hash.
    for (int c = count - 1; c >= 0; --c)
        byLowerName_.insert(names_[c].toLower(), c);
}

int ResultColumns::indexOf(const QString &name) const
{
    return byLowerName_.value(name.toLower(), -1);
}

} // namespace dataset
