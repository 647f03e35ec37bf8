/*
 * Keeps a one-row table Obnova holding a fresh UUID written at each restore. It probes for the
 * table per engine, reads and rewrites the stamp, and builds a condition that a write embeds so
 * the condition turns false once the stamp has changed.
 */
#include "restorestamp.h"

#include <QUuid>

namespace datastore {

RestoreStamp::RestoreStamp(const dataset::Connection &connection) : connection_(connection) {}

bool RestoreStamp::tableExists() const
{
    QString sql;
    switch (connection_.engine()) {
    case dataset::Engine::SQLite:
        sql = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Obnova'");
        break;
    case dataset::Engine::PostgreSQL:
        sql = QStringLiteral("SELECT CASE WHEN to_regclass('obnova') IS NULL THEN 0 ELSE 1 END");
        break;
    case dataset::Engine::SqlServer:
        sql = QStringLiteral("SELECT CASE WHEN OBJECT_ID('Obnova') IS NULL THEN 0 ELSE 1 END");
        break;
    }
    QSqlQuery q = connection_.exec(sql);
    // Each probe yields 1 only when the table exists; no row or any other value means absent.
    return q.next() && q.value(0).toInt() == 1;
}

QString RestoreStamp::read() const
{
    // Probing first keeps a database that was never restored from failing on the missing table.
    return tableExists() ? readExisting() : QString();
}

QString RestoreStamp::readExisting() const
{
    QSqlQuery q = connection_.exec(QStringLiteral("SELECT Razitko FROM Obnova"));
    return q.next() ? q.value(0).toString() : QString();
}

QString RestoreStamp::renew() const
{
    const QString stamp = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Creating, emptying, then inserting leaves the new stamp as the table's only row.
    connection_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Obnova (Razitko VARCHAR(64) NOT NULL)"));
    connection_.exec(QStringLiteral("DELETE FROM Obnova"));
    connection_.exec(QStringLiteral("INSERT INTO Obnova (Razitko) VALUES (?)"), {stamp});
    return stamp;
}

dataset::SqlText RestoreStamp::unchanged(const QString &stamp) const
{
    const dataset::SqlDialect &d = connection_.dialect();
    dataset::SqlText condition;
    // COALESCE turns an empty table into '', so it equals the empty stamp of a database that was
    // never restored; the stamp itself is bound.
    condition.append(QStringLiteral("(SELECT COALESCE(MAX(%1), '') FROM %2) = ")
                         .arg(d.quoteIdentifier(QStringLiteral("Razitko")), d.quoteIdentifier(QStringLiteral("Obnova"))))
        .bind(stamp.isEmpty() ? QStringLiteral("") : stamp); // never restored: no stamp, not a null one
    return condition;
}

QString RestoreStamp::refusal()
{
    return QStringLiteral("Databáze byla mezitím obnovena ze zálohy; záznam nebyl uložen. "
                          "Ukončete program a přihlaste se znovu.");
}

} // namespace datastore
