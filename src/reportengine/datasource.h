#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace reportengine {

// The rows a template sees under one name ("frxDBDataset1"). The engine
// reads them forward: start(), then next() until it says there are no
// more; the last row stays current after that. Moving to a row makes it
// current, so the data of a detail source (linked to this one) follows.
// A source with random access offers it by position as well; a streaming
// source reads each row once and keeps only the row before it.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual QStringList fieldNames() const = 0;
    // The value of a field in the current row; invalid for an unknown field.
    virtual QVariant value(const QString &field) const = 0;
    virtual bool hasField(const QString &field) const = 0;

    // --- forward reading ---
    // Goes before the first row (again).
    virtual void start() { position_ = -1; }
    // Moves to the next row; false (keeping the last row) when there is none.
    virtual bool next();
    // Shows the row before the current one (a group footer prints the last
    // row of its group) or, with false, the current one again.
    virtual void showPrevious(bool previous);
    // How many rows of the data one row stands for: 1, or the count of a
    // row the database summed up for a group.
    virtual int weight() const { return 1; }

    // --- random access ---
    virtual int rowCount() const = 0;
    virtual void moveTo(int row) = 0;
    virtual int currentRow() const = 0;

private:
    int position_ = -1;
};

} // namespace reportengine
