#pragma once

#include "windowprogress.h"

#include "datastore/datamodule.h"

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace maintenance {

// What the maintenance windows share: the data module, the progress area
// (two labels, a bar, a stop button) and the running of an operation with
// the window's command buttons disabled, so that nothing starts twice while
// the window keeps painting.
class MaintenanceWindow : public QDialog {
    Q_OBJECT
public:
    MaintenanceWindow(datastore::SQLDM1 &dm, const QString &caption, QWidget *parent = nullptr);

    QLabel *upperLabel() const { return upper_; }
    QLabel *lowerLabel() const { return lower_; }
    QPushButton *stopButton() const { return stop_; }
    // True while an operation runs.
    bool isRunning() const { return running_; }

    // Not closed while an operation runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    // A command button disabled while an operation runs.
    QPushButton *commandButton(const QString &caption, const QString &name);
    // Runs the operation guarded (errors in the error box); true when it ran to its end.
    bool runOperation(const std::function<void()> &operation);
    // The progress area, added to the window's layout by the subclass.
    QWidget *progressArea() const { return progressArea_; }
    Progress &progress() { return *progress_; }

    datastore::SQLDM1 &dm_;

private:
    QWidget *progressArea_ = nullptr;
    QLabel *upper_ = nullptr;
    QLabel *lower_ = nullptr;
    QProgressBar *bar_ = nullptr;
    QPushButton *stop_ = nullptr;
    WindowProgress *progress_ = nullptr;
    QList<QPushButton *> commands_;
    bool running_ = false;
};

} // namespace maintenance
