#pragma once

#include "progress.h"

#include "dataset/connection.h"
#include "datastore/operatorinterface.h"

#include <QString>

namespace maintenance {

// The full backup of the diary database into a file, made by the engine
// itself: SQL Server writes it on its side from a batch, SQLite copies its
// pages from one consistent snapshot into a file renamed over the target
// when complete, PostgreSQL's pg_dump writes its custom format. Other
// workstations keep working meanwhile.
class DatabaseBackup {
public:
    DatabaseBackup(dataset::Connection &connection, datastore::OperatorInterface &op,
                   Progress &progress = noProgress());

    // "Archivace": shows the operator the target, then backs up. Throws
    // dataset::Error with the engine's words; nothing is written then.
    void run(const QString &path);
    // The backup alone, without showing anything.
    void backup(const QString &path);

    // A Czech refusal of an empty path.
    static QString emptyPathMessage();

private:
    dataset::Connection &connection_;
    datastore::OperatorInterface &op_;
    Progress &progress_;
};

} // namespace maintenance
