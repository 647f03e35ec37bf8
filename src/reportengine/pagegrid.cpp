/*
 * Lays the non-blank texts of prepared pages out as a table within a 2-pixel tolerance. The
 * constructor collects one left edge per column across all pages. rows() groups one page's texts
 * by top edge and tags each text with its column.
 */
#include "pagegrid.h"

#include <cmath>

namespace reportengine {

namespace {

constexpr double Tolerance = 2.0; // pixels

bool isCell(const PreparedItem &item)
{
    return item.kind == PreparedItem::Kind::Text && !item.text.trimmed().isEmpty();
}

} // namespace

PageGrid::PageGrid(const PreparedReport &report) : report_(report)
{
    // An edge within 2 pixels of one already kept joins that column: lefts met as 100, 102, 104
    // make columns 100 and 104 only.
    for (int i = 0; i < report.pageCount(); ++i)
        for (const PreparedItem &item : report.page(i).items)
            if (isCell(item) && columnOf(item.rect.left()) < 0)
                lefts_ << item.rect.left();
    std::sort(lefts_.begin(), lefts_.end());
}

int PageGrid::columnOf(double left) const
{
    for (int i = 0; i < lefts_.size(); ++i)
        if (std::fabs(lefts_.at(i) - left) <= Tolerance)
            return i;
    return -1;
}

QList<PageGrid::Row> PageGrid::rows(int pageIndex) const
{
    QList<const PreparedItem *> items;
    for (const PreparedItem &item : report_.page(pageIndex).items)
        if (isCell(item))
            items << &item;
    std::stable_sort(items.begin(), items.end(), [](const PreparedItem *a, const PreparedItem *b) {
        return a->rect.top() < b->rect.top();
    });
    QList<Row> out;
    double rowTop = -1e9;
    for (const PreparedItem *item : items) {
        // A row is measured from its first item's top, so tops 10, 11, 12.5 and 13 make two rows:
        // 10 and 11, then 12.5 and 13.
        if (out.isEmpty() || item->rect.top() - rowTop > Tolerance) {
            out << Row();
            rowTop = item->rect.top();
        }
        out.last() << Cell{columnOf(item->rect.left()), item};
    }
    for (Row &row : out)
        std::stable_sort(row.begin(), row.end(), [](const Cell &a, const Cell &b) { return a.column < b.column; });
    return out;
}

} // namespace reportengine
