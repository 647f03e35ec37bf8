// The entry grids of the diary window driven with the keyboard: the rows
// they store, the questions before deleting, bad input and the row styles.
#include "diaryfixture.h"

#include "widgets/gridlevels.h"
#include "widgets/recordnavigator.h"
#include "widgets/typedinput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using dataset::DateTime;
using diary::Denik2007Form;
using namespace Qt::Literals::StringLiterals;
using testing_support::at;

// Entries in these tests hang on shift 10/2, the shift the fixed clock falls in.
class GridsTest : public diary_testing::DiaryTest {
protected:
    // Stores a trip of shift 10/2 dated 11.1.2008 at the given hour, leaving at that hour, with
    // vehicle 1A01. Extra columns and values are appended in the same order, and the trip's ID is
    // returned.
    qlonglong addTrip(int hour, const QVariantList &extra = {}, const QStringList &extraColumns = {})
    {
        return addEntry(u"Vyjezdy"_s, lastShift, QStringList{u"Datum"_s, u"Od"_s, u"SPZ"_s} + extraColumns,
                        QVariantList{DateTime::make(QDate(2008, 1, 11), QTime(hour, 0)), at(hour, 0), u"1A01"_s}
                            + extra);
    }

    // Moves through the cells with Enter until the row is stored.
    void finishRow(dataset::Dataset &data)
    {
        // Presses Enter at most 20 times and stops as soon as the row is no longer in edit, so a
        // row that never stores cannot loop forever.
        for (int i = 0; i < 20 && data.isEditing(); ++i)
            press(Qt::Key_Return);
    }

    // The line editor of the cell in edit (of a pick list's typed text too).
    static QLineEdit *cellEditor()
    {
        // An editable pick list types into its own line edit, so that edit is returned. Otherwise
        // the focus widget is returned if it is a line edit, else null.
        if (auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget()))
            return combo->lineEdit();
        return qobject_cast<QLineEdit *>(QApplication::focusWidget());
    }
};

TEST_P(GridsTest, ATripAndItsWorkRowTypedWithTheKeyboardAloneStoreTheRulesDefaults)
{
    Denik2007Form &w = form();
    dataset::Dataset &trips = *dm->VyjezdyTable;
    // The trip grid has the focus as soon as the window opens, so the first key needs no click.
    ASSERT_TRUE(w.grid(Denik2007Form::TripGrid)->view().hasFocus());
    press(Qt::Key_Insert);
    ASSERT_EQ(trips.state(), dataset::DatasetState::Insert);
    type(u"1A01"_s);     // SPZ
    press(Qt::Key_Return);
    press(Qt::Key_Return); // SPZZ follows the vehicle
    press(Qt::Key_Return); // its type too
    press(Qt::Key_Return); // DS
    // "B" picks Beneš Petr, personal number 0002, the only person of centre 10 starting with that
    // letter.
    type(u"B"_s);        // driver, chosen from the list by the first letter
    press(Qt::Key_Return);
    press(Qt::Key_Return); // the notice box
    // Typed without a colon, "730" is stored as 7:30.
    type(u"730"_s);
    press(Qt::Key_Return);
    press(Qt::Key_Return); // the loading box
    type(u"7:40"_s);
    press(Qt::Key_Return);
    type(u"07:45"_s);      // out
    press(Qt::Key_Return);
    press(Qt::Key_Return); // the return box
    type(u"1015"_s);       // back
    press(Qt::Key_Return);
    type(u"A"_s);          // circuit
    press(Qt::Key_Return);
    finishRow(trips);
    // Any error the window showed is printed if the row was not stored.
    ASSERT_EQ(trips.state(), dataset::DatasetState::Browse) << messages.errors.join(u'|').toStdString();
    ASSERT_EQ(count(u"SELECT COUNT(*) FROM Vyjezdy"_s), 1);
    const qlonglong trip = scalar(u"SELECT ID FROM Vyjezdy"_s).toLongLong();
    const auto stored = [&](const char *column) {
        return scalar(u"SELECT Vyjezdy."_s + QString::fromLatin1(column) + u" FROM Vyjezdy"_s);
    };
    EXPECT_EQ(stored("SPZ").toString(), u"1A01"_s);
    EXPECT_EQ(stored("OsCislo").toString(), u"0002"_s);
    EXPECT_EQ(stored("Okruh").toString(), u"A"_s);
    EXPECT_EQ(stored("IDZ").toLongLong(), lastShift);
    EXPECT_EQ(stored("DS").toString(), u"10"_s);
    EXPECT_EQ(testing_support::momentOf(stored("Oznameni")).time(), QTime(7, 30));
    EXPECT_EQ(testing_support::momentOf(stored("Nakladka")).time(), QTime(7, 40));
    EXPECT_EQ(testing_support::momentOf(stored("Od")).time(), QTime(7, 45));
    EXPECT_EQ(testing_support::momentOf(stored("DO")).time(), QTime(10, 15));
    // The date is not typed: it comes from the shift by the trip's time.
    EXPECT_EQ(testing_support::dayOf(stored("Datum")), QDate(2008, 1, 11)) << "dated from the shift by its time";

    // The work row under it on "Výkony ".
    w.tabs().setCurrentIndex(Denik2007Form::Work);
    // Makes the new trip current, so the work row is added under it.
    trips.locate(u"ID"_s, trip);
    focus(*w.grid(Denik2007Form::WorkGrid));
    dataset::Dataset &work = *dm->VykonyTable;
    press(Qt::Key_Insert);
    ASSERT_EQ(work.state(), dataset::DatasetState::Insert);
    // "3" picks road 35, the only road in the code list.
    type(u"3"_s); // road 35
    press(Qt::Key_Return); // past its name, which is not typed
    // "S" picks material 1.
    type(u"S"_s);          // material "Sůl"
    press(Qt::Key_Return);
    type(u"3"_s); // t/l
    press(Qt::Key_Return);
    press(Qt::Key_Return); // no second material
    press(Qt::Key_Return);
    type(u"12"_s); // spread km
    press(Qt::Key_Return);
    finishRow(work);
    ASSERT_EQ(work.state(), dataset::DatasetState::Browse) << messages.errors.join(u'|').toStdString();
    const auto done = [&](const char *column) {
        return scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM Vykony"_s);
    };
    EXPECT_EQ(done("IDV").toLongLong(), trip);
    EXPECT_EQ(done("cSilnice").toInt(), 35);
    EXPECT_EQ(done("Mat").toInt(), 1);
    EXPECT_EQ(done("Tuny").toDouble(), 3.0);
    EXPECT_EQ(done("km").toDouble(), 12.0);
    // Fields that were not typed take the rules' defaults, such as 0 here.
    EXPECT_EQ(done("PoPl").toDouble(), 0.0);
    EXPECT_EQ(done("Okruh").toString(), u"A"_s) << "the trip's circuit";
    // Storing the work row raised the trip's count of work rows from 0 to 1.
    EXPECT_EQ(scalar(u"SELECT PocetV FROM Vyjezdy"_s).toInt(), 1);
}

// Esc gives up what was typed: a new row started with Ins (a second Esc
// when the cell editor is still open) and a cell opened with F2.
TEST_P(GridsTest, EscapeGivesUpWhatWasTyped)
{
    addTrip(8);
    Denik2007Form &w = form();
    widgets::DataGrid &trips = *w.grid(Denik2007Form::TripGrid);
    dataset::Dataset &data = *dm->VyjezdyTable;
    // Two ways of typing: Ins starts a new row, and Enter writes the cell into it before Esc; F2
    // opens one cell of the stored trip, and Esc comes while its editor is still open.
    const struct {
        Qt::Key start;
        const char *field;
        bool written; // Enter wrote the cell into the row before Esc
    } cases[] = {{Qt::Key_Insert, "SPZ", true}, {Qt::Key_F2, "Poznamka", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        focus(trips);
        trips.focusCell(0, QString::fromLatin1(c.field));
        press(c.start);
        type(u"9X9"_s);
        if (c.written) {
            press(Qt::Key_Return);
            ASSERT_EQ(data.state(), dataset::DatasetState::Insert);
            EXPECT_EQ(data.fieldByName(QString::fromLatin1(c.field)).asString(), u"9X9"_s);
        }
        // Up to two Escapes: the first may only close the cell editor, the second cancels the row.
        for (int i = 0; i < 2 && (data.isEditing() || cellEditor()); ++i)
            press(Qt::Key_Escape);
        EXPECT_EQ(data.state(), dataset::DatasetState::Browse);
        // Still just the one stored trip: the started row is gone and the stored one is unchanged.
        EXPECT_EQ(data.recordCount(), 1);
        EXPECT_NE(data.fieldByName(QString::fromLatin1(c.field)).asString(), u"9X9"_s);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Vyjezdy WHERE SPZ = ? OR Poznamka = ?"_s, {u"9X9"_s, u"9X9"_s}), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Vyjezdy"_s), 1);
    }
}

// The re-read before an edit must not send the typing elsewhere: after F2
// and Enter on a stored trip the focus stays in its grid and Enter stores it.
TEST_P(GridsTest, AStoredTripEditedWithF2KeepsTheFocusUntilItIsStored)
{
    addTrip(8);
    Denik2007Form &w = form();
    widgets::DataGrid &trips = *w.grid(Denik2007Form::TripGrid);
    focus(trips);
    trips.focusCell(0, u"Poznamka"_s);
    press(Qt::Key_F2);
    type(u"Náledí"_s);
    press(Qt::Key_Return);
    // After Enter the focus is still inside the trip grid, not moved elsewhere by the re-read.
    EXPECT_TRUE(trips.isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(dm->VyjezdyTable->state(), dataset::DatasetState::Edit);
    finishRow(*dm->VyjezdyTable);
    EXPECT_EQ(dm->VyjezdyTable->state(), dataset::DatasetState::Browse);
    EXPECT_EQ(scalar(u"SELECT Poznamka FROM Vyjezdy"_s).toString(), u"Náledí"_s);
    // No course row was created, so none of the typing went to the course grid.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Prubeh"_s), 0) << "nothing was typed into the course grid";
}

TEST_P(GridsTest, LeavingTheTripsOfTheWorkTabStoresTheTripBeforeWorkIsTyped)
{
    addTrip(8);
    Denik2007Form &w = form();
    w.tabs().setCurrentIndex(Denik2007Form::Work);
    widgets::DataGrid &trips = *w.grid(Denik2007Form::WorkTripGrid);
    focus(trips);
    trips.focusCell(0, u"Poznamka"_s);
    press(Qt::Key_F2);
    type(u"Náledí"_s);
    // Tab leaves the cell, writing the note into the row before the focus moves on.
    press(Qt::Key_Tab); // the note is written as the focus goes on to the work grid
    focus(*w.grid(Denik2007Form::WorkGrid));
    // Moving the focus to the work grid has already stored the trip, so no work is typed under a
    // trip still in edit.
    EXPECT_EQ(dm->VyjezdyTable->state(), dataset::DatasetState::Browse);
    EXPECT_EQ(scalar(u"SELECT Poznamka FROM Vyjezdy"_s).toString(), u"Náledí"_s);
}

TEST_P(GridsTest, DeletingAsksFirstOnlyWhereTheGridSaysSo)
{
    const qlonglong trip = addTrip(8);
    // Every grid below gets one row so there is something to delete; the loading row is given its
    // ID explicitly.
    addEntry(u"Vykony"_s, lastShift, {u"IDV"_s, u"cSilnice"_s}, {trip, u"35"_s});
    addEntry(u"Disp"_s, lastShift, {u"OsCislo"_s}, {u"0001"_s});
    for (const QString &table : {u"Pocasi"_s, u"ExDisp"_s, u"Pohot"_s, u"Prubeh"_s, u"Sjizdnost"_s, u"Dilny"_s})
        addEntry(table, lastShift, {u"Datum"_s}, {DateTime::make(QDate(2008, 1, 11), QTime(8, 0))});
    insert(u"Nakladka"_s, {u"ID"_s, u"DS"_s, u"Zaznam"_s, u"IDZ"_s}, {1, u"10"_s, 2, lastShift});
    insert(u"Poznamka"_s, {u"Datum"_s}, {DateTime::make(QDate(2008, 1, 11), QTime(8, 0))});
    Denik2007Form &w = form();
    // Every question is answered no, so a grid that asks keeps its row and one that does not ask
    // loses it.
    messages.answer = false;
    const struct {
        Denik2007Form::Grid grid;
        int tab;
        bool asks;
    } cases[] = {
        {Denik2007Form::DispatcherGrid, -1, true},
        {Denik2007Form::WeatherGrid, Denik2007Form::Weather, true},
        {Denik2007Form::ExternalDispatcherGrid, Denik2007Form::ExternalDispatchers, true},
        {Denik2007Form::StandbyGrid, Denik2007Form::Standby, false},
        {Denik2007Form::TripGrid, Denik2007Form::Trips, true},
        {Denik2007Form::WorkTripGrid, Denik2007Form::Work, true},
        {Denik2007Form::WorkGrid, Denik2007Form::Work, false},
        {Denik2007Form::CourseGrid, Denik2007Form::Course, true},
        {Denik2007Form::PassabilityGrid, Denik2007Form::Passability, true},
        {Denik2007Form::LoadingGrid, Denik2007Form::Loading, false},
        {Denik2007Form::WorkshopGrid, Denik2007Form::Workshops, false},
        {Denik2007Form::NoticeGrid, Denik2007Form::Notices, false},
    };
    for (const auto &c : cases) {
        widgets::DataGrid &grid = *w.grid(c.grid);
        SCOPED_TRACE(grid.dataset().name().toStdString());
        // The dispatcher grid sits on no tab (tab -1), so no tab is switched for it.
        if (c.tab >= 0)
            w.tabs().setCurrentIndex(c.tab);
        focus(grid);
        ASSERT_GT(grid.dataset().recordCount(), 0);
        grid.focusCell(0, QString());
        messages.questions.clear();
        const int rows = grid.dataset().recordCount();
        // Ctrl+Del is the grid's delete key.
        press(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(messages.questions.size(), c.asks ? 1 : 0);
        // Asked and refused leaves the count unchanged; not asked deletes one row.
        EXPECT_EQ(grid.dataset().recordCount(), c.asks ? rows : rows - 1) << "refused when asked, else deleted";
    }
}

// The tool bars' navigators of four tabs ask; every other navigator deletes
// at once, whatever its grid does on Ctrl+Del.
TEST_P(GridsTest, TheNavigatorsOfTheTripExternalDispatcherAndCourseTabsAskBeforeDeleting)
{
    addTrip(8);
    addTrip(9);
    for (const QString &table : {u"Pocasi"_s, u"ExDisp"_s, u"Prubeh"_s, u"Sjizdnost"_s})
        addEntry(table, lastShift, {u"Datum"_s}, {DateTime::make(QDate(2008, 1, 11), QTime(8, 0))});
    Denik2007Form &w = form();
    messages.answer = false;
    // Each tab's tool-bar navigator with the dataset it deletes from; Trips and Work both act on
    // the trips.
    const struct {
        int tab;
        dataset::Dataset *data;
        bool asks;
    } cases[] = {
        {Denik2007Form::Weather, dm->PocasiTable, false},
        {Denik2007Form::ExternalDispatchers, dm->ExDispTable, true},
        {Denik2007Form::Trips, dm->VyjezdyTable, true},
        {Denik2007Form::Work, dm->VyjezdyTable, true},
        {Denik2007Form::Course, dm->PrubehTable, true},
        {Denik2007Form::Passability, dm->SjizdnostTable, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(w.tabs().tabText(c.tab).toStdString());
        w.tabs().setCurrentIndex(c.tab);
        widgets::RecordNavigator &navigator = *w.navigator(c.tab);
        dataset::Dataset &data = *c.data;
        const int rows = data.recordCount();
        ASSERT_GT(rows, 0);
        messages.questions.clear();
        // Delete is triggered on the navigator itself, not through the grid's key.
        navigator.trigger(widgets::RecordNavigator::Delete);
        EXPECT_EQ(messages.questions.size(), c.asks ? 1 : 0);
        EXPECT_EQ(data.recordCount(), c.asks ? rows : rows - 1);
    }
    // Only the Trips bar offers Insert for trips.
    EXPECT_NE(w.navigator(Denik2007Form::Trips)->button(widgets::RecordNavigator::Insert), nullptr);
    EXPECT_EQ(w.navigator(Denik2007Form::Work)->button(widgets::RecordNavigator::Insert), nullptr)
        << "no new trip from the work tab's upper bar";
}

TEST_P(GridsTest, ACourseDescriptionTakesAtMost110Characters)
{
    Denik2007Form &w = form();
    const struct {
        Denik2007Form::Grid grid;
        int tab;
    } grids[] = {{Denik2007Form::CourseGrid, Denik2007Form::Course}, {Denik2007Form::TripCourseGrid, Denik2007Form::Trips}};
    // 100 + 10 + 1 = 111 characters typed; the limit keeps the first 110, so the "č" is dropped.
    const QString typed = QString(100, u'x') + u"0123456789č"_s;
    for (const auto &g : grids) {
        SCOPED_TRACE(int(g.grid));
        w.tabs().setCurrentIndex(g.tab);
        widgets::DataGrid &grid = *w.grid(g.grid);
        focus(grid);
        press(Qt::Key_Insert);
        ASSERT_TRUE(grid.dataset().isEditing());
        // Goes to the description cell of the new row, which is the current record.
        grid.focusCell(grid.dataset().recNo(), u"Popis"_s);
        press(Qt::Key_F2);
        type(typed);
        ASSERT_NE(cellEditor(), nullptr);
        EXPECT_EQ(cellEditor()->text(), typed.left(110));
        press(Qt::Key_Return);
        EXPECT_EQ(grid.dataset().fieldByName(u"Popis"_s).asString(), typed.left(110));
        // Esc gives up the new row before the next grid is tried.
        press(Qt::Key_Escape);
    }
}

// An hour of 25, a 31 February and a number written as a word are each refused while the cell is
// still being edited.
TEST_P(GridsTest, BadInputIsRefusedAtTheCellAndTheRowStaysInEditWithWhatWasTyped)
{
    addTrip(8);
    Denik2007Form &w = form();
    const struct {
        Denik2007Form::Grid grid;
        Denik2007Form::Tab tab;
        const char *field;
        const char *typed;
        const char *table;
    } cases[] = {
        {Denik2007Form::WorkshopGrid, Denik2007Form::Workshops, "Od", "25:00", "Dilny"},
        {Denik2007Form::NoticeGrid, Denik2007Form::Notices, "Datum", "31.2.2008", "Poznamka"},
        {Denik2007Form::WorkGrid, Denik2007Form::Work, "TUNY", "tři", "Vykony"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        w.tabs().setCurrentIndex(c.tab);
        widgets::DataGrid &grid = *w.grid(c.grid);
        focus(grid);
        press(Qt::Key_Insert);
        ASSERT_TRUE(grid.dataset().isEditing());
        grid.focusCell(grid.dataset().recNo(), QString::fromLatin1(c.field));
        press(Qt::Key_F2);
        type(QString::fromUtf8(c.typed));
        press(Qt::Key_Return);
        ASSERT_NE(cellEditor(), nullptr) << "the cell stays in edit";
        EXPECT_EQ(cellEditor()->text(), QString::fromUtf8(c.typed));
        // The editor carries the reason it refused the input in a property.
        EXPECT_FALSE(cellEditor()->property(widgets::TypedInput::RefusalProperty).toString().isEmpty());
        EXPECT_EQ(grid.dataset().state(), dataset::DatasetState::Insert);
        // The row was never stored.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(c.table)), 0);
        // The first Esc closes the cell editor, the second cancels the new row.
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
    }
}

TEST_P(GridsTest, ATripChangedMeanwhileOnAnotherWorkstationStaysInEditAndTheOperatorIsTold)
{
    const qlonglong trip = addTrip(8);
    Denik2007Form &w = form();
    widgets::DataGrid &trips = *w.grid(Denik2007Form::TripGrid);
    focus(trips);
    trips.focusCell(0, u"DSP"_s);
    // DSP is the fourth column of the trip grid.
    ASSERT_EQ(trips.view().currentIndex().column(), 3);
    press(Qt::Key_F2);
    type(u"21"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(dm->VyjezdyTable->state(), dataset::DatasetState::Edit);
    // Another workstation's change is imitated by updating the row through the setup connection
    // while this one is in edit.
    setup->exec(u"UPDATE Vyjezdy SET DSP = ? WHERE ID = ?"_s, {u"30"_s, trip});
    // Enter is pressed until the refusal appears in either channel, at most 20 times.
    for (int i = 0; i < 20 && messages.errors.isEmpty() && op.messages.isEmpty(); ++i)
        press(Qt::Key_Return);
    EXPECT_FALSE(messages.errors.isEmpty() && op.messages.isEmpty()) << "the refusal is told";
    EXPECT_TRUE(dm->VyjezdyTable->isEditing());
    // The typed value is kept in the row for the operator to correct, while the database keeps the
    // other workstation's value.
    EXPECT_EQ(dm->VyjezdyTable->fieldByName(u"DSP"_s).asString(), u"21"_s);
    EXPECT_EQ(scalar(u"SELECT DSP FROM Vyjezdy"_s).toString(), u"30"_s);
}

TEST_P(GridsTest, TripsWithWorkAndImportantCourseRowsArePaintedInTheirStyles)
{
    // One trip with one work row and one without; one course row marked Dul and one not.
    addTrip(8, {1}, {u"PocetV"_s});
    addTrip(9, {0}, {u"PocetV"_s});
    addEntry(u"Prubeh"_s, lastShift, {u"Datum"_s, u"Dul"_s}, {DateTime::make(QDate(2008, 1, 11), QTime(8, 0)), true});
    addEntry(u"Prubeh"_s, lastShift, {u"Datum"_s, u"Dul"_s}, {DateTime::make(QDate(2008, 1, 11), QTime(9, 0)), false});
    Denik2007Form &w = form();
    const auto background = [](widgets::DataGrid &grid, int row) {
        // If the model shows a new-item row at the top, data rows start one row lower.
        return grid.gridModel().index(row + (grid.gridModel().newItemText().isEmpty() ? 0 : 1), 0)
            .data(Qt::BackgroundRole)
            .value<QBrush>()
            .color();
    };
    widgets::DataGrid &work = *w.grid(Denik2007Form::WorkTripGrid);
    widgets::DataGrid &course = *w.grid(Denik2007Form::CourseGrid);
    QList<QColor> trips{background(work, 0), background(work, 1)};
    EXPECT_TRUE(trips.contains(QColor(0x00, 0xFF, 0x00)));
    // Exactly one of the two trips is painted in the colour 00FF00.
    EXPECT_EQ(trips.count(QColor(0x00, 0xFF, 0x00)), 1);
    w.tabs().setCurrentIndex(Denik2007Form::Course);
    QList<QColor> courses{background(course, 0), background(course, 1)};
    // Exactly one of the two course rows is painted red.
    EXPECT_EQ(courses.count(QColor(Qt::red)), 1);
}

// Every grid test runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, GridsTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
