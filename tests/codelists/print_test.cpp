// Printing a code list: exactly the rows the grid shows, the filter line of
// each variant, and the list restored also when the report fails.
#include "codelistfixture.h"

#include "codelists/codelistprint.h"
#include "dataset/condition.h"

#include <QCheckBox>
#include <QToolButton>
#include <stdexcept>

namespace codelist_testing {
namespace {

using codelists::CodeListDecl;
using codelists::CodeListForm;
using codelists::CodeListPrint;

class PrintTest : public CodeListTest {
protected:
    void SetUp() override
    {
        CodeListTest::SetUp();
        if (!ready())
            return;
        insert(u"PASS"_s, {u"userr"_s, u"kod"_s, u"DS"_s}, {u"Novák"_s, 1, u"05"_s});
    }

    // The user's own PASS row held open, as the main window holds it.
    void holdOwnRow()
    {
        dataset::Dataset &own = *module().PASS2Table;
        own.close();
        own.setFilter(u"userr="_s + dataset::Condition::quotedText(session.LoginUser));
        own.setFiltered(true);
        own.open();
    }

    // A list opened by a level-1 user of centre 05 whose PASS row is held.
    CodeListForm &openFor05(const QString &key)
    {
        login(u"Novák"_s, u"1"_s, u"05"_s);
        holdOwnRow();
        return open(key);
    }

    // A report run that records the rows, in order, and the filter line.
    CodeListPrint::ReportRun recorder(dataset::Dataset &list, const QString &field)
    {
        return [this, &list, field](int report) {
            reports << report;
            QStringList rows;
            for (list.first(); !list.eof(); list.next())
                rows << list.fieldByName(field).asString();
            printed << rows.join(u","_s);
            filterLines << scalar(u"SELECT Tisk FROM PASS WHERE userr = ?"_s, {session.LoginUser}).toString();
        };
    }

    QList<int> reports;
    QStringList printed;
    QStringList filterLines;
};

TEST_P(PrintTest, AFilteredSupplierListPrintsThatSupplierAndComesBackOnAllRowsAndTheSameRow)
{
    holdOwnRow();
    CodeListForm &w = open(u"CD"_s);
    dataset::Dataset &suppliers = w.dataset();
    w.setReportRun(recorder(suppliers, u"CD"_s));
    w.grid().setColumnFilter(u"Vlastnik"_s, {u"Zemos Hlinsko"_s});
    QApplication::processEvents();
    ASSERT_EQ(suppliers.fieldByName(u"CD"_s).asString(), u"02"_s);
    const QString caption = w.grid().filterCaption();
    ASSERT_FALSE(caption.isEmpty());

    w.printButton()->click();
    EXPECT_EQ(reports, QList<int>{7});
    EXPECT_EQ(printed, QStringList{u"02"_s});
    EXPECT_EQ(filterLines, QStringList{u"Filtr: "_s + caption});
    EXPECT_FALSE(suppliers.isFiltered());
    EXPECT_EQ(suppliers.recordCount(), 2);
    EXPECT_EQ(suppliers.fieldByName(u"CD"_s).asString(), u"02"_s);
}

// Roads write the readable text alone; materials no filter line; a failing
// report leaves the list as it was.
TEST_P(PrintTest, EachVariantWritesItsFilterLineAndAFailedReportRestoresTheList)
{
    holdOwnRow();
    insert(u"CSilnic"_s, {u"CSilnice"_s, u"Silnice"_s}, {37, u"I/37"_s});
    module();
    dm->CSilnicTable->requery();
    CodeListPrint print(*dm, recorder(*dm->CSilnicTable, u"CSilnice"_s));
    print.print(*CodeListDecl::find(u"CSilnic"_s), {u"CSilnice=37"_s, u"č.silnice = 37"_s});
    EXPECT_EQ(printed, QStringList{u"37"_s});
    EXPECT_EQ(filterLines, QStringList{u"č.silnice = 37"_s});

    CodeListPrint materials(*dm, recorder(*dm->MaterialTable, u"MAT"_s));
    materials.print(*CodeListDecl::find(u"Material"_s), {u"MAT=1"_s, u"Mat = 1"_s});
    EXPECT_EQ(reports.last(), 3);
    EXPECT_EQ(printed.last().count(u","_s) + 1, dm->MaterialTable->recordCount()) << "materials print every row";
    EXPECT_EQ(filterLines.last(), u"č.silnice = 37"_s) << "materials leave the filter line alone";

    dataset::Dataset &roads = *dm->CSilnicTable;
    roads.locate(u"CSilnice"_s, 35);
    CodeListPrint failing(*dm, [](int) { throw std::runtime_error("chybí šablona"); });
    EXPECT_THROW(failing.print(*CodeListDecl::find(u"CSilnic"_s), {u"CSilnice=37"_s, u"x"_s}), std::runtime_error);
    EXPECT_FALSE(roads.isFiltered());
    EXPECT_EQ(roads.recordCount(), 2);
    EXPECT_EQ(roads.fieldByName(u"CSilnice"_s).asInteger(), 35);
}

// Both filters hold, each in parentheses: a grid filter with an "or" cannot
// bring in another centre's circuits; the report is ordered by centre and
// circuit and the centre filter is back afterwards.
TEST_P(PrintTest, CircuitsPrintTheRowsMatchingBothFiltersOrderedByCentreAndCircuit)
{
    insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s, u"Mistopis"_s}, {u"05"_s, u"A9"_s, u"Chrudim"_s});
    CodeListForm &w = openFor05(u"Okruhy"_s);
    dataset::Dataset &circuits = w.dataset();
    ASSERT_TRUE(w.centreBox()->isChecked());
    CodeListPrint print(*dm, recorder(circuits, u"Okruh"_s));
    print.print(w.declaration(), {u"Okruh='P2' OR Mistopis='Chrudim'"_s, u"Okruh = P2 nebo Místopis = Chrudim"_s});
    EXPECT_EQ(reports, QList<int>{41});
    EXPECT_EQ(printed, QStringList{u"A9,P2"_s});
    EXPECT_EQ(filterLines, QStringList{u"DS='05' And Okruh = P2 nebo Místopis = Chrudim"_s});
    EXPECT_TRUE(circuits.isFiltered());
    EXPECT_EQ(circuits.filter(), u"DS='05'"_s);
    EXPECT_TRUE(circuits.indexFieldNames().isEmpty());
}

// Every print button of the staff and vehicle lists: its report, the rows
// in the order it prints them, the filter line of expressions, and the
// order and filter it leaves behind.
TEST_P(PrintTest, StaffAndVehiclePrintButtonsPrintInTheirOrderAndLeaveTheirOrder)
{
    const QStringList person{u"DS"_s, u"OSCISLO"_s, u"Jmeno"_s};
    insert(u"MzdyKmen"_s, person, {u"05"_s, u"0003"_s, u"Dvořák Karel"_s});
    insert(u"MzdyKmen"_s, person, {u"10"_s, u"0004"_s, u"Černý Jiří"_s});
    insert(u"MzdyKmen"_s, person, {u"10"_s, u"0005"_s, u"Adámek Ota"_s});
    insert(u"Ciselnik"_s, {u"SPZ"_s, u"DS"_s}, {u"0C03"_s, u"05"_s});
    insert(u"Ciselnik"_s, {u"SPZ"_s, u"DS"_s}, {u"0Z09"_s, u"10"_s});
    const struct {
        const char *key;
        const char *button; // empty: the common one
        bool ownCentre;
        int report;
        const char *rows;
        bool inOrder; // else the rows as a set: the list keeps the server's order
        const char *filterLine;
        const char *orderAfter;
    } cases[] = {
        {"Lidi", "", true, 11, "0003,0001", true, "Filtr: DS='05'", "Jmeno"},
        {"Lidi", "dle Jména", true, 11, "0003,0001", true, "Filtr: DS='05'", ""},
        {"Lidi", "dle DS, Jména", false, 73, "0003,0001,0005,0002,0004", true, "Filtr: ", "Jmeno"},
        {"SPZ", "", true, 10, "0C03,1A01", false, "Filtr: DS='05'", ""},
        {"SPZ", "dle DS", false, 72, "0C03,1A01,0Z09,2B02", true, "Filtr: ", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.button);
        CodeListForm &w = openFor05(QString::fromLatin1(c.key));
        dataset::Dataset &list = w.dataset();
        const QString field = list.fieldIndex(u"SPZ"_s) >= 0 ? u"SPZ"_s : u"OSCISLO"_s;
        w.setReportRun(recorder(list, field));
        if (!c.ownCentre)
            w.centreBox()->click();
        list.last();
        const QVariant row = list.fieldByName(field).value();
        const QString button = QString::fromUtf8(c.button);
        QToolButton *tool = button.isEmpty() ? w.printButton() : w.printButton(button);
        ASSERT_NE(tool, nullptr);
        tool->click();
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports.first(), c.report);
        QStringList rows = printed.first().split(u","_s);
        if (!c.inOrder)
            rows.sort();
        EXPECT_EQ(rows.join(u","_s), QString::fromLatin1(c.rows));
        EXPECT_EQ(filterLines.first(), QString::fromLatin1(c.filterLine));
        EXPECT_EQ(list.indexFieldNames(), QString::fromLatin1(c.orderAfter));
        EXPECT_EQ(list.isFiltered(), c.ownCentre);
        EXPECT_EQ(list.fieldByName(field).value(), row) << "back on the row";
        reports.clear();
        printed.clear();
        filterLines.clear();
        closeForm();
        delete form_;
        list.setIndexFieldNames(field == u"OSCISLO"_s ? u"Jmeno"_s : QString());
    }
}

// The staff print joins the centre filter and the grid's filter: the filter
// line holds both expressions; an "or" in the grid's part cannot bring in
// another centre's staff.
TEST_P(PrintTest, AStaffPrintWithAGridFilterPrintsTheOwnCentresMatchesOnly)
{
    insert(u"MzdyKmen"_s, {u"DS"_s, u"OSCISLO"_s, u"Jmeno"_s}, {u"05"_s, u"0003"_s, u"Dvořák Karel"_s});
    CodeListForm &w = openFor05(u"Lidi"_s);
    dataset::Dataset &staff = w.dataset();
    w.setReportRun(recorder(staff, u"OSCISLO"_s));
    w.grid().setColumnFilter(u"Jmeno"_s, {u"Novák Jan"_s, u"Beneš Petr"_s});
    QApplication::processEvents();
    const QString gridFilter = w.grid().filterText();
    ASSERT_FALSE(gridFilter.isEmpty());
    w.printButton()->click();
    EXPECT_EQ(printed, QStringList{u"0001"_s});
    EXPECT_EQ(filterLines, QStringList{u"Filtr: DS='05' And "_s + gridFilter});
    EXPECT_EQ(session.TiskFiltr, gridFilter);
    EXPECT_EQ(staff.filter(), u"DS='05'"_s);
    EXPECT_TRUE(staff.isFiltered());

    const QString bare = u"Jmeno='Novák Jan' OR Jmeno='Beneš Petr'"_s;
    CodeListPrint(*dm, recorder(staff, u"OSCISLO"_s)).print(w.declaration(), {bare, {}});
    EXPECT_EQ(printed.last(), u"0001"_s);
    EXPECT_EQ(filterLines.last(), u"Filtr: DS='05' And "_s + bare);
    EXPECT_EQ(staff.filter(), u"DS='05'"_s);
}

TEST(PrintJoin, EachPartInParenthesesOneAloneAsItIs)
{
    EXPECT_EQ(CodeListPrint::both(u"DS='05'"_s, u"A=1 OR B=2"_s), u"(DS='05') And (A=1 OR B=2)"_s);
    EXPECT_EQ(CodeListPrint::both(u"DS='05'"_s, {}), u"DS='05'"_s);
    EXPECT_EQ(CodeListPrint::both({}, u"A=1"_s), u"A=1"_s);
}

INSTANTIATE_TEST_SUITE_P(Engines, PrintTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
} // namespace codelist_testing
