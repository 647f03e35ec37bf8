#pragma once

#include "progress.h"

#include <QString>
#include <QStringList>

struct sqlite3;

namespace maintenance {

// Page-by-page copies of an SQLite database made by SQLite itself (its
// backup interface): a consistent copy of a database other workstations
// keep writing, and the replacement of a live database's content under its
// write lock, so that every connection open on it sees the new rows.
class SqliteCopy {
public:
    // Copies the database file `database` into `target`: the copy is written
    // to a temporary file beside the target, from one read snapshot of the
    // database, and renamed over the target only when complete. Throws
    // dataset::Error with a Czech message; the target is left as it was then.
    static void backup(const QString &database, const QString &target, Progress &progress);

    // Replaces the content of the live database `database` with that of the
    // file `source`. Throws dataset::Error; the database keeps its content
    // when the copy fails.
    static void restore(const QString &source, const QString &database, Progress &progress);

    // The tables of the database in the file. Throws dataset::Error when the
    // file is no SQLite database.
    static QStringList tables(const QString &file);

private:
    static void copy(sqlite3 *from, sqlite3 *to, Progress &progress);
};

} // namespace maintenance
