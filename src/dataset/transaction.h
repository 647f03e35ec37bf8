#pragma once

#include "sqldialect.h"

#include <QString>
#include <QVariant>

namespace dataset {

class Connection;

// One unit of work on a connection: begun when constructed, committed by
// commit(), rolled back when it goes out of scope uncommitted. Nested units
// become savepoints of the outermost one, so a write inside a larger
// operation rolls back only itself.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    // Rolls back now. A failure of the rollback itself is only logged: the
    // error that made the caller roll back is the one the operator needs.
    void rollback() noexcept;
    bool isActive() const { return active_; }

    // Locks a row against other writers until the end of the outermost
    // transaction, so the statements that follow read what the others have
    // committed. SQLite holds the whole database from the first write.
    static void lockRow(Connection &connection, const QString &table, const QString &keyColumn,
                        const QVariant &key);

private:
    Connection &connection_;
    QString savepoint_; // empty for the outermost unit
    bool active_ = false;
};

} // namespace dataset
