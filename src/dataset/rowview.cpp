/*
 * Keeps an arrangement of source row numbers. rebuild() filters and stably sorts all rows,
 * rearrange() reinserts only changed rows by binary search, and appendFrom() extends an unordered
 * view. compare() orders by the order fields, with nulls first and Czech case-insensitive
 * collation for text. before() breaks ties by row number, so sorting and insertion give the same
 * arrangement.
 */
#include "rowview.h"

#include "error.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace dataset {

namespace {

const QCollator &czechCollator()
{
    // Built once on first use and shared; comparisons ignore letter case.
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

void RowView::rebuild()
{
    positions_.clear();
    const int count = source_.rowCount();
    positions_.reserve(count);
    for (int row = 0; row < count; ++row)
        if (!source_.isDropped(row) && passes(row))
            positions_ << row;
    if (!order_.isEmpty())
        std::stable_sort(positions_.begin(), positions_.end(), [this](int a, int b) { return compare(a, b) < 0; });
}

void RowView::rearrange(const QSet<int> &rows)
{
    if (rows.isEmpty())
        return;
    // The changed rows are taken out first, so lower_bound searches only rows still in before()
    // order.
    positions_.removeIf([&rows](int row) { return rows.contains(row); });
    QVector<int> placed(rows.cbegin(), rows.cend());
    std::sort(placed.begin(), placed.end());
    // Reinserting in ascending row number makes each placement match what a full rebuild gives;
    // dropped rows or rows failing the filter stay out.
    for (int row : placed) {
        if (source_.isDropped(row) || !passes(row))
            continue;
        const auto at = std::lower_bound(positions_.begin(), positions_.end(), row,
                                         [this](int a, int b) { return before(a, b); });
        positions_.insert(at, row);
    }
}

void RowView::appendFrom(int firstRow)
{
    Q_ASSERT(order_.isEmpty());
    for (int row = firstRow; row < source_.rowCount(); ++row)
        if (!source_.isDropped(row) && passes(row))
            positions_ << row;
}

bool RowView::before(int a, int b) const
{
    const int c = order_.isEmpty() ? 0 : compare(a, b);
    // Equal keys fall back to the row number, giving a strict total order that lower_bound can
    // rely on.
    return c < 0 || (c == 0 && a < b);
}

int RowView::find(const std::function<bool(int row)> &accept) const
{
    for (int position = 0; position < positions_.size(); ++position)
        if (accept(positions_[position]))
            return position;
    return -1;
}

bool RowView::passes(int row) const
{
    if (!filtered_ || filter_.isEmpty())
        return true;
    return filter_.matches([&](const QString &name) {
        const int field = source_.fieldIndexOf(name);
        // A name the rows lack is an error, not a failed match.
        if (field < 0)
            throw Error(filter_.unknownFieldMessage(name));
        return source_.shownValue(row, field);
    });
}

int RowView::compare(int a, int b) const
{
    for (int field : order_) {
        const QVariant va = source_.shownValue(a, field);
        const QVariant vb = source_.shownValue(b, field);
        if (va.isNull() || vb.isNull()) {
            // A null sorts before any value; two nulls tie on this field and the next field
            // decides.
            if (va.isNull() != vb.isNull())
                return va.isNull() ? -1 : 1;
            continue;
        }
        int c = 0;
        if (source_.isTextField(field) && va.typeId() == QMetaType::QString)
            c = czechCollator().compare(va.toString(), vb.toString());
        else
            c = compareValues(va, vb).value_or(0);
        if (c != 0)
            return c;
    }
    return 0;
}

} // namespace dataset
