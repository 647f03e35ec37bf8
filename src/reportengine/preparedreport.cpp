#include "preparedreport.h"

namespace reportengine {

PreparedPage &PreparedReport::addPage(const PreparedPage &page)
{
    pages_ << page;
    return pages_.last();
}

const QString &PreparedReport::totalPagesMarker()
{
    static const QString marker = QStringLiteral("\u0001TotalPages\u0001");
    return marker;
}

void PreparedReport::resolveTotalPages()
{
    const QString &marker = totalPagesMarker();
    const QString count = QString::number(pageCount());
    for (PreparedPage &page : pages_)
        for (PreparedItem &item : page.items) {
            if (!item.text.contains(marker))
                continue;
            item.text.replace(marker, count);
            if (item.value.toString() == marker)
                item.value = pageCount();
        }
}

void PreparedReport::append(const PreparedReport &other)
{
    pages_ << other.pages_;
    if (title_.isEmpty())
        title_ = other.title_;
}

QStringList PreparedReport::texts() const
{
    QStringList out;
    for (const PreparedPage &page : pages_) {
        QList<const PreparedItem *> items;
        for (const PreparedItem &item : page.items)
            if (item.kind == PreparedItem::Kind::Text)
                items << &item;
        std::stable_sort(items.begin(), items.end(), [](const PreparedItem *a, const PreparedItem *b) {
            return a->rect.top() < b->rect.top() || (a->rect.top() == b->rect.top() && a->rect.left() < b->rect.left());
        });
        for (const PreparedItem *item : items)
            out << item->text;
    }
    return out;
}

} // namespace reportengine
