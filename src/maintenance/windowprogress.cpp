/*
 * Shows an operation's progress in a window's labels, bar and stop button. start() and finish()
 * bracket an operation. cancelled() keeps the event loop turning and reports whether the stop
 * button was clicked since start().
 */
#include "windowprogress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace maintenance {

WindowProgress::WindowProgress(QLabel *upper, QLabel *lower, QProgressBar *bar, QPushButton *stop, QObject *parent)
    : QObject(parent), upper_(upper), lower_(lower), bar_(bar), stop_(stop)
{
    connect(stop_, &QPushButton::clicked, this, [this] { stopAsked_ = true; });
    bar_->hide();
    stop_->hide();
}

void WindowProgress::upper(const QString &text)
{
    // The upper label may be absent; the lower label, the bar and the button are used without a
    // check.
    if (upper_) {
        upper_->setText(text);
        upper_->repaint();
    }
}

void WindowProgress::lower(const QString &text)
{
    lower_->setText(text);
    lower_->repaint();
}

void WindowProgress::fraction(qint64 done, qint64 total)
{
    // Without a total the bar only shows that work goes on.
    bar_->setRange(0, total > 0 ? 1000 : 0);
    // The bar is scaled to 0–1000: 300 done of 1200 sets it to 250.
    if (total > 0)
        bar_->setValue(int(done * 1000 / total));
}

bool WindowProgress::cancelled()
{
    // The window stays alive: paints, the stop button, moving the window.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return stopAsked_;
}

void WindowProgress::start()
{
    stopAsked_ = false;
    bar_->setRange(0, 0);
    bar_->show();
    stop_->show();
    stop_->setEnabled(true);
}

void WindowProgress::finish()
{
    bar_->hide();
    stop_->hide();
}

} // namespace maintenance
