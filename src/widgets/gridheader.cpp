/*
 * A horizontal header whose sections can be dragged out as column carriers. A mouse press records
 * the point and the section under a left press; a move starts a drag only once the pointer leaves
 * the header band, so ordinary clicks and section resizes stay with QHeaderView. The drag data
 * holds this header's mark and the column, and columnOf accepts only data bearing both.
 */
#include "gridheader.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace widgets {

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

namespace {

QByteArray headerMark(const GridHeader *header)
{
    // The header's own pointer value in hex marks the data, so a drop carrying another header's
    // mark yields -1.
    return QByteArray::number(quintptr(header), 16);
}

} // namespace

QMimeData *GridHeader::columnData(int column) const
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(MimeType), headerMark(this) + ':' + QByteArray::number(column));
    return mime;
}

int GridHeader::columnOf(const QMimeData *data) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(MimeType)))
        return -1;
    const QList<QByteArray> parts = data->data(QString::fromLatin1(MimeType)).split(':');
    if (parts.size() != 2 || parts[0] != headerMark(this))
        return -1;
    bool ok = false;
    const int column = parts[1].toInt(&ok);
    // A column outside 0 to count()-1 is refused as well.
    return ok && column >= 0 && column < count() ? column : -1;
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    pressPoint_ = event->position().toPoint();
    pressedSection_ = event->button() == Qt::LeftButton ? logicalIndexAt(pressPoint_) : -1;
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const bool leftHeader = point.y() < -4 || point.y() > height() + 4;
    // The split cursor means a section border is being resized; the check keeps that from turning
    // into a column drag.
    if (pressedSection_ >= 0 && (event->buttons() & Qt::LeftButton) && leftHeader
        && (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()
        && cursor().shape() != Qt::SplitHCursor) {
        auto *drag = new QDrag(this);
        drag->setMimeData(columnData(pressedSection_));
        // Reset before exec, so later moves of this same press cannot start a second drag.
        pressedSection_ = -1;
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

} // namespace widgets
