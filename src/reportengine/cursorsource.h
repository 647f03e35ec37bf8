#pragma once

#include "datasource.h"

#include "dataset/rowcursor.h"

#include <QHash>
#include <QPointer>
#include <memory>

namespace dataset {
class Dataset;
}

namespace reportengine {

// A data source that streams a dataset's rows for printing: each row is
// read from the database once, in order, with its calculated fields, and
// dropped when the row after the next one is read. The dataset does not
// move, so nothing linked to it follows: for a main source without details.
// Field names are resolved to field positions once.
class CursorSource : public DataSource {
public:
    explicit CursorSource(dataset::Dataset &dataset);
    ~CursorSource() override;

    dataset::RowCursor &cursor() { return cursor_; }

    QStringList fieldNames() const override;
    QVariant value(const QString &field) const override;
    bool hasField(const QString &field) const override;

    void start() override;
    bool next() override;
    void showPrevious(bool previous) override;
    int weight() const override { return cursor_.count(); }

    // Rows read so far: a stream does not know its count in advance.
    int rowCount() const override { return read_; }
    // Streams go forward only: moving is not offered.
    void moveTo(int) override {}
    int currentRow() const override { return read_ - 1; }

private:
    QPointer<dataset::Dataset> dataset_;
    dataset::RowCursor cursor_;
    QHash<QString, int> fields_; // lower-case name -> field position
    int read_ = 0;
};

} // namespace reportengine
