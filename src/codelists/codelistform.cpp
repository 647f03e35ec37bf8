/*
 * Builds a code-list window from its declaration and carries out its commands. The constructor
 * opens or re-reads the declared dataset, then builds the grid and the tool bar over it. Print,
 * export, the centre check box and closing all act on that same shared dataset. Printing needs a
 * report runner set through setReportRun. Closing posts, re-reads, reopens the dependent datasets
 * and drops the centre filter, in that order.
 */
#include "codelistform.h"

#include "codelistprint.h"

#include "dataset/condition.h"
#include "dataset/dataset.h"
#include "datastore/datamodule.h"
#include "history/historyform.h"
#include "widgets/datagrid.h"
#include "widgets/guard.h"
#include "widgets/recordnavigator.h"
#include "widgets/spreadsheetexport.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace codelists {

using namespace Qt::Literals::StringLiterals;
using widgets::RecordNavigator;

CodeListForm::CodeListForm(datastore::SQLDM1 &dm, const CodeListDecl &decl, QWidget *parent)
    : ListWindow(parent), dm_(dm), decl_(decl)
{
    setObjectName(decl.windowName);
    setWindowTitle(decl.caption);
    // The dataset is opened or re-read before the grid and the navigator are built over it.
    openTable();
    buildUi();
}

dataset::Dataset &CodeListForm::dataset() const
{
    return decl_.dataset(dm_);
}

void CodeListForm::openTable()
{
    dataset::Dataset &table = dataset();
    if (table.isActive())
        table.requery();
    else
        table.open();
    // Without firstRow, the current row is kept after the requery.
    if (decl_.firstRow)
        table.first();
}

void CodeListForm::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // The column function is called now, with the module, so columns that depend on the level
    // reflect the current user.
    grid_ = new widgets::DataGrid(dataset(), decl_.columns(dm_), this);
    grid_->setObjectName(u"grid"_s);
    grid_->setNewItemRow(decl_.newItemText);
    grid_->setDeleteConfirmation(false);
    grid_->setSort({widgets::SortKey{decl_.sortField}});
    grid_->setGroupingBoxVisible(decl_.grouping);
    grid_->setFooterVisible(decl_.countFooter);
    connect(grid_, &widgets::DataGrid::historyRequested, this,
            [this] { widgets::runGuarded([this] { history::HistoryForm::open(dm_, *grid_); }); });
    layout->addWidget(buildToolBar());
    layout->addWidget(grid_, 1);
}

QWidget *CodeListForm::buildToolBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    navigator_ = new RecordNavigator(dataset(), RecordNavigator::Buttons(RecordNavigator::AllButtons), bar);
    navigator_->setGrid(grid_);
    row->addWidget(navigator_);
    print_ = addPrint(bar, decl_.commonPrint());
    // The common button is always created and only hidden for Print::None, so printButton() never
    // returns null.
    print_->setVisible(decl_.print != CodeListDecl::Print::None);
    // The extra buttons follow the declaration's order; printButton(caption) later finds them by
    // their text.
    for (const CodeListDecl::PrintButton &button : decl_.morePrints)
        morePrints_ << addPrint(bar, button);
    export_ = addTool(bar, ExportHint, u"Excel"_s);
    connect(export_, &QToolButton::clicked, this, [this] { widgets::runGuarded([this] { exportList(); }); });
    expand_ = addTool(bar, ExpandHint, u"+"_s);
    connect(expand_, &QToolButton::clicked, grid_, &widgets::DataGrid::expandAll);
    collapse_ = addTool(bar, CollapseHint, u"−"_s);
    connect(collapse_, &QToolButton::clicked, grid_, &widgets::DataGrid::collapseAll);
    if (decl_.centreFilter) {
        centreBox_ = new QCheckBox(bar);
        centreBox_->setToolTip(CentreHint);
        // With LoginDS "05" the box reads "DS-05".
        centreBox_->setText(u"DS-"_s + dm_.session().LoginDS);
        centreBox_->setEnabled(!decl_.centreBoxLocked);
        connect(centreBox_, &QCheckBox::clicked, this,
                [this](bool on) { widgets::runGuarded([this, on] { showOwnCentre(on); }); });
        row->addWidget(centreBox_);
    }
    row->addStretch();
    close_ = new QPushButton(CloseText, bar);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(close_);
    return bar;
}

QToolButton *CodeListForm::addTool(QWidget *bar, const QString &hint, const QString &glyph)
{
    auto *button = new QToolButton(bar);
    button->setText(glyph);
    button->setToolTip(hint);
    button->setObjectName(hint);
    bar->layout()->addWidget(button);
    return button;
}

QToolButton *CodeListForm::addPrint(QWidget *bar, const CodeListDecl::PrintButton &button)
{
    QToolButton *tool = addTool(bar, button.hint, button.caption.isEmpty() ? PrintText : button.caption);
    connect(tool, &QToolButton::clicked, this,
            [this, button] { widgets::runGuarded([this, &button] { printList(button); }); });
    return tool;
}

QToolButton *CodeListForm::printButton(const QString &caption) const
{
    // The text compared is the caption, or PrintText for a button without one; the first match
    // wins.
    for (QToolButton *button : morePrints_)
        if (button->text() == caption)
            return button;
    return nullptr;
}

void CodeListForm::makeReadOnly()
{
    grid_->setReadOnly(true);
    appendToCaption(ReadOnlySuffix);
}

void CodeListForm::appendToCaption(const QString &suffix)
{
    setWindowTitle(windowTitle() + suffix);
}

void CodeListForm::showOwnCentre(bool own)
{
    dataset::Dataset &table = dataset();
    // A pending edit is posted before the filter changes the visible rows.
    if (table.isEditing())
        table.post();
    const QString filter = centreFilter(own);
    table.setFilter(filter);
    // An empty filter also switches filtering off. For example, the staff list with own off shows
    // every row, while the dispatchers list keeps "DISP=True".
    table.setFiltered(!filter.isEmpty());
    // The box is also set here, so calls from code and clicks leave it in the same state.
    if (centreBox_)
        centreBox_->setChecked(own);
}

// The own centre's rows ("DS='05'", after the list's own condition) or
// the list's own condition alone.
QString CodeListForm::centreFilter(bool own) const
{
    const QString centre = own ? u"DS="_s + dataset::Condition::quotedText(dm_.session().LoginDS) : QString();
    // " and " is used only when both parts are present; otherwise the result is whichever part
    // exists, or empty.
    if (decl_.baseFilter.isEmpty() || centre.isEmpty())
        return decl_.baseFilter + centre;
    return decl_.baseFilter + u" and "_s + centre;
}

void CodeListForm::printList()
{
    printList(decl_.commonPrint());
}

void CodeListForm::printList(const CodeListDecl::PrintButton &button)
{
    // Nothing happens without a report runner or when the declaration has no print.
    if (!reportRun_ || decl_.print == CodeListDecl::Print::None)
        return;
    // The grid's current filter goes along both as text and as a caption.
    CodeListPrint(dm_, reportRun_).print(decl_, {grid_->filterText(), grid_->filterCaption()}, button);
}

void CodeListForm::exportList()
{
    // Every group is expanded before the export runs.
    grid_->expandAll();
    widgets::SpreadsheetExport::run(*grid_, decl_.exportName);
}

// Closing: post, re-read, reopen what looks the list up, drop the filter.
void CodeListForm::finish()
{
    dataset::Dataset &table = dataset();
    if (table.isEditing())
        table.post();
    if (decl_.requeryOnClose)
        table.requery();
    // The dependents are reopened while the centre filter is still in place; the filter is dropped
    // only afterwards.
    reopenDependents();
    if (decl_.centreFilter) {
        // This removes the filter that showOwnCentre set on the module's shared dataset.
        table.setFilter({});
        table.setFiltered(false);
    }
}

void CodeListForm::reopenDependents()
{
    // The method returns early when there is nothing to reopen, or when the list reopens only
    // after changes and CiselnikZmena is not set.
    if (decl_.reopened.isEmpty() || !(decl_.reopenAlways || dm_.session().CiselnikZmena))
        return;
    // The busy scope, when it is created, lasts until the method returns and so covers the whole
    // loop.
    std::optional<datastore::BusyScope> busy;
    if (decl_.busyWhileReopening)
        busy.emplace(dm_.op());
    for (CodeListDecl::Table member : decl_.reopened) {
        dataset::Dataset &dependent = *(dm_.*member);
        dependent.close();
        dependent.open();
    }
}

} // namespace codelists
