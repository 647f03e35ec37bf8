/*
 * Shows the program's message boxes and its save dialog, each parented to the application's active
 * window and titled with the application's display name. Information and error boxes carry a
 * single accept button. The question box reports yes only when its yes-role button was the one
 * clicked.
 */
#include "dialogmessages.h"

#include "reportpreview/filedialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace widgets {

namespace {

QWidget *dialogParent()
{
    // There may be no active window; the box then opens without a parent.
    return QApplication::activeWindow();
}

// The program's name with its season once the data named it.
QString title()
{
    return QApplication::applicationDisplayName();
}

void showBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, title(), text, QMessageBox::NoButton, dialogParent());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

void DialogMessages::information(const QString &text)
{
    showBox(QMessageBox::Information, text);
}

void DialogMessages::error(const QString &text)
{
    showBox(QMessageBox::Critical, text);
}

bool DialogMessages::question(const QString &text)
{
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::NoButton, dialogParent());
    QPushButton *yes = box.addButton(QStringLiteral("&Ano"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole);
    // The no-role button is the default, so pressing Enter on a question declines it.
    box.setDefaultButton(no);
    box.exec();
    // Closing the box any other way than with the yes-role button returns false.
    return box.clickedButton() == yes;
}

QString DialogMessages::saveFileName(const QString &title, const QString &defaultName, const QString &extension)
{
    return reportpreview::FileDialog::saveFileName(dialogParent(), title, defaultName, extension);
}

} // namespace widgets
