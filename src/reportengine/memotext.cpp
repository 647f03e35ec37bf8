/*
 * Splits memo text into literal and expression segments. parse() looks for a '[' whose matching
 * ']' closingBracket() finds and hands the text between them to Expression::parse; the characters
 * around them become literal segments. soleExpression() then tells whether the result is a single
 * expression.
 */
#include "memotext.h"

#include <stdexcept>

namespace reportengine {

namespace {

// The index of the ']' that closes the '[' at start, or -1.
int closingBracket(const QString &text, int start)
{
    // Brackets nest and quoted text is skipped: in [a('x]') + [b]] the quoted ']' is not counted,
    // and the last ']' closes the first '['.
    int depth = 0;
    QChar quote;
    for (int i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'[')
            ++depth;
        else if (c == u']' && --depth == 0)
            return i;
    }
    // An unclosed '[' or quote gives -1, and parse keeps that '[' as plain text.
    return -1;
}

} // namespace

MemoText MemoText::parse(const QString &text, QStringList *problems)
{
    MemoText memo;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const int end = text.at(i) == u'[' ? closingBracket(text, i) : -1;
        if (end < 0) {
            literal += text.at(i++);
            continue;
        }
        const QString inner = text.mid(i + 1, end - i - 1);
        try {
            Expression e = Expression::parse(inner);
            if (!literal.isEmpty())
                memo.segments_ << Segment{literal, std::nullopt};
            literal.clear();
            memo.segments_ << Segment{{}, std::move(e)};
        } catch (const std::invalid_argument &error) {
            if (problems)
                *problems << QString::fromStdString(error.what());
            // An expression that fails to parse goes back into the literal with its brackets, so
            // it prints as written.
            literal += text.mid(i, end - i + 1);
        }
        i = end + 1;
    }
    if (!literal.isEmpty())
        memo.segments_ << Segment{literal, std::nullopt};
    return memo;
}

const Expression *MemoText::soleExpression() const
{
    if (segments_.size() == 1 && segments_.front().expression)
        return &*segments_.front().expression;
    return nullptr;
}

} // namespace reportengine
