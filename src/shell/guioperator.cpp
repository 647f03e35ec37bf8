/*
 * Carries the record rules' messages, questions and busy state to the screen. Texts go through the
 * current message handler, shift questions open the question window, and setBusy keeps a depth
 * count, so each busy call is undone by one not-busy call. BusyCursor does the same for a single
 * scope.
 */
#include "guioperator.h"

#include "dotazform.h"

#include "widgets/messages.h"

#include <QApplication>
#include <QCursor>

namespace shell {

void GuiOperator::message(const QString &text)
{
    widgets::Messages::current().information(text);
}

bool GuiOperator::question(const QString &text)
{
    return widgets::Messages::current().question(text);
}

bool GuiOperator::shiftQuestion(const datastore::ShiftQuestion &question)
{
    // The busy cursor would hide the question's buttons' pointer: show the
    // normal one while the window is open.
    const bool busy = busyDepth_ > 0;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool answer = DotazForm::ask(question);
    if (busy)
        QApplication::restoreOverrideCursor();
    return answer;
}

void GuiOperator::beep()
{
    QApplication::beep();
}

void GuiOperator::setBusy(bool busy)
{
    if (busy) {
        ++busyDepth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        --busyDepth_;
        QApplication::restoreOverrideCursor();
    }
}

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace shell
