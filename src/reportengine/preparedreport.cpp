#include "preparedreport.h"

namespace reportengine {

PreparedPage &PreparedReport::addPage(const PreparedPage &page)
{
    pages_ << page;
    return pages_.last();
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
