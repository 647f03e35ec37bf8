#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace reportengine {

// What an expression reads while it is evaluated.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual QVariant field(const QString &source, const QString &field) const = 0;
    // Date, Time, Page#, TotalPages#, Line#; invalid when unknown.
    virtual QVariant variable(const QString &name) const = 0;
    virtual QVariant aggregate(int slot) const = 0;
};

// An expression of a template: field references <frxDBDataset1."km"> (the
// angle brackets may be left out), text in single quotes, numbers, the
// variables Date, Time, Page#, TotalPages#, Line#, the aggregates
// SUM/MIN/MAX/AVG(expression, Band) and COUNT(Band), IIF(c, a, b),
// arithmetic, text concatenation with +, comparisons, AND, OR, NOT.
class Expression {
public:
    struct Node {
        enum class Kind { Literal, Field, Variable, Call, Unary, Binary };
        Kind kind = Kind::Literal;
        QVariant literal;
        QString source;  // Field
        QString name;    // Field name, Variable name, function or operator
        std::vector<std::unique_ptr<Node>> args;
        QString band;    // aggregates: the data band they count, may be empty
        int slot = -1;   // aggregates: assigned by the engine
    };

    // Throws std::invalid_argument with a Czech message.
    static Expression parse(const QString &text);

    QVariant evaluate(const EvalContext &context) const;
    static QVariant evaluateNode(const Node &node, const EvalContext &context);
    const QString &text() const { return text_; }

    // The aggregate calls in the expression, for the engine to number.
    std::vector<Node *> aggregates() const;
    // Every field reference: (source, field).
    std::vector<std::pair<QString, QString>> fields() const;
    // The field references the expression prints as they are: those
    // outside its aggregate calls.
    std::vector<std::pair<QString, QString>> fieldsOutsideAggregates() const;
    // The single field the expression consists of, if it is just that.
    const Node *singleField() const;

    static bool isAggregate(const QString &function);

private:
    QString text_;
    std::shared_ptr<Node> root_;
};

} // namespace reportengine
