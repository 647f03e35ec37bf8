// The grid levels of the trips and course tabs and the course of duty that
// follows the trip while the trips tab holds the focus.
#include "diaryfixture.h"

#include "widgets/gridlevels.h"

#include <QSet>
#include <QTabWidget>

namespace {

using dataset::DateTime;
using diary::Denik2007Form;
using namespace Qt::Literals::StringLiterals;

class LevelsTest : public diary_testing::DiaryTest {
protected:
    // Rows of other centres around the span of shift 10/1 (10.1.2008 6:00 to
    // 11.1.2008 5:59, both ends included) and one of the own centre inside.
    void addRowsAroundTheSpan(const QString &table)
    {
        // The 6:00 and 5:59 rows of centre 20 are just inside the span, and the two other rows of
        // centre 20 are one minute outside it. A1 is a non-numeric centre, and 10 is the own
        // centre, which the external level leaves out.
        const struct {
            const char *centre;
            QDateTime when;
        } rows[] = {
            {"20", DateTime::make(QDate(2008, 1, 10), QTime(6, 0))},  {"20", DateTime::make(QDate(2008, 1, 11), QTime(5, 59))},
            {"20", DateTime::make(QDate(2008, 1, 10), QTime(5, 59))}, {"20", DateTime::make(QDate(2008, 1, 11), QTime(6, 0))},
            {"A1", DateTime::make(QDate(2008, 1, 10), QTime(12, 0))}, {"10", DateTime::make(QDate(2008, 1, 10), QTime(12, 0))},
        };
        // All rows are inserted into otherShift with Zaznam 1, so they belong to no shift of the
        // diary itself.
        for (const auto &row : rows)
            insert(table, {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"Datum"_s},
                   {QString::fromLatin1(row.centre), 1, otherShift, row.when});
    }

    // Each row is rendered as "centre d.M. H:mm", e.g. "20 10.1. 6:00". A set makes the comparison
    // ignore order.
    static QSet<QString> shownRows(dataset::Dataset &data)
    {
        QSet<QString> rows;
        for (int row = 0; row < data.recordCount(); ++row)
            rows << data.valueAt(row, data.fieldIndex(u"DS"_s)).toString() + u' '
                        + testing_support::momentOf(data.valueAt(row, data.fieldIndex(u"Datum"_s)))
                              .toString(u"d.M. H:mm"_s);
        return rows;
    }
};

TEST_P(LevelsTest, ExternalLevelsShowOtherCentresInsideTheShiftsSpanAndRestoreEverythingWhenLeft)
{
    // The same rows go into both tables, since both the trip levels and the course level are
    // checked.
    addRowsAroundTheSpan(u"Vyjezdy"_s);
    addRowsAroundTheSpan(u"Prubeh"_s);
    Denik2007Form &w = form();
    // Shift 1 is firstShift, whose span 10.1. 6:00 to 11.1. 5:59 gives the three expected rows.
    w.chooseShift(u"1"_s);
    ASSERT_EQ(dm->SluzbaTable->fieldByName(u"ID"_s).asInteger(), firstShift);
    const QSet<QString> expected{u"20 10.1. 6:00"_s, u"20 11.1. 5:59"_s, u"A1 10.1. 12:00"_s};

    const struct {
        Denik2007Form::Levels levels;
        Denik2007Form::Tab tab;
        dataset::Dataset *external;
        QWidget *hiddenMeanwhile;
    } cases[] = {
        {Denik2007Form::TripLevels, Denik2007Form::Trips, dm->PVyjezdyTable, &w.tripCoursePanel()},
        {Denik2007Form::WorkTripLevels, Denik2007Form::Work, dm->PVyjezdyTable, w.grid(Denik2007Form::WorkGrid)},
        {Denik2007Form::CourseLevels, Denik2007Form::Course, dm->PPrubehTable, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(w.tabs().tabText(c.tab).toStdString());
        // The active state before the switch is kept to check that leaving the level restores it.
        const bool wasActive = c.external->isActive();
        w.tabs().setCurrentIndex(c.tab);
        widgets::GridLevels &levels = *w.levels(c.levels);
        levels.setCurrentLevel(1);
        QApplication::processEvents();
        EXPECT_EQ(shownRows(*c.external), expected);
        EXPECT_FALSE(c.external->where().isEmpty()) << "the span is read by the statement, not after it";
        // The external grid must not offer a new row, unless it is read-only anyway.
        EXPECT_TRUE(levels.currentGrid()->gridModel().newItemText().isEmpty() || levels.currentGrid()->isReadOnly());
        if (c.hiddenMeanwhile) {
            EXPECT_FALSE(c.hiddenMeanwhile->isVisible());
        }

        // Level 0 must clear the where clause and the filter, and give back the original active
        // state.
        levels.setCurrentLevel(0);
        QApplication::processEvents();
        EXPECT_TRUE(c.external->where().isEmpty());
        EXPECT_TRUE(c.external->filter().isEmpty());
        EXPECT_FALSE(c.external->isFiltered());
        EXPECT_EQ(c.external->isActive(), wasActive);
        if (c.hiddenMeanwhile) {
            EXPECT_TRUE(c.hiddenMeanwhile->isVisible());
        }
    }
    EXPECT_TRUE(dm->PVyjezdyTable->isFetchDeferred()) << "the season's trips are again read only when asked for";

    // Another shift chosen while the external level is shown: its own span.
    w.tabs().setCurrentIndex(Denik2007Form::Trips);
    w.levels(Denik2007Form::TripLevels)->setCurrentLevel(1);
    // Choosing shift 2 while level 1 is still shown re-reads the external rows for the new shift.
    // Of the inserted rows, only centre 20 at 11.1. 6:00 is left.
    w.chooseShift(u"2"_s);
    QApplication::processEvents();
    EXPECT_EQ(shownRows(*dm->PVyjezdyTable), QSet<QString>{u"20 11.1. 6:00"_s});
    EXPECT_TRUE(w.grid(Denik2007Form::ExternalCourseGrid)->isReadOnly());
}

// Tab leaves the trips for the grid below them; Shift+Tab comes back.
TEST_P(LevelsTest, TabGoesFromTheTripsToTheGridBelowAndBack)
{
    Denik2007Form &w = form();
    const struct {
        Denik2007Form::Tab tab;
        Denik2007Form::Grid upper;
        Denik2007Form::Grid lower;
    } cases[] = {{Denik2007Form::Trips, Denik2007Form::TripGrid, Denik2007Form::TripCourseGrid},
                 {Denik2007Form::Work, Denik2007Form::WorkTripGrid, Denik2007Form::WorkGrid}};
    for (const auto &c : cases) {
        SCOPED_TRACE(w.tabs().tabText(c.tab).toStdString());
        w.tabs().setCurrentIndex(c.tab);
        // Focus starts in the upper grid of the tab. Tab must land on the lower grid's view and
        // Backtab on the upper view.
        focus(*w.grid(c.upper));
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &w.grid(c.lower)->view());
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), &w.grid(c.upper)->view());
    }
}

TEST_P(LevelsTest, ACentreCodeThatIsNoNumberIsComparedAsTheTextItIs)
{
    addRowsAroundTheSpan(u"Vyjezdy"_s);
    // A shift and login for centre A1 make A1 the own centre. Its row drops out, while centre 10
    // becomes another centre and is shown; the outside 20 rows stay excluded.
    insertShift(u"A1"_s, 1, QDate(2008, 1, 10), QTime(6, 0));
    login(u"Novák"_s, u"1"_s, u"A1"_s);
    Denik2007Form &w = form();
    w.levels(Denik2007Form::TripLevels)->setCurrentLevel(1);
    QApplication::processEvents();
    EXPECT_EQ(shownRows(*dm->PVyjezdyTable), (QSet<QString>{u"20 10.1. 6:00"_s, u"20 11.1. 5:59"_s, u"10 10.1. 12:00"_s}));
}

TEST_P(LevelsTest, CourseRowsTypedOnTheTripsTabBelongToTheTripAndShowUnderTheShift)
{
    // Adds a trip to the last shift at the given hour on 11.1.2008 and returns its ID.
    const auto trip = [this](int hour) {
        return addEntry(u"Vyjezdy"_s, lastShift, {u"Datum"_s, u"Od"_s, u"SPZ"_s},
                        {DateTime::make(QDate(2008, 1, 11), QTime(hour, 0)), testing_support::at(hour, 0), u"1A01"_s});
    };
    trip(8);
    const qlonglong later = trip(9);
    Denik2007Form &w = form();
    EXPECT_TRUE(w.courseUnderTrips()) << "the trips tab holds the focus";
    widgets::DataGrid &trips = *w.grid(Denik2007Form::TripGrid);
    ASSERT_EQ(dm->VyjezdyTable->recordCount(), 2);
    // The later trip is made current, so the course row typed below must be tied to it.
    dm->VyjezdyTable->locate(u"ID"_s, later);

    widgets::DataGrid &course = *w.grid(Denik2007Form::TripCourseGrid);
    focus(course);
    EXPECT_TRUE(w.courseUnderTrips());
    // "915" is typed into the time column and should be stored as 9:15.
    press(Qt::Key_Insert);
    type(u"915"_s);
    press(Qt::Key_Return);
    type(u"Posyp úseku"_s);
    // Return is pressed until the row is posted. The limit of six ends the loop if posting never
    // happens, and the assert below then shows the errors.
    for (int i = 0; i < 6 && dm->PrubehTable->isEditing(); ++i)
        press(Qt::Key_Return);
    ASSERT_FALSE(dm->PrubehTable->isEditing()) << messages.errors.join(u'|').toStdString();
    // The typed row takes the current trip as IDV and the last shift as IDZ.
    EXPECT_EQ(scalar(u"SELECT IDV FROM Prubeh WHERE Popis = ?"_s, {u"Posyp úseku"_s}).toLongLong(), later);
    EXPECT_EQ(scalar(u"SELECT IDZ FROM Prubeh WHERE Popis = ?"_s, {u"Posyp úseku"_s}).toLongLong(), lastShift);
    EXPECT_EQ(testing_support::momentOf(scalar(u"SELECT Cas FROM Prubeh"_s)).time(), QTime(9, 15));

    // Under the shift on its own tab, and again under the trips when back.
    w.tabs().setCurrentIndex(Denik2007Form::Course);
    focus(*w.grid(Denik2007Form::CourseGrid));
    // On its own tab the course is tied to the shift, so the one row shows without regard to a
    // trip.
    EXPECT_FALSE(w.courseUnderTrips());
    EXPECT_EQ(dm->PrubehTable->recordCount(), 1);
    w.tabs().setCurrentIndex(Denik2007Form::Trips);
    focus(trips);
    EXPECT_TRUE(w.courseUnderTrips());
    // This relies on the two trips having consecutive IDs, so later - 1 is the 8:00 trip, which
    // has no course rows.
    dm->VyjezdyTable->locate(u"ID"_s, later - 1);
    EXPECT_EQ(dm->PrubehTable->recordCount(), 0) << "the other trip has no course rows";

    // Closing while the trips tab holds the focus gives the course back to the shift.
    closeForm();
    // After the form is closed, the course's master is the shift again and its row is still
    // visible.
    EXPECT_EQ(dm->PrubehTable->masterSource(), dm->SluzbaTable);
    EXPECT_EQ(dm->PrubehTable->recordCount(), 1);
}

// Every test runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, LevelsTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
