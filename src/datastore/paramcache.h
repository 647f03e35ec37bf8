#pragma once

#include "dataset/sqldialect.h"

#include <QHash>
#include <QVariant>

namespace datastore {

// Turns values into the engine's bound parameters, remembering converted
// date-times: bulk writes bind the same few thousand date-times many times.
class ParamCache {
public:
    explicit ParamCache(const dataset::SqlDialect &dialect) : dialect_(dialect) {}

    QVariant operator()(const QVariant &value);

private:
    const dataset::SqlDialect &dialect_;
    QHash<qint64, QVariant> dateTimes_;
};

} // namespace datastore
