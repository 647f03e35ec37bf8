#include "sqldialect.h"

#include "datetime.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QHash>

#include <algorithm>
#include <array>

namespace dataset {

SqlText &SqlText::append(const SqlText &other)
{
    sql += other.sql;
    params += other.params;
    return *this;
}

const SqlDialect &SqlDialect::of(Engine engine)
{
    static const SqlDialect sqlite(Engine::SQLite);
    static const SqlDialect postgres(Engine::PostgreSQL);
    static const SqlDialect sqlServer(Engine::SqlServer);
    switch (engine) {
    case Engine::SQLite: return sqlite;
    case Engine::PostgreSQL: return postgres;
    case Engine::SqlServer: return sqlServer;
    }
    return sqlite;
}

QString SqlDialect::name() const
{
    switch (engine_) {
    case Engine::SQLite: return QStringLiteral("SQLite");
    case Engine::PostgreSQL: return QStringLiteral("PostgreSQL");
    case Engine::SqlServer: return QStringLiteral("SQL Server");
    }
    return {};
}

namespace {

// One part of a dotted name without the brackets or quotes around it.
QString bareIdentifier(const QString &part)
{
    const QString trimmed = part.trimmed();
    if (trimmed.size() >= 2) {
        const QChar first = trimmed.front();
        const QChar last = trimmed.back();
        if ((first == QLatin1Char('[') && last == QLatin1Char(']'))
            || (first == QLatin1Char('"') && last == QLatin1Char('"'))
            || (first == QLatin1Char('`') && last == QLatin1Char('`')))
            return trimmed.mid(1, trimmed.size() - 2);
    }
    return trimmed;
}

QString doubleQuoted(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// SQLite reads a double-quoted name that names no column as a text
// literal; a name in grave accents is always a name.
QString graveQuoted(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + escaped + QLatin1Char('`');
}

QString bracketed(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + escaped + QLatin1Char(']');
}

// A name of letters, digits and underscores alone: nothing to strip, split
// or escape. Most names are such, and every statement quotes its columns.
bool isPlainName(const QString &name)
{
    return !name.isEmpty()
        && std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1String(", "));
}

QDateTime asDateTime(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: return DateTime::fromDate(value.toDate());
    case QMetaType::QTime: return DateTime::fromTime(value.toTime());
    default: return DateTime::naive(value.toDateTime());
    }
}

bool isDateTimeType(int typeId)
{
    return typeId == QMetaType::QDateTime || typeId == QMetaType::QDate
        || typeId == QMetaType::QTime;
}

} // namespace

QString SqlDialect::quoteIdentifier(const QString &name) const
{
    // Every statement quotes the same few hundred names again: each is
    // quoted once per thread and engine.
    thread_local std::array<QHash<QString, QString>, 3> quoted;
    QHash<QString, QString> &known = quoted[static_cast<int>(engine_)];
    const auto found = known.constFind(name);
    if (found != known.cend())
        return *found;
    constexpr int Kept = 4096;
    if (known.size() >= Kept)
        known.clear();
    return *known.insert(name, quote(name));
}

QString SqlDialect::quote(const QString &name) const
{
    if (isPlainName(name)) {
        switch (engine_) {
        case Engine::SQLite: return QLatin1Char('`') + name + QLatin1Char('`');
        case Engine::PostgreSQL: return QLatin1Char('"') + name.toLower() + QLatin1Char('"');
        case Engine::SqlServer: return QLatin1Char('[') + name + QLatin1Char(']');
        }
    }
    if (name.trimmed() == QLatin1String("*"))
        return QStringLiteral("*");
    QStringList quoted;
    for (const QString &part : name.split(QLatin1Char('.'))) {
        const QString bare = bareIdentifier(part);
        if (bare == QLatin1String("*")) {
            quoted << bare;
            continue;
        }
        switch (engine_) {
        case Engine::SQLite: quoted << graveQuoted(bare); break;
        case Engine::PostgreSQL: quoted << doubleQuoted(bare.toLower()); break;
        case Engine::SqlServer: quoted << bracketed(bare); break;
        }
    }
    return quoted.join(QLatin1Char('.'));
}

QVariant SqlDialect::toParam(const QVariant &value) const
{
    if (value.isNull())
        return value.isValid() ? QVariant(value.metaType()) : QVariant();
    const int type = value.typeId();
    if (isDateTimeType(type)) {
        const QDateTime dateTime = asDateTime(value);
        if (!dateTime.isValid())
            return QVariant(QMetaType::fromType<QDateTime>());
        if (engine_ == Engine::SqlServer)
            return dateTime;
        return DateTime::toStorage(dateTime);
    }
    if (type == QMetaType::Bool && engine_ == Engine::SQLite)
        return value.toBool() ? 1 : 0;
    return value;
}

QVariant SqlDialect::numberParam(const QString &sourceText) const
{
    if (engine_ != Engine::SqlServer)
        return sourceText;
    bool ok = false;
    const qlonglong whole = sourceText.toLongLong(&ok);
    if (ok)
        return whole;
    return sourceText.toDouble();
}

QString SqlDialect::insert(const QString &table, const QStringList &columns) const
{
    // A dataset inserts the same few column sets again and again: each text
    // is made once per thread and engine.
    thread_local std::array<QHash<QString, QString>, 3> made;
    QHash<QString, QString> &known = made[static_cast<int>(engine_)];
    const QString key = table + QChar(0x1f) + columns.join(QChar(0x1e));
    const auto found = known.constFind(key);
    if (found != known.cend())
        return *found;
    QString text = QStringLiteral("INSERT INTO ") + quoteIdentifier(table);
    if (columns.isEmpty()) {
        text += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList quoted;
        for (const QString &column : columns)
            quoted << quoteIdentifier(column);
        text += QStringLiteral(" (") + quoted.join(QLatin1String(", ")) + QStringLiteral(") VALUES (")
            + placeholders(columns.size()) + QLatin1Char(')');
    }
    constexpr int Kept = 256;
    if (known.size() >= Kept)
        known.clear();
    return *known.insert(key, text);
}

SqlText SqlDialect::rowLockSelect(const QString &table, const QString &keyColumn, const QVariant &key) const
{
    const QString t = quoteIdentifier(table);
    const QString k = quoteIdentifier(keyColumn);
    SqlText select;
    switch (engine_) {
    case Engine::SQLite:
        return select;
    case Engine::PostgreSQL:
        select.append(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ").arg(k, t)).bind(key).append(QStringLiteral(" FOR NO KEY UPDATE"));
        return select;
    case Engine::SqlServer:
        select.append(QStringLiteral("SELECT %1 FROM %2 WITH (UPDLOCK, ROWLOCK) WHERE %1 = ").arg(k, t)).bind(key);
        return select;
    }
    return select;
}

QString SqlDialect::insertReturning(const QString &table, const QStringList &columns,
                                    const QString &keyColumn) const
{
    const QString key = quoteIdentifier(keyColumn);
    if (engine_ != Engine::SqlServer)
        return insert(table, columns) + QStringLiteral(" RETURNING ") + key;

    // SQL Server names the returned column between the column list and VALUES.
    const QString output = QStringLiteral(" OUTPUT INSERTED.") + key;
    QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(table);
    if (columns.isEmpty())
        return sql + output + QStringLiteral(" DEFAULT VALUES");
    QStringList quoted;
    for (const QString &column : columns)
        quoted << quoteIdentifier(column);
    return sql + QStringLiteral(" (") + quoted.join(QLatin1String(", ")) + QLatin1Char(')')
        + output + QStringLiteral(" VALUES (") + placeholders(columns.size()) + QLatin1Char(')');
}

QString SqlDialect::orderByText(const QString &quotedColumn) const
{
    switch (engine_) {
    case Engine::SQLite: return quotedColumn;
    case Engine::PostgreSQL: return quotedColumn + QStringLiteral(" COLLATE \"cs-x-icu\"");
    case Engine::SqlServer: return quotedColumn + QStringLiteral(" COLLATE Czech_CI_AS");
    }
    return quotedColumn;
}

namespace {

// SQLite's extended result codes for constraint refusals.
constexpr int SqliteConstraintNotNull = 1299;
constexpr int SqliteConstraintPrimaryKey = 1555;
constexpr int SqliteConstraintUnique = 2067;

// SQL Server's error numbers.
constexpr int SqlServerDuplicateKeyConstraint = 2627;
constexpr int SqlServerDuplicateKeyIndex = 2601;
constexpr int SqlServerNullNotAllowed = 515;

WriteFailure classifySqlite(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt();
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    if (code == SqliteConstraintUnique || code == SqliteConstraintPrimaryKey
        || text.contains(QLatin1String("UNIQUE constraint failed"))
        || text.contains(QLatin1String("PRIMARY KEY must be unique")))
        return WriteFailure::DuplicateKey;
    if (code == SqliteConstraintNotNull || text.contains(QLatin1String("NOT NULL constraint failed")))
        return WriteFailure::MissingValue;
    return WriteFailure::Other;
}

WriteFailure classifyPostgres(const QSqlError &error)
{
    const QString state = error.nativeErrorCode();
    if (state == QLatin1String("23505"))
        return WriteFailure::DuplicateKey;
    if (state == QLatin1String("23502"))
        return WriteFailure::MissingValue;
    return WriteFailure::Other;
}

// QODBC reports "<native error>" or, with several diagnostics, a
// semicolon-separated list of them; any matching one decides.
WriteFailure classifySqlServer(const QSqlError &error)
{
    bool duplicate = false;
    bool missing = false;
    for (const QString &part : error.nativeErrorCode().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int code = part.trimmed().toInt();
        duplicate = duplicate || code == SqlServerDuplicateKeyConstraint
            || code == SqlServerDuplicateKeyIndex;
        missing = missing || code == SqlServerNullNotAllowed;
    }
    if (duplicate)
        return WriteFailure::DuplicateKey;
    if (missing)
        return WriteFailure::MissingValue;
    return WriteFailure::Other;
}

} // namespace

WriteFailure SqlDialect::classify(const QSqlError &error) const
{
    if (error.type() == QSqlError::NoError)
        return WriteFailure::Other;
    switch (engine_) {
    case Engine::SQLite: return classifySqlite(error);
    case Engine::PostgreSQL: return classifyPostgres(error);
    case Engine::SqlServer: return classifySqlServer(error);
    }
    return WriteFailure::Other;
}

bool SqlDialect::namesNoColumn(const QSqlError &error) const
{
    switch (engine_) {
    case Engine::SQLite:
        // SQLite's messages are not translated.
        return error.databaseText().startsWith(QLatin1String("no such column"));
    case Engine::PostgreSQL:
        // undefined_column, undefined_table (a qualifier naming no table)
        return error.nativeErrorCode() == QLatin1String("42703") || error.nativeErrorCode() == QLatin1String("42P01");
    case Engine::SqlServer:
        // "Invalid column name", "The multi-part identifier could not be bound"
        for (const QString &part : error.nativeErrorCode().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (part.trimmed() == QLatin1String("207") || part.trimmed() == QLatin1String("4104"))
                return true;
        return false;
    }
    return false;
}

SqlText SqlDialect::generatedColumns(const QString &table) const
{
    const QString bare = bareIdentifier(table);
    switch (engine_) {
    case Engine::SQLite:
        return {QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE hidden IN (2, 3)"),
                {bare}};
    case Engine::PostgreSQL:
        // A column the table's trigger fills carries the comment "computed".
        return {QStringLiteral("SELECT a.attname FROM pg_attribute a "
                               "WHERE a.attrelid = to_regclass(quote_ident(current_schema()) || '.' || quote_ident(?)) "
                               "AND a.attnum > 0 AND NOT a.attisdropped "
                               "AND (a.attgenerated = 's' OR col_description(a.attrelid, a.attnum) = 'computed')"),
                {bare.toLower()}};
    case Engine::SqlServer:
        return {QStringLiteral("SELECT name FROM sys.columns "
                               "WHERE object_id = OBJECT_ID(?) AND is_computed = 1"),
                {bare}};
    }
    return {};
}

SqlText SqlDialect::columnExists(const QString &table, const QString &column) const
{
    const QString bare = bareIdentifier(table);
    const QString name = bareIdentifier(column);
    switch (engine_) {
    case Engine::SQLite:
        return {QStringLiteral("SELECT 1 FROM pragma_table_xinfo(?) WHERE name = ? COLLATE NOCASE"), {bare, name}};
    case Engine::PostgreSQL:
        // The catalogue itself: information_schema's view takes milliseconds
        // where this takes a lookup, and the first write of every dataset asks.
        return {QStringLiteral("SELECT 1 FROM pg_attribute a "
                               "WHERE a.attrelid = to_regclass(quote_ident(current_schema()) || '.' || quote_ident(?)) "
                               "AND a.attname = ? AND a.attnum > 0 AND NOT a.attisdropped"),
                {bare.toLower(), name.toLower()}};
    case Engine::SqlServer:
        return {QStringLiteral("SELECT 1 FROM sys.columns WHERE object_id = OBJECT_ID(?) AND name = ?"),
                {bare, name}};
    }
    return {};
}

QString SqlDialect::rowVersionValue(const QString &quotedColumn) const
{
    if (engine_ == Engine::SqlServer)
        return QStringLiteral("CAST(%1 AS bigint)").arg(quotedColumn);
    return quotedColumn;
}

SqlDialect::RowVersionOrder SqlDialect::rowVersionOrder() const
{
    switch (engine_) {
    case Engine::SQLite: return RowVersionOrder::Commit;
    case Engine::PostgreSQL: return RowVersionOrder::Snapshot;
    case Engine::SqlServer: return RowVersionOrder::None;
    }
    return RowVersionOrder::None;
}

QString SqlDialect::rowVersionMark() const
{
    if (engine_ != Engine::PostgreSQL)
        return {};
    // The statement's snapshot ("xmin:xmax:running,..."): it saw the writes of
    // every transaction before xmax that was not running then. A snapshot
    // counts the reader's own transaction as seen, though it may write more
    // after the read: once it had written before the statement, the mark
    // ("m:m:") sees only the transactions older than both it and the oldest
    // one running. A transaction whose first write is in the statement
    // itself got its number after the snapshot, at or past xmax: unseen.
    return QStringLiteral("SELECT CASE WHEN own IS NULL OR own >= pg_snapshot_xmax(snapshot) THEN snapshot::text "
                          "ELSE least(pg_snapshot_xmin(snapshot), own)::text || ':' "
                          "|| least(pg_snapshot_xmin(snapshot), own)::text || ':' END "
                          "FROM (SELECT pg_current_snapshot() AS snapshot, "
                          "pg_current_xact_id_if_assigned() AS own) AS reader");
}

QString SqlDialect::writtenSinceSnapshot(const QString &quotedColumn) const
{
    if (engine_ != Engine::PostgreSQL)
        return {};
    return QStringLiteral("NOT pg_visible_in_snapshot(%1::text::xid8, pg_current_snapshot())").arg(quotedColumn);
}

namespace {

// The oldest transaction a mark ("xmin:xmax:running,...") may not have seen.
qlonglong snapshotXmin(const QVariant &mark)
{
    return mark.toString().section(QLatin1Char(':'), 0, 0).toLongLong();
}

} // namespace

SqlText SqlDialect::rowVersionUnseen(const QString &quotedColumn, const QVariant &seen) const
{
    if (engine_ == Engine::PostgreSQL) {
        // Every transaction below the snapshot's xmin had ended: a plain
        // comparison spares the conversion for the rows written before.
        return {QStringLiteral("%1 >= ? AND NOT pg_visible_in_snapshot(%1::text::xid8, ?::pg_snapshot)").arg(quotedColumn),
                {snapshotXmin(seen), seen}};
    }
    return {rowVersionValue(quotedColumn) + QStringLiteral(" > ?"), {seen}};
}

SqlText SqlDialect::rowVersionFloor(const QString &quotedColumn, const QVariant &seen, qlonglong held) const
{
    // A row unchanged since it was read keeps the version it had; one
    // written since has at least the mark's xmin (PostgreSQL), a version
    // above the newest one seen (SQLite).
    switch (engine_) {
    case Engine::PostgreSQL:
        return {quotedColumn + QStringLiteral(" >= ?"), {std::min(snapshotXmin(seen), held)}};
    case Engine::SQLite:
        return {quotedColumn + QStringLiteral(" >= ?"), {std::min(seen.toLongLong() + 1, held)}};
    case Engine::SqlServer:
        break;
    }
    return {};
}

QString SqlDialect::firstRowsClause(int rows) const
{
    if (engine_ == Engine::SqlServer)
        return QStringLiteral(" OFFSET 0 ROWS FETCH NEXT %1 ROWS ONLY").arg(rows);
    return QStringLiteral(" LIMIT %1").arg(rows);
}

} // namespace dataset
