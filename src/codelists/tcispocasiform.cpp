/*
 * Shows the six weather code tables, each in its own tab with its own grid. The static tab list
 * drives everything: the constructor opens and refreshes the tables, then builds one grid per
 * entry in list order. grid(i) and table(i) both index by that order, so tab i, grids_[i] and the
 * i-th entry belong together. Printing maps the active tab's caption to a report number. Closing
 * posts pending edits and re-queries the tables.
 */
#include "tcispocasiform.h"

#include "codelistform.h"

#include "dataset/dataset.h"
#include "dataset/error.h"
#include "datastore/datamodule.h"
#include "history/historyform.h"
#include "widgets/datagrid.h"
#include "widgets/guard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace codelists {

using namespace Qt::Literals::StringLiterals;
using datastore::SQLDM1;
using widgets::ColumnSpec;

namespace {

// One tab: its caption, its table, the code column, the text columns.
struct WeatherTab {
    QString caption;
    // A pointer to the SQLDM1 member holding the table, so the one static list serves any data
    // module.
    dataset::Dataset *SQLDM1::*table;
    QString code;
    QStringList texts;
    // Only the first entry sets an initial sort on its code column.
    bool sorted = false;
};

const QList<WeatherTab> &weatherTabs()
{
    static const QList<WeatherTab> tabs{
        {u"Oblačnost"_s, &SQLDM1::OblacnoTable, u"Kod"_s, {u"Oblacnost"_s}, true},
        {u"Druh srážek"_s, &SQLDM1::SrazkyDRTable, u"KOD"_s, {u"DRUH"_s}},
        {u"Charakter srážek"_s, &SQLDM1::SrazkyCHTable, u"KOD"_s, {u"Charakter"_s}},
        {u"Intenzita srážek"_s, &SQLDM1::SrazkyINTable, u"Kod"_s, {u"Intenzita"_s}},
        {u"Směr větru"_s, &SQLDM1::Vitr_smerTable, u"Kod"_s, {u"Smer"_s, u"ZK"_s}},
        {u"Rychlost větru"_s, &SQLDM1::Vitr_RYTable, u"Kod"_s, {u"Rychlost"_s, u"Projev"_s}},
    };
    return tabs;
}

QList<ColumnSpec> columnsOf(const WeatherTab &tab)
{
    QList<ColumnSpec> columns{ColumnSpec::text(tab.code, u"Kód"_s)};
    // Only the first text column is titled with the tab caption; further ones, such as ZK or
    // Projev, get an empty title.
    for (const QString &field : tab.texts)
        columns << ColumnSpec::text(field, field == tab.texts.first() ? tab.caption : QString());
    return columns;
}

} // namespace

TCisPocasiForm::TCisPocasiForm(SQLDM1 &dm, QWidget *parent) : ListWindow(parent), dm_(dm)
{
    setObjectName(u"TCisPocasiForm"_s);
    setWindowTitle(Caption);
    readTables();
    buildUi();
}

// Opens the closed tables on their first rows, then re-reads every one as
// the code lists' refresh does.
void TCisPocasiForm::readTables()
{
    // Every table is opened and moved to its first row before any table is refreshed.
    for (const WeatherTab &tab : weatherTabs()) {
        dataset::Dataset &ds = *(dm_.*tab.table);
        if (!ds.isActive())
            ds.open();
        ds.first();
    }
    for (const WeatherTab &tab : weatherTabs()) {
        try {
            (dm_.*tab.table)->refresh();
        } catch (const dataset::Abort &) {
            // The refresh rule ends every refresh this way.
        }
    }
}

void TCisPocasiForm::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    print_ = new QToolButton(this);
    print_->setText(CodeListForm::PrintText);
    print_->setToolTip(CodeListForm::PrintHint);
    connect(print_, &QToolButton::clicked, this, [this] { widgets::runGuarded([this] { printList(); }); });
    bar->addWidget(print_);
    bar->addStretch();
    close_ = new QPushButton(CodeListForm::CloseText, this);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    bar->addWidget(close_);
    layout->addLayout(bar);

    tabs_ = new QTabWidget(this);
    for (const WeatherTab &tab : weatherTabs()) {
        auto *grid = new widgets::DataGrid(*(dm_.*tab.table), columnsOf(tab), tabs_);
        grid->setDeleteConfirmation(false);
        grid->setGroupingBoxVisible(false);
        connect(grid, &widgets::DataGrid::historyRequested, this,
                [this, grid] { widgets::runGuarded([&] { history::HistoryForm::open(dm_, *grid); }); });
        if (tab.sorted)
            grid->setSort({widgets::SortKey{tab.code}});
        tabs_->addTab(grid, tab.caption);
        // grids_ grows in list order, which grid(int) relies on to match table(int).
        grids_ << grid;
    }
    layout->addWidget(tabs_, 1);
}

widgets::DataGrid &TCisPocasiForm::grid(int tab) const
{
    return *grids_.at(tab);
}

dataset::Dataset &TCisPocasiForm::table(int tab) const
{
    return *(dm_.*weatherTabs().at(tab).table);
}

void TCisPocasiForm::makeReadOnly()
{
    for (widgets::DataGrid *grid : grids_)
        grid->setReadOnly(true);
    setWindowTitle(windowTitle() + CodeListForm::ReadOnlySuffix);
}

int TCisPocasiForm::activeReport() const
{
    const QChar letter = tabs_->tabText(tabs_->currentIndex()).at(0);
    const QString letters = u"ODCISR"_s;
    static constexpr int reports[] = {43, 44, 45, 46, 48, 47};
    // The caption's first letter is looked up in letters, and its position picks the report. For
    // example, Druh srážek starts with D, position 1, giving report 44. A letter that is not found
    // gives 0.
    const qsizetype at = letters.indexOf(letter);
    return at < 0 ? 0 : reports[at];
}

void TCisPocasiForm::printList()
{
    // Nothing is printed without a runner or when no report matches the active tab.
    if (reportRun_ && activeReport() > 0)
        reportRun_(activeReport());
}

void TCisPocasiForm::finish()
{
    // All pending edits are posted before any requery. TabCount must equal the number of list
    // entries, because table(tab) indexes that list.
    for (int tab = 0; tab < TabCount; ++tab)
        if (table(tab).isEditing())
            table(tab).post();
    for (int tab = 0; tab < TabCount; ++tab)
        table(tab).requery();
    // The diary's weather table is re-read last, after the six code tables.
    dm_.PocasiTable->requery();
}

} // namespace codelists
