#pragma once

// The syntax tree of a condition and the reader that builds it. Private to
// the condition language (condition.cpp evaluates and renders the tree).

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace dataset {

namespace condition {

enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

// One side of a comparison.
struct Operand {
    enum class Kind { Field, Text, Number, Boolean, Null };
    Kind kind = Kind::Null;
    QString text;                  // Field: name as written; Text: value; Number: source text
    QString name;                  // Field: the last part, without brackets or quotes
    std::optional<QDateTime> date; // Text that reads as a workstation date or time
    double number = 0;
    bool boolean = false;
};

struct Node {
    enum class Kind { And, Or, Not, Compare, IsNull };
    Kind kind = Kind::Compare;
    std::vector<std::unique_ptr<const Node>> children; // And, Or: two or more; Not: one
    CompareOp op = CompareOp::Equal;
    Operand left;  // Compare, IsNull
    Operand right; // Compare
    bool negated = false; // IS NOT NULL
};

// Reads the text into a tree; throws dataset::Error with a Czech message
// quoting the text and the fault. The text must not be blank.
std::unique_ptr<Node> parse(const QString &text);

// The text as a message quotes it: a long one cut with "…".
QString shortened(const QString &text);

} // namespace condition

} // namespace dataset
