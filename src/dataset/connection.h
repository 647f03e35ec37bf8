#pragma once

#include "datalink.h"
#include "error.h"
#include "sqldialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace dataset {

// One database connection (a QSqlDatabase of its own name) with the dialect
// of its engine. Statements run with bound values only; a failure throws
// dataset::Error carrying the provider's text.
class Connection {
public:
    explicit Connection(const ConnectionInfo &info);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void open();
    void close();
    bool isOpen() const;

    const ConnectionInfo &info() const { return info_; }
    Engine engine() const { return info_.engine; }
    const SqlDialect &dialect() const { return SqlDialect::of(info_.engine); }
    QSqlDatabase database() const;

    // Runs a statement and returns the active query (rows readable when it
    // is a SELECT). Throws dataset::Error on failure.
    QSqlQuery exec(const SqlText &statement) const;
    QSqlQuery exec(const QString &sql, const QVariantList &params = {}) const;
    // Runs a statement and returns the raw outcome without throwing, for
    // callers that classify refusals (the dataset's writes).
    bool tryExec(QSqlQuery &query, const SqlText &statement) const;

    // The transaction statements; dataset::Transaction nests them.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return transactionDepth_; }
    void setTransactionDepth(int depth) { transactionDepth_ = depth; }

private:
    ConnectionInfo info_;
    QString name_;
    int transactionDepth_ = 0;
};

} // namespace dataset
