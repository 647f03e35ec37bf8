/*
 * Backs up the database by engine. run checks the path and shows the target, then backup
 * dispatches on the engine: a SQLite page copy, pg_dump through PgTools, or a SQL Server batch
 * executed on the connection.
 */
#include "databasebackup.h"

#include "pgtools.h"
#include "sqlitecopy.h"
#include "sqlserverbackupbatch.h"

#include "dataset/error.h"

namespace maintenance {

DatabaseBackup::DatabaseBackup(dataset::Connection &connection, datastore::OperatorInterface &op,
                               Progress &progress)
    : connection_(connection), op_(op), progress_(progress)
{
}

QString DatabaseBackup::emptyPathMessage()
{
    return QStringLiteral("Zadejte soubor, do kterého se má záloha uložit.");
}

void DatabaseBackup::run(const QString &path)
{
    // The busy scope covers both the message and the backup, and ends on a throw as well.
    datastore::BusyScope busy(op_);
    if (path.trimmed().isEmpty())
        throw dataset::Error(emptyPathMessage());
    // The shown target text comes from SqlServerBackupBatch whatever the engine.
    op_.message(SqlServerBackupBatch::shownTarget(path));
    backup(path);
}

void DatabaseBackup::backup(const QString &path)
{
    // Checked again because DatabaseRestore calls backup directly for its safety file, bypassing
    // run.
    if (path.trimmed().isEmpty())
        throw dataset::Error(emptyPathMessage());
    progress_.lower(path);
    switch (connection_.engine()) {
    case dataset::Engine::SQLite:
        SqliteCopy::backup(connection_.info().dataSource, path, progress_);
        break;
    case dataset::Engine::PostgreSQL:
        PgTools(connection_.info()).dump(path, progress_);
        break;
    case dataset::Engine::SqlServer:
        // The server writes the file on its side, so the path is taken as the server sees it.
        connection_.exec(SqlServerBackupBatch::text(path));
        break;
    }
}

} // namespace maintenance
