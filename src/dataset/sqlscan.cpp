/*
 * Scans SQL text character by character, stepping over quoted parts (texts, quoted identifiers,
 * PostgreSQL dollar quotes) and comments. It answers two questions: whether a text holds more than
 * one statement, and where a statement's top-level WHERE condition lies. bindConditions first
 * checks that the whole text is one plain statement, then finds the first WHERE at parenthesis
 * depth 0. It passes the condition text, up to the next GROUP BY, ORDER BY, HAVING or UNION, to
 * Condition::parse. It then splices the rendered condition, joined with any caller's condition,
 * back between the unchanged head and tail, and the tail is checked last.
 */
#include "sqlscan.h"

#include "condition.h"
#include "error.h"

#include <QRegularExpression>

namespace dataset {

namespace {

bool isWordChar(QChar c)
{
    // Letters and digits of any script count, so a Czech name such as Výjezdy scans as one word.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool startsComment(const QString &sql, qsizetype i)
{
    const QStringView two = QStringView(sql).mid(i, 2);
    return two == QLatin1String("--") || two == QLatin1String("/*");
}

// The end of the comment starting at i (one past it). A line comment ends
// at either line break, so the scan never takes for comment what an engine
// reads as code.
qsizetype skipComment(const QString &sql, qsizetype i)
{
    // A line comment stops at the break itself, so the caller still scans the break as a blank.
    if (sql[i] == QLatin1Char('-')) {
        while (i < sql.size() && sql[i] != QLatin1Char('\n') && sql[i] != QLatin1Char('\r'))
            ++i;
        return i;
    }
    const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
    // An unclosed block comment runs to the end of the text.
    return end < 0 ? sql.size() : end + 2;
}

// A PostgreSQL dollar quote's tag ("$$", "$body$") starting at i; empty when
// there is none.
QString dollarTag(const QString &sql, qsizetype i)
{
    // A '$' right after a word character starts no tag.
    if (sql[i] != QLatin1Char('$') || (i > 0 && isWordChar(sql[i - 1])))
        return {};
    qsizetype j = i + 1;
    // Digits count only after the first tag character, so a positional parameter is not taken for
    // a quote: for "$1" the loop stops at once and the next character is '1', not '$'.
    while (j < sql.size() && (sql[j].isLetter() || sql[j] == QLatin1Char('_') || (j > i + 1 && sql[j].isDigit())))
        ++j;
    if (j < sql.size() && sql[j] == QLatin1Char('$'))
        return sql.mid(i, j - i + 1);
    return {};
}

// The end of a quoted part starting at i (one past its closing mark), i
// when none starts there, -1 when it does not end. Doubled closing marks
// read as two quoted parts in a row, which skips them alike.
qsizetype skipQuoted(const QString &sql, qsizetype i, bool withBrackets)
{
    const QChar c = sql[i];
    QString close;
    if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
        close = c;
    else if (withBrackets && c == QLatin1Char('['))
        close = QStringLiteral("]");
    else if (withBrackets && c == QLatin1Char('`'))
        close = c;
    else
        close = dollarTag(sql, i);
    // Any other character, including a '$' with no tag, starts no quoted part.
    if (close.isEmpty())
        return i;
    // For a dollar quote the search starts after the opening tag, so "$$" does not close itself;
    // for the other marks it starts one past the opening character.
    const qsizetype end = sql.indexOf(close, i + (c == QLatin1Char('$') ? close.size() : 1));
    return end < 0 ? -1 : end + close.size();
}

bool onlyBlanksAndComments(const QString &sql, qsizetype from)
{
    // Used after a ';' to tell a trailing terminator ("SELECT 1;  -- done") from a second
    // statement; a further ';' counts as a blank.
    for (qsizetype i = from; i < sql.size();) {
        if (sql[i].isSpace() || sql[i] == QLatin1Char(';'))
            ++i;
        else if (startsComment(sql, i))
            i = skipComment(sql, i);
        else
            return false;
    }
    return true;
}

[[noreturn]] void refuseStatement(const QString &sql, const QString &what)
{
    throw Error(QStringLiteral("Text dotazu nelze použít (%1):\n%2").arg(what, sql));
}

// One plain statement: no ';', no comments, every quote closed and every
// parenthesis paired.
void requirePlainStatement(const QString &sql)
{
    int depth = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        // Brackets and backticks count as quotes here, so a ';' or '(' inside [a;b] is neither
        // refused nor counted.
        const qsizetype after = skipQuoted(sql, i, true);
        if (after < 0)
            refuseStatement(sql, QStringLiteral("neukončené uvozovky"));
        if (after > i) {
            // One less than the end, because the loop's ++i then lands on the first character past
            // the quoted part.
            i = after - 1;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char(';'))
            refuseStatement(sql, QStringLiteral("středník odděluje další příkaz"));
        if (startsComment(sql, i))
            refuseStatement(sql, QStringLiteral("komentáře nejsou dovoleny"));
        if (c == QLatin1Char('('))
            ++depth;
        // A ')' before its '(' is refused at once: "a) (b" fails at the first ')', although the
        // counts balance.
        if (c == QLatin1Char(')') && --depth < 0)
            refuseStatement(sql, QStringLiteral("„)“ bez „(“"));
    }
    if (depth != 0)
        refuseStatement(sql, QStringLiteral("chybí „)“"));
}

// Position of the first of the keywords at parenthesis depth 0, outside
// quotes and brackets, as a whole word; -1 when none. Multi-word keywords
// ("ORDER BY") match with any blanks between the words.
qsizetype findTopLevel(const QString &sql, qsizetype from, const QStringList &keywords, qsizetype *length)
{
    // Depth is only counted, not checked; a stray ')' would make it negative and hide later
    // keywords, which requirePlainStatement rules out before bindConditions scans.
    int depth = 0;
    for (qsizetype i = from; i < sql.size(); ++i) {
        const qsizetype after = skipQuoted(sql, i, true);
        // An unclosed quote ends the search with no match.
        if (after < 0)
            return -1;
        if (after > i) {
            i = after - 1;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char('(')) {
            ++depth;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --depth;
            continue;
        }
        // A keyword must start a word, so WHERE never matches inside NOWHERE or X_WHERE.
        if (depth != 0 || !c.isLetter() || (i > 0 && isWordChar(sql[i - 1])))
            continue;
        for (const QString &keyword : keywords) {
            qsizetype pos = i;
            bool matched = true;
            const QStringList words = keyword.split(QLatin1Char(' '));
            for (int w = 0; w < words.size() && matched; ++w) {
                if (w > 0) {
                    // Between the words of a keyword at least one blank is required and any number
                    // is taken, line breaks included: "ORDER\n  BY" matches ORDER BY with length
                    // 10.
                    const qsizetype blanks = pos;
                    while (pos < sql.size() && sql[pos].isSpace())
                        ++pos;
                    matched = pos > blanks;
                }
                matched = matched && sql.mid(pos, words[w].size()).compare(words[w], Qt::CaseInsensitive) == 0;
                pos += words[w].size();
            }
            // The match must also end a word, so WHERE does not match the start of WHEREVER. At
            // each position the keywords are tried in list order, but the earliest position wins.
            if (matched && (pos >= sql.size() || !isWordChar(sql[pos]))) {
                *length = pos - i;
                return i;
            }
        }
    }
    return -1;
}

qsizetype findTopLevel(const QString &sql, qsizetype from, const QStringList &keywords)
{
    qsizetype length = 0;
    return findTopLevel(sql, from, keywords, &length);
}

const QStringList &clauseEnds()
{
    // HAVING and UNION end a condition so that the tail check sees them and refuses them.
    static const QStringList ends{QStringLiteral("GROUP BY"), QStringLiteral("ORDER BY"), QStringLiteral("HAVING"),
                                  QStringLiteral("UNION")};
    return ends;
}

// What may follow a WHERE condition: ORDER BY and GROUP BY lists of names
// and column numbers, nothing that starts another query or clause.
void requirePlainTail(const QString &sql, qsizetype from)
{
    static const QStringList refused{QStringLiteral("SELECT"), QStringLiteral("UNION"), QStringLiteral("INTERSECT"),
                                     QStringLiteral("EXCEPT"),  QStringLiteral("HAVING"), QStringLiteral("WHERE"),
                                     QStringLiteral("FROM"),    QStringLiteral("INTO")};
    const auto refuse = [&] {
        refuseStatement(sql, QStringLiteral("za podmínkou WHERE smí následovat jen ORDER BY nebo GROUP BY "
                                            "se seznamem polí"));
    };
    for (qsizetype i = from; i < sql.size();) {
        const qsizetype after = skipQuoted(sql, i, true);
        const QChar c = sql[i];
        // Quoted identifiers are stepped over whole. A text literal, a dollar quote or an unclosed
        // quote (after is -1) falls through to the last branch and is refused.
        if (after > i && c != QLatin1Char('\'') && c != QLatin1Char('$')) {
            i = after;
        } else if (isWordChar(c)) {
            const qsizetype start = i;
            while (i < sql.size() && isWordChar(sql[i]))
                ++i;
            // Whole words are compared, so a column named SELECTED passes while SELECT is refused.
            // Digits are word characters, so column numbers pass, as in "ORDER BY 2, 1".
            if (refused.contains(sql.mid(start, i - start), Qt::CaseInsensitive))
                refuse();
        } else if (c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            ++i;
        } else {
            // Parentheses, operators and every other sign are refused, so no expression or
            // function call can follow the condition.
            refuse();
        }
    }
}

} // namespace

bool holdsSeveralStatements(const QString &sql)
{
    if (!sql.contains(QLatin1Char(';')))
        return false; // nothing could separate two
    // A trigger's body is one statement with its own ';' between BEGIN and
    // END (CASE ... END nests inside it).
    static const QRegularExpression triggerHead(QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    // Only a text starting with CREATE TRIGGER gets block counting; elsewhere BEGIN and END are
    // ordinary words.
    const bool trigger = triggerHead.match(sql).hasMatch();
    int blocks = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        // Without brackets, only texts, double-quoted names and dollar quotes are stepped over
        // here.
        const qsizetype after = skipQuoted(sql, i, false);
        if (after < 0)
            return false;
        if (after > i) {
            i = after - 1;
        } else if (startsComment(sql, i)) {
            i = skipComment(sql, i) - 1;
        } else if (trigger && isWordChar(sql[i]) && (i == 0 || !isWordChar(sql[i - 1]))) {
            qsizetype end = i;
            while (end < sql.size() && isWordChar(sql[end]))
                ++end;
            const QString word = sql.mid(i, end - i).toUpper();
            // CASE opens a block so that its END does not close the trigger's BEGIN: in "BEGIN
            // SELECT CASE WHEN a THEN 1 END; UPDATE t SET b=1; END;" the count goes 1, 2, 1 before
            // the first ';', both inner ';' are skipped, and the final one has nothing after it.
            if (word == QLatin1String("BEGIN") || word == QLatin1String("CASE"))
                ++blocks;
            else if (word == QLatin1String("END") && blocks > 0)
                --blocks;
            i = end - 1;
        } else if (sql[i] == QLatin1Char(';') && blocks == 0) {
            // The first ';' outside every block decides the answer.
            return !onlyBlanksAndComments(sql, i + 1);
        }
    }
    return false;
}

SqlText bindConditions(const QString &sql, const SqlDialect &dialect)
{
    return bindConditions(sql, dialect, Condition());
}

SqlText bindConditions(const QString &sql, const SqlDialect &dialect, const Condition &callerCondition)
{
    // Runs first, so every later scan sees balanced parentheses and closed quotes.
    requirePlainStatement(sql);
    static const QStringList where{QStringLiteral("WHERE")};
    // Only a caller's condition is refused with UNION. A UNION after the statement's own WHERE
    // condition is refused later by the tail check, and a statement with neither passes unchanged.
    if (!callerCondition.isEmpty() && findTopLevel(sql, 0, {QStringLiteral("UNION")}) >= 0)
        refuseStatement(sql, QStringLiteral("k dotazu se spojením UNION nelze přidat podmínku"));

    SqlText out;
    qsizetype length = 0;
    const qsizetype start = findTopLevel(sql, 0, where, &length);
    // Nothing to bind, so the text is returned as written, with no tail check.
    if (start < 0 && callerCondition.isEmpty()) {
        out.append(sql);
        return out;
    }
    qsizetype end = 0;
    if (start < 0) {
        // With no WHERE, the caller's condition goes before the first clause end, or at the end of
        // the text: "SELECT * FROM t ORDER BY a" becomes "SELECT * FROM t  WHERE <condition>", a
        // line break, then "ORDER BY a".
        end = findTopLevel(sql, 0, clauseEnds());
        if (end < 0)
            end = sql.size();
        out.append(sql.left(end)).append(QStringLiteral(" WHERE ")).append(callerCondition.toSql(dialect));
    } else {
        const qsizetype condStart = start + length;
        end = findTopLevel(sql, condStart, clauseEnds());
        if (end < 0)
            end = sql.size();
        // The condition text runs from just after WHERE to the clause end, surrounding blanks
        // included, and is parsed whole.
        const Condition own = Condition::parse(sql.mid(condStart, end - condStart));
        out.append(sql.left(condStart)).append(QStringLiteral(" "));
        if (callerCondition.isEmpty())
            out.append(own.toSql(dialect));
        else
            out.append(QStringLiteral("(")).append(own.toSql(dialect)).append(QStringLiteral(" AND "))
                .append(callerCondition.toSql(dialect)).append(QStringLiteral(")"));
    }
    // Checked after the condition is rendered, whenever a condition was placed, whether it is the
    // statement's own or a caller's.
    requirePlainTail(sql, end);
    out.append(QStringLiteral("\n")).append(sql.mid(end));
    return out;
}

} // namespace dataset
