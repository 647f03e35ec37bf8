/*
 * Shows a memo field in a QPlainTextEdit through a FieldBinding and writes the text back when the
 * editor loses focus. Writing happens only when the document was modified.
 */
#include "datamemoedit.h"

#include "fieldbinding.h"

namespace widgets {

DataMemoEdit::DataMemoEdit(dataset::Dataset &dataset, const QString &field, QWidget *parent)
    : QPlainTextEdit(parent), binding_(nullptr)
{
    binding_ = new FieldBinding(dataset, field, [this](const QVariant &value) {
        setPlainText(value.toString());
        // Text loaded from the field does not count as an operator change, so loading it never
        // writes back.
        document()->setModified(false);
        setReadOnly(!binding_ || !binding_->canWrite());
    }, this);
    binding_->refresh();
}

bool DataMemoEdit::commit()
{
    if (!document()->isModified())
        return true;
    document()->setModified(false);
    const QString text = toPlainText();
    // Empty text is stored as a null value, not as an empty string.
    return binding_->write(text.isEmpty() ? QVariant() : QVariant(text));
}

void DataMemoEdit::focusOutEvent(QFocusEvent *event)
{
    commit();
    QPlainTextEdit::focusOutEvent(event);
}

} // namespace widgets
