/*
 * Shows one page of a PreparedReport it does not own, so the report must stay alive while it is
 * set. setReport() and setPage() copy one page into shown_ through load(). sizeHint() and
 * paintEvent() work only from that copy, the zoom and a fixed border. Painting fills the widget
 * dark, draws a shadowed white sheet and lets PagePainter draw the page scaled by the zoom.
 */
#include "pageview.h"

#include "reportengine/pagepainter.h"

#include <QPainter>

namespace reportpreview {

using reportengine::PagePainter;
using reportengine::PreparedPage;

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PageView::setReport(const PreparedReport *report)
{
    report_ = report;
    page_ = 0;
    load();
    updateGeometry();
    adjustSize();
    update();
}

void PageView::setPage(int index)
{
    // With no report, or an index out of range, the call does nothing and the current page stays.
    if (!report_ || index < 0 || index >= report_->pageCount())
        return;
    page_ = index;
    load();
    adjustSize();
    update();
}

void PageView::setZoom(double zoom)
{
    // The zoom is kept between 0.1 and 8.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    adjustSize();
    update();
}

void PageView::load()
{
    // With no report, or an empty one, an empty page is held so no page is read.
    shown_ = report_ && !report_->isEmpty() ? report_->page(page_) : PreparedPage();
}

QSize PageView::sizeHint() const
{
    if (!report_ || report_->isEmpty())
        return {400, 300};
    const QSizeF size = shown_.sizePixels() * zoom_;
    // A page 794x1123 pixels at zoom 1.5 gives 1191x1684.5, rounded up to 1191x1685, plus the
    // 12-pixel border on each side: 1215x1709.
    return QSize(qCeil(size.width()) + 2 * Border, qCeil(size.height()) + 2 * Border);
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (!report_ || report_->isEmpty())
        return;
    const PreparedPage &page = shown_;
    const QRectF paper(Border, Border, page.sizePixels().width() * zoom_, page.sizePixels().height() * zoom_);
    // The shadow is the sheet shifted 3 pixels right and down in translucent black.
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 80));
    painter.fillRect(paper, Qt::white);
    // Translating before scaling keeps the border unscaled, while PagePainter draws in page
    // pixels.
    painter.translate(paper.topLeft());
    painter.scale(zoom_, zoom_);
    PagePainter::paint(painter, page);
}

} // namespace reportpreview
