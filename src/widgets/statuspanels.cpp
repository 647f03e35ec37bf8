#include "statuspanels.h"

#include "clocklabel.h"

#include <QLabel>

namespace widgets {

StatusPanels::StatusPanels(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

int StatusPanels::addPanel(int width, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    if (width > 0)
        label->setFixedWidth(width);
    else
        label->setMinimumWidth(120);
    // From the left edge, in the order added, as people read them; only the
    // clock sits at the right.
    addWidget(label, width > 0 ? 0 : 1);
    panels_ << label;
    return int(panels_.size()) - 1;
}

void StatusPanels::setPanelText(int panel, const QString &text)
{
    if (panel >= 0 && panel < panels_.size()) {
        panels_[panel]->setText(text);
        // A narrow panel cuts its text: the whole of it on hovering.
        panels_[panel]->setToolTip(text.trimmed());
    }
}

QString StatusPanels::panelText(int panel) const
{
    return panel >= 0 && panel < panels_.size() ? panels_[panel]->text() : QString();
}

ClockLabel *StatusPanels::addClock()
{
    auto *clock = new ClockLabel(this);
    clock->setFrameShape(QFrame::Panel);
    clock->setFrameShadow(QFrame::Sunken);
    clock->setMinimumWidth(120);
    addPermanentWidget(clock);
    return clock;
}

} // namespace widgets
