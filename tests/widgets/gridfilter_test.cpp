/*
 * Tests the grid's column filters, grouping and number formats over the fixture's SQLite
 * course-of-duty table, which SetUp fills with five rows. Each filter test builds a filter in one
 * of two ways: directly through setColumnFilter or setColumnFilterTerms, or by driving the modal
 * ColumnFilterDialog through an OnModal handler. It then checks the Czech caption and the number
 * of rows the grid model shows. It also checks that a fresh dataset given the grid's filterText
 * selects the same IDs, which ties the grid's own filtering to the dataset's reading of that text.
 * The grouping tests read group rows, group footers and the grid footer from GridModel, and the
 * last test checks DisplayFormat on its own.
 */
#include "gridfixture.h"
#include "gridtyping.h"
#include "modaldialogs.h"

#include "widgets/columnfilterdialog.h"
#include "widgets/datagrid.h"
#include "widgets/datasetmodel.h"
#include "widgets/displayformat.h"
#include "widgets/gridmodel.h"
#include "widgets/gridview.h"

#include "dataset/datetime.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

using namespace widgets;
using namespace widgets_testing;

namespace {

// The five rows give every filter kind an empty value to meet: a text with a quote, a row with no
// Popis, one with no Km and no Datum, and one with a null DUL.
class GridFilterTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // Values follow the fixture's column order Popis, DSP, Km, DUL, Datum, and three of the
        // Datum values fall on two rows of 5 January.
        addEntries({
            {QStringLiteral("Sníh"), QStringLiteral("10"), 12.5, true, QStringLiteral("2024-01-05 00:00:00.000")},
            {QStringLiteral("Náledí"), QStringLiteral("10"), 3, false, QStringLiteral("2024-01-06 00:00:00.000")},
            {QStringLiteral("O'Brien"), QStringLiteral("20"), 1000.25, QVariant(), QStringLiteral("2024-01-05 00:00:00.000")},
            {QStringLiteral("Čistá"), QStringLiteral("30"), QVariant(), false, QVariant()},
            {QVariant(), QStringLiteral("20"), 0.125, true, QStringLiteral("2024-01-07 00:00:00.000")},
        });
        // The dataset is opened only after the inserts, which go through another connection, so
        // its first read holds all five rows.
        entries->open();
        // The pick list turns the DSP key into the centre's Sidlo text, so the grid shows and
        // captions Brno, Olomouc and Čáslav rather than 10, 20 and 30.
        PickListSpec list;
        list.source = centres.get();
        list.keyField = QStringLiteral("DS");
        list.displayField = QStringLiteral("Sidlo");
        // Column order fixes the indexes used below: Popis 0, DSP 1, Km 2, DUL 3, Datum 4, ID 5.
        // Km sums per group and in the grid footer, and ID counts the rows.
        grid = std::make_unique<DataGrid>(
            *entries, QList<ColumnSpec>{
                          ColumnSpec::text(QStringLiteral("Popis"), QStringLiteral("Popis průběhu")),
                          ColumnSpec::lookup(QStringLiteral("DSP"), QStringLiteral("Středisko"), list),
                          ColumnSpec::number(QStringLiteral("Km"), QStringLiteral("Posyp"), QStringLiteral("###0.##"))
                              .withGroupFooter(SummaryKind::Sum, QStringLiteral("###0.##"))
                              .withFooter(SummaryKind::Sum, QStringLiteral("### ### ##0.###")),
                          ColumnSpec::checkBox(QStringLiteral("DUL"), QStringLiteral("Důl")),
                          ColumnSpec::date(QStringLiteral("Datum"), QStringLiteral("Datum")),
                          ColumnSpec::number(QStringLiteral("ID"), QStringLiteral("Počet"))
                              .withFooter(SummaryKind::Count, QStringLiteral("Počet: ###0")),
                      });
    }

    // Reads the ID of each position the grid model shows and sorts the IDs, so the result can be
    // compared with datasetIds whatever the grid's row order.
    QStringList shownIds() const
    {
        QStringList ids;
        for (int position : grid->gridModel().shownPositions())
            ids << entries->valueAt(position, entries->fieldIndex(QStringLiteral("ID"))).toString();
        ids.sort();
        return ids;
    }

    // Builds the reference result: a second dataset over the same table, opened and given the
    // filter text with filtering switched on, so the grid's own row choice can be checked against
    // the dataset's reading of the same text.
    QStringList datasetIds(const QString &filter) const
    {
        auto other = makeEntries();
        other->open();
        other->setFilter(filter);
        other->setFiltered(true);
        QStringList ids;
        for (int position = 0; position < other->recordCount(); ++position)
            ids << other->valueAt(position, other->fieldIndex(QStringLiteral("ID"))).toString();
        ids.sort();
        return ids;
    }

    std::unique_ptr<DataGrid> grid;
};

// Values listed under one column are alternatives and read "nebo" in the caption; different
// columns are joined by "a"; rows is the expected number of rows shown.
struct FilterCase {
    const char *name;
    QList<std::pair<QString, QVariantList>> columns;
    QString caption;
    int rows;
};

// Traced on the five rows: DSP 10 or 30 keeps Sníh, Náledí and Čístá (3). DSP 10 or 20 with DUL
// true keeps Sníh and the row without Popis (2), because the null DUL of O'Brien does not match.
// Km 12.5 or 1000.25 on 5.1. keeps Sníh and O'Brien (2). The caption writes Km 0.125 as 0,13.
TEST_F(GridFilterTest, TheFilterTextSelectsTheRowsTheGridShowsAndTheCaptionReadsAsCzech)
{
    // The date is made by the dataset's own helper so that it compares equal to what the Datum
    // field reads back.
    const QDateTime fifth = dataset::DateTime::make(QDate(2024, 1, 5));
    const QList<FilterCase> cases{
        {"one text", {{QStringLiteral("Popis"), {QStringLiteral("Sníh")}}}, QStringLiteral("Popis průběhu = Sníh"), 1},
        {"a quote inside", {{QStringLiteral("Popis"), {QStringLiteral("O'Brien")}}},
         QStringLiteral("Popis průběhu = O'Brien"), 1},
        {"pick list by its text",
         {{QStringLiteral("DSP"), {QStringLiteral("10"), QStringLiteral("30")}}},
         QStringLiteral("Středisko = Brno nebo Středisko = Čáslav"), 3},
        {"two columns",
         {{QStringLiteral("DSP"), {QStringLiteral("10"), QStringLiteral("20")}}, {QStringLiteral("DUL"), {true}}},
         QStringLiteral("(Středisko = Brno nebo Středisko = Olomouc) a Důl = Ano"), 2},
        {"empty values", {{QStringLiteral("Popis"), {QVariant()}}, {QStringLiteral("Km"), {0.125}}},
         QStringLiteral("Popis průběhu je prázdné a Posyp = 0,13"), 1},
        {"decimal and date", {{QStringLiteral("Km"), {12.5, 1000.25}}, {QStringLiteral("Datum"), {fifth}}},
         QStringLiteral("(Posyp = 12,5 nebo Posyp = 1000,25) a Datum = 5.1.2024"), 2},
        {"null Boolean", {{QStringLiteral("DUL"), {QVariant()}}}, QStringLiteral("Důl je prázdné"), 1},
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        // setColumnFilter adds to the current filter, as the grouping test shows when DUL and
        // Popis stack, so each case starts from no filter.
        grid->clearFilter();
        for (const auto &[field, values] : c.columns)
            grid->setColumnFilter(field, values);
        EXPECT_EQ(grid->filterCaption(), c.caption);
        EXPECT_EQ(shownIds().size(), c.rows) << grid->filterText().toStdString();
        EXPECT_EQ(datasetIds(grid->filterText()), shownIds()) << grid->filterText().toStdString();
    }
}

// typed is the text entered into the dialog's value field; it is left empty where the operator
// takes no value or where the test sets the bound directly.
struct ComparisonCase {
    const char *name;
    QString field;
    FilterOperator op;
    QString typed;
    QString caption;
    int rows;
};

// Traces on Km: not equal to 3 keeps 12.5, 1000.25 and 0.125 (3), and the empty cell is excluded.
// "1 000" is read as 1000, which keeps only 1000.25 (1). "2.5" is read as 2,5, which keeps 12.5, 3
// and 1000.25 (3). On Datum, greater than "05.01.2024" keeps 6.1. and 7.1. (2), and the caption is
// normalised to 5.1.2024.
TEST_F(GridFilterTest, ComparisonsChosenInTheFilterDialogFilterAsTheirTextAndReadAsCzech)
{
    // Km: 12.5, 3, 1000.25, empty, 0.125; Datum: 5.1., 6.1., 5.1., empty, 7.1.2024
    const QString km = QStringLiteral("Km");
    const QString datum = QStringLiteral("Datum");
    const QList<ComparisonCase> cases{
        {"number equal with a decimal comma", km, FilterOperator::Equal, QStringLiteral("12,5"),
         QStringLiteral("Posyp = 12,5"), 1},
        {"number not equal leaves out empty cells", km, FilterOperator::NotEqual, QStringLiteral("3"),
         QStringLiteral("Posyp <> 3"), 3},
        {"number less", km, FilterOperator::Less, QStringLiteral("3"), QStringLiteral("Posyp < 3"), 1},
        {"number at most typed", km, FilterOperator::LessOrEqual, QStringLiteral("3"), QStringLiteral("Posyp <= 3"), 2},
        {"date at least typed", datum, FilterOperator::GreaterOrEqual, QStringLiteral("6.1.2024"),
         QStringLiteral("Datum >= 6.1.2024"), 2},
        {"number greater with thousands", km, FilterOperator::Greater, QStringLiteral("1 000"),
         QStringLiteral("Posyp > 1000"), 1},
        {"number greater with a decimal point", km, FilterOperator::Greater, QStringLiteral("2.5"),
         QStringLiteral("Posyp > 2,5"), 3},
        {"number empty", km, FilterOperator::IsNull, {}, QStringLiteral("Posyp je prázdné"), 1},
        {"number not empty", km, FilterOperator::IsNotNull, {}, QStringLiteral("Posyp není prázdné"), 4},
        {"date equal", datum, FilterOperator::Equal, QStringLiteral("5.1.2024"), QStringLiteral("Datum = 5.1.2024"),
         2},
        {"date not equal", datum, FilterOperator::NotEqual, QStringLiteral("6.1.2024"),
         QStringLiteral("Datum <> 6.1.2024"), 3},
        {"date less", datum, FilterOperator::Less, QStringLiteral("6.1.2024"), QStringLiteral("Datum < 6.1.2024"), 2},
        {"date greater", datum, FilterOperator::Greater, QStringLiteral("05.01.2024"),
         QStringLiteral("Datum > 5.1.2024"), 2},
        {"date empty", datum, FilterOperator::IsNull, {}, QStringLiteral("Datum je prázdné"), 1},
        {"date not empty", datum, FilterOperator::IsNotNull, {}, QStringLiteral("Datum není prázdné"), 4},
    };
    for (const ComparisonCase &c : cases) {
        SCOPED_TRACE(c.name);
        grid->clearFilter();
        // Records whether the value field was enabled after the operator was picked; the check
        // below expects it disabled exactly for the "empty" and "not empty" operators, the cases
        // that type nothing.
        bool valueEnabled = false;
        // The handler runs once editColumnFilter opens the dialog modally. The operator combo
        // carries int(FilterOperator) as item data, so findData selects the case's operator, and
        // the Ok click makes editColumnFilter return true.
        OnModal<ColumnFilterDialog> onDialog([&](ColumnFilterDialog &dialog) {
            auto *op = dialog.findChild<QComboBox *>(QStringLiteral("operator"));
            auto *value = dialog.findChild<QLineEdit *>(QStringLiteral("value"));
            // The operator combo must be visible here because Km and Datum offer comparisons; the
            // text column Popis does not, as the next test checks.
            ASSERT_TRUE(op && value && op->isVisible());
            op->setCurrentIndex(op->findData(int(c.op)));
            valueEnabled = value->isEnabled();
            if (!c.typed.isEmpty())
                typeText(value, c.typed);
            QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        EXPECT_TRUE(grid->editColumnFilter(c.field));
        // handled() proves the handler ran, so the checks below are not reading values the lambda
        // never set.
        ASSERT_TRUE(onDialog.handled());
        EXPECT_EQ(valueEnabled, !c.typed.isEmpty()) << "a value is asked only for comparisons";
        EXPECT_EQ(grid->filterCaption(), c.caption);
        EXPECT_EQ(shownIds().size(), c.rows) << grid->filterText().toStdString();
        EXPECT_EQ(datasetIds(grid->filterText()), shownIds()) << grid->filterText().toStdString();
    }
}

// A bound held by a row: "at most" and "at least" keep that row, on numbers
// and dates, in the grid and in the dataset reading the same text.
TEST_F(GridFilterTest, AtMostAndAtLeastKeepTheRowsOnTheBound)
{
    // Km: 12.5, 3, 1000.25, empty, 0.125; Datum: 5.1., 6.1., 5.1., empty, 7.1.2024
    const QDateTime sixth = dataset::DateTime::make(QDate(2024, 1, 6));
    // Bounds go in as terms instead of typed text. Km ≤ 3 keeps 3 and 0.125 (2), and Km ≥ 3 keeps
    // 12.5, 3 and 1000.25 (3). Datum ≤ 6.1. keeps both 5.1. rows and 6.1. (3), and Datum ≥ 6.1.
    // keeps 6.1. and 7.1. (2). Empty cells are excluded every time.
    const QList<ComparisonCase> cases{
        {"number at most", QStringLiteral("Km"), FilterOperator::LessOrEqual, {}, QStringLiteral("Posyp <= 3"), 2},
        {"number at least", QStringLiteral("Km"), FilterOperator::GreaterOrEqual, {}, QStringLiteral("Posyp >= 3"),
         3},
        {"date at most", QStringLiteral("Datum"), FilterOperator::LessOrEqual, {},
         QStringLiteral("Datum <= 6.1.2024"), 3},
        {"date at least", QStringLiteral("Datum"), FilterOperator::GreaterOrEqual, {},
         QStringLiteral("Datum >= 6.1.2024"), 2},
    };
    for (const ComparisonCase &c : cases) {
        SCOPED_TRACE(c.name);
        grid->clearFilter();
        // Both bounds equal the second row's value (Km 3, Datum 6.1.2024), so every case has a row
        // sitting exactly on the bound.
        const QVariant bound = c.field == QLatin1String("Km") ? QVariant(3.0) : QVariant(sixth);
        grid->setColumnFilterTerms(c.field, {FilterTerm{c.op, bound}});
        EXPECT_EQ(grid->filterCaption(), c.caption);
        EXPECT_EQ(shownIds().size(), c.rows) << grid->filterText().toStdString();
        EXPECT_EQ(datasetIds(grid->filterText()), shownIds()) << grid->filterText().toStdString();
    }
}

TEST_F(GridFilterTest, TheFilterDialogRefusesAValueOfTheWrongKindAndOffersNoComparisonForText)
{
    // Each case is a name, a field, the typed text and whether Ok may be enabled; 32.1.2024 has no
    // such day, while 29.2.2024 is a leap day and valid.
    const QList<std::tuple<const char *, QString, QString, bool>> cases{
        {"not a number", QStringLiteral("Km"), QStringLiteral("abc"), false},
        {"not a date", QStringLiteral("Datum"), QStringLiteral("32.1.2024"), false},
        {"a number", QStringLiteral("Km"), QStringLiteral("-1,5"), true},
        {"a date", QStringLiteral("Datum"), QStringLiteral("29.2.2024"), true},
    };
    for (const auto &[name, field, typed, acceptable] : cases) {
        SCOPED_TRACE(name);
        // Starts opposite to the expected value, so a handler that never ran cannot pass the check
        // below.
        bool okEnabled = !acceptable;
        OnModal<ColumnFilterDialog> onDialog([&](ColumnFilterDialog &dialog) {
            auto *op = dialog.findChild<QComboBox *>(QStringLiteral("operator"));
            op->setCurrentIndex(op->findData(int(FilterOperator::Less)));
            typeText(dialog.findChild<QLineEdit *>(QStringLiteral("value")), typed);
            okEnabled = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled();
            dialog.reject();
        });
        // The dialog is rejected, so editColumnFilter returns false and the grid's filter stays as
        // it was, here empty.
        EXPECT_FALSE(grid->editColumnFilter(field));
        ASSERT_TRUE(onDialog.handled());
        EXPECT_EQ(okEnabled, acceptable);
        EXPECT_TRUE(grid->filterText().isEmpty()) << "Storno keeps the filter";
    }
    // Starts true so the check fails unless the dialog really hides the operator combo for the
    // text column.
    bool comparisonShown = true;
    OnModal<ColumnFilterDialog> onText([&](ColumnFilterDialog &dialog) {
        comparisonShown = dialog.findChild<QComboBox *>(QStringLiteral("operator"))->isVisible();
        dialog.reject();
    });
    grid->editColumnFilter(QStringLiteral("Popis"));
    ASSERT_TRUE(onText.handled());
    EXPECT_FALSE(comparisonShown);
}

// The rows are grouped by centre and sorted by Popis, and every top-level row is a group. Sums:
// Brno 12.5+3 shows 15,50, Čáslav has only an empty Km and shows 0,00, Olomouc 1000.25+0.125 shows
// 1000,38. The grid footer sums 1015.875 and shows 1 015,88.
TEST_F(GridFilterTest, GroupRowsCountAndGroupFootersAndTheGridFooterSum)
{
    grid->setGrouping({QStringLiteral("DSP")});
    grid->setSort({{QStringLiteral("Popis"), Qt::AscendingOrder}});
    const GridModel &model = grid->gridModel();
    // Km's index in this grid's column list; footerText(5) reads the ID column's count.
    const int km = 2;
    QStringList groups;
    QStringList footers;
    QStringList labels;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex group = model.index(row, 0);
        ASSERT_EQ(model.kind(group), GridModel::NodeKind::Group);
        groups << model.data(group).toString();
        // The group footer is the last child row of its group, read in the Km column; its label
        // sits in column 0 of the same row.
        const QModelIndex footer = model.index(model.rowCount(group) - 1, km, group);
        ASSERT_EQ(model.kind(footer), GridModel::NodeKind::GroupFooter);
        footers << model.data(footer).toString();
        labels << model.data(footer.siblingAtColumn(0)).toString();
    }
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Středisko : Brno    Počet: 2"),
                                   QStringLiteral("Středisko : Čáslav    Počet: 1"),
                                   QStringLiteral("Středisko : Olomouc    Počet: 2")}))
        << "groups in Czech order of the shown text";
    EXPECT_EQ(footers, (QStringList{QStringLiteral("15,50"), QStringLiteral("0,00"), QStringLiteral("1000,38")}))
        << "sums write the decimals of the column's cells";
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Součet: Brno"), QStringLiteral("Součet: Čáslav"),
                                   QStringLiteral("Součet: Olomouc")}))
        << "a group footer says what it sums";
    EXPECT_EQ(model.footerText(km), QStringLiteral("1 015,88"));
    EXPECT_EQ(model.footerText(5), QStringLiteral("Počet: 5"));

    // DUL true keeps Sníh (Brno) and the row without Popis (Olomouc), so two groups remain and the
    // count reads 2.
    grid->setColumnFilter(QStringLiteral("DUL"), {true});
    EXPECT_EQ(model.rowCount(), 2) << "groups follow the filter";
    EXPECT_EQ(model.footerText(5), QStringLiteral("Počet: 2"));
    // This adds to the DUL filter, and no row has this Popis, so nothing is shown and the count
    // footer reads 0.
    grid->setColumnFilter(QStringLiteral("Popis"), {QStringLiteral("nic takového")});
    EXPECT_TRUE(model.shownPositions().isEmpty());
    EXPECT_EQ(model.footerText(5), QStringLiteral("Počet: 0"));
}

// expandAll comes before the refresh, so the test checks that the expanded state is reapplied to
// the groups the refresh rebuilds.
TEST_F(GridFilterTest, ExpandAndCollapseAllGroupsSurviveARefresh)
{
    grid->setGrouping({QStringLiteral("DSP")});
    grid->expandAll();
    entries->refresh();
    const GridModel &model = grid->gridModel();
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_TRUE(grid->view().isExpanded(model.index(row, 0)));
    grid->collapseAll();
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_FALSE(grid->view().isExpanded(model.index(row, 0)));
}

TEST(DisplayFormatTest, WritesNumbersInTheGridsFormats)
{
    const QList<std::tuple<QString, double, QString, QString>> cases{
        {QStringLiteral("###0.##"), 12.5, QStringLiteral("12,5"), QStringLiteral("0.##")},
        {QStringLiteral("###0.##"), 2.0 / 3, QStringLiteral("0,67"), QStringLiteral("0.##")},
        {QStringLiteral("###0.##"), 0, QStringLiteral("0"), QStringLiteral("0.##")},
        {QStringLiteral("###0.##"), -0.001, QStringLiteral("0"), QStringLiteral("0.##")},
        {QStringLiteral("###0.##"), -1234.5, QStringLiteral("-1234,5"), QStringLiteral("0.##")},
        {QStringLiteral("### ### ##0.###"), 1234567.891, QStringLiteral("1 234 567,891"), QStringLiteral("#,##0.###")},
        {QStringLiteral("### ### ##0.###"), 999.9996, QStringLiteral("1 000"), QStringLiteral("#,##0.###")},
        {QStringLiteral("Počet: ###0"), 3, QStringLiteral("Počet: 3"), QStringLiteral("\"Počet: \"0")},
        {QStringLiteral("Počet: ###"), 12, QStringLiteral("Počet: 12"), QStringLiteral("\"Počet: \"0")},
    };
    for (const auto &[pattern, value, text, spreadsheet] : cases) {
        SCOPED_TRACE(pattern.toStdString() + " " + std::to_string(value));
        const DisplayFormat format(pattern);
        EXPECT_EQ(format.format(value), text);
        EXPECT_EQ(format.spreadsheetFormat(), spreadsheet);
    }
}

} // namespace
