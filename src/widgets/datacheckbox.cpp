/*
 * Binds a check box to one dataset field through a FieldBinding: each refresh sets the tick and
 * enabled state, a click writes the new state back.
 */
#include "datacheckbox.h"

#include "fieldbinding.h"

namespace widgets {

DataCheckBox::DataCheckBox(dataset::Dataset &dataset, const QString &field, const QString &text, QWidget *parent)
    : QCheckBox(text, parent), binding_(nullptr)
{
    binding_ = new FieldBinding(dataset, field, [this](const QVariant &value) {
        const QSignalBlocker block(this);
        setChecked(value.toBool());
        // binding_ is null until the FieldBinding constructor returns, so a callback before then
        // leaves the box disabled.
        setEnabled(binding_ && binding_->canWrite());
    }, this);
    binding_->refresh();
    connect(this, &QCheckBox::clicked, this, [this](bool checked) { binding_->write(checked); });
}

} // namespace widgets
