#pragma once

#include "reporttemplate.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <deque>
#include <map>
#include <memory>

namespace reportengine {

class PageSpool;

// One positioned thing on a prepared page; geometry in pixels at 96 per
// inch from the page's top left corner.
struct PreparedItem {
    enum class Kind { Text, Line, Shape };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    QVariant value;               // the value when the memo printed a single one
    DisplayFormatDef format;
    QFont font;
    QColor textColor = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    int frameSides = 0;
    double frameWidth = 1.0;
    QColor frameColor = Qt::black;
    QColor fill;
    ShapeKind shape = ShapeKind::Rectangle;
};

struct PreparedPage {
    QSizeF sizeMm{210, 297};
    bool landscape = false;
    QList<PreparedItem> items;

    QSizeF sizePixels() const { return sizeMm * PixelsPerMm; }
};

// The pages of a prepared report, independent of where they are shown,
// printed or exported. Only the page being laid out is held in memory: a
// page is finished when the next one begins and then waits in a temporary
// file (shared by copies of the report) until a page() call reads it back.
class PreparedReport {
public:
    PreparedReport();
    ~PreparedReport();
    PreparedReport(const PreparedReport &);
    PreparedReport &operator=(const PreparedReport &);
    PreparedReport(PreparedReport &&) noexcept;
    PreparedReport &operator=(PreparedReport &&) noexcept;

    // The text [TotalPages#] prints until the page count is known.
    static const QString &totalPagesMarker();

    int pageCount() const { return spooled_ + int(open_.size()); }
    // A page as it prints: [TotalPages#] shows the count once resolved.
    // The reference holds while the report is not changed and a few more
    // pages are read.
    const PreparedPage &page(int index) const;
    bool isEmpty() const { return pageCount() == 0; }

    // Begins a page; the one before it is finished.
    PreparedPage &addPage(const PreparedPage &page);
    PreparedPage &lastPage()
    {
        dropReadPages();
        return open_.last();
    }
    // Appends the pages of another prepared report after these.
    void append(const PreparedReport &other);
    void clear();
    // Fixes the page count [TotalPages#] shows: once for a report, or once
    // for pages several templates prepared one after another. The pages
    // show it as they are read.
    void resolveTotalPages();

    // Every text of every page, in page order and then top to bottom: for
    // finding things and for tests.
    QStringList texts() const;

    const QString &title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }

private:
    void spoolFinished();
    void dropReadPages() const;

    // Pages read lately (the spool's pages are read from the file) with
    // the page count written in; node-based, so references to them hold.
    static constexpr size_t ReadPagesKept = 8;
    mutable std::map<int, PreparedPage> read_;
    mutable std::deque<int> readOrder_;

    std::shared_ptr<PageSpool> spool_;
    int spooled_ = 0;             // pages of spool_ that belong to this report
    QList<PreparedPage> open_;    // the pages after them, not yet finished
    int totalPages_ = -1;         // what [TotalPages#] shows; -1 while unknown
    QString title_;
};

} // namespace reportengine
