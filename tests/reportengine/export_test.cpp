// Every export read back by a real reader: pdftotext, openpyxl, the text
// itself, the image decoders.
#include "enginefixture.h"
#include "smallvolume.h"

#include "reportengine/exporter.h"

#include <QDir>
#include <QFileInfo>
#include "dataset/error.h"
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

using namespace engine_testing;
using reportengine::ExportFormat;
using reportengine::Exporter;
using reportengine::MemorySource;
using reportengine::PreparedReport;

namespace {

// Fixture shared by the export tests. SetUp builds one report over trips(): a bold title holding a
// dash and a semicolon, a three-column header, one row per trip with km right-aligned at one
// decimal, and a page footer with page numbers. Each test writes that report in some format and
// reads it back.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Held by the fixture, so the source lives as long as each test does.
        source_ = std::make_unique<MemorySource>(trips());
        const QByteArray xml = report(
            {band("TfrxReportTitle", "T", 0, 24, {memo("Výkony – měsíc; třída", 0, 400, 24, "Font.Style=\"1\"")}),
             band("TfrxHeader", "H", 30, 18,
                  {memo("SPZ", 0, 80), memo("Třída", 80, 100), memo("km", 180, 80, 18, "HAlign=\"haRight\"")}),
             band("TfrxMasterData", "MasterData1", 60, 18,
                  {memo("[frxDBDataset1.\"SPZ\"]", 0, 80), memo("[frxDBDataset1.\"Trida\"]", 80, 100),
                   memo("[frxDBDataset1.\"km\"]", 180, 80, 18,
                        "HAlign=\"haRight\" DisplayFormat.FormatStr=\"%2.1f\" DisplayFormat.Kind=\"fkNumeric\"")},
                  "DataSet=\"frxDBDataset1\""),
             band("TfrxPageFooter", "PF", 200, 18, {memo("Strana [Page#] z [TotalPages#]", 0, 300)})});
        prepared_ = prepare(xml, {{QStringLiteral("frxDBDataset1"), source_.get()}});
    }
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Runs an external reader and returns its standard output. A timeout after 30 s or a non-zero
    // exit fails the test, but whatever was printed is still returned, so the following checks can
    // show it.
    static QString run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Reads a written file as UTF-8; a file that will not open fails the test and yields an empty
    // string.
    static QString read(const QString &file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return QString::fromUtf8(f.readAll());
    }

    QTemporaryDir dir_;
    std::unique_ptr<MemorySource> source_;
    PreparedReport prepared_;
};

} // namespace

TEST_F(ExportTest, PdfCarriesTheCzechTextsAndReplacesAnOldFile)
{
    const QString file = path(QStringLiteral("sestava.pdf"));
    {
        // An existing file at the target must be overwritten by the export, not kept or refused.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    Exporter::write(ExportFormat::Pdf, prepared_, file);
    // -layout keeps each row's columns on one line, and "-" sends the text to standard output for
    // run().
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    for (const char *expected : {"Výkony – měsíc; třída", "Třída", "II.-III.", "10,5", "3,0", "Strana 1 z 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts"))) << info.toStdString(); // A4 in points
}

TEST_F(ExportTest, XlsxHasNumbersAsNumbersInTheirColumns)
{
    const QString file = path(QStringLiteral("sestava.xlsx"));
    Exporter::write(ExportFormat::Xlsx, prepared_, file);
    // The script prints each row as type:value cells joined by |, so the checks see whether a cell
    // holds a number or a string, not just its text.
    const QString script = QStringLiteral(
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
        "for row in ws.iter_rows(values_only=True):\n"
        "    print('|'.join('' if v is None else (type(v).__name__+':'+str(v)) for v in row))\n");
    const QString out = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
    EXPECT_TRUE(out.contains(QStringLiteral("str:SPZ|str:Třída|str:km"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("str:A1|str:I.|float:10.5"))) << out.toStdString();
    // The km of 3 is accepted as either Python number type; only a string would fail.
    EXPECT_TRUE(out.contains(QStringLiteral("str:A1|str:II.-III.|int:3"))
                || out.contains(QStringLiteral("str:A1|str:II.-III.|float:3.0")))
        << out.toStdString();
}

TEST_F(ExportTest, CsvUsesSemicolonsAndQuotesTextsThatHoldOne)
{
    const QString file = path(QStringLiteral("sestava.csv"));
    Exporter::write(ExportFormat::Csv, prepared_, file);
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a byte-order mark for spreadsheet programs";
    // Lines end in CRLF. After the three BOM bytes, index 0 is the title, 1 the header, 2 to 5 the
    // four trips and 6 the page footer, so index 4 is the II.-III. row. Only the title holds a
    // semicolon, and only it is quoted.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), QStringLiteral("\"Výkony – měsíc; třída\""));
    EXPECT_EQ(lines.value(1), QStringLiteral("SPZ;Třída;km"));
    EXPECT_EQ(lines.value(2), QStringLiteral("A1;I.;10,5"));
    EXPECT_EQ(lines.value(4), QStringLiteral("A1;II.-III.;3,0"));
    EXPECT_EQ(lines.value(6), QStringLiteral("Strana 1 z 1"));
}

TEST_F(ExportTest, TextAndHtmlKeepTheRowsReadable)
{
    Exporter::write(ExportFormat::Text, prepared_, path(QStringLiteral("s.txt")));
    const QStringList lines = read(path(QStringLiteral("s.txt"))).split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 3);
    // Index 0 is the title and 1 the header, so index 2 is the first trip; simplified() collapses
    // the padding between columns.
    EXPECT_TRUE(lines.at(2).simplified() == QStringLiteral("A1 I. 10,5")) << lines.at(2).toStdString();
    // Třída in the header and I. in the row starting at the same character index shows that
    // columns are padded to fixed positions.
    EXPECT_EQ(lines.at(1).indexOf(QStringLiteral("Třída")), lines.at(2).indexOf(QStringLiteral("I.")))
        << "columns line up";

    Exporter::write(ExportFormat::Html, prepared_, path(QStringLiteral("s.html")));
    const QString html = read(path(QStringLiteral("s.html")));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    // Each text is expected as the whole content of its own div.
    EXPECT_TRUE(html.contains(QStringLiteral(">II.-III.</div>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">Výkony – měsíc; třída</div>")));
}

// One data column shown by several memos, each with its own display format.
PreparedReport oneColumnReport(MemorySource &source, const QStringList &formats)
{
    // Memos sit 160 points apart and 150 wide, all showing column v. An empty format string adds
    // no display-format attributes, leaving the engine's default output.
    QStringList memos;
    for (qsizetype i = 0; i < formats.size(); ++i) {
        const QString extra = formats.at(i).isEmpty()
                                  ? QString()
                                  : QStringLiteral("DisplayFormat.FormatStr=\"%1\" DisplayFormat.Kind=\"fkNumeric\"")
                                        .arg(formats.at(i));
        memos << memo(QStringLiteral("[frxDBDataset1.\"v\"]"), double(i) * 160, 150, 18, extra);
    }
    return prepare(report({band("TfrxMasterData", "MasterData1", 0, 40, memos, "DataSet=\"frxDBDataset1\"")}),
                   {{QStringLiteral("frxDBDataset1"), &source}});
}

TEST_F(ExportTest, XlsxCellsKeepTheNumberFormatOfTheirMemo)
{
    struct Case {
        QString displayFormat;
        QString numberFormat;
    };
    // Each template display format maps to the number format the exporter gives the cell: %2.1f to
    // 0.0, %d to 0, both %n forms to #,##0.00, and the space-grouped # ##0.000 to #,##0.000.
    const QList<Case> cases{
        {QStringLiteral("%2.1f"), QStringLiteral("0.0")},
        {QStringLiteral("%d"), QStringLiteral("0")},
        {QStringLiteral("%2.2n"), QStringLiteral("#,##0.00")},
        {QStringLiteral("%n"), QStringLiteral("#,##0.00")},
        {QStringLiteral("# ##0.000"), QStringLiteral("#,##0.000")},
    };
    QStringList formats;
    QStringList expected;
    for (const Case &c : cases) {
        formats << c.displayFormat;
        expected << c.numberFormat;
    }
    MemorySource source({QStringLiteral("v")}, {{1234567.5}});
    const QString file = path(QStringLiteral("formaty.xlsx"));
    Exporter::write(ExportFormat::Xlsx, oneColumnReport(source, formats), file);
    // For the single row, prints each cell's number_format on one line and each value's repr on
    // the next.
    const QString script = QStringLiteral(
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
        "for row in ws.iter_rows():\n"
        "    print('|'.join(c.number_format for c in row))\n"
        "    print('|'.join(repr(c.value) for c in row))\n");
    const QStringList out = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file})
                                .split(QLatin1Char('\n'));
    ASSERT_GE(out.size(), 2);
    EXPECT_EQ(out.at(0), expected.join(QLatin1Char('|')));
    EXPECT_EQ(out.at(1), QStringList(cases.size(), QStringLiteral("1234567.5")).join(QLatin1Char('|')))
        << "the numbers themselves stay whole";
}

// Texts that break a naive writer: a quotation mark, a line break, markup
// and an ampersand; CSV read back by Python's csv reader, HTML as written.
TEST_F(ExportTest, CsvQuotesAndHtmlEscapesWhatTheTextsHold)
{
    // A quotation mark, a line break, and markup with an ampersand: each needs quoting in CSV and
    // escaping in HTML.
    const QStringList texts{QStringLiteral("Řekl \"stůj\" a stál"), QStringLiteral("první řádek\ndruhý řádek"),
                            QStringLiteral("A < B & C <b>tučně</b>")};
    MemorySource source({QStringLiteral("v")});
    for (const QString &text : texts)
        source.addRow({text});
    const PreparedReport prepared = oneColumnReport(source, {QString()});

    const QString csv = path(QStringLiteral("texty.csv"));
    Exporter::write(ExportFormat::Csv, prepared, csv);
    // utf-8-sig drops the byte-order mark, and newline='' lets the reader keep the line break
    // inside a quoted field. The rows come back as JSON for Qt to parse.
    const QString script = QStringLiteral(
        "import csv,json,sys\n"
        "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
        "    print(json.dumps([row for row in csv.reader(f, delimiter=';')]))\n");
    const QJsonArray rows =
        QJsonDocument::fromJson(run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, csv}).toUtf8())
            .array();
    // Only the first field of each row is kept. Matching the inputs exactly means quotes were
    // doubled, the break stayed inside its field and no extra rows appeared.
    QStringList fields;
    for (const QJsonValue &row : rows)
        fields << row.toArray().first().toString();
    EXPECT_EQ(fields, texts);

    const QString htmlFile = path(QStringLiteral("texty.html"));
    Exporter::write(ExportFormat::Html, prepared, htmlFile);
    const QString html = read(htmlFile);
    // Angle brackets, ampersands and quotes must be entity-escaped and the line break turned into
    // <br>, so no literal <b> from the text remains.
    EXPECT_TRUE(html.contains(QStringLiteral(">A &lt; B &amp; C &lt;b&gt;tučně&lt;/b&gt;</div>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral(">Řekl &quot;stůj&quot; a stál</div>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral(">první řádek<br>druhý řádek</div>"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<b>"))) << "no markup from a text";
}

TEST_F(ExportTest, ImagesOnePerPage)
{
    MemorySource many({QStringLiteral("n")});
    for (int i = 0; i < 80; ++i)
        many.addRow({i});
    // 80 rows of 20 points fill two pages, as the ASSERT pins.
    const PreparedReport twoPages =
        prepare(report({band("TfrxMasterData", "MasterData1", 0, 20, {memo("[frxDBDataset1.\"n\"]")},
                             "DataSet=\"frxDBDataset1\"")}),
                {{QStringLiteral("frxDBDataset1"), &many}});
    ASSERT_EQ(twoPages.pageCount(), 2);
    for (ExportFormat format : {ExportFormat::Png, ExportFormat::Jpeg}) {
        // Image formats write one file per page and return the paths. The first keeps the given
        // name, and the second gets _2 before the extension.
        const QString file = path(QStringLiteral("strana.") + reportengine::ExportFormatInfo::of(format).extension);
        const QStringList written = Exporter::write(format, twoPages, file);
        ASSERT_EQ(written.size(), 2);
        EXPECT_EQ(written.at(0), file);
        EXPECT_TRUE(written.at(1).endsWith(QStringLiteral("strana_2.") + QFileInfo(file).suffix()));
        for (const QString &w : written) {
            QImage image(w);
            ASSERT_FALSE(image.isNull()) << w.toStdString();
            // 210 / 25.4 * 150 is about 1240 pixels wide, accepted within 2 pixels.
            EXPECT_NEAR(image.width(), 210 / 25.4 * 150, 2); // A4 at 150 dpi
        }
    }
    // TIFF: the directory says width, height and RGB, and the pixels match
    // the PNG of the same page.
    const QStringList tiffs = Exporter::write(ExportFormat::Tiff, twoPages, path(QStringLiteral("strana.tif")));
    ASSERT_EQ(tiffs.size(), 2);
    QFile tiff(tiffs.at(0));
    ASSERT_TRUE(tiff.open(QIODevice::ReadOnly));
    const QByteArray bytes = tiff.readAll();
    // II* marks a little-endian TIFF; the 32-bit value at byte 4 is the offset of the first image
    // directory.
    ASSERT_TRUE(bytes.startsWith("II*"));
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const quint32 ifd = u32(4);
    quint32 width = 0, height = 0, offset = 0;
    // The directory starts with a 16-bit entry count, followed by 12-byte entries with the tag at
    // +0 and the value read at +8. Tags 256, 257 and 273 fill width, height and the pixel data
    // offset.
    for (int i = 0; i < u16(int(ifd)); ++i) {
        const int entry = int(ifd) + 2 + i * 12;
        if (u16(entry) == 256) width = u32(entry + 8);
        if (u16(entry) == 257) height = u32(entry + 8);
        if (u16(entry) == 273) offset = u32(entry + 8);
    }
    const QImage png(path(QStringLiteral("strana.png")));
    ASSERT_EQ(int(width), png.width());
    ASSERT_EQ(int(height), png.height());
    // The offset plus width × height × 3 bytes must end exactly at the file's end: uncompressed
    // pixels with three bytes each.
    ASSERT_EQ(qsizetype(offset + width * height * 3), bytes.size());
    int differing = 0;
    // Every 7th pixel in each direction is compared as red, green and blue bytes against the PNG
    // of page 1, which the loop above wrote earlier under the same stem.
    for (int y = 0; y < png.height(); y += 7)
        for (int x = 0; x < png.width(); x += 7) {
            const QRgb p = png.pixel(x, y);
            const char *t = bytes.constData() + offset + (quint32(y) * width + quint32(x)) * 3;
            if (quint8(t[0]) != qRed(p) || quint8(t[1]) != qGreen(p) || quint8(t[2]) != qBlue(p))
                ++differing;
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(ExportTest, AnUnwritablePathIsACzechErrorNamingTheFile)
{
    for (ExportFormat format : {ExportFormat::Pdf, ExportFormat::Csv, ExportFormat::Xlsx}) {
        try {
            // The folder does not exist, so each of the three formats must throw dataset::Error
            // with the full path in its message; returning normally is itself a failure.
            Exporter::write(format, prepared_, QStringLiteral("/nonexistent/dir/sestava.out"));
            ADD_FAILURE() << "no error";
        } catch (const dataset::Error &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("/nonexistent/dir/sestava.out")))
                << error.message().toStdString();
        }
    }
}

namespace {

using export_testing::Failure;

// Every format against every way its file can fail to be written: the call
// throws a Czech message naming the file, the earlier file (or device,
// folder, pipe) is as it was and no temporary file stays behind.
class ExportFailure : public ExportTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(ExportFailure, FailsWithACzechMessageAndLeavesTheEarlierFile)
{
    for (const reportengine::ExportFormatInfo &info : reportengine::ExportFormatInfo::all()) {
        SCOPED_TRACE(info.extension.toStdString());
        export_testing::SmallVolume volume;
        // Each format gets a fresh SmallVolume. For VanishedFolder the target sits in the
        // subfolder zmizela; otherwise it sits directly in the volume.
        const QString folder = GetParam() == Failure::VanishedFolder
                                   ? QDir(volume.path()).filePath(QStringLiteral("zmizela"))
                                   : volume.path();
        QString target = QDir(folder).filePath(QStringLiteral("sestava.") + info.extension);
        QString reason;
        // When the failure cannot be staged here, GTEST_SKIP leaves the test, skipping the
        // remaining formats as well.
        if (!volume.prepare(GetParam(), target, &reason))
            GTEST_SKIP() << reason.toStdString();
        // The listing taken before the write is compared afterwards, to catch a temporary file
        // left beside the target.
        const QStringList before = volume.entries();
        try {
            Exporter::write(info.format, prepared_, target);
            ADD_FAILURE() << "reported as written";
        } catch (const dataset::Error &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("„%1“ nelze zapsat").arg(target)))
                << error.message().toStdString();
        }
        export_testing::expectKept(GetParam(), target);
        EXPECT_EQ(volume.entries(), before) << "a temporary file stayed behind";
    }
}

// One instantiation per Failure from allFailures(), each named by nameOf().
INSTANTIATE_TEST_SUITE_P(EveryFormat, ExportFailure,
                         ::testing::ValuesIn(export_testing::allFailures()),
                         [](const auto &info) { return std::string(export_testing::nameOf(info.param)); });

TEST_F(ExportTest, EveryFormatReplacesTheEarlierFileWithNothingLeftBeside)
{
    for (const reportengine::ExportFormatInfo &info : reportengine::ExportFormatInfo::all()) {
        SCOPED_TRACE(info.extension.toStdString());
        // A fresh folder per format, so the listing below can require the target to be the only
        // entry, hidden files included.
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("sestava.") + info.extension);
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(export_testing::EarlierContents);
        earlier.close();
        Exporter::write(info.format, prepared_, target);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(target).fileName()});
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // The first 20 bytes of the earlier contents must be gone, so the old file was replaced
        // rather than kept or prefixed.
        EXPECT_FALSE(bytes.contains(export_testing::EarlierContents.left(20)));
        EXPECT_TRUE(QFileInfo(target).permissions() & QFileDevice::ReadOther) << "readable like any saved file";
    }
    // Read back by the real readers.
    const QString pdf = path(QStringLiteral("replaced.pdf"));
    Exporter::write(ExportFormat::Pdf, prepared_, pdf);
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Třída")));
}

} // namespace
