// What dispatchers type into time, date and number cells: one reading for
// every editor and grid, and a Czech message at the cell for the rest.
#include "gridfixture.h"
#include "gridtyping.h"

#include "widgets/datagrid.h"
#include "widgets/datalineedit.h"
#include "widgets/gridmodel.h"
#include "widgets/gridview.h"
#include "widgets/typedinput.h"

#include <QLineEdit>
#include <QTime>

using namespace widgets;
using namespace widgets_testing;

namespace {

// One row of the time table: message is null for accepted input, while a refused input expects a
// default QVariant and the message.
struct TypedCase {
    const char *typed;
    QVariant expected; // null: empty; invalid-type marker below: refused
    const char *message = nullptr;
};

// Digits alone are read as hours and minutes, with the last two digits as minutes: 745 is 7:45 and
// 1930 is 19:30. A lone 7 is whole hours, colon or dot separate, spaces around are ignored, and
// empty gives a null value without a message. Hour 24 and above, minute 60 and above, and five
// digits are refused.
TEST(TypedInputTable, TimesAsDispatchersTypeThem)
{
    const TypedCase cases[] = {
        {"745", QTime(7, 45)},      {"7:45", QTime(7, 45)},   {"07:45", QTime(7, 45)},
        {"7.45", QTime(7, 45)},     {" 7:45 ", QTime(7, 45)}, {"7", QTime(7, 0)},
        {"1930", QTime(19, 30)},    {"0:00", QTime(0, 0)},    {"23:59", QTime(23, 59)},
        {"", QVariant()},
        {"25:61", {}, "Neplatný čas „25:61“ — zadejte hodiny a minuty, např. 7:45"},
        {"24:00", {}, "Neplatný čas „24:00“ — zadejte hodiny a minuty, např. 7:45"},
        {"7:60", {}, "Neplatný čas „7:60“ — zadejte hodiny a minuty, např. 7:45"},
        {"sedm", {}, "Neplatný čas „sedm“ — zadejte hodiny a minuty, např. 7:45"},
        {"12345", {}, "Neplatný čas „12345“ — zadejte hodiny a minuty, např. 7:45"},
    };
    for (const TypedCase &c : cases) {
        SCOPED_TRACE(c.typed);
        const TypedInput::Result result = TypedInput::time(QString::fromUtf8(c.typed));
        // Each case checks both parts: an accepted time has an empty error, and a refused one has
        // a null value.
        EXPECT_EQ(result.error, c.message ? QString::fromUtf8(c.message) : QString());
        EXPECT_EQ(result.value, c.expected);
    }
}

TEST(TypedInputTable, DatesWithAndWithoutTheYear)
{
    // A January shift: December belongs to the season that began the year before.
    const QDate january(2009, 1, 15);
    // From a November reference, a January date falls in the following year: 3.1. read on
    // 20.11.2008 is 3.1.2009.
    const QDate november(2008, 11, 20);
    const struct {
        const char *typed;
        QDate reference;
        QDate expected;
        // A two-digit year reads as 2008 here (08). Three-digit years, 31.2., day 32, month 13 and
        // a non-digit day are refused.
        bool refused;
    } cases[] = {
        {"1.12.2008", january, QDate(2008, 12, 1), false}, {"1.12.08", january, QDate(2008, 12, 1), false},
        {"1.12.", january, QDate(2008, 12, 1), false},     {"1.12", january, QDate(2008, 12, 1), false},
        {"3.1.", november, QDate(2009, 1, 3), false},       {"20.11.", november, QDate(2008, 11, 20), false},
        {"29.2.2008", january, QDate(2008, 2, 29), false},  {"31.2.2024", january, {}, true},
        {"32.1.", january, {}, true},                       {"1.13.2008", january, {}, true},
        {"x.12.", january, {}, true},                       {"1.12.208", january, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const TypedInput::Result result = TypedInput::date(QString::fromUtf8(c.typed), c.reference);
        // The error text is streamed on failure, so an unexpected refusal shows its message.
        EXPECT_EQ(!result.ok(), c.refused) << result.error.toStdString();
        // For refusals only the start of the message is fixed: the date as typed, inside Czech
        // quotes.
        if (c.refused)
            EXPECT_TRUE(result.error.startsWith(QStringLiteral("Neplatné datum „%1“").arg(QString::fromUtf8(c.typed))))
                << result.error.toStdString();
        else
            EXPECT_EQ(result.value.toDate(), c.expected);
    }
}

TEST(TypedInputTable, AnEmptyFieldReadsADateWithoutItsYearInTheSeasonKept)
{
    // The season 2008/2009 kept, whatever today is: its December and its
    // January, never this year's.
    TypedInput::setSeason(2008);
    // referenceDay of a null value is taken while season 2008 is set. The season is reset to 0
    // right after, so later calls see no season.
    const QDate reference = TypedInput::referenceDay(QVariant());
    TypedInput::setSeason(0);
    const struct {
        const char *typed;
        QDate expected;
    } cases[] = {{"1.12.", QDate(2008, 12, 1)}, {"15.1.", QDate(2009, 1, 15)}, {"28.2", QDate(2009, 2, 28)},
                 {"20.10.", QDate(2008, 10, 20)}};
    // December and October dates fall in 2008 and January and February dates in 2009, so the
    // season splits the calendar year.
    for (const auto &c : cases)
        EXPECT_EQ(TypedInput::date(QString::fromUtf8(c.typed), reference).value.toDate(), c.expected) << c.typed;
    // A stored date still decides; without a season, today does.
    EXPECT_EQ(TypedInput::referenceDay(QDateTime(QDate(2011, 3, 1), QTime(6, 0))), QDate(2011, 3, 1));
    // With season 0, a null value falls back to today.
    EXPECT_EQ(TypedInput::referenceDay(QVariant()), QDate::currentDate());
}

// Comma or dot is the decimal separator and a space separates thousands; a bare leading or
// trailing comma is accepted. Letters, two commas and a double minus are refused, each with the
// same message pattern.
TEST(TypedInputTable, NumbersWithTheCzechComma)
{
    const struct {
        const char *typed;
        double expected;
        bool refused;
    } cases[] = {
        {"12,5", 12.5, false}, {"12.5", 12.5, false}, {"1 250,75", 1250.75, false}, {"-3", -3, false},
        {",5", 0.5, false},    {"7,", 7, false},      {"12a", 0, true},             {"abc", 0, true},
        {"1,2,3", 0, true},    {"--1", 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const TypedInput::Result result = TypedInput::number(QString::fromUtf8(c.typed));
        EXPECT_EQ(!result.ok(), c.refused);
        if (c.refused)
            EXPECT_EQ(result.error, QStringLiteral("Neplatné číslo „%1“ — zadejte číslo, např. 12,5")
                                        .arg(QString::fromUtf8(c.typed)));
        else
            EXPECT_DOUBLE_EQ(result.value.toDouble(), c.expected);
    }
}

// Builds a grid of a text, a time and a hidden ID column and makes it active so keys reach the
// editor. editor() returns the current cell's line edit, or null when no editor is open.
class TypedCellTest : public GridTest {
protected:
    DataGrid &makeGrid()
    {
        grid = std::make_unique<DataGrid>(
            *entries, QList<ColumnSpec>{ColumnSpec::text(QStringLiteral("Popis"), QStringLiteral("Popis"), 110),
                                        ColumnSpec::time(QStringLiteral("Cas"), QStringLiteral("Čas")),
                                        ColumnSpec::hiddenField(QStringLiteral("ID"))});
        grid->resize(600, 300);
        grid->show();
        grid->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        return *grid;
    }

    QLineEdit *editor() const
    {
        return qobject_cast<QLineEdit *>(grid->view().indexWidget(grid->view().currentIndex()));
    }

    std::unique_ptr<DataGrid> grid;
};

TEST_F(TypedCellTest, ATimeTheCellCannotTakeStaysInEditWithAMessageAndPostsNothing)
{
    addEntries({{QStringLiteral("Ranní kontrola"), QStringLiteral("10"), 1, false, QVariant()}});
    entries->open();
    DataGrid &g = makeGrid();
    // Row 0, column 1 is the time cell.
    const QModelIndex time = g.gridModel().indexOfPosition(0, 1);
    g.view().setCurrentIndex(time);
    g.view().edit(time);
    ASSERT_NE(editor(), nullptr);
    typeText(editor(), QStringLiteral("25:61"));
    // Return attempts the commit, and pressKey then runs queued events so the refusal is already
    // visible.
    pressKey(editor(), Qt::Key_Return);

    // A refused commit keeps the editor open with the typed text and puts the message in
    // RefusalProperty.
    ASSERT_NE(editor(), nullptr) << "the cell stays in edit";
    EXPECT_EQ(editor()->text(), QStringLiteral("25:61"));
    EXPECT_EQ(editor()->property(TypedInput::RefusalProperty).toString(),
              QStringLiteral("Neplatný čas „25:61“ — zadejte hodiny a minuty, např. 7:45"));
    // Reads the database rather than the dataset, which shows that no post reached Prubeh.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Cas FROM Prubeh")).isNull()) << "nothing was posted";

    // Corrected the way dispatchers type it, the time is taken.
    editor()->selectAll();
    typeText(editor(), QStringLiteral("745"));
    pressKey(editor(), Qt::Key_Return);
    EXPECT_EQ(entries->fieldByName(QStringLiteral("Cas")).asDateTime().time(), QTime(7, 45));
}

TEST_F(TypedCellTest, AFieldEditorKeepsWhatWasTypedAndSaysWhy)
{
    addEntries({{QStringLiteral("Ranní kontrola"), QStringLiteral("10"), 1, false, QVariant()}});
    entries->open();
    const struct {
        const char *field;
        EditorKind kind;
        const char *typed;
        const char *message; // nullptr: taken
    } cases[] = {
        {"Cas", EditorKind::Time, "25:99", "Neplatný čas „25:99“ — zadejte hodiny a minuty, např. 7:45"},
        {"Km", EditorKind::Number, "12 km", "Neplatné číslo „12 km“ — zadejte číslo, např. 12,5"},
        {"Km", EditorKind::Number, "12,5", nullptr},
        {"Cas", EditorKind::Time, "7.45", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case builds a field editor outside any grid, bound to one field, and checks that
        // the text stays as typed whether it is refused or taken.
        DataLineEdit edit(*entries, QString::fromLatin1(c.field), c.kind);
        edit.setText(QString::fromUtf8(c.typed));
        edit.setModified(true);
        EXPECT_EQ(edit.commit(), c.message == nullptr);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.typed)) << "what was typed stays";
        EXPECT_EQ(edit.property(TypedInput::RefusalProperty).toString(),
                  c.message ? QString::fromUtf8(c.message) : QString());
        // A taken value leaves the dataset in edit; posting it here lets the final checks read the
        // stored values.
        if (entries->isEditing())
            entries->post();
    }
    // Only the accepted cases, 12,5 and 7.45, reach the fields; the refused ones wrote nothing.
    EXPECT_DOUBLE_EQ(entries->fieldByName(QStringLiteral("Km")).asFloat(), 12.5);
    EXPECT_EQ(entries->fieldByName(QStringLiteral("Cas")).asDateTime().time(), QTime(7, 45));
}

} // namespace
