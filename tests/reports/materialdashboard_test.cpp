// The material dashboard window offscreen on the demo season: the "DS-" box
// switches between the own centre and every centre, each tab saves a PNG
// that decodes, a PDF and a workbook a real reader opens with the numbers
// shown; the rows outside the band tell where to find them in the diary.
#include "demofixture.h"

#include "reports/densitybanddialog.h"
#include "reports/materialdashboard.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QPushButton>
#include <QTableWidget>

using namespace reports_testing;
using reports::MaterialDashboard;
using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the message boxes. Information and error texts are recorded in shown, and every
// question is answered yes. A save asks no one and returns folder/name.extension, so each export
// lands in the test's folder under the name the window proposes.
class SavingMessages : public widgets::Messages {
public:
    void information(const QString &text) override { shown << text; }
    void error(const QString &text) override { shown << text; }
    bool question(const QString &) override { return true; }
    QString saveFileName(const QString &, const QString &name, const QString &extension) override
    {
        return folder + u"/"_s + name + u"."_s + extension;
    }
    QString folder;
    QStringList shown;
};

// SetUp logs in at level 3 as the first centre, in DS order, that has work rows. It needs at least
// two such centres so that clearing the centre box adds rows.
class DashboardWindow : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        // If the base setup skipped the test, the rest is not prepared.
        if (IsSkipped())
            return;
        messages_.folder = dir_.path();
        widgets::Messages::install(&messages_);
        const QStringList centres = column(u"SELECT DS FROM Vykony GROUP BY DS ORDER BY DS"_s);
        ASSERT_GE(centres.size(), 2) << "the demo season has several centres";
        session_.LoginDS = centres.first();
        session_.LoginKod = u"3"_s;
    }
    // Uninstalls the sink so no message reaches messages_ after the fixture that owns it is gone.
    void TearDown() override { widgets::Messages::install(nullptr); }

    qint64 workRowsOf(const MaterialDashboard &window) const
    {
        qint64 rows = 0;
        for (const auto &day : window.totals().days)
            rows += day.workRows;
        return rows;
    }

    // Counts on a new connection, apart from the window. The end bound is the day after period.to,
    // so the last day counts whole. An empty centre drops the centre filter, and -1 means the
    // query gave no row.
    qint64 workRowsIn(const MaterialDashboard &window, const QString &centre) const
    {
        const auto period = window.period();
        auto connection = db_->connect();
        const auto &dialect = connection->dialect();
        QString sql = u"SELECT COUNT(*) FROM Vykony JOIN Vyjezdy ON Vyjezdy.ID = Vykony.IDV "
                      "WHERE Vyjezdy.Datum >= ? AND Vyjezdy.Datum < ?"_s;
        QVariantList params{dialect.toParam(dataset::DateTime::fromDate(period.from)),
                            dialect.toParam(dataset::DateTime::fromDate(period.to.addDays(1)))};
        if (!centre.isEmpty()) {
            sql += u" AND Vykony.DS = ?"_s;
            params << centre;
        }
        QSqlQuery query = connection->exec(sql, params);
        return query.next() ? query.value(0).toLongLong() : -1;
    }

    SavingMessages messages_;
};

} // namespace

TEST_F(DashboardWindow, TheCentreBoxSwitchesBetweenTheOwnCentreAndAll)
{
    MaterialDashboard window(*dm_);
    window.show();
    EXPECT_EQ(window.windowTitle(), u"Přehled spotřeby materiálu"_s);
    // The box reads "DS-" plus the login centre and starts checked, so the window opens on the own
    // centre only.
    EXPECT_EQ(window.centreBox()->text(), u"DS-"_s + session_.LoginDS);
    EXPECT_TRUE(window.centreBox()->isChecked());
    EXPECT_LE(window.fromEdit()->date(), window.toEdit()->date());

    const qint64 own = workRowsOf(window);
    EXPECT_GT(own, 0);
    EXPECT_EQ(own, workRowsIn(window, session_.LoginDS));
    for (const auto &cc : window.totals().centreClasses)
        EXPECT_EQ(cc.centre, session_.LoginDS);

    // Each click toggles the box, and the totals follow without any other call.
    window.centreBox()->click();
    const qint64 all = workRowsOf(window);
    EXPECT_EQ(all, workRowsIn(window, {}));
    EXPECT_GT(all, own) << "every centre's work counts once the box is cleared";
    // Tab 1's table shows one row per centre-class pair.
    EXPECT_EQ(window.numbersOfTab(1)->rowCount(), window.totals().centreClasses.size());

    // A second click restores the own centre and its first count.
    window.centreBox()->click();
    EXPECT_EQ(workRowsOf(window), own);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.shown.join(u" | "_s).toStdString();
}

TEST_F(DashboardWindow, EachTabSavesAPictureAPdfAndAWorkbookOfItsNumbers)
{
    MaterialDashboard window(*dm_);
    window.resize(1000, 700);
    window.show();
    // Each of the three tabs is made current, pending events are run, and then it is exported in
    // all three kinds.
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        window.tabs()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        for (auto kind : {MaterialDashboard::Export::Png, MaterialDashboard::Export::Pdf,
                          MaterialDashboard::Export::Workbook})
            window.exportTab(tab, kind);
    }
    // Any error an export reports lands in shown, so an empty list means every export went
    // through.
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.shown.join(u" | "_s).toStdString();
    const QDir folder(dir_.path());
    const QStringList pictures = folder.entryList({u"*.png"_s});
    // One PNG per tab, and each must load as a non-empty image.
    ASSERT_EQ(pictures.size(), 3);
    for (const QString &name : pictures) {
        QImage image;
        EXPECT_TRUE(image.load(folder.filePath(name))) << name.toStdString();
        EXPECT_FALSE(image.size().isEmpty());
    }
    EXPECT_TRUE(pdfText(folder.filePath(u"Spotřeba materiálu po dnech.pdf"_s)).contains(u"výjezd"_s));

    // The workbook of the days, read by openpyxl: captions, then the numbers shown.
    const QString book = folder.filePath(u"Spotřeba materiálu po dnech.xlsx"_s);
    QProcess reader;
    // A separate Python process reads the workbook with openpyxl and prints each row's cells
    // joined by "|", with empty cells as empty text.
    reader.start(u"/usr/bin/python3"_s,
                 {u"-c"_s, u"import openpyxl, sys\n"
                           "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                           "for row in ws.iter_rows(values_only=True):\n"
                           "    print('|'.join('' if v is None else str(v) for v in row))\n"_s,
                  book});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // One header line plus one line per day; SkipEmptyParts drops the empty text after the last
    // newline.
    ASSERT_EQ(lines.size(), window.totals().days.size() + 1);
    EXPECT_TRUE(lines[0].startsWith(u"Datum|Výjezdy|Výkony|Sůl (t)|Solanka (l)"_s)) << lines[0].toStdString();
    for (int i = 0; i < window.totals().days.size(); ++i) {
        const auto &day = window.totals().days[i];
        const QStringList cells = lines[i + 1].split(u'|');
        // The columns checked hold date, trips, work rows and salt, the first material amount.
        EXPECT_EQ(cells.value(0), dataset::DateTime::shortDate(day.date));
        EXPECT_EQ(cells.value(1).toDouble(), double(day.trips));
        EXPECT_EQ(cells.value(2).toDouble(), double(day.workRows));
        EXPECT_NEAR(cells.value(3).toDouble(), day.amounts[0], 1e-9);
    }
}

TEST_F(DashboardWindow, RowsOutsideTheBandTellWhereToFindThemAndOnlyTheAdministratorSetsBands)
{
    MaterialDashboard window(*dm_);
    window.show();
    // Clearing the box lists outliers of every centre; index 0 picks the first material.
    window.centreBox()->click();
    window.materialBox()->setCurrentIndex(0);
    window.showOutliers();
    QTableWidget *list = window.outlierTable();
    ASSERT_GT(list->rowCount(), 0) << "the demo season spreads salt outside 10-20 g/m²";
    // The row's text must contain its first four cells and its sixth cell followed by the unit.
    const QString text = window.outlierText(0);
    for (int column : {0, 1, 2, 3})
        EXPECT_TRUE(text.contains(list->item(0, column)->text())) << text.toStdString();
    EXPECT_TRUE(text.contains(list->item(0, 5)->text() + u" g/m²"_s)) << text.toStdString();

    // The first push button stands in if none has "gramáže" in its text; otherwise the last one
    // that does is kept.
    auto *bandsButton = window.findChild<QPushButton *>();
    for (auto *button : window.findChildren<QPushButton *>())
        if (button->text().contains(u"gramáže"_s))
            bandsButton = button;
    EXPECT_FALSE(bandsButton->isEnabled()) << "level 3 does not open the bands";
}

TEST_F(DashboardWindow, TheBandWindowStoresWhatTheAdministratorTypesAndRefusesTheRest)
{
    // Level 1 is written into the session before the bands object and the dialog are made.
    session_.LoginKod = u"1"_s;
    reports::DensityBands bands(*dm_);
    {
        reports::DensityBandDialog dialog(bands);
        QTableWidget *table = dialog.table();
        EXPECT_EQ(table->item(0, 1)->text(), u"10"_s);
        EXPECT_EQ(table->item(0, 2)->text(), u"20"_s);
        // Table row 4 is the band of material 5, as the read below shows. "60,5", written with a
        // decimal comma, is stored as 60.5.
        table->item(4, 1)->setText(u"30"_s);
        table->item(4, 2)->setText(u"60,5"_s);
        EXPECT_TRUE(dialog.store());
        // A word where a number belongs makes store fail with BadBand, and band 1 keeps its value.
        table->item(0, 1)->setText(u"deset"_s);
        EXPECT_FALSE(dialog.store());
        EXPECT_EQ(messages_.shown.value(0), reports::DensityBands::BadBand);
    }
    const auto stored = bands.read();
    EXPECT_EQ(stored.value(5).from, 30.0);
    EXPECT_EQ(stored.value(5).to, 60.5);
    EXPECT_EQ(stored.value(1).from, 10.0) << "the refused row kept its band";

    // Back at level 3, the dialog refuses to store, and band 5 keeps 60.5.
    session_.LoginKod = u"3"_s;
    reports::DensityBandDialog dialog(bands);
    dialog.table()->item(4, 2)->setText(u"90"_s);
    EXPECT_FALSE(dialog.store());
    EXPECT_EQ(bands.read().value(5).to, 60.5) << "a dispatcher changes no band";
}
