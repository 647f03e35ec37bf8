#include "shellwindow.h"

#include "hlavniform.h"

#include "widgets/datalineedit.h"
#include "widgets/guard.h"

#include <QCloseEvent>

namespace shell {

ShellWindow::ShellWindow(HlavniForm &main) : QDialog(&main), main_(main) {}

void ShellWindow::reject()
{
    // The editors forget what was typed, so that losing the focus as the
    // window closes writes nothing either.
    for (auto *edit : findChildren<widgets::DataLineEdit *>())
        edit->setModified(false);
    closingOnEscape_ = true;
    widgets::runGuarded([this] { abandonEdits(); });
    close();
    closingOnEscape_ = false;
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
