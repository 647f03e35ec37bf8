#pragma once

#include "progress.h"

#include <QObject>

class QLabel;
class QProgressBar;
class QPushButton;

namespace maintenance {

// The progress of an operation shown in a maintenance window: the two
// labels, a bar and a button that asks the operation to stop. Between its
// steps the window keeps painting and answers that button.
class WindowProgress final : public QObject, public Progress {
    Q_OBJECT
public:
    WindowProgress(QLabel *upper, QLabel *lower, QProgressBar *bar, QPushButton *stop, QObject *parent = nullptr);

    void upper(const QString &text) override;
    void lower(const QString &text) override;
    void fraction(qint64 done, qint64 total) override;
    bool cancelled() override;

    // Shows the bar and the stop button for the length of an operation.
    void start();
    void finish();

private:
    QLabel *upper_;
    QLabel *lower_;
    QProgressBar *bar_;
    QPushButton *stop_;
    bool stopAsked_ = false;
};

} // namespace maintenance
