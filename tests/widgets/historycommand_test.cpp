// The grid's history command: Ctrl+H and the context menu ask the window
// for the current row's history; a grid whose window shows none offers none.
#include "contextmenutexts.h"
#include "gridfixture.h"
#include "gridtyping.h"

#include "widgets/datagrid.h"
#include "widgets/gridmodel.h"
#include "widgets/gridview.h"

#include <QApplication>
#include <QSignalSpy>

using namespace widgets;
using namespace widgets_testing;

namespace {

// Inserts two rows into Prubeh, then builds a one-column grid and gives it window focus, so that
// key presses reach the view.
class HistoryCommandTest : public GridTest {
protected:
    DataGrid &makeGrid()
    {
        // The rows are inserted straight into the table before the dataset opens, so open reads
        // both of them.
        db_->execute({QStringLiteral("INSERT INTO Prubeh (Popis) VALUES ('první'), ('druhý')")});
        entries->open();
        grid = std::make_unique<DataGrid>(
            *entries, QList<ColumnSpec>{ColumnSpec::text(QStringLiteral("Popis"), QStringLiteral("Popis"), 110)});
        grid->resize(600, 300);
        grid->show();
        grid->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->view().setFocus();
        return *grid;
    }

    std::unique_ptr<DataGrid> grid;
};

TEST_F(HistoryCommandTest, AGridWhoseWindowShowsNoHistoryOffersNone)
{
    makeGrid();
    EXPECT_TRUE(contextMenuTexts(*grid).isEmpty());
}

TEST_F(HistoryCommandTest, CtrlHAndTheContextMenuAskForTheCurrentRowsHistory)
{
    DataGrid &g = makeGrid();
    QList<int> askedAt;
    // Records the dataset's record number at each request, which shows which row was current when
    // the grid signalled.
    QObject::connect(&g, &DataGrid::historyRequested, [&] { askedAt << entries->recNo(); });
    // The current cell is the second row; askedAt expects 1, the record number the dataset reports
    // there.
    g.view().setCurrentIndex(g.gridModel().indexOfPosition(1, 0));
    pressKey(&g.view(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(askedAt, QList<int>{1});
    EXPECT_EQ(contextMenuTexts(g), QStringList{DataGrid::HistoryText});

    // Also while the cell is in edit.
    askedAt.clear();
    // The window and focus are restored before F2, so the key reaches the view.
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    g.view().setFocus();
    pressKey(&g.view(), Qt::Key_F2);
    QWidget *editor = g.view().indexWidget(g.view().currentIndex());
    ASSERT_NE(editor, nullptr);
    // Ctrl+H sent to the cell editor itself, rather than to the view, still asks once for the same
    // row.
    pressKey(editor, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(askedAt, QList<int>{1});
}

} // namespace
