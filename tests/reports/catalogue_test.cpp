// Every template of the catalogue, printed to PDF from the demo database by
// the command line: it loads and prepares without a warning, and the PDF
// carries its Czech title, the organisation and a value from its data.
#include "demofixture.h"

#include "reports/reportcatalogue.h"
#include "reports/reportcommand.h"

using namespace reports_testing;
using reports::ReportCatalogue;

namespace {

// Where a value of each report's data is found: a query over the table
// the report prints (any of its values must appear).
QString probe(const reports::ReportEntry &e)
{
    // Keyed by the entry's mainData; each query yields one column whose values the printed PDF may
    // show.
    static const QHash<QString, QString> byData{
        {QStringLiteral("OSTable"), QStringLiteral("SELECT Sidlo FROM OS")},
        {QStringLiteral("DSTable"), QStringLiteral("SELECT Sidlo FROM DS")},
        {QStringLiteral("MaterialTable"), QStringLiteral("SELECT Material FROM Material")},
        {QStringLiteral("DispTable"), QStringLiteral("SELECT OsCislo FROM Disp")},
        {QStringLiteral("PrubehTable"), QStringLiteral("SELECT Predal FROM Prubeh")},
        {QStringLiteral("PocasiTable"), QStringLiteral("SELECT Predal FROM Pocasi")},
        {QStringLiteral("CDTable"), QStringLiteral("SELECT Vlastnik FROM CV")},
        {QStringLiteral("MNaklTable"), QStringLiteral("SELECT Nazev_Nakl FROM MNAKL")},
        {QStringLiteral("CPrubehTable"), QStringLiteral("SELECT PR FROM CPrubeh")},
        {QStringLiteral("SPZTable"), QStringLiteral("SELECT SPZZ FROM Ciselnik")},
        {QStringLiteral("LidiTable"), QStringLiteral("SELECT Jmeno FROM MzdyKmen")},
        {QStringLiteral("VyjezdyTable"), QStringLiteral("SELECT SPZ FROM Vyjezdy")},
        {QStringLiteral("PohotTable"), QStringLiteral("SELECT OsCislo FROM Pohot")},
        {QStringLiteral("NakladkaTable"), QStringLiteral("SELECT SPZ FROM Nakladka")},
        {QStringLiteral("DilnyTable"), QStringLiteral("SELECT OsCislo FROM Dilny")},
        {QStringLiteral("TiskVVQuery"), QStringLiteral("SELECT SPZ FROM Vyjezdy")},
        {QStringLiteral("Nakl2Query"), QStringLiteral("SELECT SPZ FROM Nakladka")},
        {QStringLiteral("SjizdnostTable"), QStringLiteral("SELECT Jmeno FROM Sjizdnost")},
        {QStringLiteral("PoznamkaTable"), QStringLiteral("SELECT sUser FROM Poznamka")},
        {QStringLiteral("OkruhyTable"), QStringLiteral("SELECT Okruh FROM Okruhy")},
        {QStringLiteral("OblacnoTable"), QStringLiteral("SELECT Oblacnost FROM Oblacno")},
        {QStringLiteral("SrazkyDRTable"), QStringLiteral("SELECT DRUH FROM Srazky_D")},
        {QStringLiteral("SrazkyCHTable"), QStringLiteral("SELECT Charakter FROM Srazky_C")},
        {QStringLiteral("SrazkyINTable"), QStringLiteral("SELECT Intenzita FROM Srazky_I")},
        {QStringLiteral("Vitr_RYTable"), QStringLiteral("SELECT Rychlost FROM Vitr_Ryc")},
        {QStringLiteral("Vitr_smerTable"), QStringLiteral("SELECT Smer FROM Vitr_Smer")},
        {QStringLiteral("OdberTable"), QStringLiteral("SELECT Odberatel FROM Odber")},
        {QStringLiteral("CSilnicTable"), QStringLiteral("SELECT Silnice FROM CSilnic")},
        {QStringLiteral("ExDispTable"), QStringLiteral("SELECT OsCislo FROM ExDisp")},
        {QStringLiteral("PohotHTable"), QStringLiteral("SELECT OsCislo FROM PohotH")},
        {QStringLiteral("InternetTable"), QStringLiteral("SELECT Popis FROM Internet")},
        {QStringLiteral("OblastTable"), QStringLiteral("SELECT Oblast_Popis FROM Oblast")},
    };
    // The composite is tested before the title, so it never reaches the totals branch or the table
    // lookup.
    if (e.number == ReportCatalogue::Composite)
        return QStringLiteral("SELECT SPZ FROM Vyjezdy");
    // The totals reports print their months, not the rows.
    if (e.title.contains(QStringLiteral("celkem")))
        return QStringLiteral("SELECT Mesic || '/' || Rok FROM %1")
            .arg(e.mainData == QLatin1String("Nakl2Query") ? QStringLiteral("Nakladka") : QStringLiteral("Vyjezdy"));
    // A mainData missing from the table gives an empty query string.
    return byData.value(e.mainData);
}

// The composite report prints the titles of its three parts.
QStringList titles(const reports::ReportEntry &e)
{
    // The composite's PDF must carry all three part titles; every other report carries only its
    // own title.
    if (e.number == ReportCatalogue::Composite)
        return {QStringLiteral("Deník zimní údržby - hlavička"), QStringLiteral("Deník zimní údržby - průběh služby"),
                QStringLiteral("Výjezdy vozidel")};
    return {e.title};
}

// The demo's current shift (the first) has no workshop work.
bool emptyInDemo(const reports::ReportEntry &e)
{
    // Report 18 prints no rows from the demo, so the test checks only its zero record count.
    return e.number == 18;
}

// Each parameter is one catalogue entry, and DemoTest's SetUp rebuilds and seeds the database for
// every instance.
class CatalogueTemplates : public DemoTest, public ::testing::WithParamInterface<reports::ReportEntry> {};

} // namespace

TEST_P(CatalogueTemplates, PrintsWithoutWarningTitleOrganisationAndData)
{
    const reports::ReportEntry &entry = GetParam();
    const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // Runs the command line in process, as "report N --pdf path --udl link", and collects its
    // output and errors in strings.
    const int code = reports::runReportCommand(
        {QStringLiteral("report"), QString::number(entry.number), QStringLiteral("--pdf"), pdf, QStringLiteral("--udl"),
         dataLink()},
        out, err);
    // The streams buffer their text, so they are flushed before errText is read below.
    out.flush();
    err.flush();
    // A nonzero exit stops this instance at once, with the error text in the failure message.
    ASSERT_EQ(code, 0) << errText.toStdString();
    // A warning counts as a failure even when the report prints.
    EXPECT_TRUE(errText.isEmpty()) << errText.toStdString();
    // pdftotext -layout pads columns with runs of spaces; simplified() folds them to single
    // spaces, so a title split by the layout still matches.
    const QString text = pdfText(pdf).simplified();
    for (const QString &title : titles(entry))
        EXPECT_TRUE(text.contains(title)) << title.toStdString() << "\n" << text.left(600).toStdString();
    // The organisation is the first Podnik row.
    EXPECT_TRUE(text.contains(column(QStringLiteral("SELECT Podnik FROM Podnik")).value(0)));
    // The footer "Strana 1 z N" shows that the page numbering was filled in.
    EXPECT_TRUE(text.contains(QStringLiteral("Strana 1 z "))) << text.right(300).toStdString();
    // An empty report has no data value to find, so the test returns once it sees "Počet záznamů:
    // 0".
    if (emptyInDemo(entry)) {
        EXPECT_TRUE(text.contains(QStringLiteral("Počet záznamů: 0"))) << text.toStdString();
        return;
    }
    const QStringList values = column(probe(entry));
    // One value from the probe column in the text is enough, because a report need not print every
    // row.
    bool found = false;
    for (const QString &v : values)
        found = found || text.contains(v);
    // At most eight candidates are listed, beside the start of the text, to keep the message
    // short.
    EXPECT_TRUE(found) << "none of " << values.mid(0, 8).join(QLatin1Char(',')).toStdString() << "\n"
                       << text.left(1500).toStdString();
}

namespace reports {
// Lets gtest show a parameter as its number and template file; layout_test declares it and uses it
// too.
void PrintTo(const ReportEntry &e, std::ostream *os)
{
    *os << e.number << ' ' << e.templateFile.toStdString();
}
} // namespace reports

// One instance per catalogue entry, named "Report" plus the entry's number.
INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueTemplates, ::testing::ValuesIn(ReportCatalogue::entries()),
                         [](const auto &info) { return "Report" + std::to_string(info.param.number); });
