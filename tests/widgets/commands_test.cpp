/*
 * Drives the guarded command runner, the record navigator, the data-aware field editors, window
 * placement and the clock label against the fixture's dataset. Each test builds its widget on the
 * fixture's entries, triggers commands or types keys, then checks the dataset's state, current
 * record and record count, the rows read back by SQL, and the questions and errors the fixture's
 * messages recorded. Tests that type need their window shown and active first, so the simulated
 * keys reach the editor.
 */
#include "gridfixture.h"
#include "gridtyping.h"

#include "widgets/clocklabel.h"
#include "widgets/datacheckbox.h"
#include "widgets/datagrid.h"
#include "widgets/datalineedit.h"
#include "widgets/guard.h"
#include "widgets/recordnavigator.h"
#include "widgets/windowplacement.h"

#include "dataset/error.h"

#include <QToolButton>
#include <stdexcept>

using namespace widgets;
using namespace widgets_testing;

namespace {

// Each case's body runs through runGuarded: the result says whether the body completed, and the
// recording shows which errors reached the user. A dataset::Abort returns false and shows nothing,
// while a dataset::Error and a std::exception both return false and show their own text.
TEST(RunGuardedTest, SwallowsTheSilentAbortAndShowsEveryOtherError)
{
    RecordingMessages messages;
    struct Case {
        const char *name;
        std::function<void()> body;
        bool completed;
        QStringList shown;
    };
    const QList<Case> cases{
        {"completes", [] {}, true, {}},
        {"silent abort", [] { throw dataset::Abort{}; }, false, {}},
        {"data error", [] { throw dataset::Error(QStringLiteral("Záznam nelze uložit !")); }, false,
         {QStringLiteral("Záznam nelze uložit !")}},
        {"other exception", [] { throw std::runtime_error("disk full"); }, false, {QStringLiteral("disk full")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so each case is checked only against the errors its own body
        // caused.
        messages.errors.clear();
        EXPECT_EQ(runGuarded(c.body), c.completed);
        EXPECT_EQ(messages.errors, c.shown);
    }
}

class CommandsTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // Two records, so record numbers run 0 and 1: Last lands on 1, and the delete test can
        // count 2, 1, 0.
        addEntries({{QStringLiteral("první"), QStringLiteral("10"), 1, false, QVariant()},
                    {QStringLiteral("druhý"), QStringLiteral("20"), 2, false, QVariant()}});
        entries->open();
    }
};

TEST_F(CommandsTest, TheNavigatorShowsTheChosenButtonsWithCzechHints)
{
    RecordNavigator navigator(*entries, RecordNavigator::Buttons(RecordNavigator::StandardButtons));
    const QList<std::pair<RecordNavigator::Button, QString>> hints{
        {RecordNavigator::First, QStringLiteral("První záznam")},
        {RecordNavigator::Prior, QStringLiteral("Předchozí záznam")},
        {RecordNavigator::Next, QStringLiteral("Následující záznam")},
        {RecordNavigator::Last, QStringLiteral("Poslední záznam")},
        {RecordNavigator::Insert, QStringLiteral("Nový záznam")},
        {RecordNavigator::Delete, QStringLiteral("Smazat záznam")},
        {RecordNavigator::Edit, QStringLiteral("Editace záznamu")},
        {RecordNavigator::Post, QStringLiteral("Uložit změny")},
        {RecordNavigator::Cancel, QStringLiteral("Zrušit změny ")},
        {RecordNavigator::Refresh, QStringLiteral("Osvežit data")},
    };
    for (const auto &[button, hint] : hints) {
        // ASSERT ends the test on a missing button, because the next line would call toolTip
        // through a null pointer.
        ASSERT_NE(navigator.button(button), nullptr) << hint.toStdString();
        EXPECT_EQ(navigator.button(button)->toolTip(), hint);
    }
    // Filter and SaveBookmark are not part of StandardButtons, so no button is made for them.
    EXPECT_EQ(navigator.button(RecordNavigator::Filter), nullptr);
    EXPECT_EQ(navigator.button(RecordNavigator::SaveBookmark), nullptr);

    RecordNavigator noNew(*entries, RecordNavigator::Buttons(RecordNavigator::StandardButtons & ~RecordNavigator::Insert));
    EXPECT_EQ(noNew.button(RecordNavigator::Insert), nullptr);
}

TEST_F(CommandsTest, TheNavigatorMovesEditsAndDeletesAskingOnlyWhenSetTo)
{
    RecordNavigator navigator(*entries, RecordNavigator::Buttons(RecordNavigator::AllButtons));
    // With two records, Last moves to record 1, the final one, and that must disable Next.
    navigator.trigger(RecordNavigator::Last);
    EXPECT_EQ(entries->recNo(), 1);
    EXPECT_FALSE(navigator.button(RecordNavigator::Next)->isEnabled());
    // The bookmark saved on record 1 survives the move to First, so GotoBookmark returns to record
    // 1.
    navigator.trigger(RecordNavigator::SaveBookmark);
    navigator.trigger(RecordNavigator::First);
    navigator.trigger(RecordNavigator::GotoBookmark);
    EXPECT_EQ(entries->recNo(), 1);

    navigator.trigger(RecordNavigator::Edit);
    EXPECT_TRUE(navigator.button(RecordNavigator::Post)->isEnabled());
    entries->fieldByName(QStringLiteral("Popis")).setValue(QStringLiteral("změněný"));
    // Cancel drops the unposted change, so the field reads its stored value again.
    navigator.trigger(RecordNavigator::Cancel);
    EXPECT_EQ(entries->fieldByName(QStringLiteral("Popis")).asString(), QStringLiteral("druhý"));

    navigator.setConfirmDelete(true);
    // The recording answers the delete question with this value: false keeps the record and true
    // lets it go.
    messages.answer = false;
    navigator.trigger(RecordNavigator::Delete);
    EXPECT_EQ(entries->recordCount(), 2);
    messages.answer = true;
    navigator.trigger(RecordNavigator::Delete);
    EXPECT_EQ(entries->recordCount(), 1);
    // With confirmation off, the third delete runs without asking, so the number of questions
    // stays at the two asked before.
    navigator.setConfirmDelete(false);
    navigator.trigger(RecordNavigator::Delete);
    EXPECT_EQ(entries->recordCount(), 0);
    EXPECT_EQ(messages.questions.size(), 2);
}

TEST_F(CommandsTest, TheNavigatorOfAReadOnlyGridNeitherInsertsNorDeletes)
{
    DataGrid grid(*entries, {ColumnSpec::text(QStringLiteral("Popis"))});
    grid.setReadOnly(true);
    RecordNavigator navigator(*entries, RecordNavigator::Buttons(RecordNavigator::StandardButtons));
    // Linking the grid makes the navigator follow the grid's read-only setting: Insert, Edit and
    // Delete are all refused, and the dataset stays in Browse with both records.
    navigator.setGrid(&grid);
    navigator.trigger(RecordNavigator::Insert);
    navigator.trigger(RecordNavigator::Edit);
    navigator.trigger(RecordNavigator::Delete);
    EXPECT_EQ(entries->state(), dataset::DatasetState::Browse);
    EXPECT_EQ(entries->recordCount(), 2);
}

TEST_F(CommandsTest, FieldEditorsFollowTheDatasetAndWriteThroughIt)
{
    QWidget window;
    auto *text = new DataLineEdit(*entries, QStringLiteral("Popis"), EditorKind::Auto, &window);
    auto *check = new DataCheckBox(*entries, QStringLiteral("DUL"), QStringLiteral("Důležitá"), &window);
    window.show();
    // The window must be active before typing, or the simulated keys would not reach the focused
    // editor.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(text->text(), QStringLiteral("první"));
    entries->next();
    EXPECT_EQ(text->text(), QStringLiteral("druhý"));

    text->setFocus();
    // Selecting everything first makes the typed text replace the old value instead of being added
    // to it.
    text->selectAll();
    typeText(text, QStringLiteral("ďábelská řeč"));
    pressKey(text, Qt::Key_Return);
    EXPECT_EQ(entries->fieldByName(QStringLiteral("Popis")).asString(), QStringLiteral("ďábelská řeč"));
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(entries->fieldByName(QStringLiteral("DUL")).asBoolean()) << "a tick reaches the dataset at once";
    entries->post();
    // Filtering on DUL = 1 proves that the text and the tick were posted into the same row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Popis FROM Prubeh WHERE DUL = 1")).toString(), QStringLiteral("ďábelská řeč"));
}

TEST(WindowPlacementTest, AWindowCoversTheMainWindowLessThirtyPixels)
{
    QWidget main;
    main.move(40, 30);
    main.resize(900, 700);
    QWidget window;
    // Worked example: the main window is 900 by 700 at (40, 30), so the covering window gets the
    // same position and a height of 700 - 30 = 670.
    WindowPlacement::coverMainWindow(window, main);
    EXPECT_EQ(window.pos(), main.pos());
    EXPECT_EQ(window.size(), QSize(900, 670));
}

TEST(ClockLabelTest, ShowsTheShortDateAndHoursAndMinutes)
{
    ClockLabel clock;
    // A fixed clock makes the text predictable: 7:05:59 on 5 January 2024 shows the day and month
    // without leading zeros, two spaces, then hours and minutes with the seconds dropped.
    clock.setNow([] { return QDateTime(QDate(2024, 1, 5), QTime(7, 5, 59)); });
    EXPECT_EQ(clock.text(), QStringLiteral("5.1.2024  7:05"));
}

} // namespace
