#include "shellwindow.h"

#include "hlavniform.h"

#include "widgets/guard.h"

#include <QCloseEvent>

namespace shell {

ShellWindow::ShellWindow(HlavniForm &main) : QDialog(&main), main_(main) {}

void ShellWindow::reject()
{
    close();
}

datastore::SQLDM1 &ShellWindow::dm() const
{
    return *main_.dataModule();
}

datastore::Session &ShellWindow::session() const
{
    return main_.session();
}

void ShellWindow::closeEvent(QCloseEvent *event)
{
    if (!widgets::runGuarded([this] { closeQuery(); })) {
        event->ignore();
        return;
    }
    widgets::runGuarded([this] { onClose(); });
    event->accept();
}

} // namespace shell
