#pragma once

#include "progress.h"

#include "dataset/connection.h"
#include "datastore/operatorinterface.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace maintenance {

// The return of the diary database to the state a backup file holds
// (SQLite and PostgreSQL): the file is checked to be a backup of this
// program's database, the current database is backed up first, the operator
// is asked, and the database gets a new restore stamp, so that every
// workstation that logged in before is refused its next write.
class DatabaseRestore {
public:
    enum class Outcome { Restored, Declined };

    DatabaseRestore(dataset::Connection &connection, datastore::OperatorInterface &op,
                    Progress &progress = noProgress());

    // Throws dataset::Error with a Czech message; the current database is
    // untouched when the file is refused or the restore fails.
    Outcome run(const QString &file, const QString &safetyFile);

    // Where the current database is backed up before a restore from `file`:
    // beside it, named after the moment.
    static QString safetyFileFor(const QString &file, const QDateTime &now);
    // The tables of the diary schema the file lacks (empty for a backup of
    // this program's database). Throws when the file is no database backup.
    QStringList missingTables(const QString &file) const;

private:
    QStringList tablesIn(const QString &file) const;
    void replace(const QString &file);

    dataset::Connection &connection_;
    datastore::OperatorInterface &op_;
    Progress &progress_;
};

} // namespace maintenance
