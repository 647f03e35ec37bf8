#pragma once

#include "preparedreport.h"

#include <QList>

namespace reportengine {

// The texts of prepared pages arranged as a table, for the exports that
// write rows and columns: a row is the texts that share a top edge, a
// column the texts that share a left edge anywhere in the report.
class PageGrid {
public:
    struct Cell {
        int column = 0;
        const PreparedItem *item = nullptr;
    };
    using Row = QList<Cell>;

    explicit PageGrid(const PreparedReport &report);

    // The rows of one page, top to bottom, cells left to right.
    QList<Row> rows(int page) const;
    int columnCount() const { return int(lefts_.size()); }
    // The left edge of a column, in pixels.
    double columnLeft(int column) const { return lefts_.at(column); }

private:
    int columnOf(double left) const;

    const PreparedReport &report_;
    QList<double> lefts_;
};

} // namespace reportengine
