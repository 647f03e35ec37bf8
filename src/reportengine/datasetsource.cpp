#include "datasetsource.h"

#include "dataset/dataset.h"

namespace reportengine {

DatasetSource::DatasetSource(dataset::Dataset *dataset, Range range) : dataset_(dataset), range_(range) {}

bool DatasetSource::usable() const
{
    return dataset_ && dataset_->isActive();
}

void DatasetSource::remember()
{
    remembered_ = usable() ? dataset_->recNo() : -1;
}

void DatasetSource::restore()
{
    if (usable() && remembered_ >= 0 && remembered_ < dataset_->recordCount() && dataset_->recNo() != remembered_)
        dataset_->moveTo(remembered_);
}

QStringList DatasetSource::fieldNames() const
{
    QStringList names;
    if (dataset_)
        for (const dataset::FieldDef &def : dataset_->fieldDefs())
            names << def.name;
    return names;
}

int DatasetSource::rowCount() const
{
    if (!usable())
        return 0;
    const int all = dataset_->recordCount();
    if (range_ == Range::AllRows)
        return all;
    return remembered_ >= 0 && remembered_ < all ? 1 : 0;
}

QVariant DatasetSource::value(const QString &field) const
{
    if (!usable() || dataset_->isEmpty())
        return {};
    const int index = dataset_->fieldIndex(field);
    if (index < 0)
        return {};
    return dataset_->valueAt(dataset_->recNo(), index);
}

bool DatasetSource::hasField(const QString &field) const
{
    return dataset_ && dataset_->fieldIndex(field) >= 0;
}

void DatasetSource::moveTo(int row)
{
    if (!usable())
        return;
    const int target = range_ == Range::CurrentRow ? remembered_ : row;
    if (target >= 0 && target < dataset_->recordCount() && dataset_->recNo() != target)
        dataset_->moveTo(target);
}

int DatasetSource::currentRow() const
{
    if (!usable())
        return -1;
    return range_ == Range::CurrentRow ? 0 : dataset_->recNo();
}

} // namespace reportengine
