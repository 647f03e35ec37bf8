/*
 * Tests the spreadsheet export of a data grid. The workbook is read back by running python3 with
 * openpyxl over the written file, once for the cell texts and once for each cell's type, number
 * format and bold flag. The fixture swaps the opener that would launch the workbook for one that
 * records the path, and the fixture's messages supply the path a save dialog would return, or none
 * for a cancelled dialog. The tests check the rows as shown (groups, footers, hidden columns), the
 * number formats of summaries, the run's result, and the messages for a file that cannot be opened
 * or written.
 */
#include "gridfixture.h"
#include "reportengine/smallvolume.h"

#include "widgets/datagrid.h"
#include "widgets/spreadsheetexport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QFileInfo>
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
    // The script is passed with -c and the workbook path becomes sys.argv[1].
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    // A timeout, a failed start or a non-zero exit adds a failure with Python's error output and
    // returns an empty array, so the caller's size check fails too.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// The kind of every cell of the first sheet as openpyxl reads it: the data
// type ("n" number, "s" text, "b" Boolean, "d" date) and the number format.
QJsonArray readCellKinds(const QString &path)
{
    const QString script = QStringLiteral(
        "import json, sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "print(json.dumps([[[c.data_type, c.number_format, c.font.b] for c in row] for row in ws.iter_rows()]))\n");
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
    // Every value is read as a string; the text script turns each cell into a string, and an empty
    // cell into "".
    for (const QJsonValue &value : rows.at(index).toArray())
        out << value.toString();
    return out;
}

// Records the files the export would open instead of opening them.
class ExportTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // Replaces opening the workbook with recording its path, reporting success.
        SpreadsheetExport::setOpener([this](const QString &path) {
            opened << path;
            return true;
        });
    }
    void TearDown() override
    {
        // Reset, so that later tests do not see this fixture's opener.
        SpreadsheetExport::setOpener(nullptr);
        GridTest::TearDown();
    }

    QStringList opened;
};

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
    // ID comes first but is hidden, so the workbook's first column is Popis and only five captions
    // appear.
    DataGrid grid(*entries, {ColumnSpec::hiddenField(QStringLiteral("ID")),
                             ColumnSpec::text(QStringLiteral("Popis"), QStringLiteral("Popis průběhu služby")),
                             ColumnSpec::lookup(QStringLiteral("DSP"), QStringLiteral("Středisko"), list),
                             ColumnSpec::number(QStringLiteral("Km"), QStringLiteral("Posyp"), QStringLiteral("###0.##"))
                                 .withGroupFooter(SummaryKind::Sum, QStringLiteral("###0.##")),
                             ColumnSpec::checkBox(QStringLiteral("DUL"), QStringLiteral("Důl")),
                             ColumnSpec::date(QStringLiteral("Datum"), QStringLiteral("Datum"))});
    grid.setNewItemRow(QStringLiteral("Nový záznam"));
    // Grouped by DSP: keys 10 and 20 form the Brno group with two rows and the Olomouc group with
    // one.
    grid.setGrouping({QStringLiteral("DSP")});
    grid.setSort({{QStringLiteral("Popis"), Qt::AscendingOrder}});
    // Collapsing the groups must not shorten the workbook: every row is written, shown or not.
    grid.collapseAll();

    QTemporaryDir dir;
    // The save dialog returns this path, as if the user had chosen it.
    messages.savePath = dir.filePath(QStringLiteral("Průběh služby.xlsx"));
    const bool done = SpreadsheetExport::run(grid, QStringLiteral("Průběh služby"));

    ASSERT_TRUE(done) << messages.errors.join(QLatin1Char('\n')).toStdString();
    // The recorded dialog joins its title, suggested name and extension with "|".
    EXPECT_EQ(messages.saveDialogs, QStringList(QStringLiteral("Uložit jako - export|Průběh služby|xlsx")));
    EXPECT_EQ(opened, QStringList(messages.savePath));
    const QJsonArray rows = readWorkbook(messages.savePath);
    // Rows: 0 captions; 1 Brno header; 2 and 3 its rows; 4 its footer; 5 Olomouc header; 6 its
    // row; 7 its footer. The new-item row is not exported.
    ASSERT_EQ(rows.size(), 8) << "captions, two groups with their rows and footers, although collapsed";
    const auto cells = [&rows](int index) { return row(rows, index); };
    EXPECT_EQ(cells(0), (QStringList{QStringLiteral("Popis průběhu služby"), QStringLiteral("Středisko"),
                                     QStringLiteral("Posyp"), QStringLiteral("Důl"), QStringLiteral("Datum")}));
    EXPECT_EQ(cells(1).first(), QStringLiteral("Středisko : Brno    Počet: 2"));
    EXPECT_EQ(cells(2), (QStringList{QStringLiteral("Sníh – úsek č. 5"), QStringLiteral("Brno"), QStringLiteral("12.5"),
                                     QStringLiteral("True"), QStringLiteral("2024-01-05T00:00:00")}));
    // Within a group, rows follow the Popis sort, so "Sníh" comes before "Vítr". A null DUL is
    // written as False, while a null Km and a null date stay empty.
    EXPECT_EQ(cells(3), (QStringList{QStringLiteral("Vítr"), QStringLiteral("Brno"), QString(), QStringLiteral("False"),
                                     QString()}));
    // 12.5 plus the empty Km of "Vítr" gives 12.5.
    EXPECT_EQ(cells(4).at(2), QStringLiteral("12.5")) << "the group footer's sum, as a number";
    EXPECT_EQ(cells(5).first(), QStringLiteral("Středisko : Olomouc    Počet: 1"));
    EXPECT_EQ(cells(6).mid(0, 3), (QStringList{QStringLiteral("Náledí"), QStringLiteral("Olomouc"), QStringLiteral("3")}));
}

TEST_F(ExportTest, GroupAndGridFooterSumsAreNumbersInTheirFormats)
{
    // Group 10 sums 1000.25 + 2.5 = 1002.75; group 20 holds only 0.125; the grid total is
    // 1002.875.
    addEntries({{QStringLiteral("a"), QStringLiteral("10"), 1000.25, true, QVariant()},
                {QStringLiteral("b"), QStringLiteral("10"), 2.5, false, QVariant()},
                {QStringLiteral("c"), QStringLiteral("20"), 0.125, true, QVariant()}});
    entries->open();
    DataGrid grid(*entries, {ColumnSpec::text(QStringLiteral("Popis"), QStringLiteral("Popis"))
                                 .withGroupFooter(SummaryKind::Count, QStringLiteral("Počet: ###0"))
                                 .withFooter(SummaryKind::Count, QStringLiteral("Počet: ###0")),
                             ColumnSpec::text(QStringLiteral("DSP"), QStringLiteral("DS")),
                             ColumnSpec::number(QStringLiteral("Km"), QStringLiteral("Posyp"), QStringLiteral("###0.##"))
                                 .withGroupFooter(SummaryKind::Sum, QStringLiteral("###0.##"))
                                 .withFooter(SummaryKind::Sum, QStringLiteral("### ### ##0.###"))});
    grid.setGrouping({QStringLiteral("DSP")});
    grid.setSort({{QStringLiteral("Popis"), Qt::AscendingOrder}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("součty.xlsx"));
    // write skips the dialog and the opener and writes straight to the given path.
    SpreadsheetExport::write(grid, path);

    const QJsonArray values = readWorkbook(path);
    const QJsonArray kinds = readCellKinds(path);
    // caption; group 10, a, b, footer; group 20, c, footer; grid footer
    ASSERT_EQ(values.size(), 9);
    ASSERT_EQ(kinds.size(), 9);
    struct SummaryCell {
        const char *name;
        int row;
        int column;
        QString value;
        QString numberFormat;
    };
    // The grid's formats are translated: "###0.##" becomes "0.##", the text before the digits in
    // "Počet: ###0" is quoted, and "### ### ##0.###" becomes "#,##0.###". Each value is the full
    // number, not rounded to its format.
    const QList<SummaryCell> cells{
        {"count of the first group", 4, 0, QStringLiteral("2"), QStringLiteral("\"Počet: \"0")},
        {"sum of the first group", 4, 2, QStringLiteral("1002.75"), QStringLiteral("0.##")},
        {"count of the second group", 7, 0, QStringLiteral("1"), QStringLiteral("\"Počet: \"0")},
        {"sum of the second group", 7, 2, QStringLiteral("0.125"), QStringLiteral("0.##")},
        {"count of the grid", 8, 0, QStringLiteral("3"), QStringLiteral("\"Počet: \"0")},
        {"sum of the grid", 8, 2, QStringLiteral("1002.875"), QStringLiteral("#,##0.###")},
    };
    for (const SummaryCell &cell : cells) {
        SCOPED_TRACE(cell.name);
        EXPECT_EQ(row(values, cell.row).value(cell.column), cell.value);
        const QJsonArray kind = kinds.at(cell.row).toArray().at(cell.column).toArray();
        EXPECT_EQ(kind.at(0).toString(), QStringLiteral("n")) << "a number, not text";
        EXPECT_EQ(kind.at(1).toString(), cell.numberFormat);
        EXPECT_TRUE(kind.at(2).toBool()) << "in bold";
    }
    EXPECT_EQ(row(values, 4).value(1), QString()) << "a column without a summary stays empty in a footer";
}

TEST_F(ExportTest, AWorkbookWithNoProgramToOpenItIsNamedInAMessage)
{
    entries->open();
    DataGrid grid(*entries, {ColumnSpec::text(QStringLiteral("Popis"))});
    QTemporaryDir dir;
    messages.savePath = dir.filePath(QStringLiteral("OS.xlsx"));
    // An opener that fails stands for a system with no program for workbooks.
    SpreadsheetExport::setOpener([](const QString &) { return false; });
    const bool done = SpreadsheetExport::run(grid, QStringLiteral("OS"));
    SpreadsheetExport::setOpener(nullptr);
    // Failing to open is not a failure of the export: the workbook exists and the user is only
    // informed, with the path in the message.
    EXPECT_TRUE(done) << "the workbook was written";
    EXPECT_TRUE(QFileInfo::exists(messages.savePath));
    EXPECT_EQ(messages.informations, QStringList(SpreadsheetExport::cannotOpen(messages.savePath)));
    EXPECT_TRUE(messages.informations.value(0).contains(messages.savePath));
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(ExportTest, ACancelledDialogWritesAndOpensNothing)
{
    entries->open();
    DataGrid grid(*entries, {ColumnSpec::text(QStringLiteral("Popis"))});
    // An empty save path acts as a cancelled dialog: run returns false with no error.
    messages.savePath.clear();
    EXPECT_FALSE(SpreadsheetExport::run(grid, QStringLiteral("OS")));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(ExportTest, AWorkbookThatCannotBeWrittenIsAnErrorAndTheEarlierFileStays)
{
    entries->open();
    DataGrid grid(*entries, {ColumnSpec::text(QStringLiteral("Popis"))});
    // Each failure kind gets a fresh small volume; a kind whose prepare step fails is skipped.
    for (export_testing::Failure failure : export_testing::allFailures()) {
        SCOPED_TRACE(export_testing::nameOf(failure));
        export_testing::SmallVolume volume;
        // For a vanished folder, the target lies in a subfolder of the volume.
        const QString folder = failure == export_testing::Failure::VanishedFolder
                                   ? QDir(volume.path()).filePath(QStringLiteral("zmizela"))
                                   : volume.path();
        QString target = QDir(folder).filePath(QStringLiteral("Průběh služby.xlsx"));
        QString reason;
        if (!volume.prepare(failure, target, &reason))
            continue;
        // The volume's listing before the run is compared with the one after, so no temporary file
        // may be left behind.
        const QStringList before = volume.entries();
        messages.errors.clear();
        messages.savePath = target;
        EXPECT_FALSE(SpreadsheetExport::run(grid, QStringLiteral("Průběh služby")));
        // Exactly one error, and it names the target path between Czech quotation marks.
        EXPECT_TRUE(messages.errors.size() == 1
                    && messages.errors.constFirst().contains(QStringLiteral("„%1“ nelze zapsat").arg(target)))
            << messages.errors.join(QLatin1Char('\n')).toStdString();
        // The file that was at the target before the run must still be there.
        export_testing::expectKept(failure, target);
        EXPECT_EQ(volume.entries(), before) << "a temporary file stayed behind";
    }
    // No failed export may open anything.
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
