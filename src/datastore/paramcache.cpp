/*
 * Converts values into bound parameters through the dialect, and caches each non-null date-time's
 * result under its milliseconds since epoch.
 */
#include "paramcache.h"

#include <QDateTime>

namespace datastore {

QVariant ParamCache::operator()(const QVariant &value)
{
    if (value.typeId() != QMetaType::QDateTime || value.isNull())
        return dialect_.toParam(value);
    constexpr qsizetype CacheLimit = 100000;
    const qint64 key = value.toDateTime().toMSecsSinceEpoch();
    const auto found = dateTimes_.constFind(key);
    if (found != dateTimes_.constEnd())
        return *found;
    // At the limit the whole cache is emptied, not single entries.
    if (dateTimes_.size() >= CacheLimit)
        dateTimes_.clear();
    return *dateTimes_.insert(key, dialect_.toParam(value));
}

} // namespace datastore
