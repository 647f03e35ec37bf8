#pragma once

#include "listwindow.h"

#include <functional>

class QPushButton;
class QTabWidget;
class QToolButton;

namespace dataset {
class Dataset;
}
namespace datastore {
class SQLDM1;
}
namespace widgets {
class DataGrid;
}

namespace codelists {

// The weather code lists in one window: six tabs, one grid per weather
// table, a print button that prints the active tab's list and "&Zavřít".
// Closing posts what is pending and re-reads the six tables and the diary's
// weather entries.
class TCisPocasiForm : public ListWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Dispečerská střediska");
    static constexpr int TabCount = 6;

    using ReportRun = std::function<void(int report)>;

    explicit TCisPocasiForm(datastore::SQLDM1 &dm, QWidget *parent = nullptr);

    QTabWidget &tabs() const { return *tabs_; }
    widgets::DataGrid &grid(int tab) const;
    dataset::Dataset &table(int tab) const;
    QToolButton *printButton() const { return print_; }
    QPushButton &closeButton() const { return *close_; }

    // No editing, inserting or deleting in any tab; the caption says so.
    void makeReadOnly();
    void setReportRun(ReportRun run) { reportRun_ = std::move(run); }
    // The report of the active tab, chosen by the first letter of its caption.
    int activeReport() const;
    void printList();

protected:
    void finish() override;

private:
    void buildUi();
    void readTables();

    datastore::SQLDM1 &dm_;
    QTabWidget *tabs_ = nullptr;
    QList<widgets::DataGrid *> grids_;
    QToolButton *print_ = nullptr;
    QPushButton *close_ = nullptr;
    ReportRun reportRun_;
};

} // namespace codelists
