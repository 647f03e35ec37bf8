#pragma once

#include "progress.h"

#include "dataset/datalink.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace maintenance {

// PostgreSQL's own backup programs (pg_dump and pg_restore of the package
// postgresql-client) run against the database of a connection: a backup in
// their custom format, the list of tables a backup file holds, and the
// restore of such a file in one transaction. A program that fails throws
// dataset::Error with the server's own words.
class PgTools {
public:
    explicit PgTools(const dataset::ConnectionInfo &info);

    // Writes the backup into a temporary file beside `target` and renames it
    // over the target when pg_dump has finished.
    void dump(const QString &target, Progress &progress) const;
    // The tables (lower case) a backup file holds; throws when the file is no
    // backup of pg_dump's custom format.
    QStringList tables(const QString &file) const;
    // Replaces the database's objects by those of the file, all or nothing.
    void restore(const QString &file, Progress &progress) const;

private:
    QStringList connectionArguments() const;
    QProcessEnvironment environment() const;
    // Runs the program to its end; returns its standard output.
    QByteArray run(const QString &program, const QStringList &arguments, Progress &progress) const;

    dataset::ConnectionInfo info_;
};

} // namespace maintenance
