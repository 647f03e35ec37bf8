#include "gridfixture.h"

#include "widgets/datagrid.h"
#include "widgets/spreadsheetexport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

using namespace widgets;
using namespace widgets_testing;

namespace {

// Reads a workbook back with openpyxl: every row of the first sheet as a
// list of cell texts (numbers plainly, date-times ISO, empty cells "").
QJsonArray readWorkbook(const QString &path)
{
    const QString script = QStringLiteral(
        "import json, sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "def text(v):\n"
        "    if v is None: return ''\n"
        "    if hasattr(v, 'isoformat'): return v.isoformat()\n"
        "    return str(v)\n"
        "print(json.dumps([[text(c.value) for c in row] for row in ws.iter_rows()]))\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

QStringList row(const QJsonArray &rows, int index)
{
    QStringList out;
    for (const QJsonValue &value : rows.at(index).toArray())
        out << value.toString();
    return out;
}

class ExportTest : public GridTest {};

TEST_F(ExportTest, TheWorkbookHoldsTheGridAsShownAndIsOpenedAfterwards)
{
    addEntries({{QStringLiteral("Sníh – úsek č. 5"), QStringLiteral("10"), 12.5, true,
                 QStringLiteral("2024-01-05 00:00:00.000")},
                {QStringLiteral("Náledí"), QStringLiteral("20"), 3, false, QStringLiteral("2024-01-06 00:00:00.000")},
                {QStringLiteral("Vítr"), QStringLiteral("10"), QVariant(), QVariant(), QVariant()}});
    entries->open();
    PickListSpec list;
    list.source = centres.get();
    list.keyField = QStringLiteral("DS");
    list.displayField = QStringLiteral("Sidlo");
    DataGrid grid(*entries, {ColumnSpec::hiddenField(QStringLiteral("ID")),
                             ColumnSpec::text(QStringLiteral("Popis"), QStringLiteral("Popis průběhu služby")),
                             ColumnSpec::lookup(QStringLiteral("DSP"), QStringLiteral("Středisko"), list),
                             ColumnSpec::number(QStringLiteral("Km"), QStringLiteral("Posyp"), QStringLiteral("###0.##"))
                                 .withGroupFooter(SummaryKind::Sum, QStringLiteral("###0.##")),
                             ColumnSpec::checkBox(QStringLiteral("DUL"), QStringLiteral("Důl")),
                             ColumnSpec::date(QStringLiteral("Datum"), QStringLiteral("Datum"))});
    grid.setNewItemRow(QStringLiteral("Nový záznam"));
    grid.setGrouping({QStringLiteral("DSP")});
    grid.setSort({{QStringLiteral("Popis"), Qt::AscendingOrder}});
    grid.collapseAll();

    QTemporaryDir dir;
    messages.savePath = dir.filePath(QStringLiteral("Průběh služby.xlsx"));
    QStringList opened;
    SpreadsheetExport::setOpener([&opened](const QString &path) { opened << path; });
    const bool done = SpreadsheetExport::run(grid, QStringLiteral("Průběh služby"));
    SpreadsheetExport::setOpener(nullptr);

    ASSERT_TRUE(done) << messages.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages.saveDialogs, QStringList(QStringLiteral("Uložit jako - export|Průběh služby|xlsx")));
    EXPECT_EQ(opened, QStringList(messages.savePath));
    const QJsonArray rows = readWorkbook(messages.savePath);
    ASSERT_EQ(rows.size(), 8) << "captions, two groups with their rows and footers, although collapsed";
    const auto cells = [&rows](int index) { return row(rows, index); };
    EXPECT_EQ(cells(0), (QStringList{QStringLiteral("Popis průběhu služby"), QStringLiteral("Středisko"),
                                     QStringLiteral("Posyp"), QStringLiteral("Důl"), QStringLiteral("Datum")}));
    EXPECT_EQ(cells(1).first(), QStringLiteral("Středisko : Brno    Počet: 2"));
    EXPECT_EQ(cells(2), (QStringList{QStringLiteral("Sníh – úsek č. 5"), QStringLiteral("Brno"), QStringLiteral("12.5"),
                                     QStringLiteral("True"), QStringLiteral("2024-01-05T00:00:00")}));
    EXPECT_EQ(cells(3), (QStringList{QStringLiteral("Vítr"), QStringLiteral("Brno"), QString(), QStringLiteral("False"),
                                     QString()}));
    EXPECT_EQ(cells(4).at(2), QStringLiteral("12,5")) << "the group footer's sum";
    EXPECT_EQ(cells(5).first(), QStringLiteral("Středisko : Olomouc    Počet: 1"));
    EXPECT_EQ(cells(6).mid(0, 3), (QStringList{QStringLiteral("Náledí"), QStringLiteral("Olomouc"), QStringLiteral("3")}));
}

TEST_F(ExportTest, ACancelledDialogWritesAndOpensNothing)
{
    entries->open();
    DataGrid grid(*entries, {ColumnSpec::text(QStringLiteral("Popis"))});
    QStringList opened;
    SpreadsheetExport::setOpener([&opened](const QString &path) { opened << path; });
    messages.savePath.clear();
    EXPECT_FALSE(SpreadsheetExport::run(grid, QStringLiteral("OS")));
    SpreadsheetExport::setOpener(nullptr);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.errors.isEmpty());
}

} // namespace
