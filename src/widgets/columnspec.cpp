/*
 * Builds ColumnSpec declarations: each builder starts from make, which sets field, caption and
 * editor kind, then sets the one extra setting that kind uses. RowRef reads one field of one
 * dataset row.
 */
#include "columnspec.h"

#include "dataset/dataset.h"

namespace widgets {

namespace {

ColumnSpec make(const QString &field, const QString &caption, EditorKind editor)
{
    ColumnSpec columnDef;
    columnDef.field = field;
    columnDef.caption = caption;
    columnDef.editor = editor;
    return columnDef;
}

} // namespace

ColumnSpec ColumnSpec::text(const QString &field, const QString &caption, int maxLength)
{
    // A maxLength of 0 is stored as given and leaves the field's width as the limit.
    ColumnSpec columnDef = make(field, caption, EditorKind::Text);
    columnDef.maxLength = maxLength;
    return columnDef;
}

ColumnSpec ColumnSpec::number(const QString &field, const QString &caption, const QString &format)
{
    ColumnSpec columnDef = make(field, caption, EditorKind::Number);
    columnDef.displayFormat = format;
    return columnDef;
}

ColumnSpec ColumnSpec::date(const QString &field, const QString &caption)
{
    return make(field, caption, EditorKind::Date);
}

ColumnSpec ColumnSpec::time(const QString &field, const QString &caption)
{
    return make(field, caption, EditorKind::Time);
}

ColumnSpec ColumnSpec::checkBox(const QString &field, const QString &caption)
{
    return make(field, caption, EditorKind::CheckBox);
}

ColumnSpec ColumnSpec::memo(const QString &field, const QString &caption)
{
    return make(field, caption, EditorKind::Memo);
}

ColumnSpec ColumnSpec::lookup(const QString &field, const QString &caption, const PickListSpec &list)
{
    ColumnSpec columnDef = make(field, caption, EditorKind::PickList);
    columnDef.pickList = list;
    return columnDef;
}

ColumnSpec ColumnSpec::hiddenField(const QString &field)
{
    // A hidden field has no caption and leaves the editor to be chosen from the field's type.
    ColumnSpec columnDef = make(field, {}, EditorKind::Auto);
    columnDef.hidden = true;
    return columnDef;
}

QVariant RowRef::value(const QString &field) const
{
    // Resolves the field name to its index on every call, then reads that column of row position_
    // with valueAt.
    return dataset_->valueAt(position_, dataset_->fieldIndex(field));
}

} // namespace widgets
