// The printed layout of the catalogue's reports read back from the PDF: no
// figure of a season-sized total outside its cell, every group in one run,
// the diary of a shift numbered through as one landscape document, and the
// committed templates equal to what their generator writes.
#include "demofixture.h"

#include "reportengine/report.h"
#include "reports/reportcatalogue.h"
#include "reports/reportcommand.h"
#include "reports/reportrunner.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

using namespace reports_testing;
using reports::ReportCatalogue;
using reports::ReportEntry;

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString templatePath(const QString &file)
{
    return QStringLiteral(DENIK_BIN_DIR "/frf/") + file;
}

reportengine::ReportTemplate loadTemplate(const QString &file)
{
    reportengine::Report report;
    EXPECT_TRUE(report.loadFromFile(templatePath(file))) << file.toStdString();
    return report.hasTemplate() ? report.reportTemplate() : reportengine::ReportTemplate{};
}

// A text the PDF sets, with its box in points.
struct Word {
    int page = 0;
    double xMin = 0, xMax = 0;
    QString text;
};

QList<Word> words(const QString &pdf)
{
    static const QRegularExpression pageTag(QStringLiteral("<page "));
    static const QRegularExpression wordTag(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<Word> out;
    int page = 0;
    qsizetype at = 0;
    while (true) {
        const QRegularExpressionMatch w = wordTag.match(html, at);
        if (!w.hasMatch())
            break;
        page += int(html.mid(at, w.capturedStart() - at).count(pageTag));
        out << Word{page, w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3)};
        at = w.capturedEnd();
    }
    return out;
}

// The cells of figures a template prints, in points from the page's left edge.
QList<std::pair<double, double>> figureCells(const reportengine::ReportTemplate &t)
{
    QList<std::pair<double, double>> cells;
    for (const reportengine::PageDef &page : t.pages) {
        const double left = page.leftMargin * reportengine::PixelsPerMm;
        for (const reportengine::BandDef &band : page.bands)
            for (const reportengine::ObjectDef &o : band.objects)
                if (o.format.kind == reportengine::DisplayFormatDef::Kind::Numeric)
                    cells << std::pair{(left + o.rect.left()) * 0.75, (left + o.rect.right()) * 0.75};
    }
    return cells;
}

QStringList pdfPages(const QString &pdf)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The demo database with the totals of a season of a million work rows:
// every distance about 20 million km, brine about ten thousand million
// litres, salt about ten million tonnes, spread over the demo's rows.
class SeasonTotals : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        auto connection = db_->connect();
        const double works = column(QStringLiteral("SELECT COUNT(*) FROM Vykony")).value(0).toDouble();
        const double brineLoads = column(QStringLiteral("SELECT COUNT(*) FROM Nakladka WHERE ID % 2 = 0")).value(0).toDouble();
        const double saltLoads = column(QStringLiteral("SELECT COUNT(*) FROM Nakladka WHERE ID % 2 = 1")).value(0).toDouble();
        ASSERT_GT(works, 0);
        ASSERT_GT(brineLoads, 0);
        ASSERT_GT(saltLoads, 0);
        const auto share = [](double total, double rows) {
            return QString::number(std::floor(total / rows * 10) / 10, 'f', 1);
        };
        connection->exec(QStringLiteral("UPDATE Vykony SET km = %1, PoPl = %1, PluzeniKM = %1, Prejezd = %1, "
                                        "JineKM = %1, Mat = '2', Tuny = %2, Mat2 = '1', Tuny2 = %3")
                             .arg(share(19999999.9, works), share(9999999999.9, works), share(9999999.9, works)));
        connection->exec(QStringLiteral("UPDATE Nakladka SET Mat = CASE WHEN ID % 2 = 0 THEN 2 ELSE 1 END, "
                                        "Mnozstvi = CASE WHEN ID % 2 = 0 THEN %1 ELSE %2 END")
                             .arg(share(9999999999.9, brineLoads), share(9999999.9, saltLoads)));
    }

    QString print(int number)
    {
        const QString pdf = dir_.filePath(QStringLiteral("report%1.pdf").arg(number));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        const int code = reports::runReportCommand({QStringLiteral("report"), QString::number(number),
                                                    QStringLiteral("--pdf"), pdf, QStringLiteral("--udl"), dataLink()},
                                                   out, err);
        err.flush();
        EXPECT_EQ(code, 0) << errText.toStdString();
        return pdf;
    }
};

class FigureCells : public SeasonTotals, public ::testing::WithParamInterface<int> {};

// Groups of one template as the printed header lines name them ("Měsíc: ").
const QStringList groupCaptions{QStringLiteral("Měsíc"),     QStringLiteral("Třída"),
                                QStringLiteral("Den"),       QStringLiteral("Okruh"),
                                QStringLiteral("Dispečerské středisko"), QStringLiteral("Silnice"),
                                QStringLiteral("Odběratel"), QStringLiteral("Místo nakládky"),
                                QStringLiteral("Pracovník"), QStringLiteral("Týden")};

bool hasGroups(const ReportEntry &e)
{
    if (e.templateFile.isEmpty())
        return false;
    for (const reportengine::PageDef &page : loadTemplate(e.templateFile).pages)
        for (const reportengine::BandDef &band : page.bands)
            if (band.type == reportengine::BandType::GroupHeader)
                return true;
    return false;
}

QList<ReportEntry> groupedEntries()
{
    QList<ReportEntry> out;
    for (const ReportEntry &e : ReportCatalogue::entries())
        if (hasGroups(e))
            out << e;
    return out;
}

} // namespace

namespace reports {
void PrintTo(const ReportEntry &e, std::ostream *os); // with the catalogue's tests
} // namespace reports

namespace {

class GroupRuns : public DemoTest, public ::testing::WithParamInterface<ReportEntry> {};

} // namespace

// Every figure lies inside the cell of its column: right-aligned totals
// wider than their cell would reach into the column left of them.
TEST_P(FigureCells, SeasonSizedTotalsStayInsideTheirCells)
{
    const int number = GetParam();
    const QString pdf = print(number);
    const QList<std::pair<double, double>> cells = figureCells(loadTemplate(ReportCatalogue::find(number)->templateFile));
    ASSERT_FALSE(cells.isEmpty());
    static const QRegularExpression figure(QStringLiteral(R"(^-?\d+,\d$)"));
    qsizetype longest = 0;
    int figures = 0;
    for (const Word &w : words(pdf)) {
        if (!figure.match(w.text).hasMatch())
            continue;
        ++figures;
        longest = std::max(longest, w.text.size());
        const bool inside = std::any_of(cells.begin(), cells.end(), [&w](const auto &cell) {
            return w.xMin >= cell.first - 0.5 && w.xMax <= cell.second + 0.5;
        });
        EXPECT_TRUE(inside) << w.text.toStdString() << " on page " << w.page << " at " << w.xMin << "-" << w.xMax;
    }
    EXPECT_GT(figures, 0);
    EXPECT_GE(longest, 11) << "the fixture's totals are season-sized";
}

INSTANTIATE_TEST_SUITE_P(SeasonTotals, FigureCells,
                         ::testing::Values(19, 20, 23, 24, 25, 26, 31, 32, 33, 34, 35, 36, 74, 75, 80, 86),
                         [](const auto &info) { return "Report" + std::to_string(info.param); });

// The left and right edge of a template's object, in points.
std::pair<double, double> cellOf(const reportengine::ReportTemplate &t, const QString &name)
{
    for (const reportengine::PageDef &page : t.pages)
        for (const reportengine::BandDef &band : page.bands)
            for (const reportengine::ObjectDef &o : band.objects)
                if (o.name == name) {
                    const double left = page.leftMargin * reportengine::PixelsPerMm;
                    return {(left + o.rect.left()) * 0.75, (left + o.rect.right()) * 0.75};
                }
    return {};
}

// The loading lists keep litres of brine and tonnes of salt apart: each
// amount under the heading of its unit, and a sum per unit.
TEST_F(SeasonTotals, LoadingListsPutEachAmountUnderItsUnit)
{
    const QString brine = column(QStringLiteral("SELECT Mnozstvi FROM Nakladka WHERE Mat = 2")).value(0);
    const QString salt = column(QStringLiteral("SELECT Mnozstvi FROM Nakladka WHERE Mat = 1")).value(0);
    ASSERT_FALSE(brine.isEmpty());
    ASSERT_FALSE(salt.isEmpty());
    const auto shown = [](const QString &stored) { return QString::number(stored.toDouble(), 'f', 1).replace(u'.', u','); };
    int brines = 0, salts = 0; // the shift's list (17) may hold only one of them
    for (const int number : {17, 80}) {
        SCOPED_TRACE(number);
        const QString file = ReportCatalogue::find(number)->templateFile;
        const reportengine::ReportTemplate t = loadTemplate(file);
        const auto tonnes = cellOf(t, QStringLiteral("memoMnozstviT"));
        const auto litres = cellOf(t, QStringLiteral("memoMnozstviL"));
        ASSERT_LT(tonnes.second, litres.first + 0.5) << "two columns side by side";
        const QString pdf = print(number);
        const QString text = pdfPages(pdf).join(QChar(u'\n'));
        EXPECT_TRUE(text.contains(QStringLiteral("Množství t")) && text.contains(QStringLiteral("Množství l")));
        for (const Word &w : words(pdf)) {
            const auto inside = [&w](const std::pair<double, double> &cell) {
                return w.xMin >= cell.first - 0.5 && w.xMax <= cell.second + 0.5;
            };
            if (w.text == shown(brine)) {
                ++brines;
                EXPECT_TRUE(inside(litres)) << "brine at " << w.xMin << " on page " << w.page;
            } else if (w.text == shown(salt)) {
                ++salts;
                EXPECT_TRUE(inside(tonnes)) << "salt at " << w.xMin << " on page " << w.page;
            }
        }
    }
    EXPECT_GT(brines, 0);
    EXPECT_GT(salts, 0);
}

// A "celkem" report lists the sums of its groups and the grand total, not
// the rows: as many lines of figures as groups, and a unit in every amount
// heading.
TEST_F(SeasonTotals, TotalsReportsPrintOneLinePerGroupAndTheGrandTotal)
{
    const QString text = pdfPages(print(20)).join(QChar(u'\n'));
    const int months = int(column(QStringLiteral("SELECT DISTINCT Rok * 100 + Mesic FROM Vyjezdy")).size());
    ASSERT_GT(months, 0);
    static const QRegularExpression monthLine(QStringLiteral(R"(^[ \t]*Měsíc \d+/\d{4}[ \t]+\d)"),
                                              QRegularExpression::MultilineOption);
    EXPECT_EQ(text.count(monthLine), months) << text.toStdString();
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral(R"(^[ \t]*Celkem[ \t]+\d)"), QRegularExpression::MultilineOption)), 1);
    for (const QString &heading : {QStringLiteral("Solanka l"), QStringLiteral("CaCl2 l"), QStringLiteral("Sůl t")})
        EXPECT_TRUE(text.contains(heading)) << heading.toStdString();
    const QString loading = pdfPages(print(33)).join(QChar(u'\n'));
    EXPECT_FALSE(loading.contains(QStringLiteral("Množství"))) << "brine and salt never share a column";
    EXPECT_TRUE(loading.contains(QStringLiteral("Solanka l")));
}

// Each group value of a grouped template prints in one run of rows: a
// group's header (or, in a totals report, its line of sums) never comes
// back after another group of its level began (within the same outer group).
TEST_P(GroupRuns, EachGroupValueOccursInOneRun)
{
    const ReportEntry &entry = GetParam();
    const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    ASSERT_EQ(reports::runReportCommand({QStringLiteral("report"), QString::number(entry.number),
                                         QStringLiteral("--pdf"), pdf, QStringLiteral("--udl"), dataLink()},
                                        out, err),
              0);
    static const QRegularExpression header(
        QStringLiteral(R"(^\s*(%1):? (.+?)(?:\s{2,}.*)?$)").arg(groupCaptions.join(QLatin1Char('|'))),
        QRegularExpression::MultilineOption);
    QHash<QString, int> levelOf;
    QList<QSet<QString>> seen;
    QString previous;
    int headers = 0;
    for (const QString &page : pdfPages(pdf))
        for (auto it = header.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString caption = m.captured(1);
            const QString value = m.captured(2);
            if (!levelOf.contains(caption)) {
                levelOf.insert(caption, int(levelOf.size()));
                seen.append(QSet<QString>());
            }
            const int level = levelOf.value(caption);
            for (int inner = level + 1; inner < seen.size(); ++inner)
                seen[inner].clear();
            EXPECT_FALSE(seen[level].contains(value)) << caption.toStdString() << ": " << value.toStdString()
                                                      << " starts a second run";
            seen[level].insert(value);
            ++headers;
        }
    EXPECT_GT(headers, 0) << "the demo data prints the groups";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, GroupRuns, ::testing::ValuesIn(groupedEntries()),
                         [](const auto &info) { return "Report" + std::to_string(info.param.number); });

// The work query in its own order (by day, not by circuit): the runner
// still prints one group per month and circuit, not one per run of rows.
TEST_F(DemoTest, RunnerBringsTheRowsOfAGroupTogether)
{
    dm_->TiskVVQuery->open();
    ASSERT_GT(dm_->TiskVVQuery->recordCount(), 0);
    reports::ReportRunner runner(*dm_, QStringLiteral(DENIK_BIN_DIR));
    const reports::ReportRunner::Result result = runner.prepare(26);
    ASSERT_EQ(result.outcome, reports::ReportRunner::Outcome::Prepared) << result.message.toStdString();
    const QStringList texts = result.pages.texts();
    const auto circuitHeaders = std::count_if(texts.begin(), texts.end(), [](const QString &text) {
        return text.startsWith(QStringLiteral("Okruh: "));
    });
    const qsizetype groups =
        column(QStringLiteral("SELECT DISTINCT Vyjezdy.Rok * 100 + Vyjezdy.Mesic, Vyjezdy.Okruh FROM Vyjezdy "
                              "JOIN Vykony ON Vyjezdy.ID = Vykony.IDV WHERE Vyjezdy.Oblast = '1'"))
            .size();
    EXPECT_EQ(circuitHeaders, groups);
    EXPECT_LT(circuitHeaders, dm_->TiskVVQuery->recordCount() / 4) << "not a header every few rows";
}

// The diary of a shift is one document: every page landscape and numbered
// "Strana k z N" through its three parts; the work rows of each trip under
// headings of their own.
TEST_F(DemoTest, ShiftDiaryIsOneLandscapeDocumentNumberedThrough)
{
    const QString pdf = dir_.filePath(QStringLiteral("report30.pdf"));
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    ASSERT_EQ(reports::runReportCommand({QStringLiteral("report"), QStringLiteral("30"), QStringLiteral("--pdf"), pdf,
                                         QStringLiteral("--udl"), dataLink()},
                                        out, err),
              0);
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 3);
    const int n = int(pages.size());
    for (int k = 1; k <= n; ++k)
        EXPECT_TRUE(pages.at(k - 1).contains(QStringLiteral("Strana %1 z %2").arg(k).arg(n)))
            << "page " << k << ":\n" << pages.at(k - 1).right(200).toStdString();
    const QString info = run(QStringLiteral("pdfinfo"),
                             {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QString::number(n), pdf});
    static const QRegularExpression size(QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"));
    int sized = 0;
    for (auto it = size.globalMatch(info); it.hasNext(); ++sized) {
        const QRegularExpressionMatch m = it.next();
        EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble()) << "page " << sized + 1 << " is not landscape";
    }
    EXPECT_EQ(sized, n);
    const QString whole = pages.join(QChar(u'\n'));
    EXPECT_TRUE(whole.contains(QStringLiteral("Kontrola"))) << "the work rows have column headings";
}

// Every cell of a data row grows with the tallest one, so a memo that wraps
// keeps the table's right edge; a phone number stays on one line.
TEST(ReportTemplates, CellsOfARowShareItsHeight)
{
    const QDir dir(QStringLiteral(DENIK_BIN_DIR "/frf"));
    const QStringList files = dir.entryList({QStringLiteral("*.fr3")});
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files)
        for (const reportengine::PageDef &page : loadTemplate(file).pages)
            for (const reportengine::BandDef &band : page.bands) {
                if (band.type != reportengine::BandType::MasterData && band.type != reportengine::BandType::DetailData)
                    continue;
                bool framed = false;
                for (const reportengine::ObjectDef &o : band.objects)
                    framed = framed || o.frameSides != 0;
                if (!framed)
                    continue;
                EXPECT_TRUE(band.stretched) << file.toStdString() << " " << band.name.toStdString();
                for (const reportengine::ObjectDef &o : band.objects) {
                    EXPECT_EQ(o.stretch, reportengine::StretchMode::MaxHeight)
                        << file.toStdString() << " " << o.name.toStdString();
                    if (o.text.contains(QStringLiteral("Telefon"))) {
                        EXPECT_FALSE(o.wordWrap) << file.toStdString() << " " << o.name.toStdString();
                    }
                }
            }
}

// The committed templates are what the generator writes, and their objects
// are named for what they show.
TEST(ReportTemplates, CommittedFilesAreWhatTheGeneratorWrites)
{
    QTemporaryDir out;
    const QString committed = QStringLiteral(DENIK_SOURCE_DIR "/resources/frf");
    run(QStringLiteral("python3"), {committed + QStringLiteral("/generate.py"), out.path()});
    const QStringList written = QDir(out.path()).entryList({QStringLiteral("*.fr3")});
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written, QDir(committed).entryList({QStringLiteral("*.fr3")}));
    static const QRegularExpression numbered(QStringLiteral(R"re(<TfrxMemoView Name="Memo\d+")re"));
    for (const QString &file : written) {
        QFile generated(QDir(out.path()).filePath(file));
        QFile kept(committed + QLatin1Char('/') + file);
        ASSERT_TRUE(generated.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly));
        const QByteArray text = kept.readAll();
        EXPECT_TRUE(generated.readAll() == text) << file.toStdString() << " differs from what generate.py writes";
        EXPECT_FALSE(QString::fromUtf8(text).contains(numbered)) << file.toStdString();
    }
}
