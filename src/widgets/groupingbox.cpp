/*
 * Provides the drop target above a grid: a drag is accepted only when the attached header
 * recognises its data as one of its columns, and a drop reports that column. showGrouping rebuilds
 * the row of buttons, one per grouping level, each reporting its level when clicked. The hint
 * label shows only while there is no grouping.
 */
#include "groupingbox.h"

#include "gridheader.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

namespace widgets {

GroupingBox::GroupingBox(QWidget *parent) : QFrame(parent), layout_(new QHBoxLayout(this))
{
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    setMinimumHeight(30);
    layout_->setContentsMargins(6, 3, 6, 3);
    hint_ = new QLabel(QStringLiteral("Přetáhněte sem záhlaví sloupce, podle kterého se mají řádky seskupit"), this);
    hint_->setEnabled(false);
    layout_->addWidget(hint_);
    layout_->addStretch();
}

void GroupingBox::showGrouping(const QStringList &captions)
{
    const auto buttons = findChildren<QToolButton *>();
    for (QToolButton *button : buttons) {
        button->hide();
        // Hidden at once but deleted only when control is back in the event loop.
        button->deleteLater(); // may be the button whose click got here
    }
    hint_->setVisible(captions.isEmpty());
    for (int level = 0; level < captions.size(); ++level) {
        auto *button = new QToolButton(this);
        button->setText(captions[level] + QStringLiteral("  ×"));
        button->setToolTip(QStringLiteral("Zrušit seskupení podle sloupce"));
        connect(button, &QToolButton::clicked, this, [this, level] { Q_EMIT ungroupRequested(level); });
        // Inserted before the trailing stretch, so the buttons stay on the left in grouping order.
        layout_->insertWidget(layout_->count() - 1, button);
        if (isVisible())
            button->show(); // a layout would show it only later
    }
}

void GroupingBox::dragEnterEvent(QDragEnterEvent *event)
{
    // Without a header no drag is accepted.
    if ((header_ ? header_->columnOf(event->mimeData()) : -1) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GroupingBox::dropEvent(QDropEvent *event)
{
    const int column = (header_ ? header_->columnOf(event->mimeData()) : -1);
    if (column < 0) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT columnDropped(column);
}

} // namespace widgets
