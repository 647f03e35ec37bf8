/*
 * Keeps one editor in step with one field of a dataset's current row through the show callback,
 * and writes back through the dataset's field setter. The constructor connects refresh to resets,
 * row moves, state changes and changes of the current row, then shows the first value. While write
 * runs, writing_ blocks those refreshes, so the editor is not overwritten by the change it caused.
 * A refused write refreshes afterwards to show the stored value again.
 */
#include "fieldbinding.h"

#include "guard.h"

namespace widgets {

FieldBinding::FieldBinding(dataset::Dataset &dataset, const QString &field, Show show, QObject *parent)
    : QObject(parent), dataset_(&dataset), field_(field), show_(std::move(show))
{
    connect(&dataset, &dataset::Dataset::rowsReset, this, &FieldBinding::refresh);
    connect(&dataset, &dataset::Dataset::currentChanged, this, &FieldBinding::refresh);
    connect(&dataset, &dataset::Dataset::stateChanged, this, &FieldBinding::refresh);
    // A change in another row is ignored; only the current row reaches the editor.
    connect(&dataset, &dataset::Dataset::rowChanged, this, [this](int position) {
        if (dataset_ && position == dataset_->recNo())
            refresh();
    });
    refresh();
}

const dataset::FieldDef *FieldBinding::fieldDef() const
{
    // The field is looked up by name on each call, so the answer follows the dataset's fields as
    // they are now.
    const int index = dataset_ ? dataset_->fieldIndex(field_) : -1;
    return index >= 0 ? &dataset_->fieldDef(index) : nullptr;
}

bool FieldBinding::canWrite() const
{
    const dataset::FieldDef *def = fieldDef();
    // Only data fields can be written, and only when they are neither read-only nor
    // auto-increment.
    return def && dataset_->isActive() && def->kind == dataset::FieldKind::Data && !def->readOnly
           && def->type != dataset::FieldType::AutoInc;
}

QVariant FieldBinding::value() const
{
    if (!dataset_ || !dataset_->isActive() || dataset_->controlsDisabled() || dataset_->isEmpty())
        return {};
    return dataset_->valueAt(dataset_->recNo(), dataset_->fieldIndex(field_));
}

bool FieldBinding::write(const QVariant &value)
{
    if (!canWrite())
        return false;
    writing_ = true;
    const bool done = runGuarded([&] {
        if (!dataset_->isEditing())
            dataset_->edit();
        dataset_->fieldByName(field_).setValue(value);
    });
    writing_ = false;
    if (!done)
        refresh();
    return done;
}

void FieldBinding::refresh()
{
    // A disabled dataset leaves the editor showing its last value until the next refresh.
    if (!writing_ && dataset_ && !dataset_->controlsDisabled())
        show_(value());
}

} // namespace widgets
