// The history window opened from the diary's grids: the versions of the
// current row with the grid's captions, the deleted entries of the shift,
// and what it says when there is nothing to show.
#include "diaryfixture.h"
#include "widgets/contextmenutexts.h"

#include "datastore/rowhistory.h"
#include "history/historyform.h"
#include "widgets/datasetmodel.h"

#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using dataset::DateTime;
using diary::Denik2007Form;
using history::HistoryForm;
using namespace Qt::Literals::StringLiterals;
using testing_support::at;

class HistoryWindowTest : public diary_testing::DiaryTest {
protected:
    // Visible history windows are deleted before the base teardown, so a window left open by a
    // failed expectation is not counted by openHistories in the next test.
    void TearDown() override
    {
        for (HistoryForm *window : openHistories())
            delete window;
        DiaryTest::TearDown();
    }

    // Only visible top-level HistoryForm widgets are collected, so a window hidden by Esc no
    // longer counts as open.
    static QList<HistoryForm *> openHistories()
    {
        QList<HistoryForm *> windows;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<HistoryForm *>(widget); window && window->isVisible())
                windows << window;
        return windows;
    }

    // Ctrl+H in a grid of the diary: the one history window it opened.
    HistoryForm *historyOf(widgets::DataGrid &grid)
    {
        focus(grid);
        press(Qt::Key_H, Qt::ControlModifier);
        // EXPECT rather than ASSERT because this helper returns a value; on an empty list value(0)
        // yields nullptr, which each caller stops on with ASSERT_TRUE.
        const QList<HistoryForm *> windows = openHistories();
        EXPECT_EQ(windows.size(), 1);
        return windows.value(0);
    }

    // A trip of the diary's shift typed through the data module.
    qlonglong postTrip(const QString &note)
    {
        // The trip gets plate 1A01, start 8:00 and the given note. Its ID is read only after post,
        // once the record is stored.
        dataset::Dataset &trips = *dm->VyjezdyTable;
        trips.append();
        trips[u"SPZ"_s].setValue(u"1A01"_s);
        trips[u"Od"_s].setValue(at(8, 0));
        trips[u"Poznamka"_s].setValue(note);
        trips.post();
        return trips[u"ID"_s].asInteger();
    }

    // Tests compare against the caption the grid itself shows for a field, not a hard-coded text.
    static QString captionIn(widgets::DataGrid &grid, const QString &field)
    {
        const widgets::DatasetModel &model = grid.datasetModel();
        return model.caption(model.columnOfField(field));
    }

    // The texts of the change rows under a version: caption -> "old → new".
    static QHash<QString, QString> changesUnder(const QTreeWidgetItem *version)
    {
        // Column 4 holds the caption and column 5 the value text. Two rows with the same caption
        // would overwrite each other in the hash, which the duplicate-caption test relies on being
        // avoided.
        QHash<QString, QString> changes;
        for (int i = 0; i < version->childCount(); ++i)
            changes.insert(version->child(i)->text(4), version->child(i)->text(5));
        return changes;
    }
};

TEST_P(HistoryWindowTest, CtrlHOnATripShowsItsVersionsWithTheGridsCaptionsOldToNew)
{
    widgets::DataGrid &trips = grid(Denik2007Form::TripGrid);
    const qlonglong trip = postTrip(u"první"_s);
    // The user and clock are changed after the first post, so only the second version carries
    // Beneš and 11.1.2008 11:15.
    session.LoginUser = u"Beneš"_s;
    clock.set(DateTime::make(QDate(2008, 1, 11), QTime(11, 15)));
    dataset::Dataset &data = *dm->VyjezdyTable;
    data.edit();
    data[u"Poznamka"_s].setValue(u"Pluh 'A' vadný"_s);
    data[u"Od"_s].setValue(at(8, 30));
    data.post();
    QApplication::processEvents();

    HistoryForm *history = historyOf(trips);
    ASSERT_TRUE(history);
    EXPECT_EQ(history->windowTitle(), HistoryForm::Caption);
    EXPECT_EQ(history->request().id.toLongLong(), trip);
    EXPECT_TRUE(history->deletedRows()) << "a diary grid offers the deleted entries of the shift";
    EXPECT_FALSE(history->versionsNotice().isVisible());
    QTreeWidget &versions = history->versions();
    // One version for the insert ("+") and one for the edit ("0"), oldest first.
    ASSERT_EQ(versions.topLevelItemCount(), 2);
    const QTreeWidgetItem *created = versions.topLevelItem(0);
    const QTreeWidgetItem *edited = versions.topLevelItem(1);
    EXPECT_EQ(created->text(3), datastore::RowHistory::actionText(u"+"_s));
    EXPECT_EQ(edited->text(3), datastore::RowHistory::actionText(u"0"_s));
    // Only the prefix is checked, so the cell may carry more text after the minute.
    EXPECT_TRUE(edited->text(0).startsWith(u"11.1.2008 11:15"_s)) << edited->text(0).toStdString();
    EXPECT_TRUE(edited->text(1).startsWith(u"Beneš"_s));
    // The workstation column holds at most the first 40 characters of the name.
    EXPECT_EQ(edited->text(2), dm->workstationName().left(40));

    const QHash<QString, QString> changes = changesUnder(edited);
    // Only the note and Od were changed in the edit, so exactly two change rows are expected. SPZ
    // is unchanged and must not appear.
    EXPECT_EQ(changes.size(), 2) << QStringList(changes.keys()).join(u'|').toStdString();
    EXPECT_EQ(changes.value(captionIn(trips, u"Poznamka"_s)), u"první → Pluh 'A' vadný"_s);
    EXPECT_EQ(changes.value(captionIn(trips, u"Od"_s)), u"8:00 → 8:30"_s);
    // In the creation version the old value of each field is shown as HistoryForm::EmptyValue.
    EXPECT_EQ(changesUnder(created).value(captionIn(trips, u"SPZ"_s)), HistoryForm::EmptyValue + u" → 1A01"_s);
}

TEST_P(HistoryWindowTest, FieldsWhoseCaptionsDoNotTellThemApartAreNamedAndEscCloses)
{
    widgets::DataGrid &trips = grid(Denik2007Form::TripGrid);
    // This precondition makes the test meaningful: without a shared caption the two check boxes
    // would be told apart anyway.
    ASSERT_EQ(captionIn(trips, u"OznameniB"_s), captionIn(trips, u"NakladkaB"_s)) << "the grid's check boxes share \"-\"";
    postTrip(u"první"_s);
    dataset::Dataset &data = *dm->VyjezdyTable;
    data.edit();
    data[u"OznameniB"_s].setValue(true);
    data[u"NakladkaB"_s].setValue(true);
    data[u"Poznamka"_s].setValue(u"druhá"_s);
    data.post();
    QApplication::processEvents();

    HistoryForm *history = historyOf(trips);
    ASSERT_TRUE(history);
    ASSERT_EQ(history->versions().topLevelItemCount(), 2);
    const QHash<QString, QString> changes = changesUnder(history->versions().topLevelItem(1));
    const QString checkBox = captionIn(trips, u"OznameniB"_s);
    // When captions collide, the field name is appended in parentheses, e.g. "- (OznameniB)". A
    // unique caption like the note's stays bare.
    EXPECT_TRUE(changes.contains(checkBox + u" (OznameniB)"_s)) << QStringList(changes.keys()).join(u'|').toStdString();
    EXPECT_TRUE(changes.contains(checkBox + u" (NakladkaB)"_s));
    EXPECT_TRUE(changes.contains(captionIn(trips, u"Poznamka"_s))) << "a caption of its own stays alone";

    // Esc is only delivered once the window is active; afterwards the window is hidden, not
    // deleted.
    history->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(history));
    QTest::keyClick(&history->versions(), Qt::Key_Escape);
    EXPECT_FALSE(history->isVisible());
}

TEST_P(HistoryWindowTest, TheContextMenuOfAGridOffersTheHistory)
{
    // The diary form is opened before the trip is posted, so the grid shows the row. Its context
    // menu then holds exactly one entry, the history.
    form();
    postTrip(u"x"_s);
    widgets::DataGrid &trips = grid(Denik2007Form::TripGrid);
    focus(trips);
    EXPECT_EQ(widgets_testing::contextMenuTexts(trips), QStringList{widgets::DataGrid::HistoryText});
}

TEST_P(HistoryWindowTest, TheDeletedEntriesOfTheShiftAreListedWithTheirLastValues)
{
    form();
    const qlonglong trip = postTrip(u"poslední 'slovo'"_s);
    // The trip is located and removed, which leaves it only among the deleted entries of the
    // shift.
    ASSERT_TRUE(dm->VyjezdyTable->locate(u"ID"_s, trip));
    dm->VyjezdyTable->remove();
    QApplication::processEvents();

    widgets::DataGrid &trips = grid(Denik2007Form::TripGrid);
    HistoryForm *history = historyOf(trips);
    ASSERT_TRUE(history);
    ASSERT_TRUE(history->deletedRows());
    // Tab 1 is the deleted-entries tab. Its title is checked against HistoryForm::DeletedTab.
    history->tabs().setCurrentIndex(1);
    EXPECT_EQ(history->tabs().tabText(1), HistoryForm::DeletedTab);
    QTreeWidget &deleted = *history->deletedRows();
    ASSERT_EQ(deleted.topLevelItemCount(), 1);
    const QTreeWidgetItem *row = deleted.topLevelItem(0);
    // The row's header starts with the table caption of Vyjezdy and contains the deleted trip's
    // ID.
    EXPECT_TRUE(row->text(0).contains(QString::number(trip)));
    EXPECT_TRUE(row->text(0).startsWith(HistoryForm::tableCaption(u"Vyjezdy"_s)));
    // Under a deleted row, column 5 holds the last value, not an "old → new" pair. The start shows
    // as 8:00, as in the grid.
    const QHash<QString, QString> values = changesUnder(row);
    EXPECT_EQ(values.value(captionIn(trips, u"Poznamka"_s)), u"poslední 'slovo'"_s);
    EXPECT_EQ(values.value(captionIn(trips, u"SPZ"_s)), u"1A01"_s);
    EXPECT_EQ(values.value(captionIn(trips, u"Od"_s)), u"8:00"_s);
}

TEST_P(HistoryWindowTest, TheWindowSaysWhyItShowsNothing)
{
    // Each case pairs a login level and history setting with a grid and the text the notice must
    // contain.
    const struct {
        const char *name;
        const char *level;
        bool historyOn;
        Denik2007Form::Grid grid;
        QString said;
    } cases[] = {
        {"level 4", "4", true, Denik2007Form::TripGrid, datastore::RowHistory::LevelFourRefusal},
        {"history off", "1", false, Denik2007Form::TripGrid, datastore::RowHistory::HistoryOffNotice},
        {"a grid without rows", "1", true, Denik2007Form::TripCourseGrid, HistoryForm::NoRowText},
    };
    // One trip in the last shift, so the trip grid has a current row while the trip course grid
    // stays empty.
    addEntry(u"Vyjezdy"_s, lastShift, {u"Od"_s, u"SPZ"_s}, {at(7, 0), u"1A01"_s});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // xShadow in Nastav switches the history on or off for the case.
        setup->exec(u"UPDATE Nastav SET xShadow = ?"_s, {c.historyOn});
        // Each case logs in as Host at the case's level for centre 10.
        login(u"Host"_s, QString::fromLatin1(c.level), u"10"_s);
        HistoryForm *history = historyOf(grid(c.grid));
        ASSERT_TRUE(history);
        EXPECT_TRUE(history->versionsNotice().isVisible());
        EXPECT_TRUE(history->versionsNotice().text().contains(c.said)) << history->versionsNotice().text().toStdString();
        // The deleted tab is checked only for the trip grid cases; the row-less course case checks
        // just the versions notice.
        if (c.grid == Denik2007Form::TripGrid) {
            history->tabs().setCurrentIndex(1);
            EXPECT_TRUE(history->deletedNotice()->text().contains(c.said));
        }
        // The window, form and data module are torn down per case, so the next case starts from a
        // fresh login with its own settings.
        delete history;
        closeForm();
        delete form_;
        dm.reset();
    }
}

// Every test runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, HistoryWindowTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
