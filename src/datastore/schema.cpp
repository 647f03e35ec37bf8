/*
 * Builds and inspects the diary schema on the connected engine. Its statements come from a
 * per-engine script resource followed by SchemaVersion's later statements, and create() runs them
 * all in one transaction, only on an empty database. The existing tables and columns are read from
 * the engine's catalogue with lower-cased names. check() compares them with the script's tables,
 * checks that Nastav and Podnik hold exactly one row each, and lists entry rows whose shift or
 * trip is missing.
 */
#include "schema.h"

#include "schemaversion.h"

#include "dataset/error.h"
#include "dataset/transaction.h"

#include <QFile>
#include <QSqlQuery>

using dataset::Engine;

namespace datastore {

namespace {

// Entries of a shift: DS, Zaznam, IDZ name the shift's DS, Zaznam, ID.
const char *const ShiftEntryTables[] = {"Disp",     "ExDisp", "Pocasi", "Prubeh",    "Vyjezdy",
                                        "Vykony",   "Nakladka", "Pohot", "Sjizdnost", "Dilny"};

// How many keys of broken rows a finding lists before it says "...".
constexpr int ListedIds = 10;

// With 12 IDs the first ten are listed and ", …" follows; with ten or fewer, all are listed.
QString idList(const QList<qlonglong> &ids)
{
    QStringList shown;
    for (int i = 0; i < ids.size() && i < ListedIds; ++i)
        shown << QString::number(ids.at(i));
    QString text = shown.join(QLatin1String(", "));
    if (ids.size() > ListedIds)
        text += QStringLiteral(", …");
    return text;
}

QString rowsWord(qsizetype count)
{
    // Czech plural forms: 1 takes "řádek", 2 to 4 take "řádky", and 0 or 5 and more take "řádků".
    if (count == 1)
        return QStringLiteral("1 řádek");
    if (count >= 2 && count <= 4)
        return QStringLiteral("%1 řádky").arg(count);
    return QStringLiteral("%1 řádků").arg(count);
}

// A table or column name as the diary spells it (PostgreSQL's script holds
// them folded to lower case; the SQLite script keeps their letter case).
QString displayName(const QString &table, const QString &column = {})
{
    // Parsed once from the SQLite script, whatever engine is connected, because that script keeps
    // the letter case.
    static const QList<TableDef> spelled = SchemaScript::tables(Schema::script(Engine::SQLite));
    for (const TableDef &t : spelled) {
        if (t.name.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        if (column.isEmpty())
            return t.name;
        const ColumnDef *c = t.column(column);
        return c ? c->name : column;
    }
    // Unknown tables and columns are returned as given.
    return column.isEmpty() ? table : column;
}

} // namespace

Schema::Schema(dataset::Connection &connection) : connection_(connection) {}

QString Schema::resourcePath(Engine engine)
{
    switch (engine) {
    case Engine::SQLite: return QStringLiteral(":/schema/sqlite.sql");
    case Engine::PostgreSQL: return QStringLiteral(":/schema/postgresql.sql");
    case Engine::SqlServer: return QStringLiteral(":/schema/sqlserver.sql");
    }
    // Reached only for an engine outside the three listed; the empty path then fails to open in
    // script.
    return {};
}

QString Schema::script(Engine engine)
{
    QFile file(resourcePath(engine));
    if (!file.open(QIODevice::ReadOnly))
        throw dataset::Error(QStringLiteral("Skript schématu %1 chybí v programu.").arg(resourcePath(engine)));
    return QString::fromUtf8(file.readAll());
}

QStringList Schema::firstStatements(Engine engine)
{
    return SchemaScript::split(script(engine));
}

QStringList Schema::statements(Engine engine)
{
    // The first script comes before the later statements.
    return firstStatements(engine) + SchemaVersion::laterStatements(engine);
}

QList<TableDef> Schema::tables(Engine engine)
{
    return SchemaScript::tables(script(engine));
}

QMap<QString, QString> Schema::historyTables()
{
    QMap<QString, QString> map;
    for (const char *table : {"OS", "DS", "CV", "Okruhy", "MzdyKmen", "Ciselnik", "CSilnic", "Odber",
                              "CPrubeh", "Internet", "Oblast", "PohotH", "Disp", "ExDisp", "Nakladka",
                              "Pocasi", "Prubeh", "Sjizdnost", "Poznamka", "Dilny", "Vyjezdy", "Vykony",
                              "Pohot", "Sluzba"})
        map.insert(QLatin1String(table), QLatin1String(table) + QStringLiteral("_Shadow"));
    map.insert(QStringLiteral("MNAKL"), QStringLiteral("MNakl_Shadow"));
    return map;
}

QString Schema::q(const QString &name) const
{
    return connection_.dialect().quoteIdentifier(name);
}

QMap<QString, QStringList> Schema::existingColumns() const
{
    QString sql;
    switch (connection_.engine()) {
    case Engine::SQLite:
        // table_xinfo lists the generated columns too.
        sql = QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_xinfo(m.name) p "
                             "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%'");
        break;
    case Engine::PostgreSQL:
        sql = QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                             "WHERE table_schema = current_schema()");
        break;
    case Engine::SqlServer:
        sql = QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS "
                             "WHERE TABLE_SCHEMA = SCHEMA_NAME()");
        break;
    }
    QMap<QString, QStringList> result;
    QSqlQuery query = connection_.exec(sql);
    while (query.next())
        result[query.value(0).toString().toLower()] << query.value(1).toString().toLower();
    return result;
}

bool Schema::hasTable(const QString &name) const
{
    // Reads the whole catalogue on each call.
    return existingColumns().contains(name.toLower());
}

QStringList Schema::missingTables() const
{
    // Missing tables are named in the script's spelling through displayName.
    const QMap<QString, QStringList> existing = existingColumns();
    QStringList missing;
    for (const TableDef &table : tables(connection_.engine()))
        if (!existing.contains(table.name.toLower()))
            missing << displayName(table.name);
    return missing;
}

Schema::State Schema::state() const
{
    // Complete needs no table missing and Empty needs every table missing. Anything in between,
    // e.g. three tables absent while others exist, is Partial.
    const qsizetype total = tables(connection_.engine()).size();
    const qsizetype missing = missingTables().size();
    if (missing == 0)
        return State::Complete;
    return missing == total ? State::Empty : State::Partial;
}

void Schema::create() const
{
    // Anything but an empty database is refused, so create never meets existing tables.
    if (state() != State::Empty)
        throw dataset::Error(QStringLiteral("Databáze není prázdná: schéma deníku v ní už (zčásti) je."));
    dataset::Transaction transaction(connection_);
    for (const QString &statement : statements(connection_.engine()))
        connection_.exec(statement);
    // Commit comes only after the loop has run every statement.
    transaction.commit();
}

QStringList Schema::structureProblems(const QMap<QString, QStringList> &existing) const
{
    QStringList problems;
    for (const TableDef &table : tables(connection_.engine())) {
        // The script's names are lower-cased to match the catalogue's keys.
        const auto found = existing.constFind(table.name.toLower());
        if (found == existing.constEnd()) {
            problems << QStringLiteral("Chybí tabulka %1.").arg(displayName(table.name));
            // A missing table is reported once and its columns are not listed.
            continue;
        }
        for (const ColumnDef &column : table.columns)
            if (!found->contains(column.name.toLower()))
                problems << QStringLiteral("V tabulce %1 chybí sloupec %2.")
                                .arg(displayName(table.name), displayName(table.name, column.name));
    }
    return problems;
}

// Returns, in ID order, the IDs of entry rows that no master row matches on all column pairs. The
// names are quoted but not bound, since identifiers cannot be bound.
QList<qlonglong> Schema::orphanIds(const QString &table, const QString &master, const QStringList &pairs,
                                   const QString &extraCondition) const
{
    // pairs: "entryColumn=masterColumn"; names are constants of this file.
    QStringList conditions;
    for (const QString &pair : pairs) {
        const QStringList sides = pair.split(QLatin1Char('='));
        // For the pair "IDZ=ID" this gives m.ID = e.IDZ: the left side is the entry's column, the
        // right side the master's.
        conditions << QStringLiteral("m.%1 = e.%2").arg(q(sides.at(1)), q(sides.at(0)));
    }
    QString sql = QStringLiteral("SELECT e.%1 FROM %2 e WHERE ").arg(q(QStringLiteral("ID")), q(table));
    if (!extraCondition.isEmpty())
        sql += extraCondition + QStringLiteral(" AND ");
    sql += QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 m WHERE %2) ORDER BY e.%3")
               .arg(q(master), conditions.join(QLatin1String(" AND ")), q(QStringLiteral("ID")));
    QList<qlonglong> ids;
    QSqlQuery query = connection_.exec(sql);
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

QStringList Schema::linkProblems(const QMap<QString, QStringList> &existing) const
{
    // True only when the table exists and has every listed column, compared in lower case.
    auto has = [&](const QString &table, const QStringList &columns) {
        const QStringList present = existing.value(table.toLower());
        for (const QString &column : columns)
            if (!present.contains(column.toLower()))
                return false;
        return true;
    };
    const QStringList shiftKey{QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("ID")};
    const QStringList entryLink{QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ"),
                                QStringLiteral("ID")};
    QStringList problems;
    // Without Sluzba and its key columns, no link is checked at all.
    if (!has(QStringLiteral("Sluzba"), shiftKey))
        return problems;
    for (const char *name : ShiftEntryTables) {
        const QString table = QLatin1String(name);
        // Entry tables lacking a link column are skipped, not reported.
        if (!has(table, entryLink))
            continue;
        const QList<qlonglong> ids = orphanIds(
            table, QStringLiteral("Sluzba"),
            {QStringLiteral("DS=DS"), QStringLiteral("Zaznam=Zaznam"), QStringLiteral("IDZ=ID")}, {});
        // Each entry table with orphans gives one finding, listing at most ten IDs.
        if (!ids.isEmpty())
            problems << QStringLiteral("Tabulka %1: %2 bez směny (DS, Zaznam a IDZ neodpovídají žádnému řádku "
                                       "tabulky Sluzba), ID %3.")
                            .arg(table, rowsWord(ids.size()), idList(ids));
    }
    const QStringList tripLink{QStringLiteral("DS=DS"), QStringLiteral("Zaznam=Zaznam"), QStringLiteral("IDZ=IDZ"),
                               QStringLiteral("IDV=ID")};
    // A Vykony row must match a trip of the same shift through IDV; both tables need their link
    // columns.
    if (has(QStringLiteral("Vykony"), entryLink + QStringList{QStringLiteral("IDV")})
        && has(QStringLiteral("Vyjezdy"), entryLink)) {
        const QList<qlonglong> ids = orphanIds(QStringLiteral("Vykony"), QStringLiteral("Vyjezdy"), tripLink, {});
        if (!ids.isEmpty())
            problems << QStringLiteral("Tabulka Vykony: %1 bez výjezdu (IDV neodpovídá výjezdu téže směny), ID %2.")
                            .arg(rowsWord(ids.size()), idList(ids));
    }
    if (has(QStringLiteral("Prubeh"), entryLink + QStringList{QStringLiteral("IDV")})
        && has(QStringLiteral("Vyjezdy"), entryLink)) {
        // In Prubeh a null or zero IDV means no trip, so only other values are checked.
        const QString idv = QStringLiteral("e.") + q(QStringLiteral("IDV"));
        const QList<qlonglong> ids = orphanIds(QStringLiteral("Prubeh"), QStringLiteral("Vyjezdy"), tripLink,
                                               idv + QStringLiteral(" IS NOT NULL AND ") + idv
                                                   + QStringLiteral(" <> 0"));
        if (!ids.isEmpty())
            problems << QStringLiteral("Tabulka Prubeh: %1 s IDV, které neodpovídá výjezdu téže směny, ID %2.")
                            .arg(rowsWord(ids.size()), idList(ids));
    }
    return problems;
}

QStringList Schema::settingsProblems(const QMap<QString, QStringList> &existing) const
{
    QStringList problems;
    // A settings table absent from the catalogue is left to the structure check.
    for (const char *name : {"Nastav", "Podnik"}) {
        const QString table = QLatin1String(name);
        if (!existing.contains(table.toLower()))
            continue;
        QSqlQuery query = connection_.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(q(table)));
        // A count that cannot be read counts as 0 and is reported.
        const qlonglong rows = query.next() ? query.value(0).toLongLong() : 0;
        // Both an empty table and one with several rows are reported.
        if (rows != 1)
            problems << QStringLiteral("Tabulka %1 má mít právě jeden řádek, má %2.").arg(table).arg(rows);
    }
    return problems;
}

QStringList Schema::check() const
{
    const QMap<QString, QStringList> existing = existingColumns();
    // The findings come in this order: structure, then settings rows, then broken links. All three
    // reuse one catalogue read.
    return structureProblems(existing) + settingsProblems(existing) + linkProblems(existing);
}

} // namespace datastore
