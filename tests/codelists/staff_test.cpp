// The staff and vehicle windows: the centre filter and its check box, the
// dispatcher mode, the level-3 write mode, new vehicles, the footer and
// group counts, and what closing reopens.
#include "codelistfixture.h"

#include "widgets/datasetmodel.h"
#include "widgets/gridmodel.h"
#include "widgets/gridview.h"
#include "widgets/picklistcombo.h"

#include <QCheckBox>

namespace codelist_testing {
namespace {

using codelists::CodeListForm;
using Table = dataset::Dataset *datastore::SQLDM1::*;

class StaffTest : public CodeListTest {
protected:
    void SetUp() override
    {
        CodeListTest::SetUp();
        if (!ready())
            return;
        const QStringList person{u"DS"_s, u"OSCISLO"_s, u"Jmeno"_s, u"Disp"_s};
        insert(u"MzdyKmen"_s, person, {u"05"_s, u"0003"_s, u"Dvořák Karel"_s, true});
        insert(u"MzdyKmen"_s, person, {u"10"_s, u"0004"_s, u"Černý Jiří"_s, true});
        insert(u"Ciselnik"_s, {u"SPZ"_s, u"DS"_s, u"Typ_Vozidla"_s}, {u"0C03"_s, u"05"_s, u"Avia"_s});
        login(u"Novák"_s, u"1"_s, u"05"_s);
    }

    static bool columnReadOnly(CodeListForm &w, const QString &field)
    {
        const widgets::DatasetModel &model = w.grid().datasetModel();
        return model.column(model.columnOfField(field)).readOnly;
    }

    // Edits a cell of the row whose key is given, through the grid.
    void editCell(CodeListForm &w, const QString &keyField, const QString &key, const QString &field,
                  const QString &text)
    {
        ASSERT_TRUE(w.dataset().locate(keyField, key));
        w.grid().view().setFocus();
        w.grid().focusCell(w.dataset().recNo(), field);
        press(Qt::Key_F2);
        type(text);
        press(Qt::Key_Return);
        if (w.dataset().isEditing())
            w.dataset().post();
    }
};

// A level-1 user of centre 05 sees that centre's rows under a ticked box;
// unticking shows every centre.
TEST_P(StaffTest, StaffAndVehiclesShowTheOwnCentreUntilTheBoxIsUnticked)
{
    const struct {
        const char *key;
        const char *caption;
        const char *field;
        QStringList own;
        QStringList all;
    } cases[] = {
        {"Lidi", "Pracovníci zimní údržby", "OSCISLO", {u"0001"_s, u"0003"_s},
         {u"0001"_s, u"0002"_s, u"0003"_s, u"0004"_s}},
        {"SPZ", "Číselník techniky zimní údržby", "SPZ", {u"0C03"_s, u"1A01"_s}, {u"0C03"_s, u"1A01"_s, u"2B02"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        CodeListForm &w = open(QString::fromLatin1(c.key));
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
        ASSERT_NE(w.centreBox(), nullptr);
        EXPECT_EQ(w.centreBox()->text(), u"DS-05"_s);
        EXPECT_TRUE(w.centreBox()->isChecked());
        EXPECT_TRUE(w.centreBox()->isEnabled());
        EXPECT_EQ(shown(w.dataset(), QString::fromLatin1(c.field)), c.own);
        QTest::mouseClick(w.centreBox(), Qt::LeftButton);
        EXPECT_EQ(shown(w.dataset(), QString::fromLatin1(c.field)), c.all);
        QTest::mouseClick(w.centreBox(), Qt::LeftButton);
        EXPECT_EQ(shown(w.dataset(), QString::fromLatin1(c.field)), c.own);
        closeForm();
        EXPECT_FALSE(w.dataset().isFiltered()) << "closing drops the centre filter";
        delete form_;
    }
}

// The dispatcher list shows the own centre's dispatchers only and its box
// cannot be unticked; its command leaves the change flag alone.
TEST_P(StaffTest, TheDispatcherListCannotBeWidened)
{
    session.CiselnikZmena = true;
    CodeListForm &w = open(u"Dispeceri"_s);
    EXPECT_EQ(w.objectName(), u"TLidiForm"_s);
    EXPECT_TRUE(session.CiselnikZmena);
    ASSERT_NE(w.centreBox(), nullptr);
    EXPECT_TRUE(w.centreBox()->isChecked());
    EXPECT_FALSE(w.centreBox()->isEnabled());
    EXPECT_EQ(w.dataset().filter(), u"DISP=True and DS='05'"_s);
    EXPECT_EQ(shown(w.dataset(), u"OSCISLO"_s), QStringList{u"0003"_s});
    QTest::mouseClick(w.centreBox(), Qt::LeftButton);
    EXPECT_TRUE(w.centreBox()->isChecked());
    EXPECT_EQ(shown(w.dataset(), u"OSCISLO"_s), QStringList{u"0003"_s});
    closeForm();
    EXPECT_FALSE(w.dataset().isFiltered());
    delete form_;

    open(u"Lidi"_s);
    EXPECT_FALSE(session.CiselnikZmena) << "the list of all staff clears the flag";
}

// Level "3" writes the own centre's rows: the centre columns are read-only,
// the caption says so, and the area columns go only for users of the own
// centre alone. Level "4" reads.
TEST_P(StaffTest, LevelsThreeAndFourOnStaffAndVehicles)
{
    const struct {
        const char *key;
        const char *level;
        bool ownCentreOnly;
        const char *suffix;
        bool areasShown;
    } cases[] = {
        {"Lidi", "3", true, " - / oprávnění Write DS=05 /", false},
        {"Lidi", "3", false, " - / oprávnění Write DS=05 /", true},
        {"SPZ", "3", true, " - / oprávnění Write DS=05 /", false},
        {"SPZ", "3", false, " - / oprávnění Write DS=05 /", true},
        {"SPZ", "4", false, " - / oprávnění R/O /", true},
        {"Lidi", "1", true, "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " level " + c.level + (c.ownCentreOnly ? " own centre only" : ""));
        login(u"Novák"_s, QString::fromLatin1(c.level), u"05"_s);
        session.LoginJenDS = c.ownCentreOnly;
        CodeListForm &w = open(QString::fromLatin1(c.key));
        EXPECT_EQ(w.windowTitle(), w.declaration().caption + QString::fromUtf8(c.suffix));
        EXPECT_EQ(w.grid().isColumnVisible(u"Oblast"_s), c.areasShown);
        EXPECT_EQ(w.grid().isColumnVisible(u"Oblast_Popis"_s), c.areasShown);
        const bool writesOwnCentre = QByteArray(c.level) == "3";
        EXPECT_EQ(columnReadOnly(w, u"DS"_s), writesOwnCentre);
        EXPECT_EQ(w.grid().isReadOnly(), QByteArray(c.level) == "4");
        EXPECT_TRUE(w.centreBox()->isChecked());
        closeForm();
        delete form_;
        dm.reset();
    }
}

// Level "3" changes the own centre's vehicles only, as with staff: another
// centre's vehicle stays as it was, without a word.
TEST_P(StaffTest, ALevelThreeUserEditsOnlyTheOwnCentresVehicles)
{
    login(u"Novák"_s, u"3"_s, u"05"_s);
    CodeListForm &w = open(u"SPZ"_s);
    QTest::mouseClick(w.centreBox(), Qt::LeftButton);
    ASSERT_EQ(shown(w.dataset(), u"SPZ"_s).size(), 3);

    editCell(w, u"SPZ"_s, u"2B02"_s, u"Typ_Vozidla"_s, u"Jiný"_s);
    EXPECT_EQ(scalar(u"SELECT Typ_Vozidla FROM Ciselnik WHERE SPZ = '2B02'"_s).toString(), u"Liaz"_s);
    editCell(w, u"SPZ"_s, u"1A01"_s, u"Typ_Vozidla"_s, u"Tatra 815 S3"_s);
    EXPECT_EQ(scalar(u"SELECT Typ_Vozidla FROM Ciselnik WHERE SPZ = '1A01'"_s).toString(), u"Tatra 815 S3"_s);
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(u" | "_s).toStdString();
    EXPECT_TRUE(op.messages.isEmpty()) << op.messages.join(u" | "_s).toStdString();
}

// A vehicle added through the new-item row while the list shows centre 05
// takes the active centre, belongs to the organisation and is no car.
TEST_P(StaffTest, AVehicleAddedWhileFilteredGetsTheActiveCentreAndItsDefaults)
{
    CodeListForm &w = open(u"SPZ"_s);
    ASSERT_TRUE(w.centreBox()->isChecked());
    ASSERT_TRUE(w.grid().startNewRow());
    press(Qt::Key_F2);
    type(u"4D04"_s);
    press(Qt::Key_Return);
    ASSERT_TRUE(w.dataset().isEditing());
    w.dataset().post();
    QApplication::processEvents();
    EXPECT_EQ(scalar(u"SELECT DS FROM Ciselnik WHERE SPZ = '4D04'"_s).toString(), u"05"_s);
    EXPECT_TRUE(scalar(u"SELECT SUS FROM Ciselnik WHERE SPZ = '4D04'"_s).toBool());
    const QVariant car = scalar(u"SELECT Osobni FROM Ciselnik WHERE SPZ = '4D04'"_s);
    EXPECT_FALSE(car.isNull());
    EXPECT_FALSE(car.toBool());
    EXPECT_EQ(shown(w.dataset(), u"SPZ"_s), (QStringList{u"0C03"_s, u"1A01"_s, u"4D04"_s}));
}

// The owner is chosen among the road-master centres and the suppliers: the
// choice writes whether the person belongs to the organisation and the
// owner's code, and the cell shows the owner's name.
TEST_P(StaffTest, ChoosingAnOwnerWritesTheOrganisationFlagAndTheOwnersCode)
{
    CodeListForm &w = open(u"Lidi"_s);
    ASSERT_TRUE(w.dataset().locate(u"OSCISLO"_s, u"0001"_s));
    const struct {
        const char *owner;
        bool organisation;
        const char *code;
    } cases[] = {{"Zemos Hlinsko", false, "02"}, {"Holice", true, "51"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.owner);
        const QModelIndex cell =
            w.grid().gridModel().indexOfPosition(w.dataset().recNo(), w.grid().datasetModel().columnOfField(u"Vlastnik"_s));
        w.grid().view().setCurrentIndex(cell);
        w.grid().view().edit(cell);
        auto *combo = qobject_cast<widgets::PickListCombo *>(w.grid().view().indexWidget(cell));
        ASSERT_NE(combo, nullptr);
        const int row = combo->findText(QString::fromUtf8(c.owner));
        ASSERT_GE(row, 0);
        combo->setCurrentIndex(row);
        Q_EMIT combo->activated(row);
        w.dataset().post();
        EXPECT_EQ(scalar(u"SELECT SUS FROM MzdyKmen WHERE OSCISLO = '0001'"_s).toBool(), c.organisation);
        EXPECT_EQ(scalar(u"SELECT CV FROM MzdyKmen WHERE OSCISLO = '0001'"_s).toString(), QString::fromLatin1(c.code));
        EXPECT_EQ(w.grid().gridModel().data(cell).toString(), QString::fromUtf8(c.owner));
    }
}

// The vehicle list counts the vehicles listed under the grid and in each
// group row; the staff list has no footer.
TEST_P(StaffTest, TheVehicleListCountsItsRowsInTheFooterAndPerGroup)
{
    CodeListForm &w = open(u"SPZ"_s);
    const widgets::GridModel &model = w.grid().gridModel();
    const int plate = w.grid().datasetModel().columnOfField(u"SPZ"_s);
    EXPECT_EQ(model.footerValue(plate), std::optional<double>(2));
    EXPECT_EQ(model.footerText(plate), u"Počet: 2"_s);
    QTest::mouseClick(w.centreBox(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(model.footerText(plate), u"Počet: 3"_s);

    w.grid().setGrouping({u"DS"_s});
    QStringList groups;
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.kind(model.index(r, 0)) == widgets::GridModel::NodeKind::Group)
            groups << model.data(model.index(r, 0)).toString().simplified();
    EXPECT_EQ(groups, (QStringList{u"DS : 05 Počet: 2"_s, u"DS : 10 Počet: 1"_s}));
    closeForm();
    delete form_;

    CodeListForm &staff = open(u"Lidi"_s);
    EXPECT_TRUE(staff.grid().gridModel().footerText(0).isEmpty());
}

// Closing after a post reopens the diary tables that show the list's names,
// under the busy cursor; closing without a post leaves them alone.
TEST_P(StaffTest, ClosingAfterAPostReopensTheDiaryTablesUnderTheBusyCursor)
{
    const QList<Table> staffTables{&datastore::SQLDM1::PrubehTable,    &datastore::SQLDM1::VyjezdyTable,
                                   &datastore::SQLDM1::NakladkaTable,  &datastore::SQLDM1::DispTable,
                                   &datastore::SQLDM1::ExDispTable,    &datastore::SQLDM1::PohotTable,
                                   &datastore::SQLDM1::SjizdnostTable, &datastore::SQLDM1::DilnyTable};
    const QList<Table> vehicleTables{&datastore::SQLDM1::VyjezdyTable, &datastore::SQLDM1::NakladkaTable};
    const struct {
        const char *key;
        const char *field;
        const QList<Table> *tables;
        bool post;
    } cases[] = {
        {"Lidi", "Telefon", &staffTables, true},
        {"Lidi", "Telefon", &staffTables, false},
        {"SPZ", "SPZZ", &vehicleTables, true},
        {"SPZ", "SPZZ", &vehicleTables, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.post ? " after a post" : " without a post"));
        session.CiselnikZmena = true;
        CodeListForm &w = open(QString::fromLatin1(c.key));
        if (c.post) {
            w.dataset().first();
            w.dataset().edit();
            w.dataset().fieldByName(QString::fromLatin1(c.field)).setValue(u"123"_s);
            w.dataset().post();
        }
        auto busyOpens = std::make_shared<QList<int>>();
        for (Table table : *c.tables)
            (dm.get()->*table)->events.afterOpen.add([this, busyOpens](dataset::Dataset &) { *busyOpens << op.busyDepth; });
        closeForm();
        EXPECT_EQ(*busyOpens, c.post ? QList<int>(c.tables->size(), 1) : QList<int>());
        EXPECT_EQ(op.busyDepth, 0);
        delete form_;
        dm.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StaffTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
} // namespace codelist_testing
