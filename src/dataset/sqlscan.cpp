#include "sqlscan.h"

#include "condition.h"

namespace dataset {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Position of the first of the keywords at parenthesis depth 0, outside
// quotes and brackets, as a whole word; -1 when none. Multi-word keywords
// ("ORDER BY") match with any blanks between the words.
qsizetype findTopLevel(const QString &sql, qsizetype from, const QStringList &keywords, qsizetype *length)
{
    int depth = 0;
    for (qsizetype i = from; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            i = sql.indexOf(close, i + 1);
            if (i < 0)
                return -1;
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --depth;
            continue;
        }
        if (depth != 0 || !c.isLetter() || (i > 0 && isWordChar(sql[i - 1])))
            continue;
        for (const QString &keyword : keywords) {
            qsizetype pos = i;
            bool matched = true;
            const QStringList words = keyword.split(QLatin1Char(' '));
            for (int w = 0; w < words.size() && matched; ++w) {
                if (w > 0) {
                    const qsizetype blanks = pos;
                    while (pos < sql.size() && sql[pos].isSpace())
                        ++pos;
                    matched = pos > blanks;
                }
                matched = matched && sql.mid(pos, words[w].size()).compare(words[w], Qt::CaseInsensitive) == 0;
                pos += words[w].size();
            }
            if (matched && (pos >= sql.size() || !isWordChar(sql[pos]))) {
                *length = pos - i;
                return i;
            }
        }
    }
    return -1;
}

} // namespace

SqlText bindConditions(const QString &sql, const SqlDialect &dialect)
{
    static const QStringList where{QStringLiteral("WHERE")};
    static const QStringList ends{QStringLiteral("GROUP BY"), QStringLiteral("ORDER BY"), QStringLiteral("HAVING"),
                                  QStringLiteral("UNION")};
    SqlText out;
    qsizetype pos = 0;
    while (true) {
        qsizetype length = 0;
        const qsizetype start = findTopLevel(sql, pos, where, &length);
        if (start < 0) {
            out.append(sql.mid(pos));
            return out;
        }
        out.append(sql.mid(pos, start + length - pos));
        const qsizetype condStart = start + length;
        qsizetype endLength = 0;
        qsizetype end = findTopLevel(sql, condStart, ends, &endLength);
        if (end < 0)
            end = sql.size();
        const Condition condition = Condition::parse(sql.mid(condStart, end - condStart));
        out.append(QStringLiteral(" ")).append(condition.toSql(dialect)).append(QStringLiteral("\n"));
        pos = end;
    }
}

} // namespace dataset
