/*
 * Shows the UzivatelLog rows through LOGTable in a read-only grid with a navigator above it. The
 * constructor opens and re-reads the table, and onClose closes it, so each opening of the window
 * reads the log afresh.
 */
#include "uzivatelform.h"

#include "hlavniform.h"
#include "shellutil.h"

#include "datastore/datamodule.h"
#include "widgets/datagrid.h"
#include "widgets/recordnavigator.h"
#include "widgets/windowplacement.h"

#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace shell {

using namespace Qt::Literals::StringLiterals;
using widgets::ColumnSpec;
using widgets::RecordNavigator;

namespace {

// A column whose editor follows the field's type (date-times with their time).
ColumnSpec byType(const QString &field, const QString &caption)
{
    // Only the field and the caption are set; the editor kind is left at ColumnSpec's default.
    ColumnSpec column;
    column.field = field;
    column.caption = caption;
    return column;
}

} // namespace

UzivatelForm::UzivatelForm(HlavniForm &main) : ShellWindow(main)
{
    setObjectName(u"UzivatelForm"_s);
    setWindowTitle(Caption);
    widgets::WindowPlacement::coverMainWindow(*this, main);

    dataset::Dataset &log = *dm().LOGTable;
    log.open();
    // The re-read brings in rows written since the table was last read, even when it was already
    // open.
    log.requery();
    // The current record starts at the table's last row before the grid is attached.
    log.last();

    grid_ = new widgets::DataGrid(log,
                                  {
                                      ColumnSpec::text(u"Uzivatel"_s, u"Uživatel"_s),
                                      byType(u"Od"_s, u"Příhlášení"_s),
                                      byType(u"Do"_s, u"Odhlášení"_s),
                                      ColumnSpec::text(u"Kod"_s, u"Kód"_s),
                                      ColumnSpec::number(u"ID"_s, u"ID"_s),
                                  },
                                  this);
    grid_->setReadOnly(true);
    // A descending ID puts the highest ID on top, giving the newest-first order the header
    // describes.
    grid_->setSort({{u"ID"_s, Qt::DescendingOrder}});
    grid_->setIncrementalSearch(true);

    auto *tools = new QToolBar(this);
    // The navigator offers only moving and re-reading, matching the read-only grid: no insert,
    // delete or edit buttons.
    navigator_ = new RecordNavigator(
        log, RecordNavigator::Buttons(RecordNavigator::First | RecordNavigator::Prior | RecordNavigator::Next
                                      | RecordNavigator::Last | RecordNavigator::Refresh),
        tools);
    navigator_->setGrid(grid_);
    tools->addWidget(navigator_);
    auto *close = new QPushButton(u"&Zavřít"_s, tools);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    tools->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addWidget(grid_);
}

void UzivatelForm::onClose()
{
    // The table is released on close; the next UzivatelForm opens it again.
    dm().LOGTable->close();
}

} // namespace shell
