// The report command's condition on both engines: every hostile condition
// is refused in Czech (quoting only what the user wrote) or read as data,
// on a query report and on a table report, and no table changes.

#include "dataset/hostileconditions.h"
#include "dataset/testdatalink.h"
#include "datastore/demodata.h"
#include "datastore/schema_fixture.h"
#include "reports/reportcommand.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using dataset::Engine;

namespace {

// Loads the demo data and writes a UDL file pointing the command at the engine's database: an
// "[oledb]" line, then the engine's init string, each ended by CRLF.
class ReportCondition : public schema_testing::SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped())
            return;
        datastore::DemoData(connection()).load();
        udl_ = dir_.filePath(QStringLiteral("test.UDL"));
        QFile file(udl_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[oledb]\r\n%1\r\n").arg(testing_support::initStringOf(*db_, GetParam())).toUtf8());
    }

    struct Run {
        int code = -1;
        QString err;
    };

    // Runs the command with the report number, output PDF, condition and UDL. It returns the exit
    // code and what went to the error stream.
    Run report(int number, const QString &where) const
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int code = reports::runReportCommand({QStringLiteral("report"), QString::number(number),
                                                    QStringLiteral("--pdf"), pdf(), QStringLiteral("--where"), where,
                                                    QStringLiteral("--udl"), udl_},
                                                   outStream, errStream);
        // The flush moves the text buffered in the stream into err before it is returned.
        errStream.flush();
        return {code, err};
    }

    QString pdf() const { return dir_.filePath(QStringLiteral("sestava.pdf")); }

    // Joins the row counts of five tables into one line, compared before and after to show that no
    // condition added or removed rows.
    QString tables()
    {
        QStringList counts;
        for (const char *table : {"Vyjezdy", "Vykony", "PASS", "Sluzba", "DS"})
            counts << QStringLiteral("%1=%2").arg(QLatin1String(table)).arg(count(QLatin1String(table)));
        return counts.join(QLatin1Char(' '));
    }

    QTemporaryDir dir_;
    QString udl_;
};

// 1 takes "strana", 2 to 4 take "strany", and 0 and 5 and up take "stran"; 22 also stays "stran".
TEST(ReportCommandText, PagesAreCountedInCzech)
{
    const struct {
        int count;
        const char *text;
    } cases[] = {{0, "0 stran"}, {1, "1 strana"}, {2, "2 strany"}, {4, "4 strany"}, {5, "5 stran"}, {16, "16 stran"},
                 {22, "22 stran"}};
    for (const auto &c : cases)
        EXPECT_EQ(reports::pagesInCzech(c.count).toStdString(), c.text);
}

TEST_P(ReportCondition, HostileConditionsAreRefusedInCzechAndChangeNothing)
{
    const QString before = tables();
    // The work summary prints a query over trips and work rows, the list of
    // dispatch centres a table.
    for (const int number : {19, 2}) {
        for (const testing_support::HostileCondition &c : testing_support::hostileConditions()) {
            SCOPED_TRACE(std::to_string(number) + ": " + c.text.left(80).toStdString());
            // The PDF is removed before each run, so its absence afterwards belongs to this run.
            QFile::remove(pdf());
            const Run run = report(number, c.text);
            EXPECT_EQ(tables(), before);
            // An empty refusal means the condition is read as data, and the report must succeed.
            if (c.refusal.isEmpty()) {
                EXPECT_EQ(run.code, 0) << run.err.toStdString();
                continue;
            }
            EXPECT_EQ(run.code, 1);
            EXPECT_TRUE(run.err.startsWith(c.refusal)) << run.err.toStdString();
            // The message quotes the user's text, up to 200 characters, after the Czech opening
            // quote, and must not show the name "Expr1".
            EXPECT_TRUE(run.err.contains(QStringLiteral("„") + c.text.left(200))) << run.err.toStdString();
            EXPECT_FALSE(run.err.contains(QLatin1String("Expr1"))) << run.err.toStdString();
            EXPECT_FALSE(QFile::exists(pdf()));
        }
    }
}

// A blank condition is none: the report prints what it prints without one.
TEST_P(ReportCondition, BlankConditionIsNone)
{
    // Both an empty string and spaces with a tab count as no condition, and the report still
    // prints a PDF.
    for (const int number : {19, 2}) {
        for (const QString &blank : {QString(), QStringLiteral(" \t ")}) {
            SCOPED_TRACE(number);
            QFile::remove(pdf());
            const Run run = report(number, blank);
            EXPECT_EQ(run.code, 0) << run.err.toStdString();
            EXPECT_TRUE(QFile::exists(pdf()));
        }
    }
}

// Names each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, ReportCondition, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine> &info) {
                             return testing_support::engineName(info.param).toStdString();
                         });

} // namespace
