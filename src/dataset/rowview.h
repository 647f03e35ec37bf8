#pragma once

#include "condition.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace dataset {

// How a row view reads the rows it arranges: how many there are, whether
// one was dropped, and a field's value as the dataset shows it (lookups and
// calculated fields included).
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual bool isDropped(int row) const = 0;
    virtual QVariant shownValue(int row, int field) const = 0;
    // -1 for a name the rows do not have.
    virtual int fieldIndexOf(const QString &name) const = 0;
    virtual bool isTextField(int field) const = 0;
};

// The rows a dataset shows and their positions: the rows that pass the
// filter, in the order of the index fields (texts by Czech collation, nulls
// first, rows of equal keys in the order they were read). It holds row
// numbers of its source, never the rows.
class RowView {
public:
    explicit RowView(const RowSource &source) : source_(source) {}

    void setFilter(Condition condition) { filter_ = std::move(condition); }
    const Condition &filter() const { return filter_; }
    void setFiltered(bool on) { filtered_ = on; }
    bool isFiltered() const { return filtered_; }
    void setOrder(QVector<int> fields) { order_ = std::move(fields); }
    const QVector<int> &order() const { return order_; }

    // Arranges every row of the source that is not dropped and passes the filter.
    void rebuild();
    // Places the given rows again after their values changed or they were
    // dropped, the others staying where they are: the same arrangement as a
    // rebuild when only these rows changed, without reading the others.
    void rearrange(const QSet<int> &rows);
    // Places the source's rows from firstRow on after those arranged: rows
    // read later, in the source's order (only while there is no order).
    void appendFrom(int firstRow);
    void clear() { positions_.clear(); }

    int size() const { return int(positions_.size()); }
    bool isEmpty() const { return positions_.isEmpty(); }
    // The source row at a position.
    int operator[](int position) const { return positions_[position]; }
    // A row placed without arranging (a new row where the cursor is); a
    // position taken out (a row deleted or cancelled).
    void insert(int position, int row) { positions_.insert(position, row); }
    void removeAt(int position) { positions_.removeAt(position); }

    // The first position whose row the predicate accepts; -1 when none does.
    int find(const std::function<bool(int row)> &accept) const;
    // True when the row passes the filter (always while it is off). Throws
    // dataset::Error for a field the filter reads that the rows do not have.
    bool passes(int row) const;
    // <0, 0, >0 as row a comes before, with or after row b.
    int compare(int a, int b) const;

private:
    // Order of the arrangement: by the index fields, rows of equal keys in
    // the order they were read.
    bool before(int a, int b) const;

    const RowSource &source_;
    Condition filter_;
    bool filtered_ = false;
    QVector<int> order_;
    QVector<int> positions_; // position -> source row
};

} // namespace dataset
