/*
 * Builds the window that edits the account table. It shows a grid over PASSTable with a masked
 * password column and a lookup of centres from DSTable, a toolbar with spreadsheet export, close
 * and record navigation, and a fixed legend of access codes. The table is opened each time the
 * window is shown. On close, any pending edit is posted, the table is reopened and, if a row
 * matches the logged-in name, the session's centre and code are taken from it; onClose then
 * returns the table to browse mode and refreshes it.
 */
#include "heslaform.h"

#include "hlavniform.h"
#include "passworddelegate.h"
#include "shellutil.h"

#include "datastore/datamodule.h"
#include "widgets/datagrid.h"
#include "widgets/gridview.h"
#include "widgets/guard.h"
#include "widgets/messages.h"
#include "widgets/recordnavigator.h"
#include "widgets/spreadsheetexport.h"
#include "widgets/windowplacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace shell {

using namespace Qt::Literals::StringLiterals;
using widgets::ColumnSpec;

HeslaForm::HeslaForm(HlavniForm &main) : ShellWindow(main)
{
    setObjectName(u"HeslaForm"_s);
    setWindowTitle(Caption);
    setHint(this, u"Hesla uživatelů a úrověň přístupu"_s);
    datastore::SQLDM1 &dm = this->dm();

    widgets::PickListSpec centres;
    centres.source = dm.DSTable;
    centres.keyField = u"DS"_s;
    centres.shownFields = {u"DS"_s, u"Sidlo"_s};
    centres.dropDownRows = 15;
    // The password delegate below is set on column 2, the third entry here; a change in this order
    // must move that index as well.
    const QList<ColumnSpec> columns{
        ColumnSpec::text(u"userr"_s, u"Uživatel"_s),
        ColumnSpec::number(u"kod"_s, u"Kód"_s),
        ColumnSpec::text(u"heslo"_s, u"Heslo"_s),
        ColumnSpec::lookup(u"DS"_s, u"DS"_s, centres),
        ColumnSpec::text(u"DS_popis"_s, u"DS_popis"_s).makeReadOnly(),
        ColumnSpec::checkBox(u"JenDS"_s, u"Jen DS"_s),
        ColumnSpec::text(u"Popis"_s, u"Popis"_s),
        ColumnSpec::hiddenField(u"P3"_s),
        ColumnSpec::hiddenField(u"P2"_s),
        ColumnSpec::hiddenField(u"P1"_s),
        ColumnSpec::hiddenField(u"datum"_s),
    };
    grid_ = new widgets::DataGrid(*dm.PASSTable, columns, this);
    grid_->setNewItemRow(u"Nový záznam - uživatel"_s);
    grid_->setDeleteConfirmation(false);
    setHint(grid_, u"Tabulka přístupových hesel"_s);
    grid_->view().setItemDelegateForColumn(2, new PasswordDelegate(grid_->gridModel(), grid_));

    auto *tools = new QToolBar(this);
    setHint(tools, u"Tabulka přístupových hesel"_s);
    QAction *excel = tools->addAction(u"Excel"_s, this, [this] { exportGrid(); });
    setHint(excel, u"Převod   do Excelu"_s);
    auto *close = new QPushButton(u"&Zavřít"_s, tools);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    tools->addWidget(close);
    navigator_ = new widgets::RecordNavigator(*dm.PASSTable,
                                              widgets::RecordNavigator::Buttons(widgets::RecordNavigator::StandardButtons),
                                              tools);
    navigator_->setGrid(grid_);
    tools->addWidget(navigator_);

    auto *levels = new QVBoxLayout;
    for (const char *text : {"Kód přístupu - 1 - Administrator", "Kód přístupu - 2 - správce",
                             "Kód přístupu - 3 -dispečer", "Kód přístupu - 4 - jen prohlížení"})
        levels->addWidget(new QLabel(QString::fromUtf8(text), this));
    levels->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(grid_, 1);
    body->addLayout(levels);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addLayout(body);

    widgets::WindowPlacement::coverMainWindow(*this, main);
}

void HeslaForm::showEvent(QShowEvent *event)
{
    // A failed open goes through runGuarded instead of leaving showEvent, and the dialog is still
    // shown.
    widgets::runGuarded([this] { dm().PASSTable->open(); });
    QDialog::showEvent(event);
}

void HeslaForm::exportGrid()
{
    // The export never carries the stored hashes.
    grid_->setColumnVisible(u"heslo"_s, false);
    widgets::SpreadsheetExport::run(*grid_, u"Uživatelé"_s);
    // The column is shown again after the export, so the grid looks as it did before.
    grid_->setColumnVisible(u"heslo"_s, true);
}

void HeslaForm::closeQuery()
{
    datastore::Session &session = this->session();
    dataset::Dataset &pass = *dm().PASSTable;
    if (pass.isEditing()) {
        pass.post();
        widgets::Messages::current().information(RestartNote);
    }
    // Closing and reopening rereads the table, so the locate below sees the rows as stored,
    // including the post just made.
    pass.close();
    pass.open();
    // The logged-in user's row: a name that begins with LoginUser, any case.
    if (pass.locate(u"userr"_s, session.LoginUser, dataset::LocateOptions{true, true})) {
        dm().op().beep();
        widgets::Messages::current().information(u"Změna přihlášeného uživatele "_s + session.LoginUser + u" - "_s);
        // Only the first two characters of DS and the first character of kod reach the session;
        // for example, a kod of "12" gives the code "1".
        session.LoginDS = pass.fieldByName(u"DS"_s).asString().left(2);
        session.LoginKod = pass.fieldByName(u"kod"_s).asString().left(1);
    }
}

void HeslaForm::onClose()
{
    dataset::Dataset &pass = *dm().PASSTable;
    pass.checkBrowseMode();
    pass.refresh();
}

} // namespace shell
