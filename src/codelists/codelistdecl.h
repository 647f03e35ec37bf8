#pragma once

#include "widgets/columnspec.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace dataset {
class Dataset;
}
namespace datastore {
class SQLDM1;
}

namespace codelists {

// The declaration of one code-list window: which dataset it shows and how,
// what its opening command does, how it prints and exports, and which
// datasets its closing reopens.
struct CodeListDecl {
    using Table = dataset::Dataset *datastore::SQLDM1::*;

    // How the print button prints the list.
    enum class Print {
        Filtered,    // the grid's filter as "Filtr: " + readable text
        Readable,    // the readable text alone
        Unfiltered,  // no filter and no filter line
        WithCentre,  // combined with the window's centre filter, readable
        Expressions, // combined with the centre filter; "Filtr: " + both expressions
        None,        // no print button
    };

    // One print button: its report and the list's order while it prints
    // and afterwards.
    struct PrintButton {
        QString caption;                   // empty: the common button with its glyph
        QString hint;
        int report = 0;
        QString orderDuring;               // empty: the order stays
        std::optional<QString> orderAfter; // none: the order from before the print
    };

    QString key;          // the main window's command argument
    QString windowName;   // the object name, e.g. "TOSForm"
    QString caption;
    Table table = nullptr;
    std::function<QList<widgets::ColumnSpec>(const datastore::SQLDM1 &)> columns;
    QString newItemText;
    QString sortField;
    bool grouping = false;       // the grouping box and its expand/collapse buttons
    bool firstRow = true;        // opens on the first row (else the current one)
    bool clearsChange = true;    // the opening command clears CiselnikZmena
    bool minimizesApplication = true;
    bool centreFilter = false;   // the dispatch-centre filter and its check box
    QString baseFilter;          // always joined to the centre filter ("DISP=True")
    bool centreBoxLocked = false; // the check box stays ticked: the list cannot be widened
    bool areasHiddenOnlyForOwnCentreUsers = false; // level "3" hides "OB" only with LoginJenDS
    bool countFooter = false;    // the number of rows listed under the first column
    int report = 0;
    QString printHint = QStringLiteral("Tisk číselníku");
    QString printOrder;          // the common print button's order during the report
    QList<PrintButton> morePrints;
    Print print = Print::Filtered;
    QString exportName;
    bool requeryOnClose = true;
    QList<Table> reopened;       // reopened on close
    bool reopenAlways = false;   // else only when CiselnikZmena
    bool busyWhileReopening = false;

    dataset::Dataset &dataset(const datastore::SQLDM1 &dm) const;
    // The common print button.
    PrintButton commonPrint() const { return {{}, printHint, report, printOrder, std::nullopt}; }

    // The code lists of the main window's menu.
    static const QList<CodeListDecl> &all();
    // The list of a command argument; null when there is none.
    static const CodeListDecl *find(const QString &key);
};

} // namespace codelists
