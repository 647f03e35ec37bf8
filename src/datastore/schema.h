#pragma once

#include "schemascript.h"

#include "dataset/connection.h"

#include <QMap>
#include <QStringList>

namespace datastore {

// The database schema of the diary on one engine: the script compiled into
// the program (":/schema/<engine>.sql") with the later versions' steps, its
// creation in an empty database,
// recognising a database that has it, and the check of an existing one.
class Schema {
public:
    enum class State {
        Empty,    // none of the tables of the schema exist
        Complete, // every table exists
        Partial,  // some tables exist, others are missing
    };

    explicit Schema(dataset::Connection &connection);

    static QString resourcePath(dataset::Engine engine);
    static QString script(dataset::Engine engine);
    // The statements of a new database at the current version: the first
    // schema's script, then every later step (SchemaVersion).
    static QStringList statements(dataset::Engine engine);
    // The first schema alone (version 1), as databases made before versions
    // were recorded have it.
    static QStringList firstStatements(dataset::Engine engine);
    static QList<TableDef> tables(dataset::Engine engine);

    // The 24 tables whose changes are copied into history tables, and the
    // history table of each (the shift table, whose history table the
    // deletion window empties, is listed too).
    static QMap<QString, QString> historyTables();

    State state() const;
    // Whether the database has a table of this name (any letter case).
    bool hasTable(const QString &name) const;
    // The tables of the schema that the database lacks.
    QStringList missingTables() const;

    // Runs every statement of the script in one transaction. Throws
    // dataset::Error when the database is not empty or a statement fails
    // (nothing is left behind then where the engine rolls DDL back).
    void create() const;

    // What is wrong with the database, one Czech sentence per finding:
    // missing tables and columns, entries whose shift or trip is missing.
    // Empty when everything is in order.
    QStringList check() const;

private:
    // Existing tables (lower case) with their columns (lower case).
    QMap<QString, QStringList> existingColumns() const;
    QStringList structureProblems(const QMap<QString, QStringList> &existing) const;
    QStringList linkProblems(const QMap<QString, QStringList> &existing) const;
    QStringList settingsProblems(const QMap<QString, QStringList> &existing) const;
    QList<qlonglong> orphanIds(const QString &table, const QString &master,
                               const QStringList &pairs, const QString &extraCondition) const;
    QString q(const QString &name) const;

    dataset::Connection &connection_;
};

} // namespace datastore
