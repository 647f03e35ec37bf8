#pragma once

#include "reportrunner.h"

#include <QWidget>
#include <functional>

namespace reports {

// The report runner of the main window ("Tisk přes fast report"): a window
// that is never shown. runReport(n) binds the data, prepares the template
// with a progress window and shows the preview; what goes wrong is told
// through widgets::Messages.
class TiskFastForm : public QWidget {
    Q_OBJECT
public:
    // Shows prepared pages and returns when the operator closes them.
    using Presenter = std::function<void(const reportengine::PreparedReport &pages)>;

    TiskFastForm(datastore::SQLDM1 &dataModule, const QString &folder, QWidget *parent = nullptr);

    // Run report n: returns when the preview is closed.
    void runReport(int number);

    // The preview window by default; tests record the pages instead.
    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    ReportRunner &runner() { return runner_; }

private:
    void present(const reportengine::PreparedReport &pages);

    ReportRunner runner_;
    Presenter presenter_;
};

} // namespace reports
