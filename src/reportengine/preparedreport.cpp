/*
 * Keeps a prepared report's pages partly in memory and partly in a PageSpool shared with its
 * copies. addPage appends to open_, and spoolFinished then moves each earlier page to the spool,
 * so open_ keeps only the last page. page() finds an index on whichever side holds it, copies it
 * into a small cache and writes the resolved page count into it. Every change that would leave
 * cached copies stale calls dropReadPages first.
 */
#include "preparedreport.h"

#include "pagespool.h"

namespace reportengine {

PreparedReport::PreparedReport() = default;
PreparedReport::~PreparedReport() = default;
PreparedReport::PreparedReport(const PreparedReport &) = default;
PreparedReport &PreparedReport::operator=(const PreparedReport &) = default;
PreparedReport::PreparedReport(PreparedReport &&) noexcept = default;
PreparedReport &PreparedReport::operator=(PreparedReport &&) noexcept = default;

const QString &PreparedReport::totalPagesMarker()
{
    static const QString marker = QStringLiteral("\u0001TotalPages\u0001");
    return marker;
}

// Moves every page but the last to the spool. A copy of this report may
// share the spool: when it has pages past ours, ours start a new file.
void PreparedReport::spoolFinished()
{
    if (open_.size() < 2)
        return;
    // With no spool, or a spool whose count differs from spooled_ because a copy wrote past our
    // pages, our pages are copied into a fresh spool first: spooled_ 3 and count 5 copy pages 0 to
    // 2.
    if (!spool_ || spool_->count() != spooled_) {
        auto fresh = std::make_shared<PageSpool>();
        for (int i = 0; i < spooled_; ++i)
            fresh->write(spool_->read(i));
        spool_ = std::move(fresh);
    }
    while (open_.size() > 1) {
        spool_->write(open_.first());
        open_.removeFirst();
        ++spooled_;
    }
}

void PreparedReport::dropReadPages() const
{
    read_.clear();
    readOrder_.clear();
}

PreparedPage &PreparedReport::addPage(const PreparedPage &page)
{
    // The caller may edit the page this returns, and a cached copy of it would then be stale.
    dropReadPages();
    open_ << page;
    spoolFinished();
    return open_.last();
}

const PreparedPage &PreparedReport::page(int index) const
{
    if (const auto found = read_.find(index); found != read_.end())
        return found->second;
    // The cache is first in, first out: a hit does not renew an entry, so the ninth new index
    // evicts the oldest one read.
    if (readOrder_.size() >= ReadPagesKept) {
        read_.erase(readOrder_.front());
        readOrder_.pop_front();
    }
    readOrder_.push_back(index);
    PreparedPage &page = read_[index];
    page = index < spooled_ ? spool_->read(index) : open_.at(index - spooled_);
    if (totalPages_ < 0)
        return page;
    const QString &marker = totalPagesMarker();
    const QString count = QString::number(totalPages_);
    for (PreparedItem &item : page.items) {
        if (!item.text.contains(marker))
            continue;
        item.text.replace(marker, count);
        // Only a value that was exactly the marker becomes the count as a number.
        if (item.value.toString() == marker)
            item.value = totalPages_;
    }
    return page;
}

void PreparedReport::resolveTotalPages()
{
    // Pages cached before now were copied without the count, so they are read again.
    dropReadPages();
    totalPages_ = pageCount();
}

void PreparedReport::append(const PreparedReport &other)
{
    // other.page() writes in other's own count if other has resolved one; otherwise the markers
    // are copied as they are.
    for (int i = 0; i < other.pageCount(); ++i)
        addPage(other.page(i));
    if (title_.isEmpty())
        title_ = other.title_;
}

void PreparedReport::clear()
{
    dropReadPages();
    spool_.reset();
    spooled_ = 0;
    open_.clear();
    totalPages_ = -1;
}

QStringList PreparedReport::texts() const
{
    QStringList out;
    for (int i = 0; i < pageCount(); ++i) {
        const PreparedPage &current = page(i);
        QList<const PreparedItem *> items;
        for (const PreparedItem &item : current.items)
            if (item.kind == PreparedItem::Kind::Text)
                items << &item;
        // Stable, so texts at the same top and left keep their order on the page.
        std::stable_sort(items.begin(), items.end(), [](const PreparedItem *a, const PreparedItem *b) {
            return a->rect.top() < b->rect.top() || (a->rect.top() == b->rect.top() && a->rect.left() < b->rect.left());
        });
        for (const PreparedItem *item : items)
            out << item->text;
    }
    return out;
}

} // namespace reportengine
