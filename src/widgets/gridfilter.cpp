/*
 * Turns the operator's per-column filter terms into one condition-language text and evaluates that
 * text row by row. Each setter stores the terms in terms_ and calls rebuild, which parses
 * conditionText() into condition_. matches() runs only that parsed condition, so the grid and a
 * dataset given the same text select the same rows. conditionText ORs a column's terms and ANDs
 * the columns. caption builds the matching readable text from column captions and values as cells
 * show them. The helpers in the anonymous namespace write operators, literals and field names in
 * the form Condition::parse is given.
 */
#include "gridfilter.h"

#include "displayformat.h"

#include "datasetmodel.h"

#include "dataset/dataset.h"
#include "dataset/datetime.h"

#include <algorithm>

namespace widgets {

namespace {

// Maps each operator to its condition-language symbol; the two null tests are whole phrases and
// are never followed by a literal.
QString operatorText(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Equal: return QStringLiteral("=");
    case FilterOperator::NotEqual: return QStringLiteral("<>");
    case FilterOperator::Less: return QStringLiteral("<");
    case FilterOperator::Greater: return QStringLiteral(">");
    case FilterOperator::LessOrEqual: return QStringLiteral("<=");
    case FilterOperator::GreaterOrEqual: return QStringLiteral(">=");
    case FilterOperator::IsNull: return QStringLiteral("IS NULL");
    case FilterOperator::IsNotNull: return QStringLiteral("IS NOT NULL");
    }
    return {};
}

// Booleans become True or False and integers are written plain; every other type is passed through
// Condition::quotedText.
QString literal(const QVariant &value)
{
    using dataset::DateTime;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // The 'f' format keeps exponents out, then trailing zeros and a bare point are cut: 2.5
        // gives "2.5000000000" and then "2.5", and 3.0 gives "3".
        QString text = QString::number(value.toDouble(), 'f', 10);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A value on DateTime::dayZero() is written as a time only, one at midnight as a date
        // only, and any other as date, space and time.
        if (dt.date() == DateTime::dayZero())
            return dataset::Condition::quotedText(DateTime::longTime(dt));
        if (dt.time() == QTime(0, 0))
            return dataset::Condition::quotedText(DateTime::shortDate(dt));
        return dataset::Condition::quotedText(DateTime::shortDate(dt) + QLatin1Char(' ') + DateTime::longTime(dt));
    }
    default:
        return dataset::Condition::quotedText(value.toString());
    }
}

// A name of letters, digits and underscores that does not begin with a digit stays bare; anything
// else is bracketed, so "Order date" gives "[Order date]" and an empty name gives "[]".
QString fieldName(const QString &name)
{
    const bool bare = !name.isEmpty() && !name[0].isDigit()
                      && std::all_of(name.begin(), name.end(),
                                     [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
    return bare ? name : QLatin1Char('[') + name + QLatin1Char(']');
}

bool isNullTest(FilterOperator op)
{
    return op == FilterOperator::IsNull || op == FilterOperator::IsNotNull;
}

} // namespace

GridFilter::GridFilter(const DatasetModel &model) : model_(model) {}

void GridFilter::setColumnTerms(int column, const QList<FilterTerm> &terms)
{
    // An empty list removes the column's entry rather than storing it, so isFiltered and isEmpty
    // report only columns that really filter.
    if (terms.isEmpty())
        terms_.remove(column);
    else
        terms_[column] = terms;
    // The condition is parsed again at once, so the next matches() call already uses the new
    // terms.
    rebuild();
}

void GridFilter::setColumnValues(int column, const QVariantList &values)
{
    QList<FilterTerm> terms;
    for (const QVariant &value : values) {
        // An invalid or null value becomes an IS NULL term, so picking the empty value selects
        // rows whose field is null.
        const bool null = !value.isValid() || value.isNull();
        terms << FilterTerm{null ? FilterOperator::IsNull : FilterOperator::Equal, null ? QVariant() : value};
    }
    setColumnTerms(column, terms);
}

void GridFilter::clear()
{
    terms_.clear();
    rebuild();
}

void GridFilter::rebuild()
{
    // matches() reads only condition_, so every change to terms_ has to pass through here to take
    // effect.
    condition_ = dataset::Condition::parse(conditionText());
}

QString GridFilter::columnCondition(int column, const QList<FilterTerm> &terms) const
{
    // The text uses the column's field name, not its caption, because it is parsed against the
    // dataset's fields.
    const QString name = fieldName(model_.column(column).field);
    QStringList parts;
    for (const FilterTerm &term : terms) {
        // A null value turns any comparison into a null test: NotEqual and IsNotNull become IS NOT
        // NULL, every other operator IS NULL, so Equal with an empty value gives "Qty IS NULL".
        if (isNullTest(term.op) || term.value.isNull())
            parts << name + QLatin1Char(' ') + operatorText(term.op == FilterOperator::NotEqual
                                                                || term.op == FilterOperator::IsNotNull
                                                            ? FilterOperator::IsNotNull
                                                            : FilterOperator::IsNull);
        else
            parts << name + QLatin1Char(' ') + operatorText(term.op) + QLatin1Char(' ') + literal(term.value);
    }
    const QString joined = parts.join(QStringLiteral(" OR "));
    // Several terms are bracketed so that the AND between columns wraps the whole OR: values 1 and
    // 2 of field Qty give "(Qty = 1 OR Qty = 2)".
    return parts.size() > 1 ? QLatin1Char('(') + joined + QLatin1Char(')') : joined;
}

QString GridFilter::columnCaption(int column, const QList<FilterTerm> &terms) const
{
    const QString caption = model_.caption(column);
    QStringList parts;
    for (const FilterTerm &term : terms) {
        // The null rule mirrors columnCondition, so the caption says the same thing as the
        // condition text.
        if (isNullTest(term.op) || term.value.isNull()) {
            const bool notNull = term.op == FilterOperator::IsNotNull || term.op == FilterOperator::NotEqual;
            parts << caption + (notNull ? QStringLiteral(" není prázdné") : QStringLiteral(" je prázdné"));
        } else {
            parts << caption + QLatin1Char(' ') + operatorText(term.op) + QLatin1Char(' ') + valueText(term.value, column);
        }
    }
    return parts.join(QStringLiteral(" nebo "));
}

QString GridFilter::valueText(const QVariant &value, int column) const
{
    // A number reads as a person writes it ("3", not the cell's "3,00").
    bool number = false;
    const double figure = value.toDouble(&number);
    // Only a Number column whose value converts to double goes through the column's DisplayFormat;
    // every other value, including text in a Number column, goes through textOf.
    if (model_.editorKind(column) == EditorKind::Number && number)
        return DisplayFormat(model_.column(column).displayFormat).format(figure);
    return model_.textOf(value, column);
}

QString GridFilter::conditionText() const
{
    QStringList parts;
    // QMap iterates in key order, so columns always appear in ascending column order and equal
    // terms always give the same text.
    for (auto it = terms_.begin(); it != terms_.end(); ++it)
        parts << columnCondition(it.key(), it.value());
    return parts.join(QStringLiteral(" AND "));
}

QString GridFilter::caption() const
{
    QStringList parts;
    // A column's part is bracketed only when more than one column is filtered and that column has
    // several terms, so "nebo" groups inside "a".
    const bool several = terms_.size() > 1;
    for (auto it = terms_.begin(); it != terms_.end(); ++it) {
        const QString part = columnCaption(it.key(), it.value());
        parts << (several && it.value().size() > 1 ? QLatin1Char('(') + part + QLatin1Char(')') : part);
    }
    return parts.join(QStringLiteral(" a "));
}

bool GridFilter::matches(int position) const
{
    // An empty condition passes every row without touching the dataset.
    if (condition_.isEmpty())
        return true;
    const dataset::Dataset &data = model_.dataset();
    return condition_.matches([&](const QString &name) {
        // Field names are resolved on every call; a name the dataset lacks throws dataset::Error
        // instead of counting the row as unmatched.
        const int index = data.fieldIndex(name);
        if (index < 0)
            throw dataset::Error(QStringLiteral("Filtr mřížky odkazuje na neznámé pole „%1“.").arg(name));
        return data.valueAt(position, index);
    });
}

} // namespace widgets
