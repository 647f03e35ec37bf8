/*
 * Reads a dataset::Dataset by moving the dataset itself. Each accessor goes through usable(), so a
 * missing or inactive dataset behaves as empty. With AllRows, moveTo maps a print position through
 * order_, built by groupRowsBy, to a dataset row. With CurrentRow there is a single row: the one
 * remember() saved.
 */
#include "datasetsource.h"

#include "dataset/dataset.h"

#include <QHash>
#include <algorithm>
#include <numeric>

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
    // The dataset moves back only when the saved row still exists and is not already current.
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
    // The current-row range has one row while the remembered row is still in range, and none
    // otherwise.
    return remembered_ >= 0 && remembered_ < all ? 1 : 0;
}

QVariant DatasetSource::value(const QString &field) const
{
    // The value comes from whatever record is current in the dataset; an empty dataset gives an
    // invalid value.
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

void DatasetSource::groupRowsBy(const QStringList &fields)
{
    order_.clear();
    // The current-row range ignores grouping, and unknown field names are left out of the columns.
    if (!usable() || fields.isEmpty() || range_ == Range::CurrentRow)
        return;
    QList<int> columns;
    for (const QString &field : fields)
        if (const int index = dataset_->fieldIndex(field); index >= 0)
            columns << index;
    const int rows = dataset_->recordCount();
    // Each row's rank per level: which group of that level (with its outer
    // groups' values) began first.
    QList<QList<int>> ranks(rows);
    QList<QHash<QString, int>> firstSeen(columns.size());
    for (int r = 0; r < rows; ++r) {
        QString key;
        for (int level = 0; level < columns.size(); ++level) {
            // The key carries the values of the outer levels too, so a city is a distinct group
            // per country. For rows (CZ,Brno), (SK,Nitra), (CZ,Praha) the ranks are [0,0], [1,1],
            // [0,2], which sort to rows 0, 2, 1.
            key += dataset_->valueAt(r, columns.at(level)).toString() + QChar(0x1f);
            QHash<QString, int> &seen = firstSeen[level];
            auto found = seen.constFind(key);
            if (found == seen.constEnd())
                found = seen.insert(key, int(seen.size()));
            ranks[r] << found.value();
        }
    }
    QList<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    // Rank lists compare lexicographically, and the stable sort keeps the rows of a group in
    // dataset order.
    std::stable_sort(order.begin(), order.end(), [&ranks](int a, int b) { return ranks.at(a) < ranks.at(b); });
    // order_ stays empty when nothing moved, so datasetRow passes positions through unchanged.
    if (!std::is_sorted(order.begin(), order.end()))
        order_ = order;
}

int DatasetSource::datasetRow(int row) const
{
    return row >= 0 && row < order_.size() ? order_.at(row) : row;
}

void DatasetSource::moveTo(int row)
{
    if (!usable())
        return;
    // The current-row range targets the remembered row, whatever row is asked for.
    const int target = range_ == Range::CurrentRow ? remembered_ : datasetRow(row);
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
