/*
 * Splits schema scripts into statements and reads their CREATE TABLE declarations without a full
 * SQL parser. A Scanner walks the text and skips quoted names, literals and comments, so each
 * helper sees only code. split cuts statements at top-level semicolons. parseCreateTable finds the
 * table head, takes the text inside its parentheses, cuts it at commas of depth zero, drops table
 * constraints and turns each remaining item into a ColumnDef, recognising computed columns in both
 * the GENERATED ALWAYS AS form and the bare AS form.
 */
#include "schemascript.h"

#include <QRegularExpression>

namespace datastore {

// Linear search where the first case-insensitive match wins; the returned pointer points into
// columns, so it is only good while this TableDef and its list stay unchanged.
const ColumnDef *TableDef::column(const QString &wanted) const
{
    for (const ColumnDef &c : columns)
        if (c.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Walks SQL text and tells which characters are code (outside quotes and
// comments); keeps track of where the current token started.
class Scanner {
public:
    // Only a reference is kept, so the text must outlive the scanner.
    explicit Scanner(const QString &text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    qsizetype pos() const { return pos_; }

    // Skips a quoted name, a text literal or a comment starting at the
    // current position; true when one was skipped.
    bool skipQuotedOrComment()
    {
        // Must not be called at the end, since at(pos_) needs a character.
        const QChar c = text_.at(pos_);
        const QChar next = pos_ + 1 < text_.size() ? text_.at(pos_ + 1) : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // A line comment stops before its newline, leaving that character to the caller;
            // without a newline it runs to the end.
            const qsizetype end = text_.indexOf(QLatin1Char('\n'), pos_);
            pos_ = end < 0 ? text_.size() : end;
            return true;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // An unterminated block comment or quote consumes the rest of the text.
            const qsizetype end = text_.indexOf(QLatin1String("*/"), pos_ + 2);
            pos_ = end < 0 ? text_.size() : end + 2;
            return true;
        }
        // Brackets close with ']' and quotes with themselves; e.g. 'it''s' is skipped as one
        // literal.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++pos_;
            while (pos_ < text_.size()) {
                if (text_.at(pos_) == close) {
                    // A doubled closing character stands for itself.
                    if (pos_ + 1 < text_.size() && text_.at(pos_ + 1) == close) {
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                ++pos_;
            }
            return true;
        }
        return false;
    }

    // The word starting at the current position (letters, digits, '_'),
    // or an empty string; the position moves past it.
    QString takeWord()
    {
        // Returns an empty word without moving when the current character is not a word character,
        // so callers check isWordChar first or they would loop forever.
        const qsizetype start = pos_;
        while (pos_ < text_.size() && isWordChar(text_.at(pos_)))
            ++pos_;
        return text_.mid(start, pos_ - start);
    }

    QChar take() { return text_.at(pos_++); }

private:
    const QString &text_;
    qsizetype pos_ = 0;
};

// Removes comments and surrounding blank space from one statement.
QString cleanStatement(const QString &statement)
{
    QString out;
    Scanner scanner(statement);
    qsizetype copied = 0;
    while (!scanner.atEnd()) {
        const qsizetype at = scanner.pos();
        const QStringView two = QStringView(statement).mid(at, 2);
        // The comment test comes before skipping because skipping moves the position; quoted parts
        // are skipped too but stay in the output. E.g. "-- key\nCREATE TABLE a (x INT)" gives
        // "CREATE TABLE a (x INT)".
        const bool comment = two == u"--" || two == u"/*";
        if (scanner.skipQuotedOrComment()) {
            if (comment) {
                out += statement.mid(copied, at - copied);
                copied = scanner.pos();
            }
            continue;
        }
        scanner.take();
    }
    out += statement.mid(copied);
    return out.trimmed();
}

// Splits the body of CREATE TABLE (...) at the commas of its own level.
QStringList splitItems(const QString &body)
{
    QStringList items;
    Scanner scanner(body);
    int depth = 0;
    qsizetype start = 0;
    while (!scanner.atEnd()) {
        if (scanner.skipQuotedOrComment())
            continue;
        const qsizetype at = scanner.pos();
        const QChar c = scanner.take();
        // Parentheses count depth so commas inside DECIMAL(10,2) or CHECK (x IN (1,2)) do not
        // split; e.g. "a INT, b DECIMAL(10,2)" gives "a INT" and "b DECIMAL(10,2)".
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            items << body.mid(start, at - start).trimmed();
            start = at + 1;
        }
    }
    // Text after the last comma is an item unless empty, so a trailing comma adds nothing.
    const QString last = body.mid(start).trimmed();
    if (!last.isEmpty())
        items << last;
    return items;
}

QString unquoted(const QString &name)
{
    // Only quotes or brackets around the whole name are removed; doubled characters inside stay as
    // written.
    if (name.size() >= 2
        && ((name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"'))
            || (name.front() == QLatin1Char('[') && name.back() == QLatin1Char(']'))))
        return name.mid(1, name.size() - 2);
    return name;
}

// The first name of the text (quoted, bracketed or bare) and the rest.
std::pair<QString, QString> leadingName(const QString &text)
{
    // A bare name is word characters only, and the rest may span lines. E.g. "Typ" INT NOT NULL
    // (with quotes) gives Typ and "INT NOT NULL"; text without a name gives two empty strings.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*("[^"]*"|\[[^\]]*\]|[\w]+)\s*(.*)$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    return {unquoted(m.captured(1)), m.captured(2)};
}

// The text inside the parentheses that open at position open.
QString parenthesised(const QString &text, qsizetype open)
{
    Scanner scanner(text);
    int depth = 0;
    // advance the scanner to open
    while (!scanner.atEnd() && scanner.pos() < open)
        if (!scanner.skipQuotedOrComment())
            scanner.take();
    // The loop below reads the opening parenthesis again, taking depth to 1 on it and back to 0 at
    // its partner; e.g. "(a (b) c)" with open 0 gives "a (b) c", and an unbalanced text gives an
    // empty string.
    const qsizetype start = scanner.pos() + 1;
    while (!scanner.atEnd()) {
        if (scanner.skipQuotedOrComment())
            continue;
        const QChar c = scanner.take();
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            return text.mid(start, scanner.pos() - 1 - start).trimmed();
    }
    return {};
}

ColumnDef parseColumn(const QString &item)
{
    ColumnDef column;
    const auto [name, rest] = leadingName(item);
    column.name = name;
    column.definition = rest.simplified();
    static const QRegularExpression generated(QStringLiteral(R"(\bGENERATED\s+ALWAYS\s+AS\s*\()"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The bare AS ( form must start the declaration, while GENERATED ALWAYS AS ( may come anywhere
    // in it.
    static const QRegularExpression computedTsql(QStringLiteral(R"(^AS\s*\()"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = generated.match(rest);
    if (!m.hasMatch())
        m = computedTsql.match(rest);
    if (m.hasMatch()) {
        column.computed = true;
        // capturedEnd() - 1 is the '(' ending either pattern; e.g. "Celkem AS (A + B) PERSISTED"
        // gives the expression "A + B".
        column.expression = parenthesised(rest, m.capturedEnd() - 1).simplified();
    }
    return column;
}

bool isConstraint(const QString &item)
{
    // The \b after each keyword keeps a column such as UniqueId from being taken for a UNIQUE
    // constraint.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(CONSTRAINT|PRIMARY\s+KEY|UNIQUE|CHECK|FOREIGN\s+KEY)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(item).hasMatch();
}

} // namespace

QStringList SchemaScript::split(const QString &script)
{
    QStringList statements;
    Scanner scanner(script);
    qsizetype start = 0;
    // BEGIN and CASE each open a block closed by END, so semicolons in trigger bodies and CASE
    // expressions stay inside their statement; END never takes the depth below zero.
    int blockDepth = 0; // BEGIN/CASE ... END
    auto flush = [&](qsizetype end) {
        const QString statement = cleanStatement(script.mid(start, end - start));
        // Empty pieces, as from ";;" or a comment alone, are dropped.
        if (!statement.isEmpty())
            statements << statement;
    };
    while (!scanner.atEnd()) {
        if (scanner.skipQuotedOrComment())
            continue;
        const QChar c = script.at(scanner.pos());
        if (isWordChar(c)) {
            // Whole words are compared upper-cased, so a word such as BEGINS or Ending does not
            // count.
            const QString word = scanner.takeWord().toUpper();
            if (word == QLatin1String("BEGIN") || word == QLatin1String("CASE"))
                ++blockDepth;
            else if (word == QLatin1String("END") && blockDepth > 0)
                --blockDepth;
            continue;
        }
        const qsizetype at = scanner.pos();
        scanner.take();
        if (c == QLatin1Char(';') && blockDepth == 0) {
            flush(at);
            start = at + 1;
        }
    }
    // Keeps a last statement that has no closing semicolon. E.g. "CREATE TRIGGER t ... BEGIN
    // UPDATE a SET x = 1; END; SELECT 1" gives the trigger and "SELECT 1".
    flush(script.size());
    return statements;
}

TableDef SchemaScript::parseCreateTable(const QString &statement)
{
    static const QRegularExpression head(
        QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?("[^"]*"|\[[^\]]*\]|[\w.]+)\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(statement);
    // Any other statement yields a TableDef with an empty name, which tables() uses to skip it.
    if (!m.hasMatch())
        return {};
    TableDef table;
    table.name = unquoted(m.captured(1));
    // capturedEnd() - 1 is the '(' that ends the head.
    const QString body = parenthesised(statement, m.capturedEnd() - 1);
    for (const QString &item : splitItems(body))
        if (!isConstraint(item))
            table.columns << parseColumn(item);
    return table;
}

QList<TableDef> SchemaScript::tables(const QString &script)
{
    QList<TableDef> result;
    for (const QString &statement : split(script)) {
        TableDef table = parseCreateTable(statement);
        if (!table.name.isEmpty())
            result << table;
    }
    return result;
}

} // namespace datastore
