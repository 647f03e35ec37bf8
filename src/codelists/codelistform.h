#pragma once

#include "codelistdecl.h"
#include "listwindow.h"

#include <functional>

class QCheckBox;
class QPushButton;
class QToolButton;

namespace datastore {
class SQLDM1;
}
namespace widgets {
class DataGrid;
class RecordNavigator;
}

namespace codelists {

// The window of one code list, built from its declaration: a tool bar with
// the record navigator, print, export, expand and collapse and "&Zavřít",
// and one grid over the list's dataset. Closing posts what is pending,
// re-reads the list and reopens the datasets that look it up.
class CodeListForm : public ListWindow {
    Q_OBJECT
public:
    static inline const QString ReadOnlySuffix = QStringLiteral(" - / oprávnění R/O /");
    static inline const QString PrintHint = QStringLiteral("Tisk číselníku");
    static inline const QString PrintText = QStringLiteral("Tisk");
    static inline const QString ExportHint = QStringLiteral("Převod   do Excelu");
    static inline const QString ExpandHint = QStringLiteral("Rozbalení stromové struktury");
    static inline const QString CollapseHint = QStringLiteral("Stažení stromové struktury");
    static inline const QString CentreHint = QStringLiteral("Zobrazit data DS / podnik");
    static inline const QString CloseText = QStringLiteral("&Zavřít");

    // Runs a report by number; the window's print goes through it.
    using ReportRun = std::function<void(int report)>;

    CodeListForm(datastore::SQLDM1 &dm, const CodeListDecl &decl, QWidget *parent = nullptr);

    const CodeListDecl &declaration() const { return decl_; }
    dataset::Dataset &dataset() const;
    widgets::DataGrid &grid() const { return *grid_; }
    widgets::RecordNavigator &navigator() const { return *navigator_; }
    QToolButton *printButton() const { return print_; }
    // A further print button by its caption ("dle DS"); null when there is none.
    QToolButton *printButton(const QString &caption) const;
    QToolButton *exportButton() const { return export_; }
    QToolButton *expandButton() const { return expand_; }
    QToolButton *collapseButton() const { return collapse_; }
    QPushButton &closeButton() const { return *close_; }
    // The centre check box of the lists filtered per dispatch centre; null elsewhere.
    QCheckBox *centreBox() const { return centreBox_; }

    // No editing, inserting or deleting; the caption says so.
    void makeReadOnly();
    void appendToCaption(const QString &suffix);
    // The centre filter on (the own centre's rows) or off (every row).
    void showOwnCentre(bool own);

    void setReportRun(ReportRun run) { reportRun_ = std::move(run); }
    // The common print button's command.
    void printList();
    // The command of one print button of the declaration.
    void printList(const CodeListDecl::PrintButton &button);
    // The export button's command.
    void exportList();

protected:
    void finish() override;

private:
    void buildUi();
    QWidget *buildToolBar();
    QToolButton *addTool(QWidget *bar, const QString &hint, const QString &glyph);
    QToolButton *addPrint(QWidget *bar, const CodeListDecl::PrintButton &button);
    QString centreFilter(bool own) const;
    void openTable();
    void reopenDependents();

    datastore::SQLDM1 &dm_;
    const CodeListDecl &decl_;
    widgets::DataGrid *grid_ = nullptr;
    widgets::RecordNavigator *navigator_ = nullptr;
    QToolButton *print_ = nullptr;
    QList<QToolButton *> morePrints_;
    QToolButton *export_ = nullptr;
    QToolButton *expand_ = nullptr;
    QToolButton *collapse_ = nullptr;
    QCheckBox *centreBox_ = nullptr;
    QPushButton *close_ = nullptr;
    ReportRun reportRun_;
};

} // namespace codelists
