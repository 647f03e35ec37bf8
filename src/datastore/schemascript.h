#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace datastore {

// A column as a CREATE TABLE statement declares it.
struct ColumnDef {
    QString name;        // without quotes or brackets, spelled as written
    QString definition;  // the rest of the declaration (type, constraints, expression)
    bool computed = false;
    QString expression;  // of a computed column, without the outer parentheses
};

// A table as a CREATE TABLE statement declares it.
struct TableDef {
    QString name;
    QList<ColumnDef> columns;

    // Case-insensitive; null when the table has no such column.
    const ColumnDef *column(const QString &name) const;
};

// Reading the schema scripts: splitting them into statements and reading
// the tables and columns their CREATE TABLE statements declare. The same
// reader serves every engine (double-quoted and bracketed names, ''-quoted
// texts, "--" and "/* */" comments, BEGIN ... END bodies of triggers).
class SchemaScript {
public:
    // The statements in order, without the ending ';' and without comments
    // around them. A statement ends at a ';' outside quotes, comments and
    // BEGIN/CASE ... END blocks.
    static QStringList split(const QString &script);

    // Every CREATE TABLE statement of the script, in order.
    static QList<TableDef> tables(const QString &script);

    // The table a single CREATE TABLE statement declares; an empty name when
    // the statement is something else.
    static TableDef parseCreateTable(const QString &statement);
};

} // namespace datastore
