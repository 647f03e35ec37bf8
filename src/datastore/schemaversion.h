#pragma once

#include "dataset/connection.h"

#include <QStringList>

namespace datastore {

// The version of the diary schema a database carries and the steps that
// bring an older database to the version this program works with. Version 1
// is the first schema, which recorded no version; every later version is a
// row of the table SchemaVersion, written by the step that made it.
class SchemaVersion {
public:
    // The version this program creates and works with.
    static constexpr int Current = 6;

    explicit SchemaVersion(dataset::Connection &connection);

    // 0 when the database holds no diary schema at all, 1 for the first
    // schema, else the recorded version.
    int read() const;

    // The statements of the step that makes version `version` out of
    // version - 1 (2 <= version <= Current), from the script compiled into
    // the program (":/schema/upgrade/<version>-<engine>.sql").
    static QStringList stepStatements(dataset::Engine engine, int version);
    // What a new database gets after the first schema's script: every step
    // and the row recording Current.
    static QStringList laterStatements(dataset::Engine engine);

    // Brings a database of an older version to Current, each step in a
    // transaction of its own (a failed step leaves the database at the
    // version before it). Returns the number of steps run. Throws
    // dataset::Error when the database holds no schema, is newer than this
    // program, or a step fails.
    int upgrade() const;

    // Throws dataset::Error with a Czech message when the database holds a
    // schema of another version than Current; an empty database passes.
    void require() const;
    // The refusal of a database of version `found`; names the command that
    // upgrades an older one.
    static QString mismatchMessage(int found);

private:
    void runStep(int version) const;
    static QString recordStatement(dataset::Engine engine);

    dataset::Connection &connection_;
};

} // namespace datastore
