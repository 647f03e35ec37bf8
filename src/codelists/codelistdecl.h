#pragma once

#include "widgets/columnspec.h"

#include <QList>
#include <QString>
#include <functional>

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
        Filtered,   // the grid's filter as "Filtr: " + readable text
        Readable,   // the readable text alone
        Unfiltered, // no filter and no filter line
        WithCentre, // combined with the window's centre filter
        None,       // no print button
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
    int report = 0;
    Print print = Print::Filtered;
    QString exportName;
    bool requeryOnClose = true;
    QList<Table> reopened;       // reopened on close
    bool reopenAlways = false;   // else only when CiselnikZmena
    bool busyWhileReopening = false;

    dataset::Dataset &dataset(const datastore::SQLDM1 &dm) const;

    // The code lists of the main window's menu.
    static const QList<CodeListDecl> &all();
    // The list of a command argument; null when there is none.
    static const CodeListDecl *find(const QString &key);
};

} // namespace codelists
