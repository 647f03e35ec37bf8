#pragma once

#include "paramcache.h"

#include "dataset/connection.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace datastore {

// Many rows of one table written by multi-row INSERT statements
// ("INSERT ... VALUES (...), (...), ..."), each prepared once: full
// batches go through one statement, the rest row by row. Cuts the cost of
// a statement per row when a large season is generated.
class BatchInserter {
public:
    BatchInserter(const dataset::Connection &connection, const QString &table, const QStringList &columns);
    ~BatchInserter();

    // Queues a row (values in the order of the columns); writes a full batch.
    void append(const QVariantList &values);
    // Writes the queued rows. Throws dataset::Error.
    void flush();

    qlonglong count() const { return count_; }
    int batchRows() const { return batchRows_; }

private:
    QSqlQuery &prepared(int rows);
    void write(int rows, qsizetype firstValue);

    const dataset::Connection &connection_;
    QString table_;
    QStringList columns_;
    int batchRows_;
    QVariantList pending_;
    std::unique_ptr<QSqlQuery> batch_;
    std::unique_ptr<QSqlQuery> single_;
    ParamCache param_;
    qlonglong count_ = 0;
};

} // namespace datastore
