#include "connection.h"

#include "error.h"
#include "sqlscan.h"
#include "statementwatchdog.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <libpq-fe.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace dataset {

namespace {

QString nextConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("denik-connection-%1").arg(++counter);
}

QString driverOf(Engine engine)
{
    switch (engine) {
    case Engine::SQLite: return QStringLiteral("QSQLITE");
    case Engine::PostgreSQL: return QStringLiteral("QPSQL");
    case Engine::SqlServer: return QStringLiteral("QODBC");
    }
    return {};
}

// The provider's own words: the database's message, with the driver's
// summary after it when that adds something.
QString providerText(const QSqlError &error)
{
    const QString database = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (database.isEmpty())
        return driver;
    if (driver.isEmpty() || database.contains(driver))
        return database;
    return database + QStringLiteral(" (") + driver + QLatin1Char(')');
}

// SQLite's own URI form of the file name, so that "mode=rw" can forbid
// creating a database that is not there.
QString sqliteUri(const ConnectionInfo &info)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(info.dataSource, "/"))
        + (info.createIfMissing ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw"));
}

void configure(QSqlDatabase &db, const ConnectionInfo &info)
{
    switch (info.engine) {
    case Engine::SQLite:
        db.setDatabaseName(sqliteUri(info));
        break;
    case Engine::PostgreSQL:
        db.setHostName(info.dataSource);
        if (info.port > 0)
            db.setPort(info.port);
        db.setDatabaseName(info.database);
        db.setUserName(info.user);
        db.setPassword(info.password);
        break;
    case Engine::SqlServer:
        db.setDatabaseName(info.odbcConnectionString());
        break;
    }
    db.setConnectOptions(Connection::connectOptions(info));
}

// The engine's own handle behind a Qt connection, or null.
template <typename Handle>
Handle *nativeHandle(const QSqlDatabase &db, std::initializer_list<const char *> typeNames)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid())
        return nullptr;
    const bool known = std::any_of(typeNames.begin(), typeNames.end(),
                                   [&handle](const char *name) { return qstrcmp(handle.typeName(), name) == 0; });
    return known ? *static_cast<Handle *const *>(handle.constData()) : nullptr;
}

// Whether a PostgreSQL connection can take a statement of our own. What the
// driver's last statement left unread (a result its caller stopped reading
// half-way, or the end of one it read to its last row) goes first, as the
// driver's own next statement would drop it.
bool pgReady(PGconn *conn)
{
    if (PQstatus(conn) != CONNECTION_OK)
        return false;
    if (PQtransactionStatus(conn) == PQTRANS_ACTIVE || PQisBusy(conn)) {
        while (PGresult *rest = PQgetResult(conn)) {
            const ExecStatusType status = PQresultStatus(rest);
            PQclear(rest);
            if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH)
                return false; // a copy is the driver's to end
        }
    }
    return PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) != PQTRANS_ACTIVE;
}

// Without this SQLite reads a double-quoted name it does not know as a
// text literal: a misspelt or missing column would yield its own name in
// every row instead of an error.
bool disableDoubleQuotedStrings(const QSqlDatabase &db)
{
    sqlite3 *handle = nativeHandle<sqlite3>(db, {"sqlite3*"});
    return handle && sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr) == SQLITE_OK
        && sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr) == SQLITE_OK;
}

// SQL Server has no server-side limit on a statement: the ODBC query
// timeout set on the connection is the default of every statement the
// driver allocates on it. A driver that does not take it at connection
// level keeps its own default (none); that is not worth refusing the
// connection for.
void limitSqlServerStatements(const QSqlDatabase &db, int seconds)
{
    void *connection = nativeHandle<void>(db, {"void*", "SQLHANDLE"});
    if (connection)
        SQLSetConnectAttr(static_cast<SQLHDBC>(connection), SQL_ATTR_QUERY_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), SQL_IS_UINTEGER);
}

QString missingDatabase(const ConnectionInfo &info)
{
    QString message = QStringLiteral("Databáze „%1“ neexistuje").arg(info.dataSource);
    if (!info.sourceFile.isEmpty())
        message += QStringLiteral(" (uvádí ji soubor datového propojení „%1“)").arg(info.sourceFile);
    return message + QStringLiteral(". Novou databázi vytvoří příkaz denik-admin init.");
}

// The server as the operator knows it: host (or socket folder) and port.
QString serverName(const ConnectionInfo &info)
{
    return info.port > 0 ? QStringLiteral("%1:%2").arg(info.dataSource).arg(info.port) : info.dataSource;
}

// Whether the PostgreSQL server answers a new connection at all (it need
// not accept it: any answer shows it is alive).
bool postgresAnswers(const ConnectionInfo &info)
{
    const QByteArray host = info.dataSource.toUtf8();
    const QByteArray port = info.port > 0 ? QByteArray::number(info.port) : QByteArray();
    const QByteArray database = info.database.toUtf8();
    const QByteArray user = info.user.toUtf8();
    const char *keywords[] = {"host", "port", "dbname", "user", "connect_timeout", nullptr};
    const char *values[] = {host.constData(), port.isEmpty() ? nullptr : port.constData(), database.constData(),
                            user.constData(), "2", nullptr};
    const PGPing ping = PQpingParams(keywords, values, 0);
    return ping == PQPING_OK || ping == PQPING_REJECT;
}

} // namespace

QString Connection::connectOptions(const ConnectionInfo &info)
{
    switch (info.engine) {
    case Engine::SQLite:
        return QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_URI");
    case Engine::PostgreSQL:
        // Keepalives find a vanished peer within about 25 s of silence;
        // tcp_user_timeout gives up on data the peer never acknowledges.
        return QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=10;keepalives_interval=5;"
                              "keepalives_count=3;tcp_user_timeout=%2")
            .arg(info.connectTimeout)
            .arg(info.responseTimeout * 1000);
    case Engine::SqlServer:
        return QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%2")
            .arg(info.connectTimeout)
            .arg(info.responseTimeout);
    }
    return {};
}

Connection::Connection(const ConnectionInfo &info) : info_(info), name_(nextConnectionName())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driverOf(info_.engine), name_);
    configure(db, info_);
}

Connection::~Connection()
{
    prepared_.clear();
    resultColumns_.clear();
    watchdog_.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(name_, false);
}

bool Connection::isOpen() const
{
    return database().isOpen();
}

void Connection::open()
{
    QSqlDatabase db = database();
    if (db.isOpen())
        return;
    if (info_.engine == Engine::SQLite && !info_.createIfMissing && !QFileInfo::exists(info_.dataSource))
        throw Error(missingDatabase(info_));
    if (!db.open()) {
        const QString reason = providerText(db.lastError());
        db.close();
        throw Error(QStringLiteral("Nelze se připojit k databázi (%1): %2")
                        .arg(dialect().name(), reason));
    }
    try {
        configureOpened();
    } catch (const Error &e) {
        close();
        throw Error(QStringLiteral("Nelze se připojit k databázi (%1): %2")
                        .arg(dialect().name(), e.message()));
    }
}

void Connection::configureOpened()
{
    switch (info_.engine) {
    case Engine::SQLite:
        if (!disableDoubleQuotedStrings(database()))
            throw Error(QStringLiteral("nelze vypnout čtení názvů v uvozovkách jako textu."));
        // WAL lets readers on other workstations work while one writes.
        for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON",
                                   "PRAGMA synchronous=NORMAL"})
            exec(QString::fromLatin1(pragma));
        break;
    case Engine::PostgreSQL:
        watchServer();
        exec(QStringLiteral("SET statement_timeout = %1").arg(StatementTimeoutSeconds * 1000));
        break;
    case Engine::SqlServer:
        limitSqlServerStatements(database(), StatementTimeoutSeconds);
        break;
    }
}

void Connection::watchServer()
{
    PGconn *conn = nativeHandle<PGconn>(database(), {"PGconn*", "pg_conn*"});
    if (!conn || PQsocket(conn) < 0)
        throw Error(QStringLiteral("spojení se serverem nemá soket."));
    const std::chrono::seconds response(info_.responseTimeout);
    // The probe takes up to 2 s: it starts early enough to end in the limit.
    const auto firstProbe = std::max<std::chrono::milliseconds>(response - std::chrono::seconds(2), response / 2);
    const StatementWatchdog::Limits limits{firstProbe,
                                           std::chrono::seconds(StatementTimeoutSeconds) + response};
    const ConnectionInfo info = info_;
    watchdog_ = std::make_unique<StatementWatchdog>(PQsocket(conn), limits, [info] { return postgresAnswers(info); });
}

void Connection::close()
{
    prepared_.clear();
    pgStatements_.forget();
    resultColumns_.clear();
    watchdog_.reset();
    QSqlDatabase db = database();
    db.close();
}

template <typename Run>
bool Connection::runWatched(const SqlText &statement, const Run &run) const
{
    // Some drivers run every statement of the text: only one ever goes.
    if (holdsSeveralStatements(statement.sql))
        throw Error(QStringLiteral("Příkaz pro databázi (%1) obsahuje více příkazů; nic se neprovedlo:\n%2")
                        .arg(dialect().name(), statement.sql));
    StatementWatchdog::Watch watch(watchdog_.get());
    ++statementCount_;
    const bool done = run();
    if (watch.finish())
        throwNotAnswering(statement);
    return done;
}

bool Connection::tryExecWrite(QSqlQuery &query, const SqlText &statement) const
{
    PGconn *conn = info_.engine == Engine::PostgreSQL && !statement.params.isEmpty()
        ? nativeHandle<PGconn>(database(), {"PGconn*", "pg_conn*"})
        : nullptr;
    // A broken connection, or a copy the driver has in progress: the
    // driver's own path, which tells what is wrong.
    if (!conn || !pgReady(conn))
        return tryExec(query, statement);
    return runWatched(statement, [&] { return pgStatements_.run(conn, database().driver(), statement, query, prepareCount_); });
}

bool Connection::tryExec(QSqlQuery &query, const SqlText &statement) const
{
    return runWatched(statement, [&] {
        query.setForwardOnly(true);
        // Without values the statement goes as it is: PostgreSQL cannot
        // prepare every statement (CREATE DATABASE, DDL), and nothing needs
        // binding.
        if (statement.params.isEmpty())
            return query.exec(statement.sql);
        if (!prepare(query, statement.sql))
            return false;
        for (int i = 0; i < statement.params.size(); ++i)
            query.bindValue(i, statement.params.at(i));
        return query.exec();
    });
}

// A kept query may run again unless a caller still reads its rows: one
// that is inactive, writes, or has been read to the end.
bool Connection::isFree(const QSqlQuery &query)
{
    return !query.isActive() || !query.isSelect() || query.at() == QSql::AfterLastRow;
}

bool Connection::prepare(QSqlQuery &query, const QString &sql) const
{
    if (info_.engine == Engine::PostgreSQL) {
        const auto kept = prepared_.constFind(sql);
        if (kept != prepared_.cend() && isFree(*kept)) {
            // The caller's query becomes a second handle of the kept one:
            // the one place where sharing a query is the point.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
            query = *kept;
QT_WARNING_POP
            return true;
        }
    }
    ++prepareCount_;
    if (!query.prepare(sql))
        return false;
    if (info_.engine == Engine::PostgreSQL) {
        // A bounded set: a statement text built from a filter the user typed
        // is seldom repeated.
        constexpr int Kept = 200;
        if (prepared_.size() >= Kept && !prepared_.contains(sql)) {
            prepared_.clear();
            resultColumns_.clear();
        }
        prepared_.insert(sql, query);
    }
    return true;
}

std::shared_ptr<const ResultColumns> Connection::resultColumns(const QSqlQuery &query) const
{
    if (info_.engine != Engine::PostgreSQL)
        return std::make_shared<const ResultColumns>(query.record());
    // Only kept statements have their columns here (both are dropped
    // together): a hit needs one look-up of the text.
    const QString sql = query.lastQuery();
    const auto known = resultColumns_.constFind(sql);
    if (known != resultColumns_.cend())
        return *known;
    auto columns = std::make_shared<const ResultColumns>(query.record());
    if (prepared_.contains(sql) || pgStatements_.holds(sql))
        resultColumns_.insert(sql, columns);
    return columns;
}

void Connection::throwNotAnswering(const SqlText &statement) const
{
    throw Error(QStringLiteral("Server %1 (%2) neodpovídá: příkaz byl po %3 s bez odpovědi přerušen a spojení "
                               "ukončeno. Zkontrolujte síť a databázový server.\n%4")
                    .arg(serverName(info_), dialect().name())
                    .arg(info_.responseTimeout)
                    .arg(statement.sql));
}

QSqlQuery Connection::exec(const SqlText &statement) const
{
    if (!isOpen())
        throw Error(QStringLiteral("Spojení s databází (%1) není otevřeno; příkaz nelze provést:\n%2")
                        .arg(dialect().name(), statement.sql));
    QSqlQuery query(database());
    if (!tryExec(query, statement))
        throw Error(QStringLiteral("Databáze (%1) odmítla příkaz: %2\n%3")
                        .arg(dialect().name(), providerText(query.lastError()), statement.sql));
    return query;
}

QSqlQuery Connection::exec(const QString &sql, const QVariantList &params) const
{
    return exec(SqlText{sql, params});
}

namespace {

// A failure of a transaction statement names the reason, or says that the
// connection itself is gone when the driver has nothing to add.
QString transactionFailure(const QString &what, const QString &engineName, const QSqlError &error)
{
    QString reason = providerText(error);
    if (reason.isEmpty())
        reason = QStringLiteral("spojení s databází bylo přerušeno");
    return QStringLiteral("%1 (%2): %3").arg(what, engineName, reason);
}

} // namespace

void Connection::begin()
{
    QSqlDatabase db = database();
    if (info_.engine == Engine::SQLite) {
        // Takes the write lock at once (waiting up to the busy timeout), so
        // a write never fails half-way on a lock another program holds.
        QSqlQuery query(db);
        ++statementCount_;
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw Error(transactionFailure(QStringLiteral("Nelze zahájit transakci"), dialect().name(),
                                           query.lastError()));
        return;
    }
    runTransactionStep(QStringLiteral("BEGIN"), QStringLiteral("Nelze zahájit transakci"),
                       [&db] { return db.transaction(); });
}

void Connection::commit()
{
    QSqlDatabase db = database();
    runTransactionStep(QStringLiteral("COMMIT"), QStringLiteral("Nelze potvrdit transakci"),
                       [&db] { return db.commit(); });
}

void Connection::rollback()
{
    QSqlDatabase db = database();
    runTransactionStep(QStringLiteral("ROLLBACK"), QStringLiteral("Nelze odvolat transakci"),
                       [&db] { return db.rollback(); });
}

void Connection::runTransactionStep(const QString &statement, const QString &failure,
                                    const std::function<bool()> &step)
{
    StatementWatchdog::Watch watch(watchdog_.get());
    ++statementCount_;
    const bool done = step();
    if (watch.finish())
        throwNotAnswering(SqlText{statement, {}});
    if (!done)
        throw Error(transactionFailure(failure, dialect().name(), database().lastError()));
}

} // namespace dataset
