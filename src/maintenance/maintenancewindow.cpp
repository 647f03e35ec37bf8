/*
 * Builds the shared progress area and guards the dialog while an operation runs. runOperation sets
 * running_, disables the enabled command buttons, wraps the call in progress start and finish,
 * then puts everything back. While running_ is set, reject and closeEvent keep the window open.
 */
#include "maintenancewindow.h"

#include "widgets/guard.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

MaintenanceWindow::MaintenanceWindow(datastore::SQLDM1 &dm, const QString &caption, QWidget *parent)
    : QDialog(parent), dm_(dm)
{
    setWindowTitle(caption);
    progressArea_ = new QWidget(this);
    auto *layout = new QVBoxLayout(progressArea_);
    layout->setContentsMargins(0, 0, 0, 0);
    upper_ = new QLabel(QStringLiteral("..."), progressArea_);
    upper_->setObjectName(QStringLiteral("upperLabel"));
    lower_ = new QLabel(QStringLiteral("..."), progressArea_);
    lower_->setObjectName(QStringLiteral("lowerLabel"));
    bar_ = new QProgressBar(progressArea_);
    stop_ = new QPushButton(QStringLiteral("Přerušit"), progressArea_);
    stop_->setObjectName(QStringLiteral("Přerušit"));
    auto *barRow = new QHBoxLayout;
    barRow->addWidget(bar_, 1);
    barRow->addWidget(stop_);
    layout->addWidget(upper_);
    layout->addWidget(lower_);
    layout->addLayout(barRow);
    // WindowProgress is given the two labels, the bar and the stop button, and is parented to the
    // window.
    progress_ = new WindowProgress(upper_, lower_, bar_, stop_, this);
}

QPushButton *MaintenanceWindow::commandButton(const QString &caption, const QString &name)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    commands_ << button;
    return button;
}

void MaintenanceWindow::reject()
{
    // Escape and the Close button go through reject, so neither can abandon a running operation.
    if (!running_)
        QDialog::reject();
}

void MaintenanceWindow::closeEvent(QCloseEvent *event)
{
    if (running_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

bool MaintenanceWindow::runOperation(const std::function<void()> &operation)
{
    // A second call while an operation runs returns false without running anything.
    if (running_)
        return false;
    running_ = true;
    // Only buttons that were enabled are disabled and later enabled again, so a button the
    // subclass keeps disabled stays disabled.
    QList<QPushButton *> disabled;
    for (QPushButton *button : commands_)
        if (button->isEnabled()) {
            button->setEnabled(false);
            disabled << button;
        }
    progress_->start();
    // The return value is runGuarded's result.
    const bool done = widgets::runGuarded(operation);
    progress_->finish();
    for (QPushButton *button : disabled)
        button->setEnabled(true);
    running_ = false;
    return done;
}

} // namespace maintenance
