/*
 * Two keyboard filters for data windows. EditOnKeystroke puts a dataset into edit state on the
 * first keystroke that would change a watched editor, so the key lands in an editable row.
 * EnterMovesFocus lets Enter step through the fields like Tab, click a finish button from the last
 * field and, when asked, let Ctrl+B step back. moveFocus is the shared walk along the focus chain.
 */
#include "editguard.h"

#include "dataset/dataset.h"
#include "widgets/guard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace shell {

EditOnKeystroke::EditOnKeystroke(dataset::Dataset &dataset, QObject *parent) : QObject(parent), dataset_(dataset) {}

void EditOnKeystroke::watch(QWidget *editor)
{
    editor->installEventFilter(this);
}

bool EditOnKeystroke::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Printable text, Backspace, Delete, paste and cut count as changes; arrows and other
    // shortcuts pass through untouched.
    const bool changes = (!key->text().isEmpty() && key->text().at(0).isPrint()) || key->key() == Qt::Key_Backspace
                         || key->key() == Qt::Key_Delete || key->matches(QKeySequence::Paste)
                         || key->matches(QKeySequence::Cut);
    if (!changes)
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(watched); line && line->isReadOnly())
        return false;
    // Nothing is done when the dataset is closed, already editing or has no row to edit.
    if (!dataset_.isActive() || dataset_.isEditing() || dataset_.isEmpty())
        return false;
    // Starting the edit re-reads the row and shows it again: keep what the
    // operator selected so the key lands where it was meant to.
    auto *line = qobject_cast<QLineEdit *>(watched);
    const QString text = line ? line->text() : QString();
    const int selectionStart = line ? line->selectionStart() : -1;
    const int selectionLength = line ? int(line->selectedText().size()) : 0;
    const int cursor = line ? line->cursorPosition() : 0;
    const bool editing = widgets::runGuarded([this] { dataset_.edit(); });
    // The selection is restored only when the re-read left the text unchanged: a selection
    // starting at 2 with length 3 is set again, so the typed key replaces those three characters.
    if (line && line->text() == text) {
        if (selectionStart >= 0)
            line->setSelection(selectionStart, selectionLength);
        else
            line->setCursorPosition(cursor);
    }
    return !editing; // a refused edit drops the key
}

namespace {

bool takesFocus(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(w->window()) && w->isEnabled();
}

} // namespace

void moveFocus(QWidget *from, bool forward)
{
    QWidget *next = forward ? from->nextInFocusChain() : from->previousInFocusChain();
    // The walk stops when the chain comes back to from, so in a window with no other focusable
    // widget the focus returns to from.
    while (next && next != from && !takesFocus(next))
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    if (next)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

EnterMovesFocus::EnterMovesFocus(QWidget *window, bool ctrlBBack)
    : QObject(window), window_(window), ctrlBBack_(ctrlBBack)
{
}

void EnterMovesFocus::watch(QWidget *control)
{
    control->installEventFilter(this);
}

void EnterMovesFocus::finishWith(QWidget *lastField, QAbstractButton *button)
{
    watch(lastField);
    lastField_ = lastField;
    finishButton_ = button;
}

bool EnterMovesFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    // Only Enter without modifiers is taken; Shift+Enter and similar combinations reach the
    // widget.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
        // On the last field an enabled finish button is clicked instead of moving on; a disabled
        // one falls back to a forward move.
        if (widget == lastField_ && finishButton_ && finishButton_->isEnabled())
            finishButton_->click();
        else
            moveFocus(widget, true);
        // The Enter key is consumed either way, so the widget itself never receives it.
        return true;
    }
    if (ctrlBBack_ && key->key() == Qt::Key_B && key->modifiers() == Qt::ControlModifier) {
        moveFocus(widget, false);
        return true;
    }
    return false;
}

} // namespace shell
