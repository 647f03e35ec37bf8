#include "datalineedit.h"

#include "displayformat.h"
#include "fieldbinding.h"

#include "dataset/datetime.h"

#include <QRegularExpressionValidator>

namespace widgets {

DataLineEdit::DataLineEdit(dataset::Dataset &dataset, const QString &field, EditorKind kind, QWidget *parent)
    : QLineEdit(parent), binding_(nullptr), kind_(kind)
{
    const int index = dataset.fieldIndex(field);
    const dataset::FieldType type = index >= 0 ? dataset.fieldDef(index).type : dataset::FieldType::Text;
    kind_ = DisplayFormat::resolve(kind, type);
    if (kind_ == EditorKind::Number)
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9 ]*([.,][0-9]*)?")), this));
    if (index >= 0 && kind_ == EditorKind::Text && dataset.fieldDef(index).size > 0)
        setMaxLength(dataset.fieldDef(index).size);
    binding_ = new FieldBinding(dataset, field, [this](const QVariant &value) { show(value); }, this);
    binding_->refresh();
    connect(this, &QLineEdit::editingFinished, this, &DataLineEdit::commit);
}

void DataLineEdit::show(const QVariant &value)
{
    setText(DisplayFormat::cellText(value, kind_, format_));
    setReadOnly(!binding_ || !binding_->canWrite());
}

bool DataLineEdit::commit()
{
    if (!isModified())
        return true;
    setModified(false);
    const QString typed = text().trimmed();
    QVariant value;
    if (!typed.isEmpty()) {
        switch (kind_) {
        case EditorKind::Date:
        case EditorKind::Time: {
            const auto parsed = dataset::DateTime::parseWorkstation(typed);
            if (!parsed) {
                binding_->refresh();
                return false;
            }
            value = kind_ == EditorKind::Time ? dataset::DateTime::fromTime(parsed->time()) : *parsed;
            break;
        }
        case EditorKind::Number:
            value = QString(typed).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
            break;
        default:
            value = text();
        }
    }
    return binding_->write(value);
}

} // namespace widgets
