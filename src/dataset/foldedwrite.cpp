#include "foldedwrite.h"

namespace dataset {

QString FoldedWrite::requirementColumn(int index)
{
    return QStringLiteral("zapis_podminka_%1").arg(index + 1);
}

QString FoldedWrite::writtenRowColumn()
{
    return QStringLiteral("zapis_radek");
}

namespace {

QString writeName(int index)
{
    return QStringLiteral("krok_%1").arg(index + 1);
}

// The written row, as the statement's first part names it.
const QString writtenName = QStringLiteral("zapis");

} // namespace

QStringList FoldedWrite::results() const
{
    QStringList names;
    for (const Write &write : writes_)
        names << write.resultAs;
    return names;
}

std::optional<QString> FoldedWrite::failedRequirement(const QString &errorText) const
{
    // The failing requirement names itself in the text the engine could not
    // read as a number.
    for (int r = 0; r < requirements_.size(); ++r)
        if (errorText.contains(QLatin1Char('"') + requirementColumn(r) + QLatin1Char('"')))
            return requirements_[r].refusal;
    return std::nullopt;
}

SqlText FoldedWrite::statement(const SqlDialect &dialect, const SqlText &write) const
{
    const QString written = dialect.quoteIdentifier(writtenName);
    SqlText sql;
    // The copies and the re-read name every column again: room for them at once.
    sql.sql.reserve(4 * write.sql.size() + 1024);
    sql.append(QStringLiteral("WITH ") + written + QStringLiteral(" AS (")).append(write).append(QStringLiteral(")"));
    for (int c = 0; c < copies_.size(); ++c) {
        const Copy &copy = copies_[c];
        QStringList columns;
        for (const QString &column : copy.columns)
            columns << dialect.quoteIdentifier(column);
        QStringList targets = columns;
        for (const QString &column : copy.extraColumns)
            targets << dialect.quoteIdentifier(column);
        sql.append(QStringLiteral(", ") + dialect.quoteIdentifier(QStringLiteral("kopie_%1").arg(c + 1))
                   + QStringLiteral(" AS (INSERT INTO ") + dialect.quoteIdentifier(copy.table) + QStringLiteral(" (")
                   + targets.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") + columns.join(QStringLiteral(", ")));
        for (const QVariant &value : copy.extraValues)
            sql.append(QStringLiteral(", ")).bind(value);
        sql.append(QStringLiteral(" FROM ") + written + QStringLiteral(")"));
    }
    for (int w = 0; w < writes_.size(); ++w)
        sql.append(QStringLiteral(", ") + dialect.quoteIdentifier(writeName(w)) + QStringLiteral(" AS ("))
            .append(writes_[w].statement)
            .append(QStringLiteral(")"));
    sql.append(QStringLiteral(" SELECT *"));
    // A requirement that does not hold fails the statement: the text it
    // casts to a number is its own name (the cast is of the whole CASE, so
    // no planner evaluates the failing branch ahead).
    for (int r = 0; r < requirements_.size(); ++r)
        sql.append(QStringLiteral(", CAST(CASE WHEN "))
            .append(requirements_[r].condition)
            .append(QStringLiteral(" THEN '1' ELSE '%1' END AS INTEGER) AS ").arg(requirementColumn(r))
                    + dialect.quoteIdentifier(requirementColumn(r)));
    for (int w = 0; w < writes_.size(); ++w)
        sql.append(QStringLiteral(", (SELECT * FROM ") + dialect.quoteIdentifier(writeName(w)) + QStringLiteral(") AS ")
                   + dialect.quoteIdentifier(writes_[w].resultAs));
    if (catchUp_) {
        sql.append(QStringLiteral(", 1 AS ") + dialect.quoteIdentifier(writtenRowColumn()) + QStringLiteral(", (")
                   + catchUp_->mark + QStringLiteral(") AS ") + dialect.quoteIdentifier(catchUp_->markAs)
                   + QStringLiteral(", "))
            .append(setCount(dialect));
    }
    sql.append(QStringLiteral(" FROM ") + written);
    if (catchUp_)
        sql.append(QStringLiteral(" UNION ALL ")).append(otherRows(dialect));
    return sql;
}

// " AND NOT (the written row's key)" for an update, whose row's stored
// version the statement still sees; an inserted row it does not see at all.
SqlText FoldedWrite::othersThanWritten() const
{
    SqlText sql;
    if (!catchUp_->written.sql.isEmpty())
        sql.append(QStringLiteral(" AND NOT (")).append(catchUp_->written).append(QStringLiteral(")"));
    return sql;
}

// The rows in the set once the write commits: the stored ones but the row
// written, and the row written if it is in the set. Only where asked.
SqlText FoldedWrite::setCount(const SqlDialect &dialect) const
{
    SqlText count;
    if (catchUp_->countAs.isEmpty())
        return count.append(QStringLiteral("NULL"));
    count.append(QStringLiteral("(SELECT COUNT(*) FROM ") + dialect.quoteIdentifier(catchUp_->table)
                 + QStringLiteral(" WHERE ("))
        .append(catchUp_->set)
        .append(QStringLiteral(")"))
        .append(othersThanWritten())
        .append(QStringLiteral(") + (SELECT COUNT(*) FROM ") + dialect.quoteIdentifier(writtenName)
                + QStringLiteral(" WHERE ("))
        .append(catchUp_->set)
        .append(QStringLiteral(")) AS ") + dialect.quoteIdentifier(catchUp_->countAs));
    return count;
}

SqlText FoldedWrite::otherRows(const SqlDialect &dialect) const
{
    SqlText sql;
    sql.append(QStringLiteral("SELECT ") + catchUp_->columns);
    for (int r = 0; r < requirements_.size() + writes_.size(); ++r)
        sql.append(QStringLiteral(", NULL"));
    sql.append(QStringLiteral(", 0, NULL, NULL"));
    sql.append(QStringLiteral(" FROM ") + dialect.quoteIdentifier(catchUp_->table) + QStringLiteral(" WHERE ("))
        .append(catchUp_->set)
        .append(QStringLiteral(")"));
    if (!catchUp_->unseen.sql.isEmpty())
        sql.append(QStringLiteral(" AND (")).append(catchUp_->unseen).append(QStringLiteral(")"));
    sql.append(othersThanWritten());
    return sql;
}

} // namespace dataset
