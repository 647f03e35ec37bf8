#pragma once

#include "datalink.h"
#include "error.h"
#include "pgstatements.h"
#include "resultcolumns.h"
#include "sqldialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace dataset {

class StatementWatchdog;

// One database connection (a QSqlDatabase of its own name) with the dialect
// of its engine. Statements run with bound values only; a failure throws
// dataset::Error carrying the provider's text.
class Connection {
public:
    explicit Connection(const ConnectionInfo &info);
    ~Connection();

    // The driver's connect options for these connection parameters: login
    // timeout, TCP keepalives and the like.
    static QString connectOptions(const ConnectionInfo &info);
    // How long the server may take over one statement (PostgreSQL's
    // statement_timeout, SQL Server's ODBC query timeout): generous enough for a report over a whole season,
    // short enough that a runaway statement does not hold locks for the day.
    static constexpr int StatementTimeoutSeconds = 5 * 60;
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
    // The same for a dataset's own writes, the statements that run at every
    // post: on PostgreSQL they go by the protocol's prepared statements
    // (PgStatements), after dropping what the driver's last statement left
    // unread as the driver's next one would.
    bool tryExecWrite(QSqlQuery &query, const SqlText &statement) const;

    // The transaction statements; dataset::Transaction nests them.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return transactionDepth_; }
    // How many statements this connection has sent, transaction steps
    // included (what a benchmark reports per operation).
    quint64 statementCount() const { return statementCount_; }
    void setTransactionDepth(int depth) { transactionDepth_ = depth; }
    // How many statements with values were prepared on the server: on
    // PostgreSQL a statement is prepared once and kept for the life of the
    // connection, so a repeated one costs a single round trip.
    quint64 prepareCount() const { return prepareCount_; }
    // The columns of the result of `query`, run by this connection: those of
    // a statement kept prepared are asked of the driver once, and the same
    // object comes back for every run of it.
    std::shared_ptr<const ResultColumns> resultColumns(const QSqlQuery &query) const;

private:
    // A prepared statement of this SQL text ready to run again, or a new one
    // (kept for the next time). Throws nothing; a failed preparation leaves
    // its error in the query.
    bool prepare(QSqlQuery &query, const QString &sql) const;
    static bool isFree(const QSqlQuery &query);

    void configureOpened();
    void watchServer();
    [[noreturn]] void throwNotAnswering(const SqlText &statement) const;
    // Runs one statement (`run` sends it) under the watchdog, counted.
    template <typename Run>
    bool runWatched(const SqlText &statement, const Run &run) const;
    // A transaction statement of the driver, watched like any other.
    void runTransactionStep(const QString &statement, const QString &failure, const std::function<bool()> &step);

    ConnectionInfo info_;
    QString name_;
    int transactionDepth_ = 0;
    mutable quint64 statementCount_ = 0;
    mutable quint64 prepareCount_ = 0;
    // PostgreSQL only: there a query holds its whole result on the client, so
    // a kept statement pins nothing on the server (SQLite's would keep a read
    // transaction open).
    mutable QHash<QString, QSqlQuery> prepared_;
    // The result's columns of statements in prepared_, once asked.
    mutable QHash<QString, std::shared_ptr<const ResultColumns>> resultColumns_;
    mutable PgStatements pgStatements_;
    std::unique_ptr<StatementWatchdog> watchdog_;
};

} // namespace dataset
