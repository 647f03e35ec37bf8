#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dataset {

enum class Engine { SQLite, PostgreSQL, SqlServer };

// Why the database refused a write; decides the post-error handling.
enum class WriteFailure { DuplicateKey, ChangedByOtherUser, MissingValue, Other };

// A piece of SQL with its bound values, in order of the '?' placeholders.
struct SqlText {
    QString sql;
    QVariantList params;

    SqlText &append(const QString &text) { sql += text; return *this; }
    SqlText &bind(const QVariant &value) { sql += QLatin1Char('?'); params << value; return *this; }
    SqlText &append(const SqlText &other);
};

// What differs between the engines: identifier quoting, how values are
// bound, how a new row's key comes back, how errors are classified.
class SqlDialect {
public:
    static const SqlDialect &of(Engine engine);

    Engine engine() const { return engine_; }
    QString name() const;

    // "Vyjezdy.DS" -> `Vyjezdy`.`DS` (SQLite, where a double-quoted name
    // that names no column would read as text), "vyjezdy"."ds" (PostgreSQL,
    // whose schema holds folded names), [Vyjezdy].[DS] (SQL Server). Every
    // engine refuses a quoted name that names no column. Brackets or quotes
    // already around a part are dropped first.
    QString quoteIdentifier(const QString &name) const;

    // The value as it is bound on this engine: date-times as storage text on
    // SQLite and PostgreSQL, Booleans as 0/1 on SQLite; nulls stay null.
    QVariant toParam(const QVariant &value) const;

    // A number written in a condition, bound so that it compares with text
    // and numeric columns alike ("DS=10" against the text column DS).
    QVariant numberParam(const QString &sourceText) const;

    // INSERT of the given columns (one placeholder each) that returns the
    // value of keyColumn as the only column of its result.
    QString insertReturning(const QString &table, const QStringList &columns,
                            const QString &keyColumn) const;

    // INSERT without a returned key (tables whose key is a code column).
    QString insert(const QString &table, const QStringList &columns) const;
    // A select of the row of `table` whose `keyColumn` is `key` that locks it
    // against other writers until the transaction ends; empty on SQLite,
    // which holds the whole database from the first write.
    SqlText rowLockSelect(const QString &table, const QString &keyColumn, const QVariant &key) const;

    // Whether a write is worth returning the row as stored (RETURNING on
    // every column) instead of reading it again: a server across the network,
    // where the read would be another round trip. An embedded engine reads
    // the row in process.
    bool returnsWrittenRow() const { return engine_ == Engine::PostgreSQL; }
    // Whether the steps that go with a write (a copy of the row into another
    // table, a condition the database must meet) run in the write's own
    // statement: PostgreSQL's data-modifying WITH (FoldedWrite).
    bool foldsWrites() const { return engine_ == Engine::PostgreSQL; }

    // What ends a select ordered by ORDER BY so that it returns at most
    // `rows` rows.
    QString firstRowsClause(int rows) const;

    // Czech ordering of a text column in ORDER BY, where the engine has it.
    QString orderByText(const QString &quotedColumn) const;

    WriteFailure classify(const QSqlError &error) const;

    // True when the engine refused a statement for a column or table name
    // that names nothing (not for an ambiguous one).
    bool namesNoColumn(const QSqlError &error) const;

    // A query returning the names of the generated (computed) columns of a
    // table, one per row.
    SqlText generatedColumns(const QString &table) const;

    // A query returning one row when the table has the named column.
    SqlText columnExists(const QString &table, const QString &column) const;
    // The row version column as a number that only grows (SQL Server keeps
    // its rowversion as eight bytes).
    QString rowVersionValue(const QString &quotedColumn) const;

    // What a read of rows with their versions tells about the writes it saw.
    enum class RowVersionOrder {
        // Versions come in the order writes commit (one writer at a time):
        // every write up to the newest version read is in the read.
        Commit,
        // A version names the transaction that wrote the row; the mark read
        // in the same statement (rowVersionMark) is the statement's
        // snapshot, which tells the transactions whose writes it saw.
        Snapshot,
        // Versions tell nothing a reader could rely on: it re-reads the set.
        None,
    };
    RowVersionOrder rowVersionOrder() const;
    // The mark of RowVersionOrder::Snapshot as a query of one text value,
    // to run as a subquery of the read (empty on the other engines).
    QString rowVersionMark() const;
    // True for a row whose version was written by a transaction the running
    // statement does not see (written since its snapshot, or still open);
    // empty where the engine cannot tell.
    QString writtenSinceSnapshot(const QString &quotedColumn) const;
    // The condition that holds for a row written by a write a read did not
    // see; `seen` is what the read saw: the newest version it read where
    // versions come in commit order, its mark where by snapshot.
    SqlText rowVersionUnseen(const QString &quotedColumn, const QVariant &seen) const;
    // A bound below the version of every row unseen (rowVersionUnseen) and
    // of a row last read at version `held`, as a plain comparison an index
    // ending in the version can search by: the re-read of what changed
    // together with the current row ("unseen OR its key") is otherwise a
    // filter over the whole set. Empty on SQL Server, which has no such index.
    SqlText rowVersionFloor(const QString &quotedColumn, const QVariant &seen, qlonglong held) const;

private:
    QString quote(const QString &name) const;
    explicit SqlDialect(Engine engine) : engine_(engine) {}
    Engine engine_;
};

} // namespace dataset
