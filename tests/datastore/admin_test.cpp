/*
 * Runs the denik-admin program as a child process against a throwaway database and checks its exit
 * code, its output and the row counts it leaves behind. AdminTest's SetUp makes the TestDatabase,
 * writes a data-link file that names it, and opens connection_. admin() then starts the program
 * with that file, and count() and counts() read the result through connection_. The AdminUsageTest
 * cases start the program with no database at all, to check its argument handling and where it
 * looks for the data-link file.
 */
#include "dataset/fixtures.h"
#include "dataset/testdatalink.h"
#include "dataset/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using dataset::Engine;

namespace {

// exitCode stays -1 unless it is set from the finished process; both output streams are decoded as
// UTF-8.
struct AdminRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// denik-admin on a throwaway database of one engine, reached through a
// data-link file written the way the OLE DB tools write them.
class AdminTest : public ::testing::TestWithParam<Engine> {
protected:
    // When the engine is unavailable, DENIK_SKIP_UNLESS_AVAILABLE returns from SetUp and the body
    // is skipped, so udl_ and connection_ are never set for it.
    void SetUp() override
    {
        db_ = std::make_unique<testing_support::TestDatabase>(GetParam());
        DENIK_SKIP_UNLESS_AVAILABLE(*db_);
        udl_ = dir_.filePath(QStringLiteral("Ledan2008.UDL"));
        writeDataLink(udl_, initString());
        connection_ = db_->connect();
    }

    QString initString() const { return testing_support::initStringOf(*db_, GetParam()); }

    // ASSERT_TRUE returns from this void function when the file cannot be opened, and the test is
    // then marked failed. The file holds a header line, a comment line and the init string, each
    // ending in CRLF.
    static void writeDataLink(const QString &path, const QString &initString)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QString text = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n")
            + initString + QStringLiteral("\r\n");
        // The file is UTF-16 little-endian: FF FE is the byte order mark, and each code unit is
        // written low byte first, so 'P' (U+0050) becomes 0x50 0x00.
        QByteArray bytes("\xff\xfe", 2);
        for (QChar c : text) {
            bytes.append(char(c.unicode() & 0xff));
            bytes.append(char(c.unicode() >> 8));
        }
        file.write(bytes);
    }

    // --udl is added after the caller's own arguments. The wait uses EXPECT rather than ASSERT, so
    // after a timeout the run still returns whatever exit code and output the process has by then.
    AdminRun admin(QStringList arguments, bool withDataLink = true) const
    {
        if (withDataLink)
            arguments << QStringLiteral("--udl") << udl_;
        QProcess process;
        process.start(QStringLiteral(DENIK_BIN_DIR "/denik-admin"), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The table name is quoted by the connection's dialect. A query with no row gives -1, which no
    // real count can equal.
    qlonglong count(const QString &table) const
    {
        QSqlQuery query = connection_->exec(
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(connection_->dialect().quoteIdentifier(table)));
        return query.next() ? query.value(0).toLongLong() : -1;
    }

    // The whole map is compared at once, so a change in any one table shows up in the test's
    // output.
    QMap<QString, qlonglong> counts(const QStringList &tables) const
    {
        QMap<QString, qlonglong> result;
        for (const QString &table : tables)
            result.insert(table, count(table));
        return result;
    }

    QTemporaryDir dir_;
    QString udl_;
    std::unique_ptr<testing_support::TestDatabase> db_;
    std::unique_ptr<dataset::Connection> connection_;
};

const QStringList CodeListTables{"OS", "DS", "CV", "Material", "Okruhy", "MzdyKmen", "Ciselnik", "CSilnic",
                                 "Odber", "MNAKL", "CPrubeh", "CPohot", "Oblacno", "Srazky_D", "Srazky_C",
                                 "Srazky_I", "Vitr_Smer", "Vitr_Ryc", "Oblast", "Internet"};
const QStringList DiaryTables{"Sluzba", "Disp", "ExDisp", "Pocasi", "Prubeh", "Vyjezdy", "Vykony", "Nakladka",
                              "Pohot", "Sjizdnost", "Dilny", "Poznamka", "PohotH"};
// Material is in CodeListTables too; when both lists go into counts() it is counted twice under
// one key, so the map holds it once.
const QStringList SeedTables{"Nastav", "Podnik", "PASS", "Material"};

} // namespace

TEST_P(AdminTest, InitTwiceLeavesOneSetOfSeedRowsAndSaysSo)
{
    const AdminRun first = admin({QStringLiteral("init")});
    ASSERT_EQ(first.exitCode, 0) << qPrintable(first.err);
    EXPECT_TRUE(first.out.contains(QStringLiteral("Schéma deníku vytvořeno"))) << qPrintable(first.out);
    const QMap<QString, qlonglong> seeded = counts(SeedTables);
    // Init seeds 1 row each in Nastav, Podnik and PASS and 7 rows in Material.
    EXPECT_EQ(seeded, (QMap<QString, qlonglong>{{"Nastav", 1}, {"Podnik", 1}, {"PASS", 1}, {"Material", 7}}));

    const AdminRun second = admin({QStringLiteral("init")});
    EXPECT_EQ(second.exitCode, 0) << qPrintable(second.err);
    EXPECT_TRUE(second.out.contains(QStringLiteral("už schéma deníku obsahuje; nic se nezměnilo")))
        << qPrintable(second.out);
    // The second init must leave every seed count exactly as the first one left it.
    EXPECT_EQ(counts(SeedTables), seeded);
}

TEST_P(AdminTest, DemoFillsEveryKindOfEntryOnceAndPassesTheCheck)
{
    const AdminRun demo = admin({QStringLiteral("demo")}); // creates the schema on the way
    ASSERT_EQ(demo.exitCode, 0) << qPrintable(demo.err);
    const QMap<QString, qlonglong> loaded = counts(CodeListTables + DiaryTables + SeedTables);
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
        EXPECT_GT(it.value(), 0) << qPrintable(it.key());
    // That is 186 shift rows.
    EXPECT_EQ(loaded.value(QStringLiteral("Sluzba")), 6 * 31);
    EXPECT_EQ(loaded.value(QStringLiteral("Material")), 7);

    const AdminRun again = admin({QStringLiteral("demo")});
    EXPECT_EQ(again.exitCode, 0) << qPrintable(again.err);
    EXPECT_TRUE(again.out.contains(QStringLiteral("už v databázi jsou"))) << qPrintable(again.out);
    // A second demo adds no row to any of the listed tables.
    EXPECT_EQ(counts(CodeListTables + DiaryTables + SeedTables), loaded);

    const AdminRun check = admin({QStringLiteral("check")});
    EXPECT_EQ(check.exitCode, 0) << qPrintable(check.out);
    EXPECT_TRUE(check.out.contains(QStringLiteral("Databáze je v pořádku"))) << qPrintable(check.out);
}

TEST_P(AdminTest, DemoRefusesADatabaseWithOtherCentres)
{
    ASSERT_EQ(admin({QStringLiteral("init")}).exitCode, 0);
    const dataset::SqlDialect &d = connection_->dialect();
    // After init, DS holds only this row, as the count of 1 at the end shows, so init seeds no
    // centre of its own.
    connection_->exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                          .arg(d.quoteIdentifier(QStringLiteral("DS")), d.quoteIdentifier(QStringLiteral("DS")),
                               d.quoteIdentifier(QStringLiteral("Sidlo"))),
                      {QStringLiteral("99"), QStringLiteral("Vlastní středisko")});
    const AdminRun demo = admin({QStringLiteral("demo")});
    EXPECT_EQ(demo.exitCode, 1);
    EXPECT_TRUE(demo.err.contains(QStringLiteral("už obsahuje jiná střediska nebo směny"))) << qPrintable(demo.err);
    // Demo stops before writing anything: DS keeps only the added row and MzdyKmen stays empty.
    EXPECT_EQ(count(QStringLiteral("DS")), 1);
    EXPECT_EQ(count(QStringLiteral("MzdyKmen")), 0);
}

TEST_P(AdminTest, CheckNamesWhatIsWrongWithADamagedDatabase)
{
    ASSERT_EQ(admin({QStringLiteral("demo")}).exitCode, 0);
    const dataset::SqlDialect &d = connection_->dialect();
    const auto q = [&](const char *name) { return d.quoteIdentifier(QLatin1String(name)); };
    // Three kinds of damage are made: a missing table, the trip with the lowest ID removed, which
    // leaves its work rows without a parent, and the shift rows of DS 22, record 5, removed.
    connection_->exec(QStringLiteral("DROP TABLE %1").arg(q("Pohot_Shadow")));
    QSqlQuery trip = connection_->exec(QStringLiteral("SELECT MIN(%1) FROM %2").arg(q("ID"), q("Vyjezdy")));
    ASSERT_TRUE(trip.next());
    const qlonglong tripId = trip.value(0).toLongLong();
    connection_->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q("Vyjezdy"), q("ID")), {tripId});
    connection_->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(q("Sluzba"), q("DS"), q("Zaznam")),
                      {QStringLiteral("22"), 5});

    const AdminRun check = admin({QStringLiteral("check")});
    // Check exits with 1 and names each finding. The row counts in the expected texts depend on
    // what demo wrote for that trip and that shift.
    EXPECT_EQ(check.exitCode, 1);
    for (const QString &finding :
         {QStringLiteral("Chybí tabulka Pohot_Shadow."), QStringLiteral("Tabulka Vykony: 2 řádky bez výjezdu"),
          QStringLiteral("Tabulka Prubeh: 1 řádek s IDV"), QStringLiteral("Tabulka Disp: 2 řádky bez směny"),
          QStringLiteral("Tabulka Sjizdnost: 1 řádek bez směny")})
        EXPECT_TRUE(check.out.contains(finding)) << qPrintable(finding) << "\n" << qPrintable(check.out);
}

TEST_P(AdminTest, GenerateAddsASeasonWithLinkedWorkRows)
{
    ASSERT_EQ(admin({QStringLiteral("init")}).exitCode, 0);
    const AdminRun generate = admin({QStringLiteral("generate"), QStringLiteral("--trips"), QStringLiteral("1000"),
                                QStringLiteral("--work-per-trip"), QStringLiteral("3")});
    ASSERT_EQ(generate.exitCode, 0) << qPrintable(generate.err);
    // 1000 trips with 3 work rows each give 3000 work rows; the season adds 906 shift rows.
    EXPECT_EQ(count(QStringLiteral("Vyjezdy")), 1000);
    EXPECT_EQ(count(QStringLiteral("Vykony")), 3000);
    EXPECT_EQ(count(QStringLiteral("Sluzba")), 6 * 151);
    const dataset::SqlDialect &d = connection_->dialect();
    const auto q = [&](const char *name) { return d.quoteIdentifier(QLatin1String(name)); };
    // The LEFT JOIN gives a trip with no matching work row a count of 0, so a MIN and a MAX that
    // are both 3 mean every trip has exactly 3 work rows. The rows must match on IDV to ID and on
    // IDZ, DS and Zaznam.
    QSqlQuery perTrip = connection_->exec(
        QStringLiteral("SELECT MIN(n), MAX(n) FROM (SELECT COUNT(w.%1) AS n FROM %2 t LEFT JOIN %3 w ON w.%4 = t.%1 "
                       "AND w.%5 = t.%5 AND w.%6 = t.%6 AND w.%7 = t.%7 GROUP BY t.%1) c")
            .arg(q("ID"), q("Vyjezdy"), q("Vykony"), q("IDV"), q("IDZ"), q("DS"), q("Zaznam")));
    ASSERT_TRUE(perTrip.next());
    EXPECT_EQ(perTrip.value(0).toInt(), 3);
    EXPECT_EQ(perTrip.value(1).toInt(), 3);
    perTrip.finish(); // ends the read of the snapshot

    // The second run passes no --work-per-trip; the shift count doubling to 1812 shows the new
    // season is added after the first rather than over it.
    const AdminRun more = admin({QStringLiteral("generate"), QStringLiteral("--trips"), QStringLiteral("10")});
    ASSERT_EQ(more.exitCode, 0) << qPrintable(more.err);
    EXPECT_EQ(count(QStringLiteral("Sluzba")), 2 * 6 * 151) << "the second season follows the first";
    EXPECT_EQ(admin({QStringLiteral("check")}).exitCode, 0);
}

// The report's condition is the user's: a misspelt field is an error that
// names it, on a query report and on a table report.
TEST_P(AdminTest, ReportConditionNamesAnUnknownField)
{
    // Both reports are run with both the <> and the = form of the condition, and each time the
    // error quotes the field and the condition exactly.
    ASSERT_EQ(admin({QStringLiteral("demo")}).exitCode, 0);
    const QString pdf = dir_.filePath(QStringLiteral("sestava.pdf"));
    const QStringList reports{QStringLiteral("19"), QStringLiteral("2")};
    for (const QString &report : reports) {
        for (const QString &where : {QStringLiteral("Foo<>1"), QStringLiteral("Foo=1")}) {
            SCOPED_TRACE(qPrintable(report + QLatin1Char(' ') + where));
            const AdminRun run = admin({QStringLiteral("report"), report, QStringLiteral("--pdf"), pdf,
                                        QStringLiteral("--where"), where});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(QStringLiteral("Neznámé pole „Foo“ v podmínce „%1“.").arg(where)))
                << qPrintable(run.err);
            // A refused report leaves no PDF behind.
            EXPECT_FALSE(QFile::exists(pdf));
        }
    }
}

DENIK_ON_BOTH_ENGINES(AdminTest);

TEST(AdminUsageTest, HelpUsageErrorsAndAMissingDataLink)
{
    QTemporaryDir dir;
    struct Case {
        QStringList arguments;
        int exitCode;
        const char *says;
    };
    const QString missing = dir.filePath(QStringLiteral("chybi.UDL"));
    // Usage errors exit with 2, a data-link file that cannot be read exits with 1, and help exits
    // with 0. A missing --trips is reported even though the --udl file given does not exist.
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "Použití: denik-admin"},
        {{}, 2, "Chybí příkaz."},
        {{QStringLiteral("vymaz")}, 2, "Neznámý příkaz vymaz."},
        {{QStringLiteral("generate"), QStringLiteral("--udl"), missing}, 2, "vyžaduje volbu --trips"},
        {{QStringLiteral("generate"), QStringLiteral("--trips"), QStringLiteral("mnoho")}, 2, "nezáporné celé číslo"},
        {{QStringLiteral("check"), QStringLiteral("--udl"), missing}, 1, "chybi.UDL"},
    };
    for (const Case &c : cases) {
        QProcess process;
        process.start(QStringLiteral(DENIK_BIN_DIR "/denik-admin"), c.arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        // The test only needs each message to appear somewhere, so both streams are read into one
        // text.
        const QString output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), c.exitCode) << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.says))) << qPrintable(output);
    }
}

// Without --udl the report looks for the data-link file beside the program
// (a copy of the program in a folder of its own, whatever the build folder holds).
TEST(AdminUsageTest, ReportLooksForTheDataLinkBesideTheProgram)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("denik-admin"));
    // The copy runs from a folder that holds no data-link file. Owner execute permission is added
    // so the copy can be started.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DENIK_BIN_DIR "/denik-admin"), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    QProcess process;
    // A session without a runtime folder (a service, a plain terminal) starts without Qt's warning.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this variable the program must still start cleanly, and the last check makes sure no
    // warning about it reaches the output.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("report"), QStringLiteral("1"), QStringLiteral("--pdf"),
                            dir.filePath(QStringLiteral("sestava.pdf"))});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1);
    // The error must name the full path of Ledan2008.UDL in the copy's own folder, and no text
    // with the folder and the file name run together may appear.
    const QString expected = QDir(dir.path()).filePath(QStringLiteral("Ledan2008.UDL"));
    EXPECT_TRUE(output.contains(expected)) << qPrintable(output);
    EXPECT_FALSE(output.contains(QStringLiteral("UDLLedan"))) << qPrintable(output);
    // The report fails before anything is written, so no PDF exists.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("sestava.pdf"))));
    EXPECT_FALSE(output.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << qPrintable(output);
}
