#include "connection.h"

#include "error.h"
#include "sqlscan.h"

#include <QSqlError>
#include <atomic>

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

void configure(QSqlDatabase &db, const ConnectionInfo &info)
{
    switch (info.engine) {
    case Engine::SQLite:
        db.setDatabaseName(info.dataSource);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        break;
    case Engine::PostgreSQL:
        db.setHostName(info.dataSource);
        if (info.port > 0)
            db.setPort(info.port);
        db.setDatabaseName(info.database);
        db.setUserName(info.user);
        db.setPassword(info.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        break;
    case Engine::SqlServer:
        db.setDatabaseName(info.odbcConnectionString());
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=10"));
        break;
    }
}

} // namespace

Connection::Connection(const ConnectionInfo &info) : info_(info), name_(nextConnectionName())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driverOf(info_.engine), name_);
    configure(db, info_);
}

Connection::~Connection()
{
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
    if (!db.open()) {
        const QString reason = providerText(db.lastError());
        db.close();
        throw Error(QStringLiteral("Nelze se připojit k databázi (%1): %2")
                        .arg(dialect().name(), reason));
    }
    if (info_.engine != Engine::SQLite)
        return;
    try {
        // WAL lets readers on other workstations work while one writes.
        for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON",
                                   "PRAGMA synchronous=NORMAL"})
            exec(QString::fromLatin1(pragma));
    } catch (const Error &e) {
        db.close();
        throw Error(QStringLiteral("Nelze se připojit k databázi (%1): %2")
                        .arg(dialect().name(), e.message()));
    }
}

void Connection::close()
{
    QSqlDatabase db = database();
    db.close();
}

bool Connection::tryExec(QSqlQuery &query, const SqlText &statement) const
{
    // Some drivers run every statement of the text: only one ever goes.
    if (holdsSeveralStatements(statement.sql))
        throw Error(QStringLiteral("Příkaz pro databázi (%1) obsahuje více příkazů; nic se neprovedlo:\n%2")
                        .arg(dialect().name(), statement.sql));
    query.setForwardOnly(true);
    // Without values the statement goes as it is: PostgreSQL cannot prepare
    // every statement (CREATE DATABASE, DDL), and nothing needs binding.
    if (statement.params.isEmpty())
        return query.exec(statement.sql);
    if (!query.prepare(statement.sql))
        return false;
    for (const QVariant &value : statement.params)
        query.addBindValue(value);
    return query.exec();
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
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw Error(transactionFailure(QStringLiteral("Nelze zahájit transakci"), dialect().name(),
                                           query.lastError()));
        return;
    }
    if (!db.transaction())
        throw Error(transactionFailure(QStringLiteral("Nelze zahájit transakci"), dialect().name(), db.lastError()));
}

void Connection::commit()
{
    QSqlDatabase db = database();
    if (!db.commit())
        throw Error(transactionFailure(QStringLiteral("Nelze potvrdit transakci"), dialect().name(), db.lastError()));
}

void Connection::rollback()
{
    QSqlDatabase db = database();
    if (!db.rollback())
        throw Error(transactionFailure(QStringLiteral("Nelze odvolat transakci"), dialect().name(), db.lastError()));
}

} // namespace dataset
