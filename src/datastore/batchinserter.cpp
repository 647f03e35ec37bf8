/*
 * Rows are queued in pending_ and written through at most two prepared statements. batch_ holds
 * batchRows_ value groups and runs each time a full batch is queued. single_ holds one group and
 * is used by flush for the rows left over, one at a time. Each statement is prepared on first use
 * and reused; count_ adds the rows of every statement that executed.
 */
#include "batchinserter.h"

#include "dataset/error.h"

#include <QSqlError>

namespace datastore {

namespace {

// Bound values per statement stay below the smallest engine limit (SQL
// Server: 2100).
constexpr int MaxValuesPerStatement = 2000;
constexpr int MaxRowsPerStatement = 100;

} // namespace

// Example: 30 columns give min(100, 2000/30 = 66) = 66 rows per batch, 5 columns give 100, and an
// empty column list is divided by 1 and gives 100.
BatchInserter::BatchInserter(const dataset::Connection &connection, const QString &table, const QStringList &columns)
    : connection_(connection), table_(table), columns_(columns),
      batchRows_(std::max(1, std::min(MaxRowsPerStatement, MaxValuesPerStatement / int(std::max<qsizetype>(1, columns.size()))))),
      param_(connection.dialect())
{
}

BatchInserter::~BatchInserter() = default;

QSqlQuery &BatchInserter::prepared(int rows)
{
    std::unique_ptr<QSqlQuery> &slot = rows == 1 ? single_ : batch_;
    if (slot)
        return *slot;
    QString sql = connection_.dialect().insert(table_, columns_);
    // The text after the last " VALUES " (8 characters) is taken as one row's placeholder group
    // and repeated with commas for the other rows.
    const QString oneRow = sql.mid(sql.lastIndexOf(QLatin1String(" VALUES ")) + 8);
    for (int i = 1; i < rows; ++i)
        sql += QStringLiteral(", ") + oneRow;
    slot = std::make_unique<QSqlQuery>(connection_.database());
    if (!slot->prepare(sql))
        throw dataset::Error(QStringLiteral("Příkaz pro zápis do tabulky %1 nelze připravit: %2")
                                 .arg(table_, slot->lastError().text()));
    return *slot;
}

void BatchInserter::write(int rows, qsizetype firstValue)
{
    QSqlQuery &query = prepared(rows);
    const qsizetype values = qsizetype(rows) * columns_.size();
    // Values are bound by position, row after row, starting at firstValue in pending_.
    for (qsizetype i = 0; i < values; ++i)
        query.bindValue(int(i), param_(pending_.at(firstValue + i)));
    if (!query.exec())
        throw dataset::Error(QStringLiteral("Zápis do tabulky %1 se nepodařil: %2")
                                 .arg(table_, query.lastError().text()));
    count_ += rows;
}

void BatchInserter::append(const QVariantList &values)
{
    Q_ASSERT(values.size() == columns_.size());
    pending_ += values;
    // pending_ is cleared after each full write, so at this point it holds exactly one batch.
    if (pending_.size() >= qsizetype(batchRows_) * columns_.size()) {
        write(batchRows_, 0);
        pending_.clear();
    }
}

void BatchInserter::flush()
{
    const qsizetype rows = pending_.size() / std::max<qsizetype>(1, columns_.size());
    for (qsizetype r = 0; r < rows; ++r)
        write(1, r * columns_.size());
    pending_.clear();
}

} // namespace datastore
