#include "codelistform.h"

#include "codelistprint.h"

#include "dataset/condition.h"
#include "dataset/dataset.h"
#include "datastore/datamodule.h"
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
    if (decl_.firstRow)
        table.first();
}

void CodeListForm::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    grid_ = new widgets::DataGrid(dataset(), decl_.columns(dm_), this);
    grid_->setObjectName(u"grid"_s);
    grid_->setNewItemRow(decl_.newItemText);
    grid_->setDeleteConfirmation(false);
    grid_->setSort({widgets::SortKey{decl_.sortField}});
    grid_->setGroupingBoxVisible(decl_.grouping);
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
    print_ = addTool(bar, PrintHint, u"🖶"_s);
    print_->setVisible(decl_.print != CodeListDecl::Print::None);
    connect(print_, &QToolButton::clicked, this, [this] { widgets::runGuarded([this] { printList(); }); });
    export_ = addTool(bar, ExportHint, u"XLS"_s);
    connect(export_, &QToolButton::clicked, this, [this] { widgets::runGuarded([this] { exportList(); }); });
    expand_ = addTool(bar, ExpandHint, u"+"_s);
    connect(expand_, &QToolButton::clicked, grid_, &widgets::DataGrid::expandAll);
    collapse_ = addTool(bar, CollapseHint, u"−"_s);
    connect(collapse_, &QToolButton::clicked, grid_, &widgets::DataGrid::collapseAll);
    if (decl_.centreFilter) {
        centreBox_ = new QCheckBox(bar);
        centreBox_->setToolTip(CentreHint);
        centreBox_->setText(u"DS-"_s + dm_.session().LoginDS);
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
    if (table.isEditing())
        table.post();
    table.setFilter(own ? u"DS="_s + dataset::Condition::quotedText(dm_.session().LoginDS) : QString());
    table.setFiltered(own);
    if (centreBox_)
        centreBox_->setChecked(own);
}

void CodeListForm::printList()
{
    if (!reportRun_ || decl_.print == CodeListDecl::Print::None)
        return;
    CodeListPrint(dm_, reportRun_).print(decl_, {grid_->filterText(), grid_->filterCaption()});
}

void CodeListForm::exportList()
{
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
    reopenDependents();
    if (decl_.centreFilter) {
        table.setFilter({});
        table.setFiltered(false);
    }
}

void CodeListForm::reopenDependents()
{
    if (decl_.reopened.isEmpty() || !(decl_.reopenAlways || dm_.session().CiselnikZmena))
        return;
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
