#include "foldedwrite.h"

namespace dataset {

QString FoldedWrite::requirementColumn(int index)
{
    return QStringLiteral("zapis_podminka_%1").arg(index + 1);
}

SqlText FoldedWrite::statement(const SqlDialect &dialect, const SqlText &write) const
{
    const QString written = dialect.quoteIdentifier(QStringLiteral("zapis"));
    SqlText sql;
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
    sql.append(QStringLiteral(" SELECT *"));
    for (int r = 0; r < requirements_.size(); ++r)
        sql.append(QStringLiteral(", (CASE WHEN "))
            .append(requirements_[r].condition)
            .append(QStringLiteral(" THEN 1 ELSE 0 END) AS ") + dialect.quoteIdentifier(requirementColumn(r)));
    sql.append(QStringLiteral(" FROM ") + written);
    return sql;
}

} // namespace dataset
