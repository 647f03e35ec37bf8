#include "gridfixture.h"

#include "widgets/datagrid.h"
#include "widgets/datasetmodel.h"
#include "widgets/displayformat.h"
#include "widgets/gridmodel.h"
#include "widgets/gridview.h"

#include "dataset/datetime.h"

#include <QDate>

using namespace widgets;
using namespace widgets_testing;

namespace {

class GridFilterTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        addEntries({
            {QStringLiteral("Sníh"), QStringLiteral("10"), 12.5, true, QStringLiteral("2024-01-05 00:00:00.000")},
            {QStringLiteral("Náledí"), QStringLiteral("10"), 3, false, QStringLiteral("2024-01-06 00:00:00.000")},
            {QStringLiteral("O'Brien"), QStringLiteral("20"), 1000.25, QVariant(), QStringLiteral("2024-01-05 00:00:00.000")},
            {QStringLiteral("Čistá"), QStringLiteral("30"), QVariant(), false, QVariant()},
            {QVariant(), QStringLiteral("20"), 0.125, true, QStringLiteral("2024-01-07 00:00:00.000")},
        });
        entries->open();
        PickListSpec list;
        list.source = centres.get();
        list.keyField = QStringLiteral("DS");
        list.displayField = QStringLiteral("Sidlo");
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

    QStringList shownIds() const
    {
        QStringList ids;
        for (int position : grid->gridModel().shownPositions())
            ids << entries->valueAt(position, entries->fieldIndex(QStringLiteral("ID"))).toString();
        ids.sort();
        return ids;
    }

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

struct FilterCase {
    const char *name;
    QList<std::pair<QString, QVariantList>> columns;
    QString caption;
    int rows;
};

TEST_F(GridFilterTest, TheFilterTextSelectsTheRowsTheGridShowsAndTheCaptionReadsAsCzech)
{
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
        grid->clearFilter();
        for (const auto &[field, values] : c.columns)
            grid->setColumnFilter(field, values);
        EXPECT_EQ(grid->filterCaption(), c.caption);
        EXPECT_EQ(shownIds().size(), c.rows) << grid->filterText().toStdString();
        EXPECT_EQ(datasetIds(grid->filterText()), shownIds()) << grid->filterText().toStdString();
    }
}

TEST_F(GridFilterTest, GroupRowsCountAndGroupFootersAndTheGridFooterSum)
{
    grid->setGrouping({QStringLiteral("DSP")});
    grid->setSort({{QStringLiteral("Popis"), Qt::AscendingOrder}});
    const GridModel &model = grid->gridModel();
    const int km = 2;
    QStringList groups;
    QStringList footers;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex group = model.index(row, 0);
        ASSERT_EQ(model.kind(group), GridModel::NodeKind::Group);
        groups << model.data(group).toString();
        const QModelIndex footer = model.index(model.rowCount(group) - 1, km, group);
        ASSERT_EQ(model.kind(footer), GridModel::NodeKind::GroupFooter);
        footers << model.data(footer).toString();
    }
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Středisko : Brno    Počet: 2"),
                                   QStringLiteral("Středisko : Čáslav    Počet: 1"),
                                   QStringLiteral("Středisko : Olomouc    Počet: 2")}))
        << "groups in Czech order of the shown text";
    EXPECT_EQ(footers, (QStringList{QStringLiteral("15,5"), QStringLiteral("0"), QStringLiteral("1000,38")}));
    EXPECT_EQ(model.footerText(km), QStringLiteral("1 015,875"));
    EXPECT_EQ(model.footerText(5), QStringLiteral("Počet: 5"));

    grid->setColumnFilter(QStringLiteral("DUL"), {true});
    EXPECT_EQ(model.rowCount(), 2) << "groups follow the filter";
    EXPECT_EQ(model.footerText(5), QStringLiteral("Počet: 2"));
    grid->setColumnFilter(QStringLiteral("Popis"), {QStringLiteral("nic takového")});
    EXPECT_TRUE(model.shownPositions().isEmpty());
    EXPECT_EQ(model.footerText(5), QStringLiteral("Počet: 0"));
}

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
