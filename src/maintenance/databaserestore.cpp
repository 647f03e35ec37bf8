/*
 * Restores the diary database from a backup file in a fixed order. It checks the path and file,
 * then reads the file's tables and refuses the file when any schema table is missing. Next it
 * writes a safety backup of the current data and asks the operator. Only after a yes does it
 * replace the data and renew the restore stamp. Every step before the replacement leaves the
 * database unchanged, and a decline returns Declined with the safety file already written.
 */
#include "databaserestore.h"

#include "backupname.h"
#include "databasebackup.h"
#include "pgtools.h"
#include "sqlitecopy.h"

#include "dataset/error.h"
#include "datastore/restorestamp.h"
#include "datastore/schema.h"

#include <QDir>
#include <QFileInfo>

namespace maintenance {

DatabaseRestore::DatabaseRestore(dataset::Connection &connection, datastore::OperatorInterface &op,
                                 Progress &progress)
    : connection_(connection), op_(op), progress_(progress)
{
}

QString DatabaseRestore::safetyFileFor(const QString &file, const QDateTime &now)
{
    // section('-', 2) drops "Ledan-2007-" from the proposal, giving for example
    // "Pred-obnovou-2008_2_5-7_3.bak" in the backup file's own directory.
    const QString name = QStringLiteral("Pred-obnovou-") + BackupName::proposed(now).section(QLatin1Char('-'), 2)
                         + QLatin1Char('.') + QLatin1String(BackupName::Extension);
    return QFileInfo(file).absoluteDir().filePath(name);
}

QStringList DatabaseRestore::tablesIn(const QString &file) const
{
    switch (connection_.engine()) {
    case dataset::Engine::SQLite:
        return SqliteCopy::tables(file);
    case dataset::Engine::PostgreSQL:
        return PgTools(connection_.info()).tables(file);
    case dataset::Engine::SqlServer:
        break;
    }
    // Reached only on SQL Server; run catches this error from missingTables and rethrows it inside
    // its "not a diary backup" message.
    throw dataset::Error(QStringLiteral("Obnovu databáze SQL Serveru provádí správce serveru."));
}

QStringList DatabaseRestore::missingTables(const QString &file) const
{
    // Both sides are compared in lower case, so a difference in case does not count as a missing
    // table.
    QStringList present;
    for (const QString &name : tablesIn(file))
        present << name.toLower();
    QStringList missing;
    // Extra tables in the file are ignored; only schema tables absent from the file are reported,
    // spelled as in the schema.
    for (const datastore::TableDef &table : datastore::Schema::tables(connection_.engine()))
        if (!present.contains(table.name.toLower()))
            missing << table.name;
    return missing;
}

void DatabaseRestore::replace(const QString &file)
{
    progress_.lower(file);
    // Any engine other than SQLite goes to PgTools; run gets here only after tablesIn has accepted
    // the engine.
    if (connection_.engine() == dataset::Engine::SQLite)
        SqliteCopy::restore(file, connection_.info().dataSource, progress_);
    else
        PgTools(connection_.info()).restore(file, progress_);
    // Renewed only after the replacement returns; a throw from the replacement leaves the stamp as
    // it was.
    datastore::RestoreStamp(connection_).renew();
}

DatabaseRestore::Outcome DatabaseRestore::run(const QString &file, const QString &safetyFile)
{
    if (file.trimmed().isEmpty())
        throw dataset::Error(QStringLiteral("Zadejte soubor zálohy, ze kterého se má databáze obnovit."));
    if (!QFileInfo(file).isFile())
        throw dataset::Error(QStringLiteral("Soubor zálohy %1 neexistuje.").arg(QDir::toNativeSeparators(file)));
    {
        // This busy scope closes before the question, and a second scope covers only the
        // replacement.
        datastore::BusyScope busy(op_);
        QStringList missing;
        try {
            missing = missingTables(file);
        } catch (const dataset::Error &e) {
            throw dataset::Error(QStringLiteral("Soubor %1 není zálohou databáze deníku (%2). Databáze zůstala "
                                                "beze změny.")
                                     .arg(QDir::toNativeSeparators(file), e.message()));
        }
        if (!missing.isEmpty())
            throw dataset::Error(QStringLiteral("Soubor %1 není zálohou databáze deníku: chybí v něm tabulky %2. "
                                                "Databáze zůstala beze změny.")
                                     .arg(QDir::toNativeSeparators(file), missing.join(QStringLiteral(", "))));
        // The safety backup is written before the question; if it fails, it throws and stops the
        // restore.
        DatabaseBackup(connection_, op_, progress_).backup(safetyFile);
    }
    // A decline leaves the safety file in place.
    if (!op_.question(QStringLiteral("Obnovit databázi ze zálohy %1?\nSoučasná data budou nahrazena; jejich záloha "
                                     "je v souboru %2.")
                          .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(safetyFile))))
        return Outcome::Declined;
    {
        datastore::BusyScope busy(op_);
        replace(file);
    }
    // Reached only after replace has returned.
    op_.message(QStringLiteral("Databáze byla obnovena ze zálohy %1.\nVšechna pracoviště (i toto) se musí "
                               "přihlásit znovu; záloha předchozího stavu je v souboru %2.")
                    .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(safetyFile)));
    return Outcome::Restored;
}

} // namespace maintenance
