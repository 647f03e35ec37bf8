/*
 * Maps nested Transaction objects onto one database transaction. The connection's depth decides
 * whether a unit begins the real transaction (depth 0) or sets a savepoint named after its depth.
 * commit and rollback each lower the depth by one, so units have to end in the reverse order of
 * their creation. savepointSql gives each engine's statement text; on SQL Server the release is
 * empty and is not sent.
 */
#include "transaction.h"

#include "connection.h"
#include "error.h"

#include <QLoggingCategory>

namespace dataset {

namespace {

Q_LOGGING_CATEGORY(lcTransaction, "denik.db.transaction")

enum class SavepointStep { Set, Release, RollBack };

// The savepoint statements of each engine; empty when the engine has none
// (SQL Server releases its savepoints with the transaction).
QString savepointSql(Engine engine, SavepointStep step, const QString &name)
{
    const bool sqlServer = engine == Engine::SqlServer;
    switch (step) {
    case SavepointStep::Set:
        return (sqlServer ? QStringLiteral("SAVE TRANSACTION ") : QStringLiteral("SAVEPOINT ")) + name;
    case SavepointStep::Release:
        return sqlServer ? QString() : QStringLiteral("RELEASE SAVEPOINT ") + name;
    case SavepointStep::RollBack:
        return (sqlServer ? QStringLiteral("ROLLBACK TRANSACTION ") : QStringLiteral("ROLLBACK TO SAVEPOINT ")) + name;
    }
    return {};
}

} // namespace

Transaction::Transaction(Connection &connection) : connection_(connection)
{
    const int depth = connection_.transactionDepth();
    if (depth == 0) {
        connection_.begin();
    } else {
        // Example: the first nested unit sees depth 1 and sets savepoint "denik_sp1". Each nesting
        // level therefore gets its own name.
        savepoint_ = QStringLiteral("denik_sp%1").arg(depth);
        connection_.exec(savepointSql(connection_.engine(), SavepointStep::Set, savepoint_));
    }
    // The depth rises only after begin or the savepoint succeeded; if either throws, the
    // constructor fails, no destructor runs and the depth is unchanged.
    connection_.setTransactionDepth(depth + 1);
    active_ = true;
}

Transaction::~Transaction()
{
    if (active_)
        rollback();
}

void Transaction::commit()
{
    if (!active_)
        throw Error(QStringLiteral("Transakce už byla ukončena."));
    if (savepoint_.isEmpty()) {
        connection_.commit();
    } else {
        const QString release = savepointSql(connection_.engine(), SavepointStep::Release, savepoint_);
        if (!release.isEmpty())
            connection_.exec(release);
    }
    // State changes only after the commit or release statement, so if that statement throws, the
    // unit stays active and its destructor rolls it back.
    active_ = false;
    connection_.setTransactionDepth(connection_.transactionDepth() - 1);
}

void Transaction::rollback() noexcept
{
    if (!active_)
        return;
    // The unit is marked ended and the depth lowered before the statement, so a failed rollback is
    // not attempted again and the depth stays matched.
    active_ = false;
    connection_.setTransactionDepth(connection_.transactionDepth() - 1);
    try {
        if (savepoint_.isEmpty())
            connection_.rollback();
        else
            connection_.exec(savepointSql(connection_.engine(), SavepointStep::RollBack, savepoint_));
    } catch (const Error &e) {
        qCWarning(lcTransaction).noquote() << e.message();
    } catch (...) {
        qCWarning(lcTransaction) << "rollback failed";
    }
}

void Transaction::lockRow(Connection &connection, const QString &table, const QString &keyColumn,
                          const QVariant &key)
{
    const SqlText select = connection.dialect().rowLockSelect(table, keyColumn, key);
    // An empty select means the dialect has no row-locking statement, and nothing is sent.
    if (!select.sql.isEmpty())
        connection.exec(select).finish();
}

} // namespace dataset
