/*
 * Ties a PickListCombo to a dataset field through a FieldBinding. Field values set the combo's key
 * with its signals blocked, and the combo is enabled only while the binding can write. An
 * activated choice, or typing that changed the key in an editable combo, is written back at once.
 */
#include "datalookupcombo.h"

#include "fieldbinding.h"

#include <QLineEdit>

namespace widgets {

DataLookupCombo::DataLookupCombo(dataset::Dataset &dataset, const QString &field, const PickListSpec &list,
                                 QWidget *parent)
    : PickListCombo(list, 0, parent), binding_(nullptr)
{
    binding_ = new FieldBinding(dataset, field, [this](const QVariant &value) {
        // Blocks the combo's own signals while the key is set from the field.
        const QSignalBlocker block(this);
        setKey(value);
        setEnabled(binding_ && binding_->canWrite());
    }, this);
    binding_->refresh();
    connect(this, &QComboBox::activated, this, [this] { binding_->write(key()); });
    if (lineEdit())
        connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
            // Editing that ends with the key unchanged writes nothing, so the record is not put
            // into edit.
            if (key() != binding_->value())
                binding_->write(key());
        });
}

} // namespace widgets
