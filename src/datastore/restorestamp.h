#pragma once

#include "dataset/connection.h"

#include <QString>

namespace datastore {

// The mark a restore leaves in the database: a new text each time a backup
// replaces the data, so that a workstation which read the database before
// finds out that the rows it holds are gone and writes nothing more.
// The table holding it appears with the first restore.
class RestoreStamp {
public:
    explicit RestoreStamp(const dataset::Connection &connection);

    // The stamp now in the database; empty when it was never restored.
    QString read() const;
    // The same where the table is known to exist: one statement.
    QString readExisting() const;
    // Writes a new stamp (creating its table when needed) and returns it.
    QString renew() const;
    // Whether the stamp's table exists (the schema creates it; a database
    // made before that has it only after its first restore).
    bool tableExists() const;

    // What a workstation is told when it tries to write after a restore.
    static QString refusal();
    // The condition that holds while the database still carries `stamp`
    // (an empty one: never restored), to read in a write's own statement.
    // The table must exist (it does from the schema on).
    dataset::SqlText unchanged(const QString &stamp) const;

private:
    const dataset::Connection &connection_;
};

} // namespace datastore
