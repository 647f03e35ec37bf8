// Opening and closing the diary window, its header and the lists it limits.
#include "diaryfixture.h"

#include "widgets/datalineedit.h"
#include "widgets/recordnavigator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

using diary::Denik2007Form;
using namespace Qt::Literals::StringLiterals;

class OpeningTest : public diary_testing::DiaryTest {};

// The form opens positioned on lastShift, the fixture's later shift of the own centre, with the
// Trips tab current and keyboard focus inside the trip grid.
TEST_P(OpeningTest, OpensOnTheLastShiftOfTheOwnCentreWithTheTripsGridFocused)
{
    Denik2007Form &w = form();
    dataset::Dataset &shifts = *dm->SluzbaTable;
    EXPECT_EQ(shifts.fieldByName(u"ID"_s).asInteger(), lastShift);
    // Two shifts are loaded, and the failure message names the limit: only the own centre's
    // shifts, so a count above two means shifts of other centres were loaded.
    EXPECT_EQ(shifts.recordCount(), 2) << "only the own centre's shifts";
    EXPECT_EQ(w.tabs().currentIndex(), int(Denik2007Form::Trips));
    EXPECT_EQ(w.tabs().tabText(Denik2007Form::Trips), u"&Výjezdy vozidel"_s);
    // isAncestorOf rather than equality, so the test passes whichever child of the grid holds the
    // focus.
    EXPECT_TRUE(w.grid(Denik2007Form::TripGrid)->isAncestorOf(QApplication::focusWidget()));
    // The window takes the main window's position and width and is 30 pixels shorter than it.
    EXPECT_EQ(w.pos(), main_->pos());
    EXPECT_EQ(w.width(), main_->width());
    EXPECT_EQ(w.height(), main_->height() - 30);
    // The picker shows the record number of the current shift, not its ID.
    EXPECT_EQ(w.recordPicker().currentText(), u"2"_s);
    // Every command button starts disabled; the button's text labels any failure.
    for (QToolButton *button : w.commandButtons())
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    // A lower bound on the count, so the loop above cannot pass on an empty or shrunken list.
    EXPECT_GE(w.commandButtons().size(), 12);
}

TEST_P(OpeningTest, TheCaptionNamesTheSeasonTheDatabaseKeeps)
{
    // The year stored in Nastav.Rok becomes a season "Y/Y+1" in the caption; an empty Rok leaves
    // the bare title with no season.
    const struct {
        const char *year;
        const char *caption;
    } cases[] = {{"2008", "Deník zimní údržby 2008/2009"},
                 {"2011", "Deník zimní údržby 2011/2012"},
                 {"", "Deník zimní údržby"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.year);
        // TearDown and dm.reset drop the window and data module of the previous pass, so the next
        // form() builds them again after the UPDATE and shows the new year.
        TearDown();
        dm.reset();
        setup->exec(u"UPDATE Nastav SET Rok = ?"_s, {QString::fromLatin1(c.year)});
        EXPECT_EQ(form().windowTitle(), QString::fromUtf8(c.caption));
    }
}

TEST_P(OpeningTest, ThePickerListsTheCentresShiftsUnderItsOwnCaptions)
{
    Denik2007Form &w = form();
    QAbstractItemModel &list = *w.recordPicker().model();
    // The combo's popup must be a table view for the column captions to be read; ASSERT stops the
    // test before a null is dereferenced.
    auto *view = qobject_cast<QTableView *>(w.recordPicker().view());
    ASSERT_NE(view, nullptr);
    QStringList captions;
    // Only columns the view shows are collected, so columns the model holds but hides do not take
    // part in the comparison.
    for (int column = 0; column < list.columnCount(); ++column)
        if (!view->isColumnHidden(column))
            captions << list.headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{u"Záznam"_s, u"ze dne"_s, u"den"_s, u"DS"_s}));
    // The own centre's two shifts, listed by ascending record number in the first column.
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.index(0, 0).data().toString(), u"1"_s);
    EXPECT_EQ(list.index(1, 0).data().toString(), u"2"_s);
    EXPECT_EQ(w.recordPicker().maxVisibleItems(), 15);
}

// "&Od:" and "&Do:" share their letters with "P&ohotovost" and "&Dílny":
// in the header's editors they go to the line, elsewhere to the tab.
TEST_P(OpeningTest, AnAcceleratorSharedByAHeaderLineAndATabGoesWhereTheFocusIs)
{
    Denik2007Form &w = form();
    // The form opens with focus in the tabs (the trip grid), so this is the starting point for the
    // tab cases.
    QWidget *inTabs = QApplication::focusWidget();
    ASSERT_TRUE(w.tabs().isAncestorOf(inTabs));
    // fromHeader picks where focus starts, editor is the header line that must receive focus (null
    // in the tab cases), and tab is the tab that must be current after each press.
    const struct {
        bool fromHeader;
        Qt::Key key;
        const char *editor; // focused in the header, or none
        Denik2007Form::Tab tab;
    } cases[] = {
        {true, Qt::Key_O, "ZDNE", Denik2007Form::Trips},
        {true, Qt::Key_D, "NDNE", Denik2007Form::Trips},
        {false, Qt::Key_O, nullptr, Denik2007Form::Standby},
        {false, Qt::Key_D, nullptr, Denik2007Form::Workshops},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() + (c.fromHeader ? " in the header" : " in a tab"));
        // Each case starts back on Trips, so a tab switched to by the previous case cannot make
        // the expected tab current by accident.
        w.tabs().setCurrentIndex(Denik2007Form::Trips);
        // Header cases start in the NOC editor, tab cases in the trip grid; the static_cast gives
        // both branches of the conditional the same pointer type.
        QWidget *start = c.fromHeader ? static_cast<QWidget *>(w.headerEditor(u"NOC"_s)) : w.grid(Denik2007Form::TripGrid);
        start->setFocus(Qt::MouseFocusReason);
        // Lets the focus change take effect before keys are sent.
        QApplication::processEvents();
        // Two presses: the second starts from wherever the first moved the focus, and must land on
        // the same tab and editor, so a repeated accelerator does not move on to the other widget
        // sharing its letter.
        for (int press = 0; press < 2; ++press) {
            // The key goes to the currently focused widget, as a real key press would.
            QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
            QApplication::processEvents();
            // In the header cases the tab stays Trips; in the tab cases it switches to Standby or
            // Workshops.
            EXPECT_EQ(w.tabs().currentIndex(), int(c.tab)) << "press " << press;
            if (c.editor) {
                EXPECT_EQ(QApplication::focusWidget(), w.headerEditor(QString::fromLatin1(c.editor)));
            }
        }
    }
}

TEST_P(OpeningTest, TheTabsComeInTheirOrderEachWithAnAccelerator)
{
    Denik2007Form &w = form();
    // Ten captions in tab order; "Výkony " has no accelerator and so no entry in the table below,
    // and the trailing spaces in two captions are part of the expected text.
    const QStringList captions{u"&Počasí"_s,     u"E&xterní disp."_s, u"P&ohotovost"_s, u"&Výjezdy vozidel"_s,
                               u"Výkony "_s,     u"Prů&běh služby"_s, u"&Sjízdnost"_s,  u"&Nakládka "_s,
                               u"&Dílny"_s,      u"&Upozornění"_s};
    ASSERT_EQ(w.tabs().count(), captions.size());
    for (int tab = 0; tab < captions.size(); ++tab)
        EXPECT_EQ(w.tabs().tabText(tab), captions[tab]);
    // Nine accelerators for the ten tabs, ending on Trips.
    const struct {
        Qt::Key key;
        Denik2007Form::Tab tab;
    } accelerators[] = {{Qt::Key_P, Denik2007Form::Weather},      {Qt::Key_X, Denik2007Form::ExternalDispatchers},
                        {Qt::Key_O, Denik2007Form::Standby},      {Qt::Key_B, Denik2007Form::Course},
                        {Qt::Key_S, Denik2007Form::Passability},  {Qt::Key_N, Denik2007Form::Loading},
                        {Qt::Key_D, Denik2007Form::Workshops},    {Qt::Key_U, Denik2007Form::Notices},
                        {Qt::Key_V, Denik2007Form::Trips}};
    // Each key is sent from wherever the previous key left the focus, so the cases run in sequence
    // rather than from one fixed start.
    for (const auto &a : accelerators) {
        QTest::keyClick(QApplication::focusWidget(), a.key, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(w.tabs().currentIndex(), int(a.tab)) << w.tabs().tabText(a.tab).toStdString();
    }
}

TEST_P(OpeningTest, AnUnknownRecordNumberBeepsAndKeepsTheShift)
{
    Denik2007Form &w = form();
    QLineEdit *typed = w.recordPicker().lineEdit();
    // The cases chain: "3" and "x" match no record, so the form beeps and stays on the last shift;
    // "1" moves silently to the first; "9" beeps and stays there; "2" returns to the last.
    // Reordering them changes the expected shift.
    const struct {
        const char *text;
        qlonglong shift;
        int beeps;
    } cases[] = {{"3", lastShift, 1}, {"x", lastShift, 1}, {"1", firstShift, 0}, {"9", firstShift, 1},
                 {"2", lastShift, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Resets the beep counter, so each case counts only its own beeps.
        op.clear();
        typed->setFocus();
        // Selecting the old text makes the typed characters replace it instead of being appended,
        // e.g. "2" then "3" would otherwise give "23".
        typed->selectAll();
        QTest::keyClicks(typed, QString::fromLatin1(c.text));
        QTest::keyClick(typed, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(op.beeps, c.beeps);
        EXPECT_EQ(dm->SluzbaTable->fieldByName(u"ID"_s).asInteger(), c.shift);
    }
}

TEST_P(OpeningTest, TheDayLineStoresTheNightFieldAndHeaderEditsAreStoredAtOnce)
{
    Denik2007Form &w = form();
    const struct {
        const char *editor;
        const char *text;
        const char *column;
    } lines[] = {{"NOC", "Jasno, -5 °C", "Noc"}, {"DEN", "Sněžení", "Den"}};
    for (const auto &line : lines) {
        SCOPED_TRACE(line.editor);
        widgets::DataLineEdit *editor = w.headerEditor(QString::fromLatin1(line.editor));
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        editor->selectAll();
        widgets_testing::typeText(editor, QString::fromUtf8(line.text));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // Return has posted the edit: the dataset is back in Browse, not left in edit.
        EXPECT_EQ(dm->SluzbaTable->state(), dataset::DatasetState::Browse);
        // Read back with a separate query on the current shift's row, so the value must be in the
        // database, not just in the dataset.
        EXPECT_EQ(scalar(u"SELECT "_s + QString::fromLatin1(line.column) + u" FROM Sluzba WHERE ID = ?"_s,
                         {lastShift})
                      .toString(),
                  QString::fromUtf8(line.text));
    }
    EXPECT_EQ(w.headerEditor(u"NOC"_s)->toolTip(), u"Předpověď počasí na den"_s);
}

TEST_P(OpeningTest, LevelThreeCannotChangeTheCentreOrTheStartOfAShift)
{
    const struct {
        const char *level;
        bool readOnly;
    } cases[] = {{"1", false}, {"2", false}, {"3", true}, {"4", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        // Drops the window and data module so the login below, with the case's level and centre
        // "10", applies to a fresh form.
        TearDown();
        dm.reset();
        login(u"Novák"_s, QString::fromLatin1(c.level), u"10"_s);
        Denik2007Form &w = form();
        EXPECT_EQ(w.headerEditor(u"DS"_s)->isReadOnly(), c.readOnly);
        EXPECT_EQ(w.headerEditor(u"OdHod"_s)->isReadOnly(), c.readOnly);
        EXPECT_FALSE(w.headerEditor(u"ZDNE"_s)->isReadOnly());
        EXPECT_TRUE(w.headerEditor(u"NDNE"_s)->isReadOnly());
    }
}

// Level "3" bound to its centre: own staff, vehicles and circuits in every
// list but the external dispatchers', and no limits after closing.
TEST_P(OpeningTest, ALevelThreeUserBoundToTheCentreSeesOwnListsUntilTheWindowCloses)
{
    login(u"Novák"_s, u"3"_s, u"10"_s);
    // Set after login and before form(), so the window opens with the user bound to the centre.
    session.LoginJenDS = true;
    Denik2007Form &w = form();
    // Collects the distinct DS values of a list's rows; a list limited to the own centre gives
    // exactly {"10"}, and an empty list gives an empty result and fails.
    const auto centresOf = [](dataset::Dataset &list) {
        QStringList centres;
        for (int row = 0; row < list.recordCount(); ++row)
            centres << list.valueAt(row, list.fieldIndex(u"DS"_s)).toString();
        centres.removeDuplicates();
        return centres;
    };
    // Staff, vehicles and circuits all hold only centre 10 while the window is open.
    for (dataset::Dataset *list : {dm->LidiTable, dm->SPZTable, dm->OkruhyTable})
        EXPECT_EQ(centresOf(*list), QStringList{u"10"_s}) << list->name().toStdString();

    // Focusing the external dispatchers' grid changes the lists: LidiTable then holds the
    // dispatchers of every centre, 3 rows, and SPZTable a single row.
    w.tabs().setCurrentIndex(Denik2007Form::ExternalDispatchers);
    focus(*w.grid(Denik2007Form::ExternalDispatcherGrid));
    EXPECT_EQ(dm->LidiTable->recordCount(), 3) << "every centre's dispatchers";
    EXPECT_EQ(dm->SPZTable->recordCount(), 1);
    // Focusing the Standby grid brings the own-centre limit back on LidiTable.
    w.tabs().setCurrentIndex(Denik2007Form::Standby);
    focus(*w.grid(Denik2007Form::StandbyGrid));
    EXPECT_EQ(centresOf(*dm->LidiTable), QStringList{u"10"_s});

    // After closing, all lists hold every centre's rows again and LidiTable's filter is off.
    closeForm();
    EXPECT_EQ(dm->LidiTable->recordCount(), 3);
    EXPECT_EQ(dm->SPZTable->recordCount(), 2);
    EXPECT_EQ(dm->OkruhyTable->recordCount(), 2);
    EXPECT_FALSE(dm->LidiTable->isFiltered());
}

TEST_P(OpeningTest, ClosingPostsAChangedRowAndLeavesANewRowAlone)
{
    // A weather row of the current shift exists before the form opens, so the form loads it as its
    // only report.
    const qlonglong weather = addEntry(u"Pocasi"_s, lastShift, {u"Poznamka"_s}, {u"ráno"_s});
    form();
    dataset::Dataset &reports = *dm->PocasiTable;
    ASSERT_EQ(reports.recordCount(), 1);
    // The edit is left pending, not posted, so only closing can write it.
    reports.edit();
    reports.fieldByName(u"Poznamka"_s).setValue(u"večer"_s);
    dataset::Dataset &notices = *dm->DilnyTable;
    // A new Dilny row, also left unposted.
    notices.append();
    notices.fieldByName(u"Popis"_s).setValue(u"Výměna radlice"_s);

    closeForm();
    // Closing posted the pending edit and left the dataset in Browse, while the appended row was
    // not written: Dilny stays empty.
    EXPECT_EQ(scalar(u"SELECT Poznamka FROM Pocasi WHERE ID = ?"_s, {weather}).toString(), u"večer"_s);
    EXPECT_EQ(reports.state(), dataset::DatasetState::Browse);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dilny"_s), 0);
}

// Every test above runs twice, once on SQLite and once on PostgreSQL, with engineParamName naming
// each run.
INSTANTIATE_TEST_SUITE_P(Engines, OpeningTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
