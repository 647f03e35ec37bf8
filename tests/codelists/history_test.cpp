// The history window opened from a code-list window: the versions of the
// current row with the list's captions; a level "3" user sees the history
// of the own centre's rows only.
#include "codelistfixture.h"

#include "codelists/tcispocasiform.h"
#include "datastore/rowhistory.h"
#include "history/historyform.h"
#include "widgets/datasetmodel.h"

#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>

namespace {

using codelists::CodeListForm;
using history::HistoryForm;
using namespace Qt::Literals::StringLiterals;

// Fixture for the history window: helpers open a code list, change rows through its dataset and
// press Ctrl+H on the grid. Each test runs once per database engine.
class CodeListHistoryTest : public codelist_testing::CodeListTest {
protected:
    // Collects every HistoryForm that is currently a top-level widget. historyOf compares this
    // list before and after the key press to find the window the press opened.
    static QList<HistoryForm *> histories()
    {
        QList<HistoryForm *> windows;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<HistoryForm *>(widget))
                windows << window;
        return windows;
    }

    // Ctrl+H on the list's grid at the row whose circuit is given.
    std::unique_ptr<HistoryForm> historyOf(CodeListForm &w, const QString &circuit)
    {
        // Ctrl+H reports on the current row, so the row must be located first. If it is not found,
        // the history shown belongs to whatever row was current.
        EXPECT_TRUE(w.dataset().locate(u"Okruh"_s, circuit));
        // The window must be active and the grid focused, or the shortcut never reaches the view.
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.grid().view().setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        const QList<HistoryForm *> before = histories();
        widgets_testing::pressKey(&w.grid().view(), Qt::Key_H, Qt::ControlModifier);
        // Any HistoryForm missing from the earlier snapshot is the new one. The unique_ptr takes
        // ownership, so the window is deleted when the test ends. If no window appeared, nullptr
        // is returned and callers assert on it.
        for (HistoryForm *window : histories())
            if (!before.contains(window))
                return std::unique_ptr<HistoryForm>(window);
        return nullptr;
    }

    // The centre box may be absent. It is clicked only when ticked, so that rows of every centre
    // are in the dataset. processEvents lets the new filter apply before the next step.
    static void showAllCentres(CodeListForm &w)
    {
        if (w.centreBox() && w.centreBox()->isChecked())
            w.centreBox()->click();
        QApplication::processEvents();
    }

    // Changes the place description of a circuit through the list's dataset.
    void describe(CodeListForm &w, const QString &circuit, const QString &text)
    {
        // Being an ASSERT inside a void helper, a failure leaves only this helper. The test goes
        // on with an unchanged row.
        ASSERT_TRUE(w.dataset().locate(u"Okruh"_s, circuit));
        // Each edit and post stores one change, which is what the history later lists as a
        // version.
        w.dataset().edit();
        w.dataset()[u"Mistopis"_s].setValue(text);
        w.dataset().post();
    }
};

TEST_P(CodeListHistoryTest, CtrlHShowsTheChangeOfTheCurrentRowWithTheListsCaption)
{
    CodeListForm &w = open(u"Okruhy"_s);
    showAllCentres(w);
    describe(w, u"P1"_s, u"sever 1"_s);
    describe(w, u"P1"_s, u"Pardubice 'sever'"_s);
    const std::unique_ptr<HistoryForm> history = historyOf(w, u"P1"_s);
    ASSERT_TRUE(history);
    EXPECT_FALSE(history->deletedRows()) << "a code list has no shift";
    ASSERT_EQ(history->versions().topLevelItemCount(), 2);
    const widgets::DatasetModel &model = w.grid().datasetModel();
    // The caption is taken from the grid's model, so the expectation follows whatever heading the
    // list gives the Mistopis column.
    const QString caption = model.caption(model.columnOfField(u"Mistopis"_s));
    // For a version item, column 3 holds the action text and each child row pairs a caption
    // (column 4) with its change (column 5). An empty string is returned when no child carries the
    // caption.
    const auto changeOf = [&](int version) {
        const QTreeWidgetItem *item = history->versions().topLevelItem(version);
        EXPECT_EQ(item->text(3), datastore::RowHistory::actionText(u"O"_s));
        for (int i = 0; i < item->childCount(); ++i)
            if (item->child(i)->text(4) == caption)
                return item->child(i)->text(5);
        return QString();
    };
    // The row was stored before its first copy: what it held then is unknown.
    EXPECT_EQ(changeOf(0), HistoryForm::UnknownValue + HistoryForm::Arrow + u"sever 1"_s);
    // The second post shows the previous value, then the arrow, then the new one. The quotes in
    // the text come through unchanged.
    EXPECT_EQ(changeOf(1), u"sever 1"_s + HistoryForm::Arrow + u"Pardubice 'sever'"_s);
}

TEST_P(CodeListHistoryTest, ALevelThreeUserSeesOnlyTheOwnCentresHistory)
{
    {
        CodeListForm &w = open(u"Okruhy"_s);
        showAllCentres(w);
        describe(w, u"P1"_s, u"sever"_s);
        describe(w, u"C1"_s, u"město"_s);
        // The form is closed and deleted so that the next open builds a fresh window under the new
        // login.
        closeForm();
        delete form_;
    }
    // A level "3" user of centre 05. dm.reset drops the data module so its tables reopen under
    // this session.
    login(u"Novák"_s, u"3"_s, u"05"_s);
    dm.reset();
    CodeListForm &w = open(u"Okruhy"_s);
    showAllCentres(w);
    const std::unique_ptr<HistoryForm> own = historyOf(w, u"P1"_s);
    ASSERT_TRUE(own);
    EXPECT_GT(own->versions().topLevelItemCount(), 0);
    EXPECT_FALSE(own->versionsNotice().isVisible());
    const std::unique_ptr<HistoryForm> other = historyOf(w, u"C1"_s);
    ASSERT_TRUE(other);
    // The other centre's row gets no versions; a visible notice naming DS 05 explains why.
    EXPECT_EQ(other->versions().topLevelItemCount(), 0);
    EXPECT_TRUE(other->versionsNotice().isVisible());
    EXPECT_TRUE(other->versionsNotice().text().contains(u"DS 05"_s)) << other->versionsNotice().text().toStdString();
}

TEST_P(CodeListHistoryTest, AWeatherListSaysItKeepsNoHistory)
{
    module();
    main_ = std::make_unique<QWidget>();
    // The weather list opens through its own call rather than open(). The QPointer becomes null if
    // the window is destroyed.
    QPointer<codelists::TCisPocasiForm> weather = codelists::CodeListOpening::openWeather(*dm, *main_);
    ASSERT_TRUE(weather);
    weather->show();
    weather->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(weather));
    weather->grid(0).view().setFocus(Qt::MouseFocusReason);
    widgets_testing::pressKey(&weather->grid(0).view(), Qt::Key_H, Qt::ControlModifier);
    const QList<HistoryForm *> shown = histories();
    // Exactly one history window must exist, and its notice is the fixed text for a table without
    // history.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->versionsNotice().text(), datastore::RowHistory::NoHistoryTable);
    weather->close();
    delete weather; // with the history window it opened
}

// Every test above runs against both SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, CodeListHistoryTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
