/*
 * Places a window over the main window and makes minimising it minimise every other visible
 * top-level window, through an event filter owned by the window.
 */
#include "windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace widgets {

namespace {

// Turns the minimising of one window into the minimising of all of them.
class MinimizeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::WindowStateChange && window && window->isMinimized() && !busy_) {
            // Set while looping so that this filter ignores state changes reaching it again during
            // the loop.
            busy_ = true;
            const auto windows = QApplication::topLevelWidgets();
            for (QWidget *other : windows)
                if (other != window && other->isVisible() && !other->isMinimized())
                    other->showMinimized();
            busy_ = false;
        }
        // The event is never consumed; the window still minimises normally.
        return QObject::eventFilter(watched, event);
    }

private:
    bool busy_ = false;
};

} // namespace

void WindowPlacement::coverMainWindow(QWidget &window, const QWidget &mainWindow, bool minimizeApplication)
{
    window.move(mainWindow.pos());
    window.resize(mainWindow.width(), mainWindow.height() - HeightReduction);
    if (minimizeApplication)
        minimizeWithApplication(window);
}

void WindowPlacement::minimizeWithApplication(QWidget &window)
{
    // The filter is the window's child, so it is deleted along with the window.
    window.installEventFilter(new MinimizeFilter(&window));
}

} // namespace widgets
