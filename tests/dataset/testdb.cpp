/*
 * Helpers for the database tests. TestDatabase makes a throwaway database for each test, and
 * insertRow, column and scalar write and read it through a dataset::Connection. On SQLite the
 * database is a file in the object's temporary folder, made when it is first opened. On PostgreSQL
 * an admin connection to the server's postgres database creates a uniquely named database, and the
 * destructor drops it again. Callers check available() before they call connect() or execute().
 */
#include "testdb.h"

#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

using dataset::Engine;

namespace testing_support {

QString engineName(Engine engine)
{
    switch (engine) {
    case Engine::SQLite: return QStringLiteral("SQLite");
    case Engine::PostgreSQL: return QStringLiteral("PostgreSQL");
    case Engine::SqlServer: return QStringLiteral("SqlServer");
    }
    // Reached only for a value outside the named enumerators, and the name is then empty.
    return {};
}

void insertRow(const dataset::Connection &connection, const QString &table, const QStringList &columns,
               const QVariantList &values)
{
    const dataset::SqlDialect &dialect = connection.dialect();
    QStringList quoted;
    for (const QString &name : columns)
        quoted << dialect.quoteIdentifier(name);
    // The SQL text comes from the dialect with quoted names, and the values follow by position in
    // params, never in the text.
    dataset::SqlText statement;
    statement.sql = dialect.insert(dialect.quoteIdentifier(table), quoted);
    for (const QVariant &value : values)
        statement.params << dialect.toParam(value);
    connection.exec(statement);
}

QVariantList column(const dataset::Connection &connection, const QString &sql, const QVariantList &params)
{
    QVariantList out;
    QSqlQuery query = connection.exec(sql, params);
    // exec returns the query before its first row; each next() moves on one row, and only column 0
    // is kept.
    while (query.next())
        out << query.value(0);
    return out;
}

QVariant scalar(const dataset::Connection &connection, const QString &sql, const QVariantList &params)
{
    const QVariantList values = column(connection, sql, params);
    // A statement that returns no row gives a null QVariant.
    return values.isEmpty() ? QVariant() : values.first();
}

namespace {

dataset::ConnectionInfo postgresServer(const QString &database)
{
    dataset::ConnectionInfo info;
    info.engine = Engine::PostgreSQL;
    info.provider = QStringLiteral("PostgreSQL");
    info.dataSource = qEnvironmentVariable("DENIK_PG_HOST");
    // If DENIK_PG_PORT is unset or not a number, the port is 0.
    info.port = qEnvironmentVariableIntValue("DENIK_PG_PORT");
    info.user = qEnvironmentVariable("DENIK_PG_USER", QStringLiteral("postgres"));
    info.database = database;
    return info;
}

// A fatal failure of the running test: SetUp stops there and the test body
// is not run, so no test touches a database that was never made.
void failRequired(const std::string &reason)
{
    // FAIL() returns only from the lambda; the constructor then goes on and returns with
    // available_ still false.
    [&] { FAIL() << reason; }();
}

} // namespace

TestDatabase::TestDatabase(Engine engine) : engine_(engine)
{
    if (engine == Engine::SQLite) {
        info_.engine = Engine::SQLite;
        info_.provider = QStringLiteral("SQLite");
        info_.dataSource = dir_.filePath(QStringLiteral("test.db"));
        info_.createIfMissing = true;
        available_ = true;
        return;
    }
    // Only the exact value 1 makes a missing server a test failure rather than a skip.
    const bool required = qEnvironmentVariable("DENIK_REQUIRE_PG") == QLatin1String("1");
    if (qEnvironmentVariableIsEmpty("DENIK_PG_HOST")) {
        skipReason_ = QStringLiteral("PostgreSQL not configured (DENIK_PG_HOST unset)");
        if (required)
            failRequired("PostgreSQL is required but DENIK_PG_HOST is unset");
        return;
    }
    try {
        dataset::Connection admin(postgresServer(QStringLiteral("postgres")));
        admin.open();
        // In Id128 form a UUID is 32 hex digits with no braces or hyphens, so the name can go
        // unquoted into CREATE and DROP, and each TestDatabase gets a database of its own.
        pgDatabase_ = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128);
        admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(pgDatabase_));
        info_ = postgresServer(pgDatabase_);
        available_ = true;
    } catch (const dataset::Error &e) {
        skipReason_ = QStringLiteral("PostgreSQL unreachable: ") + e.message();
        // The name is cleared so the destructor does not try to drop a database that was never
        // made.
        pgDatabase_.clear();
        if (required)
            failRequired(skipReason_.toStdString());
    }
}

TestDatabase::~TestDatabase()
{
    // There is nothing to drop on SQLite or when creation failed; the SQLite file is removed along
    // with dir_.
    if (pgDatabase_.isEmpty())
        return;
    try {
        dataset::Connection admin(postgresServer(QStringLiteral("postgres")));
        admin.open();
        // FORCE ends any connections still open on the database, so the drop does not wait for
        // them.
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_));
    } catch (const dataset::Error &) {
        // the server goes away with the test run anyway
    }
}

std::unique_ptr<dataset::Connection> TestDatabase::connect() const
{
    // Each call opens a connection of its own; if open throws, the unique_ptr frees the connection
    // and the error reaches the test.
    auto connection = std::make_unique<dataset::Connection>(info_);
    connection->open();
    return connection;
}

void TestDatabase::execute(const QStringList &statements) const
{
    // All the statements run in order on one connection, which closes when execute returns; a
    // statement that throws stops the ones after it.
    auto connection = connect();
    for (const QString &statement : statements)
        connection->exec(statement);
}

} // namespace testing_support
