/*
 * Binds a QLineEdit to one dataset field through a FieldBinding. Each value the binding reports
 * goes to show(), which formats it for the resolved editor kind and makes the editor read-only
 * whenever the binding cannot write. When editing finishes, commit() writes back, but only if the
 * text changed. Date, time and number text must first parse through TypedInput; a refused entry
 * stays in the editor, the message goes into TypedInput::RefusalProperty, and nothing is written.
 */
#include "datalineedit.h"

#include "displayformat.h"
#include "fieldbinding.h"
#include "typedinput.h"

#include "dataset/datetime.h"

#include <QTimer>

namespace widgets {

DataLineEdit::DataLineEdit(dataset::Dataset &dataset, const QString &field, EditorKind kind, QWidget *parent)
    : QLineEdit(parent), binding_(nullptr), kind_(kind)
{
    // A field name the dataset does not know gets index -1 and is treated as Text, so it also gets
    // no length limit.
    const int index = dataset.fieldIndex(field);
    const dataset::FieldType type = index >= 0 ? dataset.fieldDef(index).type : dataset::FieldType::Text;
    // The kind is resolved here, before the binding exists, because the binding's callback formats
    // every value with kind_.
    kind_ = DisplayFormat::resolve(kind, type);
    // Only text editors are cut to the field's width, and only when that size is positive.
    if (index >= 0 && kind_ == EditorKind::Text && dataset.fieldDef(index).size > 0)
        setMaxLength(dataset.fieldDef(index).size);
    binding_ = new FieldBinding(dataset, field, [this](const QVariant &value) { show(value); }, this);
    binding_->refresh();
    connect(this, &QLineEdit::editingFinished, this, &DataLineEdit::commit);
}

void DataLineEdit::show(const QVariant &value)
{
    setText(DisplayFormat::cellText(value, kind_, format_));
    // Read-only is checked again on each shown value, so the editor follows the binding's write
    // permission as it changes.
    setReadOnly(!binding_ || !binding_->canWrite());
}

bool DataLineEdit::commit()
{
    // Untouched text returns true without writing, so leaving the editor never edits the record by
    // itself.
    if (!isModified())
        return true;
    QVariant value;
    if (kind_ == EditorKind::Date || kind_ == EditorKind::Time || kind_ == EditorKind::Number) {
        // The field's current value is handed to TypedInput as its reference day when the text is
        // read.
        const TypedInput::Result typed = TypedInput::read(kind_, text(), TypedInput::referenceDay(binding_->value()));
        if (!typed.ok()) {
            // What was typed stays for the operator to correct; nothing is written.
            // The focus comes back here once the move that finished the edit is done.
            setProperty(TypedInput::RefusalProperty, typed.error);
            QTimer::singleShot(0, this, [this, message = typed.error] {
                setFocus(Qt::OtherFocusReason);
                TypedInput::showRefusal(this, message);
            });
            return false;
        }
        value = typed.value;
        // A parsed time is stored as the dataset's DateTime form, not as a bare QTime; an empty
        // time stays null.
        if (kind_ == EditorKind::Time && !value.isNull())
            value = dataset::DateTime::fromTime(value.toTime());
    } else if (!text().trimmed().isEmpty()) {
        // Text that is empty or only spaces leaves the value null; other text is stored as typed,
        // spaces included.
        value = text();
    }
    // The modified flag and any earlier refusal are cleared before the write, so a failed write is
    // not retried on the next editingFinished.
    setModified(false);
    setProperty(TypedInput::RefusalProperty, QVariant());
    return binding_->write(value);
}

} // namespace widgets
