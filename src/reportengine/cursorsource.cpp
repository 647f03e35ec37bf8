/*
 * Adapts a dataset::RowCursor to DataSource. The constructor maps lower-case field names to
 * positions; start() and next() drive the cursor while read_ counts the rows read for rowCount()
 * and currentRow(). fieldNames() reads through a QPointer and returns nothing once the dataset is
 * gone.
 */
#include "cursorsource.h"

#include "dataset/dataset.h"

namespace reportengine {

CursorSource::CursorSource(dataset::Dataset &dataset) : dataset_(&dataset), cursor_(dataset)
{
    for (int i = 0; i < dataset.fieldCount(); ++i)
        fields_.insert(dataset.fieldDef(i).name.toLower(), i);
}

CursorSource::~CursorSource() = default;

QStringList CursorSource::fieldNames() const
{
    QStringList names;
    if (dataset_)
        for (const dataset::FieldDef &def : dataset_->fieldDefs())
            names << def.name;
    return names;
}

QVariant CursorSource::value(const QString &field) const
{
    auto found = fields_.constFind(field);
    // The name is tried as given first, so an already lower-case name needs no conversion.
    if (found == fields_.constEnd())
        found = fields_.constFind(field.toLower());
    return found == fields_.constEnd() ? QVariant() : cursor_.value(found.value());
}

bool CursorSource::hasField(const QString &field) const
{
    return fields_.contains(field.toLower());
}

void CursorSource::start()
{
    read_ = 0;
    cursor_.start();
}

bool CursorSource::next()
{
    if (!cursor_.next())
        return false;
    ++read_;
    return true;
}

void CursorSource::showPrevious(bool previous)
{
    cursor_.showPrevious(previous);
}

} // namespace reportengine
