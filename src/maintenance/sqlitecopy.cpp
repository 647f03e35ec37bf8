/*
 * Copies whole SQLite databases with SQLite's backup interface. openFile and run wrap opening and
 * plain statements and turn any failure into a dataset::Error carrying SQLite's message. copy()
 * drives the page-by-page transfer shared by backup() and restore(), reporting the fraction done
 * after each step and stopping when progress reports cancellation. backup() writes into a
 * temporary file that is renamed over the target; restore() copies straight into the live file.
 */
#include "sqlitecopy.h"

#include "dataset/error.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace maintenance {

namespace {

constexpr int PagesPerStep = 128;
// Each opened handle waits up to 30 s for another workstation's lock before a statement reports
// busy.
constexpr int BusyTimeoutMs = 30000;

struct CloseDatabase {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, CloseDatabase>;

QString errorOf(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("nedostatek paměti");
}

Handle openFile(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    // Wrapped before rc is checked, because SQLite can hand back a handle even when opening fails,
    // and that handle must still be closed.
    Handle handle(db);
    if (rc != SQLITE_OK)
        throw dataset::Error(QStringLiteral("Databázi %1 nelze otevřít: %2").arg(path, errorOf(db)));
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    return handle;
}

void run(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : errorOf(db);
        sqlite3_free(message);
        throw dataset::Error(text);
    }
}

} // namespace

void SqliteCopy::copy(sqlite3 *from, sqlite3 *to, Progress &progress)
{
    // For 1000 pages at 128 per step, the loop reports 128/1000, 256/1000 and so on, and ends
    // after the eighth step with SQLITE_DONE. Busy or locked steps are simply retried.
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw dataset::Error(errorOf(to));
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, PagesPerStep);
        const int total = sqlite3_backup_pagecount(backup);
        progress.fraction(total - sqlite3_backup_remaining(backup), total);
        // No cancellation check is made once the copy is complete, so a stop pressed on the last
        // step does not discard a finished copy.
        if (rc != SQLITE_DONE && progress.cancelled()) {
            sqlite3_backup_finish(backup);
            throw dataset::Error(QStringLiteral("Kopie databáze byla přerušena."));
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw dataset::Error(errorOf(to));
}

void SqliteCopy::backup(const QString &database, const QString &target, Progress &progress)
{
    if (target.trimmed().isEmpty())
        throw dataset::Error(QStringLiteral("Zadejte soubor, do kterého se má záloha uložit."));
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir())
        throw dataset::Error(QStringLiteral("%1 je složka, ne soubor zálohy.").arg(target));
    // Resolved paths are compared, so a relative path or a link leading to the database itself is
    // refused as well.
    if (QFileInfo(database).canonicalFilePath() == targetInfo.canonicalFilePath())
        throw dataset::Error(QStringLiteral("Zálohu nelze uložit do souboru samotné databáze."));

    // The temporary file beside the target, so that the rename stays on one disk.
    QTemporaryFile temporary(targetInfo.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(targetInfo.fileName())));
    if (!temporary.open())
        throw dataset::Error(QStringLiteral("Do složky %1 nelze zapisovat: %2")
                                 .arg(QDir::toNativeSeparators(targetInfo.absolutePath()), temporary.errorString()));
    // Only the file's creation is needed here. It is closed so SQLite can open it by name, and its
    // destructor removes it on every throw before the rename.
    temporary.close();
    {
        Handle source = openFile(database, SQLITE_OPEN_READWRITE);
        // One read transaction over the whole copy: every step reads the same
        // snapshot, whatever the other workstations commit meanwhile.
        run(source.get(), "BEGIN");
        // BEGIN alone takes no lock; this first read is what starts the snapshot that the whole
        // copy reads from.
        run(source.get(), "SELECT count(*) FROM sqlite_master");
        Handle copyDb = openFile(temporary.fileName(), SQLITE_OPEN_READWRITE);
        copy(source.get(), copyDb.get(), progress);
        // The copy stands alone: no write-ahead log beside it.
        run(copyDb.get(), "PRAGMA journal_mode = DELETE");
        run(source.get(), "COMMIT");
    }
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw dataset::Error(QStringLiteral("Zálohu nelze uložit do souboru %1.").arg(QDir::toNativeSeparators(target)));
    // The file now lives under the target's name, so automatic removal is switched off.
    temporary.setAutoRemove(false);
}

void SqliteCopy::restore(const QString &source, const QString &database, Progress &progress)
{
    Handle from = openFile(source, SQLITE_OPEN_READONLY);
    Handle live = openFile(database, SQLITE_OPEN_READWRITE);
    copy(from.get(), live.get(), progress);
}

QStringList SqliteCopy::tables(const QString &file)
{
    Handle db = openFile(file, SQLITE_OPEN_READONLY);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr)
        != SQLITE_OK)
        throw dataset::Error(errorOf(db.get()));
    QStringList names;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw dataset::Error(errorOf(db.get()));
    return names;
}

} // namespace maintenance
