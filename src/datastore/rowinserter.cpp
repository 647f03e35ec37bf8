/*
 * Prepares one INSERT at construction, in a key-returning form when a key column is named. Each
 * row's values are then bound by position through ParamCache, the statement is run, and each
 * successful run is counted.
 */
#include "rowinserter.h"

#include "dataset/error.h"

#include <QSqlError>

namespace datastore {

RowInserter::RowInserter(const dataset::Connection &connection, const QString &table, const QStringList &columns,
                         const QString &keyColumn)
    : connection_(connection), table_(table), query_(connection.database()), columns_(columns.size()),
      returnsKey_(!keyColumn.isEmpty()), param_(connection.dialect())
{
    const dataset::SqlDialect &dialect = connection.dialect();
    const QString sql = returnsKey_ ? dialect.insertReturning(table, columns, keyColumn)
                                    : dialect.insert(table, columns);
    // A statement that cannot be prepared throws, so no inserter exists without one.
    if (!query_.prepare(sql))
        throw dataset::Error(QStringLiteral("Příkaz pro zápis do tabulky %1 nelze připravit: %2")
                                 .arg(table, query_.lastError().text()));
}

QVariant RowInserter::insert(const QVariantList &values)
{
    // The value count is checked only in debug builds.
    Q_ASSERT(values.size() == columns_);
    for (qsizetype i = 0; i < values.size(); ++i)
        query_.bindValue(static_cast<int>(i), param_(values.at(i)));
    if (!query_.exec())
        throw dataset::Error(QStringLiteral("Zápis do tabulky %1 se nepodařil: %2")
                                 .arg(table_, query_.lastError().text()));
    ++count_;
    if (!returnsKey_)
        return {};
    const QVariant key = query_.next() ? query_.value(0) : QVariant();
    // finish releases the returned row before the next run of the same prepared statement.
    query_.finish();
    return key;
}

} // namespace datastore
