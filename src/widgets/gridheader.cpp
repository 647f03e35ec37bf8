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
    if (pressedSection_ >= 0 && (event->buttons() & Qt::LeftButton) && leftHeader
        && (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()
        && cursor().shape() != Qt::SplitHCursor) {
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(MimeType), QByteArray::number(pressedSection_));
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        pressedSection_ = -1;
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

} // namespace widgets
