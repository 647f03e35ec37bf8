/*
 * Draws a prepared page's items with a QPainter working in page pixels. paint() walks the items in
 * order, so later items cover earlier ones, and hands texts, frames and shapes to the private
 * helpers. render() makes an image and a scaled painter and then calls paint().
 */
#include "pagepainter.h"

#include "textmeasure.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace reportengine {

namespace {

QPen framePen(const PreparedItem &item)
{
    QPen pen(item.frameColor);
    // Widths under 0.5 pixels, zero included, are drawn 0.5 wide.
    pen.setWidthF(std::max(item.frameWidth, 0.5));
    return pen;
}

} // namespace

void PagePainter::paint(QPainter &painter, const PreparedPage &page)
{
    // Saved and restored so the hints, pens and fonts set here do not reach the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem &item : page.items) {
        switch (item.kind) {
        case PreparedItem::Kind::Text:
            // Background, then text, then frame, so the frame lies on top of both.
            if (item.fill.isValid())
                painter.fillRect(item.rect, item.fill);
            paintText(painter, item);
            paintFrame(painter, item);
            break;
        case PreparedItem::Kind::Line:
            painter.setPen(framePen(item));
            // A line runs from the top-left to the bottom-right corner of its rect, so a
            // horizontal line has a rect of zero height.
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case PreparedItem::Kind::Shape:
            paintShape(painter, item);
            break;
        }
    }
    painter.restore();
}

void PagePainter::paintText(QPainter &painter, const PreparedItem &item)
{
    if (item.text.isEmpty())
        return;
    QFont font = item.font;
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // The painter is already scaled from page pixels to the device, and a point size would be
    // applied at the device's dpi on top of that. Shrinking by 96 / dpi cancels the extra scale:
    // at 600 dpi a 10 pt font is set to 1.6 pt.
    font.setPointSizeF(item.font.pointSizeF() * 96.0 / dpi);
    painter.setFont(font);
    painter.setPen(item.textColor);
    const QRectF area = item.rect.adjusted(TextMeasure::GapX, TextMeasure::GapY, -TextMeasure::GapX,
                                           -TextMeasure::GapY);
    const int flags = int(item.alignment) | (item.wordWrap ? Qt::TextWordWrap : 0);
    painter.drawText(area, flags, item.text);
}

void PagePainter::paintFrame(QPainter &painter, const PreparedItem &item)
{
    if (!item.frameSides)
        return;
    painter.setPen(framePen(item));
    const QRectF r = item.rect;
    if (item.frameSides & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frameSides & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (item.frameSides & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (item.frameSides & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void PagePainter::paintShape(QPainter &painter, const PreparedItem &item)
{
    painter.setPen(framePen(item));
    painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
    switch (item.shape) {
    case ShapeKind::Ellipse: painter.drawEllipse(item.rect); break;
    case ShapeKind::RoundRectangle: painter.drawRoundedRect(item.rect, 6, 6); break;
    case ShapeKind::Rectangle: painter.drawRect(item.rect); break;
    }
    // The brush is cleared so items drawn later with this painter are not filled.
    painter.setBrush(Qt::NoBrush);
}

QImage PagePainter::render(const PreparedPage &page, double dotsPerInch)
{
    const double scale = dotsPerInch / 96.0;
    const QSizeF size = page.sizePixels() * scale;
    QImage image(qRound(size.width()), qRound(size.height()), QImage::Format_RGB32);
    // QImage stores resolution per metre: 300 dpi gives 300 / 0.0254 ≈ 11811.
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage's pixels are uninitialised, so it is painted white before the items.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paint(painter, page);
    return image;
}

} // namespace reportengine
