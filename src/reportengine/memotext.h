#pragma once

#include "expression.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace reportengine {

// The text of a memo: plain text with expressions in square brackets,
// "Strana [Page#] z [TotalPages#]".
class MemoText {
public:
    struct Segment {
        QString literal;
        std::optional<Expression> expression;
    };

    // Expressions that do not parse stay as literal text and are reported.
    static MemoText parse(const QString &text, QStringList *problems = nullptr);

    const QList<Segment> &segments() const { return segments_; }
    QList<Segment> &segments() { return segments_; }
    // The memo is one expression and nothing else.
    const Expression *soleExpression() const;

private:
    QList<Segment> segments_;
};

} // namespace reportengine
