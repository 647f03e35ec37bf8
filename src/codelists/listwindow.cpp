/*
 * Runs finish and emits closed on the first close only; every close event is accepted.
 */
#include "listwindow.h"

#include "widgets/guard.h"

#include <QCloseEvent>

namespace codelists {

void ListWindow::closeEvent(QCloseEvent *event)
{
    if (!finished_) {
        finished_ = true;
        widgets::runGuarded([this] { finish(); });
        Q_EMIT closed();
    }
    event->accept();
}

} // namespace codelists
