/*
 * Gives schema tests a freshly created database for each engine, plus helpers that insert a row
 * through RowInserter, read one value or a row count, and check that a statement is refused. SetUp
 * builds the test database for the engine parameter, skips when it is unavailable, then creates
 * the schema and seeds it before any helper runs. Free helpers turn a stored date-time into
 * storage text whatever type the engine returned, and build expected date-times and times of day.
 */
#pragma once

#include "dataset/testdb.h"

#include "dataset/datetime.h"
#include "datastore/rowinserter.h"
#include "datastore/schema.h"
#include "datastore/seed.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace schema_testing {

// A database of one engine with the diary schema created and seeded.
class SchemaTest : public ::testing::TestWithParam<dataset::Engine> {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<testing_support::TestDatabase>(GetParam());
        DENIK_SKIP_UNLESS_AVAILABLE(*db_);
        connection_ = db_->connect();
        datastore::Schema(*connection_).create();
        datastore::Seed(*connection_).insert(2008);
    }

    dataset::Connection &connection() { return *connection_; }
    // Quotes a name with the connection's dialect, so table and column names are written the way
    // each engine expects.
    QString q(const QString &name) const { return connection_->dialect().quoteIdentifier(name); }

    QVariant insert(const QString &table, const QStringList &columns, const QVariantList &values,
                    const QString &key = QStringLiteral("ID"))
    {
        return datastore::RowInserter(*connection_, table, columns, key).insert(values);
    }

    // One value of the row whose key column holds id.
    QVariant value(const QString &table, const QString &column, const QVariant &id,
                   const QString &key = QStringLiteral("ID"))
    {
        // Table, column and key names are quoted into the text, and only the id is bound as a
        // parameter.
        QSqlQuery query = connection_->exec(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q(column), q(table), q(key)), {id});
        // An empty QVariant when no row has that key.
        return query.next() ? query.value(0) : QVariant();
    }

    qlonglong count(const QString &table)
    {
        QSqlQuery query = connection_->exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(q(table)));
        // -1 when the COUNT query returns no row.
        return query.next() ? query.value(0).toLongLong() : -1;
    }

    // A statement that must fail; true when the database refused it.
    bool refused(const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery query(connection_->database());
        dataset::SqlText statement{sql, params};
        // Each parameter is turned into the engine's form with toParam, and refused is true when
        // tryExec fails.
        for (QVariant &p : statement.params)
            p = connection_->dialect().toParam(p);
        return !connection_->tryExec(query, statement);
    }

    std::unique_ptr<testing_support::TestDatabase> db_;
    std::unique_ptr<dataset::Connection> connection_;
};

// A stored date-time as the storage text, whatever the engine returned.
inline QString storageText(const QVariant &value)
{
    // Gives the text "NULL" for a null value, so it can be compared like any other result.
    if (value.isNull())
        return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::QString) {
        const auto parsed = dataset::DateTime::fromStorage(value.toString());
        // A string that does not parse is returned unchanged.
        return parsed ? dataset::DateTime::toStorage(*parsed) : value.toString();
    }
    return dataset::DateTime::toStorage(dataset::DateTime::naive(value.toDateTime()));
}

inline QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return dataset::DateTime::make(QDate(y, m, d), QTime(h, min));
}

inline QDateTime timeOfDay(int h, int min)
{
    return dataset::DateTime::fromTime(QTime(h, min));
}

} // namespace schema_testing
