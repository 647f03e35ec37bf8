#include "dialogmessages.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace widgets {

namespace {

QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

QString title()
{
    return QApplication::applicationName();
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
    box.setDefaultButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString DialogMessages::saveFileName(const QString &title, const QString &defaultName, const QString &extension)
{
    QFileDialog dialog(dialogParent(), title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(extension);
    dialog.setNameFilter(QStringLiteral("%1 (*.%2)").arg(extension, extension));
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(defaultName + QLatin1Char('.') + extension);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Uložit"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Storno"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace widgets
