// Exporting a code list: the save dialog with the list's default name, a
// real workbook of exactly the rows and columns the grid shows, read back
// with openpyxl, and the file handed to the desktop's program.
#include "codelistfixture.h"

#include "widgets/spreadsheetexport.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

namespace codelist_testing {
namespace {

using codelists::CodeListForm;
using widgets::SpreadsheetExport;

// The first sheet of a workbook as openpyxl reads it: one line per row,
// the cells' values joined by "|" (empty cells empty).
QStringList sheetRows(const QString &path)
{
    const QString script = u"import sys, openpyxl\n"
                           "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                           "for row in ws.iter_rows(values_only=True):\n"
                           "    print('|'.join('' if v is None else str(v) for v in row))\n"_s;
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, script, path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class ExportTest : public CodeListTest {
protected:
    void SetUp() override
    {
        CodeListTest::SetUp();
        SpreadsheetExport::setOpener([this](const QString &path) {
            opened << path;
            return true;
        });
    }
    void TearDown() override
    {
        SpreadsheetExport::setOpener(nullptr);
        CodeListTest::TearDown();
    }

    QStringList opened;
};

// Every list proposes its own file name with the workbook's extension; a
// cancelled dialog writes and opens nothing.
TEST_P(ExportTest, EachListProposesItsDefaultNameAndACancelledDialogExportsNothing)
{
    const struct {
        const char *key;
        const char *name;
    } cases[] = {
        {"OS", "OS"},
        {"DS", "DS"},
        {"CD", "Číselník_dodavatelů"},
        {"OB", "Číselník_oblastí"},
        {"Okruhy", "Okuhy"},
        {"Material", "Materiál"},
        {"Internet", "Seznam w-stránek"},
        {"CSilnic", "Silnice"},
        {"MNAKL", "Místa_nakládky"},
        {"Odber", "Číselník_odběratelů"},
        {"CPrubeh", "Číselník_průběhů"},
        {"CPohot", "Číselník_pohotovostí"},
        {"Lidi", "Lidi"},
        {"Dispeceri", "Lidi"},
        {"SPZ", "Vozidla"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        messages.saveDialogs.clear();
        CodeListForm &w = open(QString::fromLatin1(c.key));
        w.exportButton()->click();
        EXPECT_EQ(messages.saveDialogs, QStringList{u"Uložit jako - export|"_s + QString::fromUtf8(c.name) + u"|xlsx"_s});
        closeForm();
        delete form_;
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(u" | "_s).toStdString();
}

// The vehicles of every centre narrowed by the grid's filter, grouped by
// centre with the groups collapsed: the workbook holds the captions of the
// shown columns, every group expanded with its count, the shown rows only
// and the footer's count.
TEST_P(ExportTest, TheWorkbookHoldsExactlyTheGridsRowsAndColumns)
{
    insert(u"Ciselnik"_s, {u"SPZ"_s, u"DS"_s, u"Typ_Vozidla"_s, u"SPZZ"_s, u"SUS"_s, u"Osobni"_s},
           {u"0C03"_s, u"05"_s, u"Avia"_s, u"PA 12-34"_s, true, true});
    insert(u"Ciselnik"_s, {u"SPZ"_s, u"DS"_s, u"Typ_Vozidla"_s, u"SUS"_s, u"Osobni"_s},
           {u"3D03"_s, u"10"_s, u"Liaz"_s, true, false});
    login(u"Novák"_s, u"1"_s, u"05"_s);
    CodeListForm &w = open(u"SPZ"_s);
    w.centreBox()->click();
    w.grid().setColumnFilter(u"Typ_Vozidla"_s, {u"Avia"_s, u"Liaz"_s});
    w.grid().setGrouping({u"DS"_s});
    w.collapseButton()->click();
    QApplication::processEvents();
    ASSERT_EQ(w.grid().shownRowCount(), 3);

    QTemporaryDir dir;
    messages.savePath = dir.filePath(u"Vozidla.xlsx"_s);
    w.exportButton()->click();
    ASSERT_TRUE(messages.errors.isEmpty()) << messages.errors.join(u" | "_s).toStdString();
    EXPECT_EQ(opened, QStringList{messages.savePath});

    QStringList rows = sheetRows(messages.savePath);
    for (QString &row : rows)
        row = row.simplified();
    EXPECT_EQ(rows, (QStringList{
                        u"SPZ|SPZZ|Typ_Vozidla|DS|DS_Popis|SÚS|CV|Vlastník|Poznámka|OB|Název oblasti|Osobní"_s,
                        u"DS : 05 Počet: 1|||||||||||"_s,
                        u"0C03|PA 12-34|Avia|05|Pardubice|True||||0||True"_s,
                        u"DS : 10 Počet: 2|||||||||||"_s,
                        u"2B02||Liaz|10|Chrudim|False||||1||False"_s,
                        u"3D03||Liaz|10|Chrudim|True||||1||False"_s,
                        u"3|||||||||||"_s,
                    }));
}

INSTANTIATE_TEST_SUITE_P(Engines, ExportTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
} // namespace codelist_testing
