#pragma once

#include "reporttemplate.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariant>

namespace reportengine {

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
// printed or exported.
class PreparedReport {
public:
    // The text [TotalPages#] prints until the page count is known.
    static const QString &totalPagesMarker();

    const QList<PreparedPage> &pages() const { return pages_; }
    int pageCount() const { return int(pages_.size()); }
    const PreparedPage &page(int index) const { return pages_.at(index); }
    bool isEmpty() const { return pages_.isEmpty(); }

    PreparedPage &addPage(const PreparedPage &page);
    PreparedPage &lastPage() { return pages_.last(); }
    // Appends the pages of another prepared report after these.
    void append(const PreparedReport &other);
    void clear() { pages_.clear(); }
    // Writes the page count where [TotalPages#] printed: once for a report,
    // or once for pages several templates prepared one after another.
    void resolveTotalPages();

    // Every text of every page, in page order and then top to bottom: for
    // finding things and for tests.
    QStringList texts() const;

    const QString &title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }

private:
    QList<PreparedPage> pages_;
    QString title_;
};

} // namespace reportengine
