#pragma once

#include "sqldialect.h"

#include <QStringList>
#include <QVariant>
#include <memory>

namespace dataset {

class Dataset;

// A forward-only read of a dataset's rows for printing: it runs the
// dataset's select (its statement or table, WHERE and order, and its
// client-side filter rendered with bound values) and delivers one row at a
// time with the calculated fields computed by the dataset's own handlers.
// It holds the current row and the one before it; the dataset itself
// does not move.
//
// With totals it reads one row per group of equal keys instead: the keys,
// the sums of the summed fields (the database adds them up) and count(),
// how many rows the group holds; other fields are null.
class RowCursor {
public:
    // The dataset must be open (its fields known); it may hold no rows.
    explicit RowCursor(Dataset &dataset);
    ~RowCursor();
    RowCursor(const RowCursor &) = delete;
    RowCursor &operator=(const RowCursor &) = delete;

    // True when the rows read this way are the rows the dataset shows: an
    // open dataset with no master link, no client-side order, a filter (if
    // on) over columns of the select, and an order by columns of the select.
    static bool canRead(const Dataset &dataset);
    // True when the dataset's filter (on or off) can go around its select in
    // SQL and the select's order survives it: a filter over columns of the
    // select named by themselves, and an order by columns of the select.
    static bool canFilterInSql(const Dataset &dataset);
    // True when these fields are columns of the select (not calculated or
    // looked up), so the database can order, group or sum by them.
    static bool areColumns(const Dataset &dataset, const QStringList &fields);

    // The fields of the select's own order (ORDER BY of the statement, or
    // the key of a table).
    QStringList orderFields() const;
    // These fields order the rows first; the select's own order follows.
    void setLeadingOrder(const QStringList &fields);
    void setTotals(const QStringList &keys, const QStringList &sums);
    bool hasTotals() const;

    // The statement start() runs.
    SqlText statement() const;
    // Runs the statement (again); the cursor stands before the first row.
    void start();
    // Reads the next row; false at the end (the last row stays current).
    bool next();
    // Shows the row before the current one (true) or the current one again.
    void showPrevious(bool previous);

    int fieldIndex(const QString &name) const;
    QVariant value(int field) const;
    // The rows the current row stands for: 1, or the group's count.
    int count() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace dataset
