/*
 * Parses the text of a template expression into a tree of Expression::Node values and evaluates
 * that tree against an EvalContext. Parser is a recursive-descent reader that keeps one read
 * position in the text, with one method per precedence level from OR down to primaries, so lower
 * levels bind tighter. Evaluation walks the tree, and fields, variables and aggregate results come
 * from the context. An aggregate call does not evaluate its own arguments but reads the slot set
 * on the node that aggregates() returned, and while that slot is -1 the call yields an invalid
 * QVariant.
 */
#include "expression.h"

#include <functional>

#include <QDateTime>
#include <stdexcept>

namespace reportengine {

namespace {

using Node = Expression::Node;
using NodePtr = std::unique_ptr<Node>;

// Every parse error is thrown as std::invalid_argument, with a message that quotes the whole
// expression text and then gives the reason, so parsing stops at the first error.
[[noreturn]] void fail(const QString &text, const QString &why)
{
    throw std::invalid_argument(QStringLiteral("Výraz „%1“: %2").arg(text, why).toStdString());
}

// Only the numeric meta types count here, so a numeric string such as '12' or a Bool is not a
// number; this decides whether compare() and + treat a value as a number or as text.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

double toNumber(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        QString t = v.toString().trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return t.toDouble();
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return v.toDouble();
}

// True only for a true Bool, a nonzero number, or text equal to 'true' in any case or exactly '1';
// a null value, 'yes' and '2' as text are false.
bool truth(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    const QString t = v.toString();
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
}

// The precedence runs from loosest to tightest: or, and, not, one comparison, + and -, * and /,
// unary minus, primary. t_ holds the text and p_ the read position, which only a successful match
// advances.
class Parser {
public:
    explicit Parser(const QString &text) : t_(text) {}

    // Any character left after the top-level expression is an error, so '1 2' fails at '2' and is
    // not cut short in silence.
    NodePtr parseAll()
    {
        NodePtr n = orExpr();
        space();
        if (p_ < t_.size())
            fail(t_, QStringLiteral("nečekaný znak „%1“").arg(t_.at(p_)));
        return n;
    }

private:
    void space()
    {
        while (p_ < t_.size() && t_.at(p_).isSpace())
            ++p_;
    }
    // A case-insensitive keyword test that consumes nothing. The word must not run on into a
    // letter, digit or underscore, so 'order' is not read as 'or'. Callers then add the word's
    // length to p_, which works because space() has already skipped the leading spaces.
    bool peekWord(const char *word)
    {
        space();
        const QString w = QLatin1String(word);
        if (t_.mid(p_, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const int end = p_ + int(w.size());
        return end >= t_.size() || !(t_.at(end).isLetterOrNumber() || t_.at(end) == u'_');
    }
    // An exact, case-sensitive match that consumes the token after skipping spaces.
    bool eat(const QString &token)
    {
        space();
        if (t_.mid(p_, token.size()) == token) {
            p_ += int(token.size());
            return true;
        }
        return false;
    }
    static NodePtr binary(const QString &op, NodePtr a, NodePtr b)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Binary;
        n->name = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    NodePtr orExpr()
    {
        // Left-associative: 'a or b or c' becomes ((a or b) or c), and and-chains are built the
        // same way.
        NodePtr left = andExpr();
        while (peekWord("or")) {
            p_ += 2;
            left = binary(QStringLiteral("or"), std::move(left), andExpr());
        }
        return left;
    }
    NodePtr andExpr()
    {
        NodePtr left = notExpr();
        while (peekWord("and")) {
            p_ += 3;
            left = binary(QStringLiteral("and"), std::move(left), notExpr());
        }
        return left;
    }
    NodePtr notExpr()
    {
        // not recurses into itself, so 'not not x' nests, and it binds looser than comparisons:
        // 'not a = b' means not (a = b).
        if (peekWord("not")) {
            p_ += 3;
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Unary;
            n->name = QStringLiteral("not");
            n->args.push_back(notExpr());
            return n;
        }
        return comparison();
    }
    NodePtr comparison()
    {
        NodePtr left = additive();
        // Two-character operators are tried before their one-character prefixes, or '<=' would be
        // read as '<' followed by a stray '='. Only one comparison is taken, so in 'a < b < c' the
        // part '< c' is left unread and parseAll reports it.
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (eat(QLatin1String(op)))
                return binary(QLatin1String(op), std::move(left), additive());
        }
        return left;
    }
    NodePtr additive()
    {
        // Loops for left associativity: '5 - 2 - 1' is (5 - 2) - 1 = 2, and '1 + 2 * 3' is 1 + (2
        // * 3) because term() binds tighter.
        NodePtr left = term();
        for (;;) {
            if (eat(QStringLiteral("+")))
                left = binary(QStringLiteral("+"), std::move(left), term());
            else if (eat(QStringLiteral("-")))
                left = binary(QStringLiteral("-"), std::move(left), term());
            else
                return left;
        }
    }
    NodePtr term()
    {
        NodePtr left = unary();
        for (;;) {
            if (eat(QStringLiteral("*")))
                left = binary(QStringLiteral("*"), std::move(left), unary());
            else if (eat(QStringLiteral("/")))
                left = binary(QStringLiteral("/"), std::move(left), unary());
            else
                return left;
        }
    }
    NodePtr unary()
    {
        // Recursive, so '--x' nests two negations; it binds tighter than *, so '-a * b' is (-a) *
        // b.
        if (eat(QStringLiteral("-"))) {
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Unary;
            n->name = QStringLiteral("-");
            n->args.push_back(unary());
            return n;
        }
        return primary();
    }
    QString identifier()
    {
        space();
        const int start = p_;
        // '#' is allowed so that names such as Page# and TotalPages# read as one word. An empty
        // match is an error that names the unexpected character, or reports an incomplete
        // expression at the end of the text.
        while (p_ < t_.size() && (t_.at(p_).isLetterOrNumber() || t_.at(p_) == u'_' || t_.at(p_) == u'#'))
            ++p_;
        if (p_ == start)
            fail(t_, p_ < t_.size() ? QStringLiteral("nečekaný znak „%1“").arg(t_.at(p_))
                                    : QStringLiteral("výraz je neúplný"));
        return t_.mid(start, p_ - start);
    }
    // Starts on the opening quote. A doubled quote inside stands for one quote, so 'it''s' yields
    // it's, and reaching the end before the closing quote is an error.
    QString quoted(QChar quote)
    {
        QString out;
        ++p_;
        for (;;) {
            if (p_ >= t_.size())
                fail(t_, QStringLiteral("chybí uzavírací uvozovka"));
            if (t_.at(p_) == quote) {
                if (p_ + 1 < t_.size() && t_.at(p_ + 1) == quote) {
                    out += quote;
                    p_ += 2;
                    continue;
                }
                ++p_;
                return out;
            }
            out += t_.at(p_++);
        }
    }
    NodePtr fieldRef(const QString &source)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Field;
        n->source = source;
        space();
        // The field name after the dot may be double-quoted, which allows spaces and other
        // characters, or it may be a bare identifier.
        if (p_ < t_.size() && t_.at(p_) == u'"')
            n->name = quoted(u'"');
        else
            n->name = identifier();
        return n;
    }
    NodePtr call(const QString &function)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Call;
        // Uppercasing makes function names case-insensitive for isAggregate and callFunction.
        // Empty parentheses give no arguments, and each argument is a full OR expression.
        n->name = function.toUpper();
        if (!eat(QStringLiteral(")"))) {
            do
                n->args.push_back(orExpr());
            while (eat(QStringLiteral(",")));
            if (!eat(QStringLiteral(")")))
                fail(t_, QStringLiteral("chybí „)“"));
        }
        if (Expression::isAggregate(n->name))
            takeBand(*n);
        return n;
    }
    // SUM(<x>, MasterData1, 0) / COUNT(MasterData1): the band argument.
    void takeBand(Node &n)
    {
        // COUNT takes no expression and SUM, MIN, MAX and AVG take one. For SUM(<d."km">,
        // MasterData1, 0) there are three args, the second is a Variable so band becomes
        // MasterData1, and resize keeps only the first.
        const std::size_t expressionArgs = n.name == QLatin1String("COUNT") ? 0 : 1;
        if (n.args.size() < expressionArgs)
            fail(t_, QStringLiteral("%1 potřebuje výraz").arg(n.name));
        if (n.args.size() > expressionArgs) {
            const Node &band = *n.args.at(expressionArgs);
            if (band.kind != Node::Kind::Variable)
                fail(t_, QStringLiteral("%1: druhý argument musí být jméno pásu").arg(n.name));
            n.band = band.name;
        }
        n.args.resize(expressionArgs);
    }
    NodePtr primary()
    {
        // Checks run in order: quote, digit, parenthesis, angle bracket, then a name, which
        // becomes a field, a call or a variable by what follows it. Text and number literals keep
        // the Node's default Literal kind.
        space();
        if (p_ >= t_.size())
            fail(t_, QStringLiteral("výraz je neúplný"));
        const QChar c = t_.at(p_);
        auto n = std::make_unique<Node>();
        if (c == u'\'') {
            n->literal = quoted(u'\'');
            return n;
        }
        if (c.isDigit()) {
            const int start = p_;
            while (p_ < t_.size() && (t_.at(p_).isDigit() || t_.at(p_) == u'.'))
                ++p_;
            n->literal = t_.mid(start, p_ - start).toDouble();
            return n;
        }
        if (eat(QStringLiteral("("))) {
            NodePtr inner = orExpr();
            if (!eat(QStringLiteral(")")))
                fail(t_, QStringLiteral("chybí „)“"));
            return inner;
        }
        // At the start of a primary '<' can only open a bracketed field <source.field>; as a
        // comparison operator it is consumed in comparison() after a left operand.
        if (eat(QStringLiteral("<"))) {
            const QString source = identifier();
            if (!eat(QStringLiteral(".")))
                fail(t_, QStringLiteral("za <%1 chybí tečka a jméno pole").arg(source));
            NodePtr f = fieldRef(source);
            if (!eat(QStringLiteral(">")))
                fail(t_, QStringLiteral("chybí „>“"));
            return f;
        }
        const QString name = identifier();
        if (eat(QStringLiteral(".")))
            return fieldRef(name);
        if (eat(QStringLiteral("(")))
            return call(name);
        n->kind = Node::Kind::Variable;
        n->name = name;
        return n;
    }

    QString t_;
    int p_ = 0;
};

// Comparison is numeric when either side is a number and neither is null, so 10 > '9' compares 10
// with 9. Two date-times compare in time. Anything else compares as case-sensitive text, where
// '10' < '9', and a null becomes the empty string.
QVariant compare(const QString &op, const QVariant &a, const QVariant &b)
{
    int c = 0;
    if ((isNumber(a) || isNumber(b)) && !a.isNull() && !b.isNull())
        c = toNumber(a) < toNumber(b) ? -1 : (toNumber(a) > toNumber(b) ? 1 : 0);
    else if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        c = a.toDateTime() < b.toDateTime() ? -1 : (a.toDateTime() > b.toDateTime() ? 1 : 0);
    else
        c = QString::compare(a.toString(), b.toString());
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    return c >= 0;
}

QVariant arithmetic(const QString &op, const QVariant &a, const QVariant &b)
{
    // + adds only when one side is a number and the other is a number or null; otherwise it joins
    // the texts, so 2 + '3' gives '23' and 'km: ' + 5 gives 'km: 5'.
    if (op == QLatin1String("+") && !(isNumber(a) && (isNumber(b) || b.isNull()))
        && !(isNumber(b) && a.isNull()))
        return a.toString() + b.toString();
    // Other operators treat null as 0 and text through toNumber; division by zero gives an invalid
    // QVariant rather than infinity.
    const double x = a.isNull() ? 0 : toNumber(a);
    const double y = b.isNull() ? 0 : toNumber(b);
    if (op == QLatin1String("+"))
        return x + y;
    if (op == QLatin1String("-"))
        return x - y;
    if (op == QLatin1String("*"))
        return x * y;
    return y == 0 ? QVariant() : QVariant(x / y);
}

QVariant evaluate(const Node &n, const EvalContext &ctx);

QVariant callFunction(const Node &n, const EvalContext &ctx)
{
    // An aggregate with a slot returns the context's value for that slot. A missing argument
    // evaluates to an invalid QVariant, and IIF evaluates only the branch it picks. ROUND rounds
    // half away from zero and keeps the result as a double. Unknown names give an invalid
    // QVariant.
    if (n.slot >= 0)
        return ctx.aggregate(n.slot);
    const auto arg = [&](std::size_t i) { return i < n.args.size() ? evaluate(*n.args[i], ctx) : QVariant(); };
    if (n.name == QLatin1String("IIF"))
        return truth(arg(0)) ? arg(1) : arg(2);
    if (n.name == QLatin1String("UPPERCASE"))
        return arg(0).toString().toUpper();
    if (n.name == QLatin1String("TRIM"))
        return arg(0).toString().trimmed();
    if (n.name == QLatin1String("ROUND"))
        return double(qRound64(toNumber(arg(0))));
    return {};
}

QVariant evaluate(const Node &n, const EvalContext &ctx)
{
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.literal;
    case Node::Kind::Field:
        return ctx.field(n.source, n.name);
    case Node::Kind::Variable:
        return ctx.variable(n.name);
    case Node::Kind::Call:
        return callFunction(n, ctx);
    case Node::Kind::Unary: {
        const QVariant v = evaluate(*n.args[0], ctx);
        if (n.name == QLatin1String("not"))
            return !truth(v);
        // Negating a null value keeps it null, so an empty field stays empty instead of becoming
        // 0.
        return v.isNull() ? QVariant() : QVariant(-toNumber(v));
    }
    case Node::Kind::Binary: {
        // and and or short-circuit: the right operand is not evaluated when the left one decides
        // the result.
        if (n.name == QLatin1String("and"))
            return truth(evaluate(*n.args[0], ctx)) && truth(evaluate(*n.args[1], ctx));
        if (n.name == QLatin1String("or"))
            return truth(evaluate(*n.args[0], ctx)) || truth(evaluate(*n.args[1], ctx));
        const QVariant a = evaluate(*n.args[0], ctx);
        const QVariant b = evaluate(*n.args[1], ctx);
        // All six comparison operators have at most two characters and begin with =, < or >; every
        // other binary name is arithmetic.
        if (n.name.size() <= 2 && QStringLiteral("=<>").contains(n.name.at(0)))
            return compare(n.name, a, b);
        return arithmetic(n.name, a, b);
    }
    }
    return {};
}

// Visits a node first and then all its descendants, with non-const nodes so that callers can
// collect pointers they may change.
template <typename Visit>
void walk(Node &n, const Visit &visit)
{
    visit(n);
    for (auto &child : n.args)
        walk(*child, visit);
}

} // namespace

bool Expression::isAggregate(const QString &function)
{
    static const QStringList names{QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("MIN"),
                                   QStringLiteral("MAX"), QStringLiteral("AVG")};
    // Case-insensitive, so sum and Sum also count.
    return names.contains(function.toUpper());
}

Expression Expression::parse(const QString &text)
{
    Expression e;
    e.text_ = text;
    // The tree is held in a shared_ptr, so copies of an Expression share their nodes, including
    // the slots set through aggregates().
    e.root_ = Parser(text).parseAll();
    return e;
}

QVariant Expression::evaluateNode(const Node &node, const EvalContext &context)
{
    return reportengine::evaluate(node, context);
}

QVariant Expression::evaluate(const EvalContext &context) const
{
    return root_ ? reportengine::evaluate(*root_, context) : QVariant();
}

std::vector<Expression::Node *> Expression::aggregates() const
{
    // The pointers are non-const even though the method is const, so a slot set through them
    // changes every copy of this Expression. Nested aggregates are listed too, outer before inner.
    std::vector<Node *> out;
    if (root_)
        walk(*root_, [&](Node &n) {
            if (n.kind == Node::Kind::Call && isAggregate(n.name))
                out.push_back(&n);
        });
    return out;
}

std::vector<std::pair<QString, QString>> Expression::fields() const
{
    std::vector<std::pair<QString, QString>> out;
    if (root_)
        walk(*root_, [&](Node &n) {
            if (n.kind == Node::Kind::Field)
                out.emplace_back(n.source, n.name);
        });
    return out;
}

std::vector<std::pair<QString, QString>> Expression::fieldsOutsideAggregates() const
{
    std::vector<std::pair<QString, QString>> out;
    // Stops descending at an aggregate call, so SUM(<d."km">) + <d."x"> lists only d.x; a field
    // that is itself an aggregate argument is never listed.
    std::function<void(const Node &)> visit = [&](const Node &n) {
        if (n.kind == Node::Kind::Field)
            out.emplace_back(n.source, n.name);
        if (n.kind == Node::Kind::Call && isAggregate(n.name))
            return;
        for (const auto &child : n.args)
            visit(*child);
    };
    if (root_)
        visit(*root_);
    return out;
}

const Expression::Node *Expression::singleField() const
{
    // Parentheses leave no node, so '(<d."km">)' also counts as a single field.
    return root_ && root_->kind == Node::Kind::Field ? root_.get() : nullptr;
}

} // namespace reportengine
