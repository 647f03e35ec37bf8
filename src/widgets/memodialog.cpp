/*
 * Builds a modal window around one plain-text editor whose OK and Storno buttons are wired to
 * accept and reject. The editor starts with the given text, the caret at its end and the focus.
 * appendTyped adds text at the end, so a key typed in the cell lands after the existing memo.
 */
#include "memodialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace widgets {

MemoDialog::MemoDialog(const QString &caption, const QString &text, QWidget *parent)
    : QDialog(parent), editor_(new QPlainTextEdit(this))
{
    setWindowTitle(caption);
    setModal(true);
    editor_->setObjectName(QStringLiteral("memo"));
    editor_->setPlainText(text);
    editor_->moveCursor(QTextCursor::End);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(editor_, 1);
    layout->addWidget(buttons);
    resize(420, 240);
    editor_->setFocus();
}

QString MemoDialog::text() const
{
    return editor_->toPlainText();
}

void MemoDialog::appendTyped(const QString &typed)
{
    // Moved to the end again, since the caret may have moved after construction.
    editor_->moveCursor(QTextCursor::End);
    editor_->insertPlainText(typed);
}

} // namespace widgets
