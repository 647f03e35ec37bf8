#pragma once

#include "datasource.h"

#include "dataset/dataset.h"

#include <QPointer>

namespace reportengine {

// A data source reading a Dataset: its rows in the dataset's current order
// and filter (or with the rows of each group brought together), or only its
// current row. Moving through the rows moves the dataset, so details linked
// to it follow; restore() puts it back where it stood when the report began.
class DatasetSource : public DataSource {
public:
    enum class Range { AllRows, CurrentRow };

    explicit DatasetSource(dataset::Dataset *dataset = nullptr, Range range = Range::AllRows);

    void bind(dataset::Dataset *dataset) { dataset_ = dataset; }
    dataset::Dataset *dataset() const { return dataset_; }
    void setRange(Range range) { range_ = range; }
    Range range() const { return range_; }

    // Brings the rows of each group together, as a template's groups over
    // these fields (outermost first) need: the groups come in the order of
    // their first rows and keep the order of their rows. No fields: the
    // dataset's own order again.
    void groupRowsBy(const QStringList &fields);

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
    int datasetRow(int row) const;

    QPointer<dataset::Dataset> dataset_;
    Range range_;
    int remembered_ = -1;
    QList<int> order_; // dataset rows in print order; empty: the dataset's order
};

} // namespace reportengine
