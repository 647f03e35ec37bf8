// The band engine on small in-memory data: groups, details, aggregates,
// formats, page breaks and stretching, checked on the prepared pages.
#include "enginefixture.h"

using namespace engine_testing;
using reportengine::MemorySource;
using reportengine::PreparedReport;

namespace {

// Dataset name that every template in this file binds to; each prepare call registers a source
// under it, and the unknown-source test contrasts it with a name that is never registered.
const QString d = QStringLiteral("frxDBDataset1");

// Builds the master-data band most cases reuse: it repeats once per row of frxDBDataset1, and its
// name MasterData1 is the range that SUM(...,MasterData1) and COUNT(MasterData1) refer to.
QString rowBand(const QString &text)
{
    return band(QStringLiteral("TfrxMasterData"), QStringLiteral("MasterData1"), 100, 18, {memo(text)},
                QStringLiteral("DataSet=\"frxDBDataset1\""));
}

// One parameterised case: the band fragments that report() assembles into a template, and the
// texts the prepared pages must hold in order; name becomes the test-name suffix through the
// lambda at the instantiation.
struct BandCase {
    const char *name;
    QStringList bands;
    QStringList expected;
};

class BandCases : public ::testing::TestWithParam<BandCase> {};

} // namespace

// Each case prepares its template over trips() and compares the texts joined with " | ", so a
// failure prints the whole sequence side by side instead of one mismatched index.
TEST_P(BandCases, PrintsTheExpectedTexts)
{
    MemorySource source = trips();
    const PreparedReport out = prepare(report(GetParam().bands), {{d, &source}});
    EXPECT_EQ(joined(out.texts()), joined(GetParam().expected));
}

// The expected values follow from trips(). December's km give 10,5 + 4,5 + 3 = 18. Its salt 1,0 +
// 0,5 + an empty value gives 1,5, so SUM passes over the null while COUNT still counts 3 rows.
// Nested groups split December into class I. (15) and II.-III. (3) before the month total of 18.
// MIN, MAX and AVG span all four rows: 3, 10,5 and 25 / 4 = 6,25. km * 2 gives 21, 9, 6 and 14.
// Date and time come from the clock that prepare() fixes.
INSTANTIATE_TEST_SUITE_P(
    Engine, BandCases,
    ::testing::Values(
        BandCase{"RowsInTheSourceOrder",
                 {rowBand(QStringLiteral("[frxDBDataset1.\"SPZ\"] [<frxDBDataset1.\"km\">]"))},
                 {"A1 10,5", "A2 4,5", "A1 3", "B1 7"}},
        BandCase{"GroupSumsAndCounts",
                 {band("TfrxGroupHeader", "GH1", 50, 18, {memo("Měsíc [frxDBDataset1.\"Mesic\"]")},
                       "Condition=\"frxDBDataset1.&quot;Mesic&quot;\""),
                  rowBand("[frxDBDataset1.\"SPZ\"] [frxDBDataset1.\"km\"]"),
                  band("TfrxGroupFooter", "GF1", 150, 18,
                       {memo("Celkem [frxDBDataset1.\"Mesic\"]: [SUM(<frxDBDataset1.\"km\">,MasterData1)] km, "
                             "[COUNT(MasterData1)] řádků, sůl [SUM(<frxDBDataset1.\"Sul\">,MasterData1)]",
                             0, 400)})},
                 {"Měsíc 12", "A1 10,5", "A2 4,5", "A1 3", "Celkem 12: 18 km, 3 řádků, sůl 1,5", "Měsíc 1",
                  "B1 7", "Celkem 1: 7 km, 1 řádků, sůl 2"}},
        BandCase{"NestedGroupsCloseInnerFirst",
                 {band("TfrxGroupHeader", "GH1", 40, 18, {memo("M[<frxDBDataset1.\"Mesic\">]")},
                       "Condition=\"&lt;frxDBDataset1.&quot;Mesic&quot;&gt;\""),
                  band("TfrxGroupHeader", "GH2", 60, 18, {memo("T[<frxDBDataset1.\"Trida\">]")},
                       "Condition=\"frxDBDataset1.&quot;Trida&quot;\""),
                  rowBand("[frxDBDataset1.\"SPZ\"]"),
                  band("TfrxGroupFooter", "GF2", 150, 18, {memo("t=[SUM(<frxDBDataset1.\"km\">)]")}),
                  band("TfrxGroupFooter", "GF1", 170, 18, {memo("m=[SUM(<frxDBDataset1.\"km\">)]")})},
                 {"M12", "TI.", "A1", "A2", "t=15", "TII.-III.", "A1", "t=3", "m=18", "M1", "TI.", "B1", "t=7",
                  "m=7"}},
        BandCase{"SummaryAndFooterAggregates",
                 {band("TfrxReportTitle", "T", 0, 20, {memo("Přehled")}),
                  band("TfrxHeader", "H", 30, 18, {memo("SPZ")}), rowBand("[frxDBDataset1.\"SPZ\"]"),
                  band("TfrxFooter", "F", 150, 18, {memo("[COUNT(MasterData1)] řádky")}),
                  band("TfrxReportSummary", "S", 200, 18,
                       {memo("min [MIN(<frxDBDataset1.\"km\">,MasterData1)] max "
                             "[MAX(<frxDBDataset1.\"km\">,MasterData1)] avg [AVG(<frxDBDataset1.\"km\">,MasterData1)]",
                             0, 400)})},
                 {"Přehled", "SPZ", "A1", "A2", "A1", "B1", "4 řádky", "min 3 max 10,5 avg 6,25"}},
        BandCase{"ExpressionsConcatenateAndCompute",
                 {rowBand("[IIF(<frxDBDataset1.\"km\"> > 5, 'dlouhá', 'krátká') + ' ' + <frxDBDataset1.\"SPZ\">]"
                          " [<frxDBDataset1.\"km\"> * 2] [Line#]")},
                 {"dlouhá A1 21 1", "krátká A2 9 2", "krátká A1 6 3", "dlouhá B1 14 4"}},
        BandCase{"DateAndPageVariables",
                 {band("TfrxPageHeader", "PH", 0, 18, {memo("Tisk [Date] [Time], strana [Page#] z [TotalPages#]", 0, 400)}),
                  rowBand("[frxDBDataset1.\"SPZ\"]")},
                 {"Tisk 24.12.2008 7:30, strana 1 z 1", "A1", "A2", "A1", "B1"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BandEngine, DetailBandListsTheRowsOfEachMasterRow)
{
    MemorySource trips({QStringLiteral("ID"), QStringLiteral("SPZ")},
                       {{1, QStringLiteral("A1")}, {2, QStringLiteral("A2")}, {3, QStringLiteral("B1")}});
    MemorySource work({QStringLiteral("IDV"), QStringLiteral("Silnice"), QStringLiteral("km")},
                      {{1, QStringLiteral("I/35"), 5.0}, {2, QStringLiteral("II/150"), 2.5},
                       {1, QStringLiteral("I/44"), 3.0}});
    // Work rows follow the trip whose ID equals their IDV, so A1 (ID 1) gets I/35 and I/44 and A2
    // (ID 2) gets II/150, while B1 (ID 3) has none.
    work.linkTo(&trips, {QStringLiteral("ID")}, {QStringLiteral("IDV")});
    const QByteArray xml = report({band("TfrxMasterData", "MasterData1", 50, 18, {memo("Výjezd [frxDBDataset1.\"SPZ\"]")},
                                        "DataSet=\"frxDBDataset1\""),
                                   band("TfrxDetailData", "DetailData1", 80, 18,
                                        {memo("[frxDBDataset4.\"Silnice\"] [frxDBDataset4.\"km\"]")},
                                        "DataSet=\"frxDBDataset4\""),
                                   band("TfrxFooter", "DF", 110, 18, {memo("úsek [SUM(<frxDBDataset4.\"km\">,DetailData1)]")})});
    const PreparedReport out = prepare(xml, {{d, &trips}, {QStringLiteral("frxDBDataset4"), &work}});
    // The detail footer sums only its own master row's details: 5 + 3 = 8 for A1 and 2,5 for A2.
    // For B1, with no details, neither detail rows nor the footer print.
    EXPECT_EQ(joined(out.texts()), joined({"Výjezd A1", "I/35 5", "I/44 3", "úsek 8", "Výjezd A2", "II/150 2,5",
                                           "úsek 2,5", "Výjezd B1"}));
}

// Each case prepares a one-row, one-memo report so the first prepared text is exactly the
// formatted value.
TEST(BandEngine, DisplayFormatsOfTheTemplate)
{
    struct Case {
        QVariant value;
        const char *attributes;
        const char *expected;
    };
    const QDateTime day(QDate(2008, 12, 5), QTime(0, 0));
    const QDateTime time(QDate(1899, 12, 30), QTime(6, 30));
    // Numbers use a space to group thousands and a decimal comma. 2,25 under "0.#" rounds up to
    // 2,3, and -0,04 at one decimal prints 0,0 with no sign. The text "12.5" is read as a number
    // before formatting. With no format, a date-time at midnight prints only the date and one on
    // 30 December 1899 only the time. A null value prints nothing, even with a format.
    const QList<Case> cases{
        {1234.5, "DisplayFormat.FormatStr=\"%2.2n\" DisplayFormat.Kind=\"fkNumeric\"", "1 234,50"},
        {1234.56, "DisplayFormat.FormatStr=\"#,##0.0\" DisplayFormat.Kind=\"fkNumeric\"", "1 234,6"},
        {3, "DisplayFormat.FormatStr=\"%.1f\" DisplayFormat.Kind=\"fkNumeric\"", "3,0"},
        {2.25, "DisplayFormat.FormatStr=\"0.#\" DisplayFormat.Kind=\"fkNumeric\"", "2,3"},
        {-0.04, "DisplayFormat.FormatStr=\"%2.1f\" DisplayFormat.Kind=\"fkNumeric\"", "0,0"},
        {QStringLiteral("12.5"), "DisplayFormat.FormatStr=\"%2.2f\" DisplayFormat.Kind=\"fkNumeric\"", "12,50"},
        {day, "DisplayFormat.FormatStr=\"dd.mm.yyyy\" DisplayFormat.Kind=\"fkDateTime\"", "05.12.2008"},
        {time, "DisplayFormat.FormatStr=\"hh:mm\" DisplayFormat.Kind=\"fkDateTime\"", "06:30"},
        {true, "DisplayFormat.FormatStr=\"Ne,Ano\" DisplayFormat.Kind=\"fkBoolean\"", "Ano"},
        {day, "", "5.12.2008"},
        {time, "", "6:30"},
        {QDateTime(QDate(2008, 12, 5), QTime(18, 5)), "", "5.12.2008 18:05"},
        {QVariant(), "DisplayFormat.FormatStr=\"%2.2n\" DisplayFormat.Kind=\"fkNumeric\"", ""},
    };
    for (const Case &c : cases) {
        MemorySource source({QStringLiteral("v")}, {{c.value}});
        const QByteArray xml =
            report({band("TfrxMasterData", "MasterData1", 0, 18,
                         {memo("[frxDBDataset1.\"v\"]", 0, 200, 18, QString::fromUtf8(c.attributes))},
                         "DataSet=\"frxDBDataset1\"")});
        const PreparedReport out = prepare(xml, {{d, &source}});
        // Asserting one page first keeps value(0) from hiding an empty result behind its default
        // empty string.
        ASSERT_EQ(out.pageCount(), 1);
        EXPECT_EQ(out.texts().value(0), QString::fromUtf8(c.expected)) << c.attributes;
    }
}

TEST(BandEngine, PageBreakRepeatsHeadersAndNumbersThePages)
{
    MemorySource rows({QStringLiteral("n")});
    // Enough 20-point rows to overflow a page twice; the ASSERT below pins the total at three
    // pages.
    for (int i = 1; i <= 120; ++i)
        rows.addRow({i});
    const QByteArray xml = report(
        {band("TfrxPageHeader", "PH", 0, 30, {memo("Organizace")}),
         band("TfrxHeader", "H", 40, 20, {memo("Číslo")}, "ReprintOnNewPage=\"True\""),
         band("TfrxMasterData", "MasterData1", 70, 20, {memo("[frxDBDataset1.\"n\"]")}, "DataSet=\"frxDBDataset1\""),
         band("TfrxPageFooter", "PF", 200, 20,
              {memo("Strana [Page#] z [TotalPages#], součet [SUM(<frxDBDataset1.\"n\">,MasterData1)]", 0, 400)})});
    const PreparedReport out = prepare(xml, {{d, &rows}});
    ASSERT_EQ(out.pageCount(), 3);
    QStringList numbers;
    int pageSum[3] = {0, 0, 0};
    for (int p = 0; p < out.pageCount(); ++p) {
        // A PreparedReport holding just this page gives texts() for it alone. Index 0 is the page
        // header and 1 the column header reprinted by ReprintOnNewPage. The last entry is the page
        // footer, and everything between is that page's rows.
        PreparedReport one;
        one.addPage(out.page(p));
        const QStringList texts = one.texts();
        EXPECT_EQ(texts.value(0), QStringLiteral("Organizace")) << "page " << p + 1;
        EXPECT_EQ(texts.value(1), QStringLiteral("Číslo")) << "page " << p + 1;
        // mid(2, size - 3) drops the two headers and the footer. Rows are summed per page because
        // the footer's SUM over MasterData1 must cover only the rows on its own page.
        for (const QString &t : texts.mid(2, texts.size() - 3)) {
            numbers << t;
            pageSum[p] += t.toInt();
        }
        EXPECT_EQ(texts.last(), QStringLiteral("Strana %1 z 3, součet %2").arg(p + 1).arg(pageSum[p]));
        // Nothing runs into the page footer.
        const double footerTop = std::max_element(out.page(p).items.begin(), out.page(p).items.end(),
                                                  [](const auto &a, const auto &b) { return a.rect.top() < b.rect.top(); })
                                     ->rect.top();
        // The footer is the item with the greatest top. Every item starting above it must end at
        // or before that top, with 0.01 of slack for floating-point layout.
        for (const auto &item : out.page(p).items)
            if (item.rect.top() < footerTop) {
                EXPECT_LE(item.rect.bottom(), footerTop + 0.01);
            }
    }
    QStringList expected;
    for (int i = 1; i <= 120; ++i)
        expected << QString::number(i);
    // Collected across all pages, the rows must equal 1 to 120 in order, so no row is lost,
    // repeated or reordered at the two breaks.
    EXPECT_EQ(numbers, expected);
}

TEST(BandEngine, StartNewPageOnAGroupHeader)
{
    MemorySource source = trips();
    const QByteArray xml = report({band("TfrxGroupHeader", "GH1", 50, 18, {memo("Měsíc [frxDBDataset1.\"Mesic\"]")},
                                        "Condition=\"frxDBDataset1.&quot;Mesic&quot;\" StartNewPage=\"True\""),
                                   rowBand("[frxDBDataset1.\"SPZ\"]")});
    const PreparedReport out = prepare(xml, {{d, &source}});
    // Two pages, not three: the first group does not push an empty page ahead of itself, and the
    // January group opens page 2 as its first item.
    ASSERT_EQ(out.pageCount(), 2);
    EXPECT_EQ(out.page(1).items.value(0).text, QStringLiteral("Měsíc 1"));
}

TEST(BandEngine, StretchedMemoGrowsItsBandAndPushesTheNextRow)
{
    const QString longText = QStringLiteral(
        "Na všech silnicích místy náledí, ošetřeno posypem, sjízdné se zvýšenou opatrností; "
        "v horských úsecích sněhové jazyky a ujetý sníh, pluhy nasazeny od půlnoci.");
    // Two rows: a long description that must wrap in a 150-point column, and a short one that fits
    // the designed 18 points.
    MemorySource source({QStringLiteral("Popis")}, {{longText}, {QStringLiteral("Krátce.")}});
    const QByteArray xml = report({band("TfrxMasterData", "MasterData1", 0, 18,
                                        {memo("[frxDBDataset1.\"Popis\"]", 0, 150, 18,
                                              "StretchMode=\"smActualHeight\" Frame.Typ=\"15\""),
                                         memo("|", 150, 20, 18, "StretchMode=\"smMaxHeight\"")},
                                        "DataSet=\"frxDBDataset1\" Stretched=\"True\"")});
    const PreparedReport out = prepare(xml, {{d, &source}});
    const auto &items = out.page(0).items;
    // Two memos per row for two rows: items 0 and 1 belong to the long row, 2 and 3 to the short
    // one.
    ASSERT_EQ(items.size(), 4);
    EXPECT_GT(items[0].rect.height(), 18 * 3) << "the long text wraps to several lines";
    EXPECT_DOUBLE_EQ(items[1].rect.height(), items[0].rect.height()) << "a max-height memo fills the band";
    EXPECT_DOUBLE_EQ(items[2].rect.top(), items[0].rect.bottom()) << "the next row starts under the grown one";
    EXPECT_DOUBLE_EQ(items[2].rect.height(), 18) << "a short text keeps the designed height";
}

TEST(BandEngine, AnEmptySourcePrintsNoRowsHeadersOrFooters)
{
    MemorySource empty({QStringLiteral("SPZ")});
    const QByteArray xml = report({band("TfrxReportTitle", "T", 0, 20, {memo("Přehled")}),
                                   band("TfrxHeader", "H", 30, 18, {memo("SPZ")}), rowBand("[frxDBDataset1.\"SPZ\"]"),
                                   band("TfrxFooter", "F", 150, 18, {memo("[COUNT(MasterData1)]")})});
    const PreparedReport out = prepare(xml, {{d, &empty}});
    // With no rows, the header, master data and footer are all skipped, so the footer's COUNT
    // never prints a 0; only the report title remains.
    EXPECT_EQ(out.texts(), QStringList{QStringLiteral("Přehled")});
}

TEST(BandEngine, AppendedReportKeepsItsOwnPageNumbers)
{
    MemorySource source = trips();
    const QByteArray xml = report({band("TfrxPageHeader", "PH", 0, 18, {memo("[Page#]/[TotalPages#]")}),
                                   rowBand("[frxDBDataset1.\"SPZ\"]")});
    PreparedReport first = prepare(xml, {{d, &source}});
    const PreparedReport second = prepare(report({rowBand("druhá [frxDBDataset1.\"SPZ\"]")}), {{d, &source}});
    // Appending places the second report's page after the first without renumbering, so page 1
    // still reads 1/1. The second page's first item is its row, because that template has no page
    // header.
    first.append(second);
    ASSERT_EQ(first.pageCount(), 2);
    EXPECT_EQ(first.page(0).items.value(0).text, QStringLiteral("1/1"));
    EXPECT_EQ(first.page(1).items.value(0).text, QStringLiteral("druhá A1"));
}

// Parts prepared one after another into one document number their pages
// through, and every page counts the pages of all parts.
TEST(BandEngine, PartsPreparedIntoOneDocumentAreNumberedThrough)
{
    MemorySource source = trips();
    const QByteArray numbered = report({band("TfrxPageHeader", "PH", 0, 18, {memo("Strana [Page#] z [TotalPages#]")}),
                                        band("TfrxGroupHeader", "GH1", 30, 18, {memo("Měsíc [frxDBDataset1.\"Mesic\"]")},
                                             "Condition=\"frxDBDataset1.&quot;Mesic&quot;\" StartNewPage=\"True\""),
                                        rowBand("[frxDBDataset1.\"SPZ\"]")});
    // Unlike the fixture's prepare(), both parts are loaded and given the same source by hand, so
    // that they can be prepared into one shared document.
    reportengine::Report first, second;
    ASSERT_TRUE(first.loadFromXml(numbered) && second.loadFromXml(numbered));
    first.setDataSource(d, &source);
    second.setDataSource(d, &source);
    PreparedReport document;
    // Each part adds two pages, December and then January on a new page. TotalPages# can be filled
    // in only once both parts are in, so resolveTotalPages() comes after both calls and gives 4 on
    // every page.
    first.prepareAfter(document);
    second.prepareAfter(document);
    document.resolveTotalPages();
    ASSERT_EQ(document.pageCount(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(document.page(k).items.value(0).text, QStringLiteral("Strana %1 z 4").arg(k + 1));
}

TEST(BandEngine, UnknownSourcesAndFieldsAreReportedNotFatal)
{
    MemorySource source = trips();
    QStringList warnings;
    // Passing a warnings list stops prepare() from failing the test on them. The missing field Nic
    // and the unregistered frxDBDataset9 print nothing, leaving just A1, and each one gets its own
    // warning.
    const PreparedReport out =
        prepare(report({rowBand("[frxDBDataset1.\"SPZ\"][frxDBDataset1.\"Nic\"][frxDBDataset9.\"X\"]")}),
                {{d, &source}}, &warnings);
    EXPECT_EQ(out.texts().value(0), QStringLiteral("A1"));
    EXPECT_TRUE(warnings.join(QLatin1Char('\n')).contains(QStringLiteral("nemá pole „Nic“")));
    EXPECT_TRUE(warnings.join(QLatin1Char('\n')).contains(QStringLiteral("„frxDBDataset9“")));
}
