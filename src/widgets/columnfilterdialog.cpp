/*
 * Builds the filter dialog for one grid column: a checkable list of offered values and, for number
 * and date columns only, an operator box with a value field. The operator box starts on
 * ChosenValues, meaning the ticked list applies. Choosing a comparison disables the list, and
 * updateComparison keeps OK off until a needed value parses. The caller calls offerComparison
 * before exec and reads chosenTerms afterwards.
 */
#include "columnfilterdialog.h"

#include "displayformat.h"

#include "dataset/dataset.h"
#include "dataset/datetime.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace widgets {

namespace {

// Item data in the operator box standing for "use the ticked values"; chosenOperator turns it into
// no operator.
constexpr int ChosenValues = -1;

// IsNull and IsNotNull compare with nothing, so only they need no typed value.
bool needsValue(FilterOperator op)
{
    return op != FilterOperator::IsNull && op != FilterOperator::IsNotNull;
}

} // namespace

ColumnFilterDialog::ColumnFilterDialog(const QString &caption, const QVariantList &values, const QStringList &texts,
                                       const QVariantList &chosen, QWidget *parent)
    : QDialog(parent), list_(new QListWidget(this)), values_(values), operator_(new QComboBox(this)),
      value_(new QLineEdit(this)), buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(QStringLiteral("Filtr - ") + caption);
    // Ticks are matched by keyText, not QVariant equality, so a chosen value ticks each item whose
    // value gives the same key text.
    QStringList chosenKeys;
    for (const QVariant &value : chosen)
        chosenKeys << dataset::keyText(value);
    for (int i = 0; i < values.size(); ++i) {
        // An empty text shows as "(prázdné)" so the value still has a visible item; texts must
        // have at least as many entries as values.
        auto *item = new QListWidgetItem(texts[i].isEmpty() ? QStringLiteral("(prázdné)") : texts[i], list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(chosenKeys.contains(dataset::keyText(values[i])) ? Qt::Checked : Qt::Unchecked);
    }
    operator_->setObjectName(QStringLiteral("operator"));
    value_->setObjectName(QStringLiteral("value"));
    operator_->addItem(QStringLiteral("vybrané hodnoty"), ChosenValues);
    const QList<std::pair<QString, FilterOperator>> operators{
        {QStringLiteral("rovná se"), FilterOperator::Equal},
        {QStringLiteral("nerovná se"), FilterOperator::NotEqual},
        {QStringLiteral("menší než"), FilterOperator::Less},
        {QStringLiteral("větší než"), FilterOperator::Greater},
        {QStringLiteral("menší nebo rovno"), FilterOperator::LessOrEqual},
        {QStringLiteral("větší nebo rovno"), FilterOperator::GreaterOrEqual},
        {QStringLiteral("je prázdné"), FilterOperator::IsNull},
        {QStringLiteral("není prázdné"), FilterOperator::IsNotNull},
    };
    for (const auto &[text, op] : operators)
        operator_->addItem(text, int(op));
    auto *comparison = new QHBoxLayout;
    comparison->addWidget(operator_);
    comparison->addWidget(value_, 1);
    // Hidden until offerComparison is called for a number or date column; other kinds get only the
    // list.
    operator_->hide();
    value_->hide();

    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(operator_, &QComboBox::currentIndexChanged, this, &ColumnFilterDialog::updateComparison);
    connect(value_, &QLineEdit::textChanged, this, &ColumnFilterDialog::updateComparison);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(comparison);
    layout->addWidget(list_);
    layout->addWidget(buttons_);
}

void ColumnFilterDialog::offerComparison(EditorKind kind, const QList<FilterTerm> &current)
{
    if (kind != EditorKind::Number && kind != EditorKind::Date)
        return;
    kind_ = kind;
    operator_->show();
    value_->show();
    value_->setPlaceholderText(kind == EditorKind::Date ? QStringLiteral("d.M.rrrr") : QStringLiteral("číslo"));
    // Only a single term other than Equal is shown as a comparison; a single Equal term or several
    // terms stay ticks in the list.
    if (current.size() == 1 && current.first().op != FilterOperator::Equal) {
        const FilterTerm &term = current.first();
        operator_->setCurrentIndex(operator_->findData(int(term.op)));
        if (needsValue(term.op) && !term.value.isNull())
            value_->setText(DisplayFormat::cellText(term.value, kind));
    }
    // Sets the list, value field and OK button to match the operator, also when no term was
    // preset.
    updateComparison();
}

std::optional<FilterOperator> ColumnFilterDialog::chosenOperator() const
{
    const int data = operator_->currentData().toInt();
    // Kinds other than number and date never yield an operator, whatever the box holds.
    if ((kind_ != EditorKind::Number && kind_ != EditorKind::Date) || data == ChosenValues)
        return std::nullopt;
    return FilterOperator(data);
}

void ColumnFilterDialog::updateComparison()
{
    const std::optional<FilterOperator> op = chosenOperator();
    value_->setEnabled(op && needsValue(*op));
    list_->setEnabled(!op);
    // OK is off only for a comparison that needs a value whose text does not parse, e.g. "menší
    // než" with "abc".
    const bool valid = !op || !needsValue(*op) || parseValue(kind_, value_->text()).isValid();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(valid);
}

QVariant ColumnFilterDialog::parseValue(EditorKind kind, const QString &text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (kind == EditorKind::Number) {
        // Spaces and no-break spaces are dropped as group separators and a decimal comma becomes a
        // point: "1 234,5" reads as 1234.5.
        trimmed.remove(QLatin1Char(' '));
        trimmed.remove(QChar(0x00a0));
        trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double number = trimmed.toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    if (kind == EditorKind::Date) {
        const auto parsed = dataset::DateTime::parseWorkstation(trimmed);
        // Only the date part of the parsed value is kept, so a typed time of day is dropped.
        return parsed ? QVariant(dataset::DateTime::make(parsed->date())) : QVariant();
    }
    return {};
}

QVariantList ColumnFilterDialog::chosenValues() const
{
    QVariantList out;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            out << values_[i];
    return out;
}

QList<FilterTerm> ColumnFilterDialog::chosenTerms() const
{
    if (const std::optional<FilterOperator> op = chosenOperator()) {
        if (!needsValue(*op))
            return {FilterTerm{*op, {}}};
        const QVariant value = parseValue(kind_, value_->text());
        // An unparsable value yields an empty list rather than a term with an invalid value.
        return value.isValid() ? QList<FilterTerm>{FilterTerm{*op, value}} : QList<FilterTerm>{};
    }
    QList<FilterTerm> terms;
    for (const QVariant &value : chosenValues()) {
        // A ticked null or invalid value becomes an IsNull term and any other an Equal term, so
        // three ticks give three terms.
        const bool null = !value.isValid() || value.isNull();
        terms << FilterTerm{null ? FilterOperator::IsNull : FilterOperator::Equal, null ? QVariant() : value};
    }
    return terms;
}

} // namespace widgets
