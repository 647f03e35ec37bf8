/*
 * Shows the date and time in the label: tick reads the moment from now_ and writes textAt's text,
 * at construction, on each timeout and after setNow.
 */
#include "clocklabel.h"

#include "dataset/datetime.h"

#include <QTimer>

namespace widgets {

ClockLabel::ClockLabel(QWidget *parent)
    : QLabel(parent), now_([] { return QDateTime::currentDateTime(); }), timer_(new QTimer(this))
{
    setAlignment(Qt::AlignCenter);
    connect(timer_, &QTimer::timeout, this, &ClockLabel::tick);
    // Ticks every second while only minutes are shown, so a new minute appears at most a second
    // late.
    timer_->start(1000);
    tick();
}

void ClockLabel::setNow(Now now)
{
    now_ = std::move(now);
    tick();
}

QString ClockLabel::textAt(const QDateTime &when)
{
    return dataset::DateTime::shortDate(when.date()) + QStringLiteral("  ") + when.time().toString(QStringLiteral("H:mm"));
}

void ClockLabel::tick()
{
    setText(textAt(now_()));
}

} // namespace widgets
