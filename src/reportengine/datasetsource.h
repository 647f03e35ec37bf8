#pragma once

#include "datasource.h"

#include "dataset/dataset.h"

#include <QPointer>

namespace reportengine {

// A data source reading a Dataset: its rows in the dataset's current order
// and filter, or only its current row. Moving through the rows moves the
// dataset, so details linked to it follow; restore() puts it back where
// it stood when the report began.
class DatasetSource : public DataSource {
public:
    enum class Range { AllRows, CurrentRow };

    explicit DatasetSource(dataset::Dataset *dataset = nullptr, Range range = Range::AllRows);

    void bind(dataset::Dataset *dataset) { dataset_ = dataset; }
    dataset::Dataset *dataset() const { return dataset_; }
    void setRange(Range range) { range_ = range; }
    Range range() const { return range_; }

    // Remembers the dataset's current row (and, for the current-row range,
    // which row that is); called before a report is prepared.
    void remember();
    // Returns the dataset to the row remember() saw.
    void restore();

    QStringList fieldNames() const override;
    int rowCount() const override;
    QVariant value(const QString &field) const override;
    bool hasField(const QString &field) const override;
    void moveTo(int row) override;
    int currentRow() const override;

private:
    bool usable() const;

    QPointer<dataset::Dataset> dataset_;
    Range range_;
    int remembered_ = -1;
};

} // namespace reportengine
