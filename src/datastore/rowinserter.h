#pragma once

#include "paramcache.h"

#include "dataset/connection.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace datastore {

// One INSERT statement prepared once and run for many rows with bound
// values (the seed, the demo data and the season generator write through
// it). Values are converted for the engine by its dialect.
class RowInserter {
public:
    // keyColumn: the column whose database-assigned value insert() returns;
    // empty for tables keyed by a code.
    RowInserter(const dataset::Connection &connection, const QString &table, const QStringList &columns,
                const QString &keyColumn = {});

    // Inserts one row (values in the order of the columns) and returns the
    // new key, or null without a key column. Throws dataset::Error.
    QVariant insert(const QVariantList &values);

    qlonglong count() const { return count_; }

private:
    const dataset::Connection &connection_;
    QString table_;
    QSqlQuery query_;
    qsizetype columns_;
    bool returnsKey_;
    qlonglong count_ = 0;
    ParamCache param_;
};

} // namespace datastore
