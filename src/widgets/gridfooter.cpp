/*
 * Paints a strip of per-column footer texts from GridModel::footerText, each one boxed and
 * right-aligned under its header section. It keeps no state of its own, so a model rebuild, a
 * value change or any header resize or section change only schedules a repaint.
 */
#include "gridfooter.h"

#include "gridmodel.h"

#include <QHeaderView>
#include <QPainter>

namespace widgets {

GridFooter::GridFooter(GridModel &model, QHeaderView &header, QWidget *parent)
    : QWidget(parent), model_(model), header_(header)
{
    const auto repaint = [this] { update(); };
    connect(&model_, &GridModel::layoutRebuilt, this, repaint);
    connect(&model_, &GridModel::valuesChanged, this, repaint);
    connect(&header_, &QHeaderView::sectionResized, this, repaint);
    connect(&header_, &QHeaderView::geometriesChanged, this, repaint);
    connect(&header_, &QHeaderView::sectionCountChanged, this, repaint);
}

QSize GridFooter::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // The header's own x minus its horizontal scroll offset turns section positions into footer
    // coordinates, so the boxes follow sideways scrolling.
    const int offset = header_.geometry().x() - header_.offset();
    for (int column = 0; column < header_.count(); ++column) {
        if (header_.isSectionHidden(column))
            continue;
        const QString text = model_.footerText(column);
        // Columns without a summary get no box at all.
        if (text.isEmpty())
            continue;
        const QRect cell(offset + header_.sectionPosition(column), 0, header_.sectionSize(column), height());
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
        painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

} // namespace widgets
