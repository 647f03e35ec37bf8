/*
 * Evaluates a parsed filter condition against a row and renders it as parameterised SQL. parse
 * keeps the text and, for non-blank text, builds a node tree. matches walks that tree with
 * Evaluator, which reads field values through the caller's FieldReader and uses three-valued
 * logic, so a row matches only on True. toSql walks the same tree with Renderer and binds every
 * literal as a parameter. Value comparison is shared: compareValues sorts each value into a
 * Category, compares values of the same category directly and mixed ones by converting, and yields
 * no ordering where values cannot be compared.
 */
#include "condition.h"

#include "condition_parser.h"
#include "datetime.h"
#include "error.h"

#include <QMetaType>
#include <cmath>

namespace dataset {

namespace {

using condition::CompareOp;
using condition::Node;
using condition::Operand;

// ---------------------------------------------------------------------------
// Comparing values

enum class Category { Null, Number, Boolean, DateTime, Text, Other };

// Integral types are kept apart so that two of them compare as 64-bit integers rather than through
// double, which loses precision above 2^53.
bool isIntegral(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// An invalid or null variant, a NaN and an invalid date, time or date-time all count as Null, so
// they compare with nothing. Types not listed fall into Other, which likewise compares with
// nothing.
Category categoryOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Category::Null;
    if (isIntegral(value))
        return Category::Number;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return std::isnan(value.toDouble()) ? Category::Null : Category::Number;
    case QMetaType::Bool:
        return Category::Boolean;
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? Category::DateTime : Category::Null;
    case QMetaType::QDate:
        return value.toDate().isValid() ? Category::DateTime : Category::Null;
    case QMetaType::QTime:
        return value.toTime().isValid() ? Category::DateTime : Category::Null;
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray:
        return Category::Text;
    default:
        return Category::Other;
    }
}

int sign(qint64 difference)
{
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

// Uses only operator<, so it serves any type that defines it; the values are equal when neither is
// less.
template <typename T>
int order(const T &left, const T &right)
{
    return left < right ? -1 : right < left ? 1 : 0;
}

// A missing ordering stays missing.
std::optional<int> negated(std::optional<int> ordering)
{
    if (ordering)
        return -*ordering;
    return ordering;
}

int compareTexts(const QString &left, const QString &right)
{
    // A case-sensitive comparison reduced to -1, 0 or 1. For example, "10" against "9" gives -1,
    // because '1' sorts before '9'.
    return sign(QString::compare(left, right, Qt::CaseSensitive));
}

std::optional<int> compareNumbers(const QVariant &left, const QVariant &right)
{
    if (isIntegral(left) && isIntegral(right))
        return order(left.toLongLong(), right.toLongLong());
    // Mixed integer and floating values go through double; a NaN on either side gives no ordering.
    const double l = left.toDouble();
    const double r = right.toDouble();
    if (std::isnan(l) || std::isnan(r))
        return std::nullopt;
    return order(l, r);
}

// A lone date or time is turned into a QDateTime by DateTime's helpers, and a date-time goes
// through DateTime::naive, so all three compare on one scale.
QDateTime wallClock(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return DateTime::fromDate(value.toDate());
    case QMetaType::QTime:
        return DateTime::fromTime(value.toTime());
    default:
        return DateTime::naive(value.toDateTime());
    }
}

std::optional<double> numberFromText(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are ignored. Text that is not a number, or that reads as infinity or NaN,
    // yields nothing, so the comparison stays undecided.
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<bool> booleanFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Only TRUE and FALSE, in any letter case, count; 1, 0 or yes give nothing.
    if (trimmed.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<QDateTime> dateTimeFromText(const QString &text)
{
    // The storage form is tried before the workstation's own format.
    if (auto stored = DateTime::fromStorage(text))
        return stored;
    return DateTime::parseWorkstation(text);
}

std::optional<int> compareSame(Category category, const QVariant &left, const QVariant &right)
{
    switch (category) {
    case Category::Number:
        return compareNumbers(left, right);
    case Category::Boolean:
        // false orders before true.
        return order(left.toBool(), right.toBool());
    case Category::DateTime:
        return order(wallClock(left), wallClock(right));
    case Category::Text:
        return compareTexts(left.toString(), right.toString());
    case Category::Null:
    case Category::Other:
        break;
    }
    return std::nullopt;
}

// Two values of different categories, the left one first in the order of
// Category.
std::optional<int> compareMixed(const QVariant &left, Category leftCategory, const QVariant &right,
                                Category rightCategory)
{
    // The category order puts the lower category on the left. A number meets a boolean as 1 or 0,
    // a date-time as its serial number, and a text only when that text reads as a number. Example:
    // 3 against "5" gives compareNumbers(3, 5), that is -1.
    if (leftCategory == Category::Number) {
        switch (rightCategory) {
        case Category::Boolean:
            return order(left.toDouble(), right.toBool() ? 1.0 : 0.0);
        case Category::DateTime:
            return compareNumbers(left, DateTime::toSerial(wallClock(right)));
        case Category::Text:
            if (const auto number = numberFromText(right.toString()))
                return compareNumbers(left, *number);
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }
    // A boolean against text needs the text to be TRUE or FALSE, and a date-time against text
    // needs a parsable date. Any other pair, such as boolean against date-time, has no ordering.
    if (leftCategory == Category::Boolean && rightCategory == Category::Text) {
        if (const auto boolean = booleanFromText(right.toString()))
            return order(left.toBool(), *boolean);
        return std::nullopt;
    }
    if (leftCategory == Category::DateTime && rightCategory == Category::Text) {
        if (const auto dateTime = dateTimeFromText(right.toString()))
            return order(wallClock(left), *dateTime);
        return std::nullopt;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Evaluation against a row

enum class Truth { False, True, Unknown };

Truth truthOf(bool value)
{
    return value ? Truth::True : Truth::False;
}

// Turns an ordering into the operator's answer; for example, Less holds for an ordering of -1.
bool holds(CompareOp op, int ordering)
{
    switch (op) {
    case CompareOp::Equal: return ordering == 0;
    case CompareOp::NotEqual: return ordering != 0;
    case CompareOp::Less: return ordering < 0;
    case CompareOp::Greater: return ordering > 0;
    case CompareOp::LessEqual: return ordering <= 0;
    case CompareOp::GreaterEqual: return ordering >= 0;
    }
    return false;
}

bool isNullValue(const QVariant &value)
{
    return categoryOf(value) == Category::Null;
}

// A field against a literal: a number written against a text field compares
// as the text it was written as, a quoted date against a date-time as that
// date-time; otherwise as compareValues compares.
std::optional<int> compareFieldWithLiteral(const QVariant &field, const Operand &literal)
{
    switch (literal.kind) {
    case Operand::Kind::Text:
        // A quoted literal that parsed as a date compares as a date only against a date-time
        // field; against any other field it stays text.
        if (literal.date && categoryOf(field) == Category::DateTime)
            return compareValues(field, *literal.date);
        return compareValues(field, literal.text);
    case Operand::Kind::Number:
        // Example: field "10" and literal 9 compare as the texts "10" and "9", giving -1, rather
        // than as numbers.
        if (categoryOf(field) == Category::Text)
            return compareTexts(field.toString(), literal.text);
        return compareValues(field, literal.number);
    case Operand::Kind::Boolean:
        return compareValues(field, literal.boolean);
    case Operand::Kind::Field:
    case Operand::Kind::Null:
        break;
    }
    return std::nullopt;
}

// The text a literal is bound as on SQLite and PostgreSQL, where two bound
// literals compare as texts.
QString boundText(const Operand &literal)
{
    // A date literal is bound in its storage form, so two date literals compare as those stored
    // texts.
    if (literal.kind == Operand::Kind::Text && literal.date)
        return DateTime::toStorage(*literal.date);
    return literal.text;
}

std::optional<int> compareLiterals(const Operand &left, const Operand &right)
{
    // If either literal is boolean, the other becomes its text and compareValues applies, so TRUE
    // = 'true' holds. Otherwise both compare as texts.
    if (left.kind == Operand::Kind::Boolean || right.kind == Operand::Kind::Boolean) {
        const auto value = [](const Operand &operand) {
            return operand.kind == Operand::Kind::Boolean ? QVariant(operand.boolean)
                                                          : QVariant(operand.text);
        };
        return compareValues(value(left), value(right));
    }
    return compareTexts(boundText(left), boundText(right));
}

class Evaluator {
public:
    explicit Evaluator(const Condition::FieldReader &field) : field_(field) {}

    Truth evaluate(const Node &node) const
    {
        switch (node.kind) {
        case Node::Kind::And:
            return combine(node, Truth::False);
        case Node::Kind::Or:
            return combine(node, Truth::True);
        case Node::Kind::Not:
            return negate(evaluate(*node.children.front()));
        case Node::Kind::IsNull:
            // The test uses the Null category, so a NaN or an invalid date counts as null; negated
            // turns it into IS NOT NULL.
            return truthOf(isNullValue(field_(node.left.name)) != node.negated);
        case Node::Kind::Compare:
            return compare(node);
        }
        return Truth::Unknown;
    }

private:
    static Truth negate(Truth truth)
    {
        switch (truth) {
        case Truth::True: return Truth::False;
        case Truth::False: return Truth::True;
        case Truth::Unknown: break;
        }
        return Truth::Unknown;
    }

    // AND (decisive = False) and OR (decisive = True) of three-valued
    // operands. Every operand is evaluated, so a misspelt field fails on
    // every row alike.
    Truth combine(const Node &node, Truth decisive) const
    {
        // The result starts at the non-decisive value. Any decisive operand fixes it, and an
        // Unknown lowers it only until then. So AND(True, Unknown) is Unknown, AND(Unknown, False)
        // is False, and OR(Unknown, True) is True.
        Truth result = negate(decisive);
        for (const auto &child : node.children) {
            const Truth truth = evaluate(*child);
            if (truth == decisive)
                result = decisive;
            else if (truth == Truth::Unknown && result != decisive)
                result = Truth::Unknown;
        }
        return result;
    }

    Truth compare(const Node &node) const
    {
        const std::optional<int> ordering = compareOperands(node.left, node.right);
        // No ordering makes the comparison Unknown, which matches no row, even under NOT.
        return ordering ? truthOf(holds(node.op, *ordering)) : Truth::Unknown;
    }

    std::optional<int> compareOperands(const Operand &left, const Operand &right) const
    {
        using Kind = Operand::Kind;
        // A NULL literal never compares, so X = NULL is always Unknown; only an IsNull node tests
        // for null.
        if (left.kind == Kind::Null || right.kind == Kind::Null)
            return std::nullopt;
        if (left.kind == Kind::Field && right.kind == Kind::Field)
            return compareValues(field_(left.name), field_(right.name));
        if (left.kind == Kind::Field)
            return compareFieldWithLiteral(field_(left.name), right);
        // With the field on the right, the comparison is made field-first and its sign flipped, so
        // 5 < F is read as F > 5.
        if (right.kind == Kind::Field)
            return negated(compareFieldWithLiteral(field_(right.name), left));
        return compareLiterals(left, right);
    }

    const Condition::FieldReader &field_;
};

// ---------------------------------------------------------------------------
// Rendering to SQL

QString sqlOperator(CompareOp op)
{
    switch (op) {
    case CompareOp::Equal: return QStringLiteral("=");
    case CompareOp::NotEqual: return QStringLiteral("<>");
    case CompareOp::Less: return QStringLiteral("<");
    case CompareOp::Greater: return QStringLiteral(">");
    case CompareOp::LessEqual: return QStringLiteral("<=");
    case CompareOp::GreaterEqual: return QStringLiteral(">=");
    }
    return {};
}

class Renderer {
public:
    Renderer(const SqlDialect &dialect, SqlText &out) : dialect_(dialect), out_(out) {}

    // Every node is wrapped in parentheses, so the SQL groups exactly as the tree does.
    void render(const Node &node)
    {
        switch (node.kind) {
        case Node::Kind::And:
            chain(node, QStringLiteral(" AND "));
            break;
        case Node::Kind::Or:
            chain(node, QStringLiteral(" OR "));
            break;
        case Node::Kind::Not:
            out_.append(QStringLiteral("(NOT "));
            render(*node.children.front());
            out_.append(QStringLiteral(")"));
            break;
        case Node::Kind::IsNull:
            out_.append(QStringLiteral("("));
            operand(node.left);
            out_.append(node.negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
            break;
        case Node::Kind::Compare:
            out_.append(QStringLiteral("("));
            operand(node.left);
            out_.append(QLatin1Char(' ') + sqlOperator(node.op) + QLatin1Char(' '));
            operand(node.right);
            out_.append(QStringLiteral(")"));
            break;
        }
    }

private:
    void chain(const Node &node, const QString &keyword)
    {
        out_.append(QStringLiteral("("));
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0)
                out_.append(keyword);
            render(*node.children[i]);
        }
        out_.append(QStringLiteral(")"));
    }

    void operand(const Operand &operand)
    {
        switch (operand.kind) {
        case Operand::Kind::Field:
            // Field names go through the dialect's identifier quoting. Text, number and boolean
            // literals are bound as parameters and never written into the SQL text.
            out_.append(dialect_.quoteIdentifier(operand.text));
            break;
        case Operand::Kind::Text:
            out_.bind(dialect_.toParam(operand.date ? QVariant(*operand.date) : QVariant(operand.text)));
            break;
        case Operand::Kind::Number:
            // A number is passed as the text it was written as, and the dialect decides its
            // conversion.
            out_.bind(dialect_.numberParam(operand.text));
            break;
        case Operand::Kind::Boolean:
            out_.bind(dialect_.toParam(QVariant(operand.boolean)));
            break;
        case Operand::Kind::Null:
            out_.append(QStringLiteral("NULL"));
            break;
        }
    }

    const SqlDialect &dialect_;
    SqlText &out_;
};

// The fields of the tree, each once: by their unqualified name or as
// written.
void collectFields(const Node &node, QStringList &names, QString Operand::*part)
{
    // Names are compared case-insensitively, so the first spelling met is the one kept. part
    // selects either Operand::name or Operand::text.
    for (const Operand *operand : {&node.left, &node.right}) {
        if (operand->kind == Operand::Kind::Field && !names.contains(operand->*part, Qt::CaseInsensitive))
            names << operand->*part;
    }
    for (const auto &child : node.children)
        collectFields(*child, names, part);
}

} // namespace

// ---------------------------------------------------------------------------

Condition::Condition() = default;

QString Condition::quotedText(const QString &text)
{
    QString doubled = text;
    // Doubles each single quote, so it's becomes 'it''s'.
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

Condition Condition::parse(const QString &text)
{
    Condition condition;
    condition.text_ = text;
    // Blank text leaves root_ empty; such a condition matches every row and renders as 1=1.
    if (!text.trimmed().isEmpty())
        condition.root_ = condition::parse(text);
    return condition;
}

bool Condition::matches(const FieldReader &field) const
{
    if (!root_)
        return true;
    // Only True matches; False and Unknown both exclude the row.
    return Evaluator(field).evaluate(*root_) == Truth::True;
}

SqlText Condition::toSql(const SqlDialect &dialect) const
{
    SqlText sql;
    if (root_)
        Renderer(dialect, sql).render(*root_);
    else
        sql.append(QStringLiteral("1=1"));
    return sql;
}

QStringList Condition::fieldNames() const
{
    QStringList names;
    if (root_)
        collectFields(*root_, names, &Operand::name);
    return names;
}

QStringList Condition::fieldReferences() const
{
    QStringList names;
    if (root_)
        collectFields(*root_, names, &Operand::text);
    return names;
}

QString Condition::unknownFieldMessage(const QString &field) const
{
    return QStringLiteral("Neznámé pole „%1“ v podmínce „%2“.").arg(field, condition::shortened(text_));
}

void Condition::requireKnownFields(const std::function<bool(const QString &name)> &isKnown) const
{
    // Throws Error on the first unknown field, checked by its unqualified name. The message quotes
    // a shortened form of the condition text.
    for (const QString &name : fieldNames())
        if (!isKnown(name))
            throw Error(unknownFieldMessage(name));
}

std::optional<int> compareValues(const QVariant &left, const QVariant &right)
{
    const Category l = categoryOf(left);
    const Category r = categoryOf(right);
    // Null or Other on either side gives no ordering. Equal categories use compareSame. Otherwise
    // compareMixed gets the lower category first, and its result is negated when the arguments
    // were swapped. Example: "5" against 3 is Text against Number, so compareMixed(3, "5") gives
    // -1, which is negated to 1.
    if (l == Category::Null || r == Category::Null || l == Category::Other || r == Category::Other)
        return std::nullopt;
    if (l == r)
        return compareSame(l, left, right);
    if (l < r)
        return compareMixed(left, l, right, r);
    return negated(compareMixed(right, r, left, l));
}

} // namespace dataset
