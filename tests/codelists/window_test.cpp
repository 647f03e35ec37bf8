// The common code-list window: access levels, the centre filter of the
// circuits, what closing reopens.
#include "codelistfixture.h"

#include "widgets/gridmodel.h"
#include "widgets/groupingbox.h"

#include <QCheckBox>

namespace codelist_testing {
namespace {

using codelists::CodeListForm;

// Adds no state. Each test opens lists through the fixture's open, then calls closeForm and
// deletes form_ itself before the next case.
class WindowTest : public CodeListTest {};

TEST_P(WindowTest, LevelsThreeAndFourGetAReadOnlyOsListThatRefusesEveryChange)
{
    // Levels 1 and 2 edit freely; levels 3 and 4 expect the R/O caption suffix and a read-only
    // grid.
    const struct {
        const char *level;
        bool readOnly;
    } cases[] = {{"1", false}, {"2", false}, {"3", true}, {"4", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        // Logging in again per case makes this level the one in force when the list opens.
        login(u"Novák"_s, QString::fromLatin1(c.level), u"05"_s);
        CodeListForm &w = open(u"OS"_s);
        const QString caption = u"Číselní středisek OS"_s;
        EXPECT_EQ(w.windowTitle(), c.readOnly ? caption + u" - / oprávnění R/O /"_s : caption);
        EXPECT_EQ(w.grid().isReadOnly(), c.readOnly);
        EXPECT_EQ(dm->OSTable->fieldByName(u"OS"_s).asString(), u"51"_s) << "opens on the first row";
        // Read-only levels must refuse insert and delete outright. An F2 edit, typed and confirmed
        // with Return, must not reach the table: there are still two rows, and Sidlo of row 51 is
        // still Holice.
        if (c.readOnly) {
            EXPECT_FALSE(w.grid().startNewRow());
            EXPECT_FALSE(w.grid().deleteCurrentRow());
            w.grid().focusCell(0, u"Sidlo"_s);
            press(Qt::Key_F2);
            type(u"Jinde"_s);
            press(Qt::Key_Return);
            EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM OS"_s).toInt(), 2);
            EXPECT_EQ(scalar(u"SELECT Sidlo FROM OS WHERE OS = '51'"_s).toString(), u"Holice"_s);
        }
        closeForm();
        delete form_;
    }
}

TEST_P(WindowTest, OnlyTheOsAndCircuitListsGroup)
{
    for (const QString &key : {u"OS"_s, u"Okruhy"_s, u"CD"_s, u"CSilnic"_s}) {
        SCOPED_TRACE(key.toStdString());
        CodeListForm &w = open(key);
        // Only "OS" and "Okruhy" expect a visible grouping box; "CD" and "CSilnic" are the
        // negative cases.
        const bool groups = key == u"OS"_s || key == u"Okruhy"_s;
        EXPECT_EQ(w.grid().groupingBox().isVisible(), groups);
        closeForm();
        delete form_;
    }
}

// The opening command clears the change flag, so only a post made while the
// window is open reopens the staff and vehicles; roads reopen their
// dependent table always.
TEST_P(WindowTest, ClosingReopensTheDependentTablesPerList)
{
    module();
    const struct {
        const char *key;
        bool post;
        // A pointer to a member of SQLDM1, so one case table can name which table is watched for
        // reopening.
        dataset::Dataset *datastore::SQLDM1::*dependent;
        int reopened;
    } cases[] = {
        {"CD", true, &datastore::SQLDM1::LidiTable, 1},
        {"CD", true, &datastore::SQLDM1::SPZTable, 1},
        {"CD", false, &datastore::SQLDM1::LidiTable, 0},
        {"CD", false, &datastore::SQLDM1::SPZTable, 0},
        {"CSilnic", false, &datastore::SQLDM1::VykonyTable, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.post ? " after a post" : " without a post"));
        // The flag is set before open to show that opening clears it: "CD" without a post must
        // reopen nothing, even though the flag was true here.
        session.CiselnikZmena = true;
        CodeListForm &w = open(QString::fromLatin1(c.key));
        dataset::Dataset &list = w.dataset();
        if (c.post) {
            // The post changes Vlastnik of the list's first row; the query after the loop finds
            // the change on the row with CD '01'.
            list.first();
            list.edit();
            list.fieldByName(u"Vlastnik"_s).setValue(u"Agro Chrudim a.s."_s);
            list.post();
        }
        // The counter is attached just before closeForm, so only opens caused by closing are
        // counted. For example, "CD" after a post expects 1 for LidiTable and 1 for SPZTable, and
        // "CSilnic" expects 1 for VykonyTable without any post.
        const auto opens = countOpens(*(dm.get()->*c.dependent));
        closeForm();
        EXPECT_EQ(*opens, c.reopened);
        delete form_;
    }
    EXPECT_EQ(scalar(u"SELECT Vlastnik FROM CV WHERE CD = '01'"_s).toString(), u"Agro Chrudim a.s."_s);
}

TEST_P(WindowTest, ALevelThreeUserSeesTheOwnCentresCircuitsAndCannotEditOthers)
{
    login(u"Novák"_s, u"3"_s, u"05"_s);
    CodeListForm &w = open(u"Okruhy"_s);
    // Level 3 at centre 05: the caption grants write for DS=05 only. The centre box starts
    // checked, and the area columns are hidden.
    EXPECT_EQ(w.windowTitle(), u"Okruhy ZÚ - / oprávnění Write DS=05 /"_s);
    ASSERT_NE(w.centreBox(), nullptr);
    EXPECT_EQ(w.centreBox()->text(), u"DS-05"_s);
    EXPECT_TRUE(w.centreBox()->isChecked());
    EXPECT_FALSE(w.grid().isColumnVisible(u"Oblast"_s));
    EXPECT_FALSE(w.grid().isColumnVisible(u"Oblast_Popis"_s));
    dataset::Dataset &circuits = w.dataset();
    // While the box is checked, only this centre's circuits P1 and P2 are shown; unchecking it
    // adds C1 from another centre.
    EXPECT_EQ(shown(circuits, u"Okruh"_s), (QStringList{u"P1"_s, u"P2"_s}));

    w.centreBox()->click();
    QApplication::processEvents();
    EXPECT_FALSE(w.centreBox()->isChecked());
    EXPECT_EQ(shown(circuits, u"Okruh"_s), (QStringList{u"C1"_s, u"P1"_s, u"P2"_s}));

    // Another centre's circuit: the edit is refused without a word.
    ASSERT_TRUE(circuits.locate(u"Okruh"_s, u"C1"_s));
    // recNo gives C1's row in the unfiltered view, so focusCell edits exactly that circuit.
    const int row = circuits.recNo();
    w.grid().focusCell(row, u"Mistopis"_s);
    press(Qt::Key_F2);
    type(u"Jinde"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(scalar(u"SELECT Mistopis FROM Okruhy WHERE Okruh = 'C1'"_s).toString(), u"Chrudim"_s);
    // The refusal must be silent: Mistopis of C1 stays Chrudim, and no error message is recorded.
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(u" | "_s).toStdString();

    // Checking the box again restores the two-circuit view on the same dataset.
    w.centreBox()->click();
    EXPECT_EQ(shown(circuits, u"Okruh"_s), (QStringList{u"P1"_s, u"P2"_s}));
    closeForm();
    EXPECT_FALSE(circuits.isFiltered()) << "closing drops the centre filter";
}

// Minimising a list minimises the whole application, except the loading
// places and the vehicles, which minimise as ordinary windows.
TEST_P(WindowTest, MinimisingAListMinimisesTheApplicationWhereTheListSaysSo)
{
    const struct {
        const char *key;
        bool application;
    } cases[] = {{"OS", true},   {"Okruhy", true}, {"CPohot", true},    {"MNAKL", false},
                 {"Lidi", true}, {"SPZ", false},   {"Dispeceri", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        CodeListForm &w = open(QString::fromLatin1(c.key));
        ASSERT_FALSE(main_->isMinimized());
        w.showMinimized();
        QApplication::processEvents();
        EXPECT_TRUE(w.isMinimized());
        EXPECT_EQ(main_->isMinimized(), c.application);
        // main_ is restored before the next case, whose ASSERT needs it not minimised.
        main_->showNormal();
        closeForm();
        delete form_;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, WindowTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
} // namespace codelist_testing
