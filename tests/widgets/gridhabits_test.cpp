/*
 * Tests a grid in a real, active window alongside a RecordNavigator, as an operator uses it:
 * header clicks that sort, the navigator's filter button, sorted filter value lists, a single
 * shown-row count shared by footer and signal, a posted row that the filter hides, column widths,
 * and Escape. The five rows are chosen so that Czech collation, where Č follows C and "ch" follows
 * "h", differs from plain character order. Mouse and key events go to live widgets, so SetUp waits
 * for the window to be active and gives the view the focus.
 */
#include "gridfixture.h"
#include "gridtyping.h"
#include "modaldialogs.h"

#include "widgets/columnfilterdialog.h"
#include "widgets/datagrid.h"
#include "widgets/datasetmodel.h"
#include "widgets/gridmodel.h"
#include "widgets/gridview.h"
#include "widgets/recordnavigator.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

using namespace widgets;
using namespace widgets_testing;

namespace {

// How a grid answers the operator's habits: header clicks, the navigator's
// filter button, one count of the rows shown, Escape.
class GridHabitsTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // Czech order of the texts: Cesta, Čistá, Hora, Chata, Sníh ("ch" after "h").
        addEntries({
            {QStringLiteral("Sníh"), QStringLiteral("10"), 12.5, true, QVariant()},
            {QStringLiteral("Chata"), QStringLiteral("10"), 3, false, QVariant()},
            {QStringLiteral("Cesta"), QStringLiteral("20"), 1000.25, false, QVariant()},
            {QStringLiteral("Čistá"), QStringLiteral("30"), QVariant(), false, QVariant()},
            {QStringLiteral("Hora"), QStringLiteral("20"), 0.125, true, QVariant()},
        });
        entries->open();
        PickListSpec list;
        list.source = centres.get();
        list.keyField = QStringLiteral("DS");
        list.displayField = QStringLiteral("Sidlo");
        window = std::make_unique<QWidget>();
        // The navigator is built with all its buttons; setGrid below links it to the grid, so its
        // filter button acts on the grid's current column.
        navigator = new RecordNavigator(*entries, RecordNavigator::Buttons(RecordNavigator::AllButtons), window.get());
        grid = new DataGrid(*entries,
                            {
                                ColumnSpec::text(QStringLiteral("Popis"), QStringLiteral("Popis průběhu")),
                                ColumnSpec::lookup(QStringLiteral("DSP"), QStringLiteral("Středisko"), list),
                                ColumnSpec::number(QStringLiteral("Km"), QStringLiteral("Posyp"), QStringLiteral("###0.##")),
                                ColumnSpec::number(QStringLiteral("ID"), QStringLiteral("Číslo"))
                                    .withFooter(SummaryKind::Count, QStringLiteral("Počet: ###0")),
                            },
                            window.get());
        grid->setNewItemRow(QStringLiteral("Nový záznam"));
        grid->setFooterVisible(true);
        navigator->setGrid(grid);
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(navigator);
        layout->addWidget(grid);
        window->resize(800, 400);
        window->show();
        // Clicks and typed keys only reach the view once the window is active, so SetUp waits for
        // that and then focuses the view.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->view().setFocus();
    }

    // A column's cells in the order shown.
    QStringList shown(int column) const
    {
        QStringList texts;
        for (int position : grid->gridModel().shownPositions())
            texts << grid->datasetModel().displayText(position, column);
        return texts;
    }

    // Clicks the centre of the section, computed in header viewport coordinates, which take
    // account of horizontal scrolling.
    void clickHeader(int column) const
    {
        QHeaderView *header = grid->view().header();
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    // The texts the filter dialog of a column offers, in its order; the
    // dialog is cancelled.
    QStringList offeredValues(const QString &field) const
    {
        QStringList texts;
        OnModal<ColumnFilterDialog> read([&](ColumnFilterDialog &dialog) {
            auto *list = dialog.findChild<QListWidget *>();
            for (int row = 0; list && row < list->count(); ++row)
                texts << list->item(row)->text();
            dialog.reject();
        });
        grid->editColumnFilter(field);
        return texts;
    }

    int shownCount() const { return int(grid->gridModel().shownPositions().size()); }
    // True when the dataset's current record has a row in the grid model, so a record the filter
    // hid gives false.
    bool currentIsShown() const { return grid->gridModel().indexOfPosition(entries->recNo()).isValid(); }

    std::unique_ptr<QWidget> window;
    RecordNavigator *navigator = nullptr;
    DataGrid *grid = nullptr;
};

// The cases run in sequence without a reset; the first click on a new column sorts it ascending,
// and the second click on it sorts descending. Km cells show two decimals, and an empty Km sorts
// first.
TEST_F(GridHabitsTest, AClickOnAHeaderSortsByTheColumnAndASecondClickTurnsTheOrder)
{
    struct Case {
        const char *name;
        int column;
        QStringList ascending;
    };
    const QList<Case> cases{
        {"texts in Czech order", 0,
         {QStringLiteral("Cesta"), QStringLiteral("Čistá"), QStringLiteral("Hora"), QStringLiteral("Chata"),
          QStringLiteral("Sníh")}},
        {"numbers by value, empty first", 2,
         {QString(), QStringLiteral("0,13"), QStringLiteral("3,00"), QStringLiteral("12,50"), QStringLiteral("1000,25")}},
        {"a pick list by its text", 1,
         {QStringLiteral("Brno"), QStringLiteral("Brno"), QStringLiteral("Čáslav"), QStringLiteral("Olomouc"),
          QStringLiteral("Olomouc")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clickHeader(c.column);
        EXPECT_EQ(shown(c.column), c.ascending);
        EXPECT_EQ(grid->view().header()->sortIndicatorSection(), c.column);
        EXPECT_EQ(grid->view().header()->sortIndicatorOrder(), Qt::AscendingOrder);
        clickHeader(c.column);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(shown(c.column), descending) << "the second click turns the order";
        EXPECT_EQ(grid->view().header()->sortIndicatorOrder(), Qt::DescendingOrder);
    }
}

TEST_F(GridHabitsTest, TheNavigatorsFilterButtonOpensTheFilterOfTheCurrentColumn)
{
    // Row 0, DSP, becomes the grid's current cell; that is the column whose filter the navigator's
    // button opens.
    grid->focusCell(0, QStringLiteral("DSP"));
    QStringList offered;
    OnModal<ColumnFilterDialog> choose([&](ColumnFilterDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>();
        for (int row = 0; row < list->count(); ++row) {
            offered << list->item(row)->text();
            if (list->item(row)->text() == QStringLiteral("Brno"))
                list->item(row)->setCheckState(Qt::Checked);
        }
        dialog.accept();
    });
    ASSERT_TRUE(navigator->button(RecordNavigator::Filter)->isEnabled());
    QTest::mouseClick(navigator->button(RecordNavigator::Filter), Qt::LeftButton);
    EXPECT_TRUE(choose.handled());
    // The dialog offers pick-list texts, not keys. Ticking Brno keeps Sníh and Chata, hence a
    // count of 2.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Brno"), QStringLiteral("Čáslav"), QStringLiteral("Olomouc")}));
    EXPECT_EQ(grid->filterCaption(), QStringLiteral("Středisko = Brno"));
    EXPECT_EQ(shownCount(), 2);
}

// The empty Km value is offered first as "(prázdné)". The number texts may carry padding, so the
// last entry is trimmed and 0.125 is matched only by its "0,1" prefix.
TEST_F(GridHabitsTest, FilterValueListsAreSortedNumbersByValueAndTextsInCzech)
{
    EXPECT_EQ(offeredValues(QStringLiteral("Popis")),
              (QStringList{QStringLiteral("Cesta"), QStringLiteral("Čistá"), QStringLiteral("Hora"),
                           QStringLiteral("Chata"), QStringLiteral("Sníh")}));
    const QStringList km = offeredValues(QStringLiteral("Km"));
    ASSERT_EQ(km.size(), 5);
    EXPECT_EQ(km.first(), QStringLiteral("(prázdné)"));
    EXPECT_EQ(km.last().trimmed(), QStringLiteral("1000,25")) << km.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(km[1].startsWith(QStringLiteral("0,1"))) << km.join(QLatin1Char('|')).toStdString();
}

TEST_F(GridHabitsTest, AfterAFilterOneCountIsShownAndTheCurrentRowIsAShownOne)
{
    QSignalSpy counts(grid, &DataGrid::shownRowCountChanged);
    // Position 2 counts from zero; it is the third row inserted, Cesta, which sits in centre 20.
    entries->moveTo(2); // Cesta, centre 20
    // Centre 10 keeps Sníh and Chata, so Cesta, the current record, is hidden; the checks expect
    // the current record to move to a shown row, whose DSP is 10.
    grid->setColumnFilter(QStringLiteral("DSP"), {QStringLiteral("10")});
    EXPECT_EQ(grid->shownRowCount(), 2);
    EXPECT_EQ(grid->gridModel().footerText(3), QStringLiteral("Počet: 2"));
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.last().first().toInt(), 2) << "the status bar hears the count the footer shows";
    EXPECT_TRUE(currentIsShown()) << "the form must not show a row the filter hid";
    EXPECT_EQ(entries->fieldByName(QStringLiteral("DSP")).asString(), QStringLiteral("10"));

    grid->clearFilter();
    EXPECT_EQ(grid->shownRowCount(), 5);
    EXPECT_EQ(counts.last().first().toInt(), 5);
}

TEST_F(GridHabitsTest, APostedRowThatTheFilterHidesIsAnnouncedAndTheCurrentRowStaysAShownOne)
{
    // With only centre 10 shown, the first new row goes to centre 20. It is saved to the table,
    // but the filter hides it, so one information mentioning the filter is expected and the shown
    // count stays at 2.
    grid->setColumnFilter(QStringLiteral("DSP"), {QStringLiteral("10")});
    ASSERT_TRUE(grid->startNewRow());
    entries->fieldByName(QStringLiteral("Popis")).setValue(QStringLiteral("Vítr"));
    entries->fieldByName(QStringLiteral("DSP")).setValue(QStringLiteral("20"));
    entries->post();
    // Pending events are processed before the checks read messages and the model.
    QApplication::processEvents();
    ASSERT_EQ(messages.informations.size(), 1);
    EXPECT_TRUE(messages.informations.first().contains(QStringLiteral("filtr"))) << messages.informations.first().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Prubeh WHERE Popis = 'Vítr'")).toInt(), 1);
    EXPECT_EQ(shownCount(), 2);
    EXPECT_TRUE(currentIsShown());

    // The second row is in centre 10, which the filter keeps, so no further information is given
    // and the new row stays current.
    ASSERT_TRUE(grid->startNewRow());
    entries->fieldByName(QStringLiteral("Popis")).setValue(QStringLiteral("Led"));
    entries->fieldByName(QStringLiteral("DSP")).setValue(QStringLiteral("10"));
    entries->post();
    QApplication::processEvents();
    EXPECT_EQ(messages.informations.size(), 1) << "a row the filter keeps needs no word";
    EXPECT_EQ(entries->fieldByName(QStringLiteral("Popis")).asString(), QStringLiteral("Led"));
}

TEST_F(GridHabitsTest, ColumnsFitWhatTheirCellsShowAndTheLastColumnFillsTheGrid)
{
    const QString longText = QStringLiteral("Náledí na silnici I/43 u Lipůvky – výjezd posypu");
    // A long text and a wide number are added, then read in with refresh, so the widths must grow
    // to fit them.
    addEntries({{longText, QStringLiteral("30"), 123456.5, false, QVariant()}});
    entries->refresh();
    QApplication::processEvents();
    const GridView &view = grid->view();
    const QFontMetrics metrics(view.font());
    EXPECT_GE(view.columnWidth(0), metrics.horizontalAdvance(longText)) << "the text is not cut";
    EXPECT_GE(view.columnWidth(2), metrics.horizontalAdvance(QStringLiteral("123456,50")));
    // Index 3 is the ID column, the last of this grid's four columns.
    const int last = 3;
    EXPECT_EQ(view.header()->sectionViewportPosition(last) + view.header()->sectionSize(last),
              view.viewport()->width())
        << "no empty band right of the last column";
}

TEST_F(GridHabitsTest, EscapeCancelsTheRowInEditAndWithNothingInEditReachesTheWindow)
{
    int rejected = 0;
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    // The grid is moved into a dialog so that an Escape the grid does not use reaches QDialog and
    // rejects it, which the counter records.
    grid->setParent(&dialog);
    layout->addWidget(grid);
    QObject::connect(&dialog, &QDialog::rejected, [&] { ++rejected; });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    grid->focusCell(0, QStringLiteral("Popis"));
    grid->view().setFocus();

    // Typing on the view opens the Popis editor starting with "M", and the rest goes to that
    // editor, giving "Mlha". Return ends the cell but leaves the row in edit.
    typeText(&grid->view(), QStringLiteral("M"));
    typeText(QApplication::focusWidget(), QStringLiteral("lha"));
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(entries->isEditing()) << "the row stays in edit while the operator moves along it";
    grid->focusCell(0, QStringLiteral("Km"));
    typeText(&grid->view(), QStringLiteral("7"));
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, &grid->view()) << "typing opened the cell's editor";
    // One Escape in the Km editor cancels the whole row: Popis goes back to Sníh, nothing reaches
    // the table, and the dialog stays open.
    pressKey(editor, Qt::Key_Escape);
    EXPECT_FALSE(entries->isEditing()) << "one Escape cancels the row's edit";
    EXPECT_EQ(entries->fieldByName(QStringLiteral("Popis")).asString(), QStringLiteral("Sníh"));
    EXPECT_EQ(rejected, 0) << "the Escape that cancels an edit does not close the window";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Prubeh WHERE Popis = 'Mlha'")).toInt(), 0);

    // With nothing in edit, the grid passes Escape on and the dialog is rejected once.
    pressKey(&grid->view(), Qt::Key_Escape);
    EXPECT_EQ(rejected, 1) << "with nothing in edit, Escape closes the window";
}

} // namespace
