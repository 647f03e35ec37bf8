/*
 * Sets WA_KeyboardFocusChange on a window the first time any of its widgets gains focus, then
 * repaints that widget so its focus frame shows at once.
 */
#include "focusframes.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace widgets {

void FocusFrames::install(QApplication &app)
{
    // Nothing is installed when a FocusFrames is already a direct child of the application.
    if (!app.findChild<FocusFrames *>(QString(), Qt::FindDirectChildrenOnly))
        app.installEventFilter(new FocusFrames(&app));
}

bool FocusFrames::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        QWidget *window = widget->window();
        if (!window->testAttribute(Qt::WA_KeyboardFocusChange)) {
            window->setAttribute(Qt::WA_KeyboardFocusChange);
            widget->update();
        }
    }
    // The event is never consumed.
    return QObject::eventFilter(watched, event);
}

} // namespace widgets
