/*
 * Tracks the diary schema version of one database and raises an older one to Current. read() takes
 * the version from the SchemaVersion table or, without it, from whether any schema table exists;
 * upgrade() runs each missing step from its resource script in a transaction of its own and
 * rewrites the recorded version, while require() refuses any version but Current.
 * laterStatements() gives a new database the same steps plus the version row.
 */
#include "schemaversion.h"

#include "schema.h"
#include "schemascript.h"

#include "dataset/error.h"
#include "dataset/transaction.h"

#include <QFile>
#include <QSqlQuery>

using dataset::Engine;

namespace datastore {

namespace {

QString engineFileName(Engine engine)
{
    switch (engine) {
    case Engine::SQLite: return QStringLiteral("sqlite");
    case Engine::PostgreSQL: return QStringLiteral("postgresql");
    case Engine::SqlServer: return QStringLiteral("sqlserver");
    }
    // An engine outside the switch gives an empty name, so no step resource is found and
    // stepStatements throws.
    return {};
}

} // namespace

SchemaVersion::SchemaVersion(dataset::Connection &connection) : connection_(connection) {}

QStringList SchemaVersion::stepStatements(Engine engine, int version)
{
    // E.g. version 3 on SQLite reads ":/schema/upgrade/3-sqlite.sql".
    const QString path = QStringLiteral(":/schema/upgrade/%1-%2.sql").arg(version).arg(engineFileName(engine));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw dataset::Error(QStringLiteral("Skript převodu schématu %1 chybí v programu.").arg(path));
    return SchemaScript::split(QString::fromUtf8(file.readAll()));
}

QString SchemaVersion::recordStatement(Engine engine)
{
    const dataset::SqlDialect &d = dataset::SqlDialect::of(engine);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
        .arg(d.quoteIdentifier(QStringLiteral("SchemaVersion")), d.quoteIdentifier(QStringLiteral("Version")));
}

QStringList SchemaVersion::laterStatements(Engine engine)
{
    QStringList statements;
    for (int version = 2; version <= Current; ++version)
        statements << stepStatements(engine, version);
    // The version is written into the text in place of the parameter, as a string list carries no
    // bound values; with Current 6 this ends in VALUES (6).
    statements << recordStatement(engine).replace(QLatin1Char('?'), QString::number(Current));
    return statements;
}

int SchemaVersion::read() const
{
    if (Schema(connection_).hasTable(QStringLiteral("SchemaVersion"))) {
        const dataset::SqlDialect &d = connection_.dialect();
        QSqlQuery query = connection_.exec(QStringLiteral("SELECT MAX(%1) FROM %2")
                                               .arg(d.quoteIdentifier(QStringLiteral("Version")),
                                                    d.quoteIdentifier(QStringLiteral("SchemaVersion"))));
        // A SchemaVersion table with no rows, where MAX gives NULL, counts as the first schema.
        if (query.next() && !query.value(0).isNull())
            return query.value(0).toInt();
        return 1;
    }
    // Without the version table, any schema table, even of a partial set, means version 1; only an
    // empty database is 0.
    return Schema(connection_).state() == Schema::State::Empty ? 0 : 1;
}

QString SchemaVersion::mismatchMessage(int found)
{
    if (found > Current)
        return QStringLiteral("Databáze má schéma deníku verze %1, novější, než s jakým pracuje tento program "
                              "(verze %2). Použijte novější verzi programu.")
            .arg(found)
            .arg(Current);
    return QStringLiteral("Databáze má schéma deníku verze %1, program pracuje s verzí %2. Převeďte databázi na "
                          "novou verzi: spusťte denik-admin upgrade.")
        .arg(found)
        .arg(Current);
}

void SchemaVersion::require() const
{
    const int found = read();
    // Version 0 passes, so a database whose schema is still to be created is not refused here.
    if (found != 0 && found != Current)
        throw dataset::Error(mismatchMessage(found));
}

void SchemaVersion::runStep(int version) const
{
    try {
        dataset::Transaction transaction(connection_);
        for (const QString &statement : stepStatements(connection_.engine(), version))
            connection_.exec(statement);
        const dataset::SqlDialect &d = connection_.dialect();
        // Deleting before inserting leaves exactly one row, so MAX in read() gives this step's
        // version.
        connection_.exec(QStringLiteral("DELETE FROM %1").arg(d.quoteIdentifier(QStringLiteral("SchemaVersion"))));
        connection_.exec(recordStatement(connection_.engine()), {version});
        transaction.commit();
    } catch (const dataset::Error &e) {
        // The message names version - 1 as the state left behind, since the throw comes before
        // commit.
        throw dataset::Error(QStringLiteral("Převod databáze na schéma verze %1 selhal, databáze zůstala ve "
                                            "verzi %2: %3")
                                 .arg(version)
                                 .arg(version - 1)
                                 .arg(e.message()));
    }
}

int SchemaVersion::upgrade() const
{
    const int found = read();
    if (found == 0)
        throw dataset::Error(QStringLiteral("Databáze neobsahuje schéma deníku; vytvoří ho příkaz denik-admin init."));
    if (found > Current)
        throw dataset::Error(mismatchMessage(found));
    // Steps run upwards from the one after found; e.g. found 4 with Current 6 runs 5 then 6 and
    // returns 2, found equal to Current returns 0. A step that throws stops the loop with earlier
    // steps already committed.
    for (int version = found + 1; version <= Current; ++version)
        runStep(version);
    return Current - found;
}

} // namespace datastore
