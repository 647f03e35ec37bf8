// Printing that streams: the main data read from the database row by row
// (or only its group sums) prints page for page what the rows in memory
// print, on both engines; running out of memory is a message.
#include "demofixture.h"

#include "reportengine/pdfexport.h"
#include "reports/reportcatalogue.h"
#include "reports/reportcommand.h"
#include "reports/reportrunner.h"

#include <QRegularExpression>
#include <new>

using namespace reports_testing;
using reports::ReportCatalogue;
using reports::ReportRunner;
using MainRead = ReportRunner::MainRead;

namespace {

// A report and how its streamed run reads the main data: 33 adds up
// calculated fields, which only the rows give; 11 prints its list in Czech
// order and 13 the work rows under each trip, which only the dataset gives.
struct StreamCase {
    int number;
    MainRead read;
};

class StreamedReports : public DemoTest,
                        public ::testing::WithParamInterface<std::tuple<dataset::Engine, StreamCase>> {
protected:
    dataset::Engine engine() const override { return std::get<0>(GetParam()); }

    // Fills the report's print query as its print command does: the whole
    // statement in the catalogue's order.
    void fillMainData(int number)
    {
        const reports::ReportEntry entry = *ReportCatalogue::find(number);
        dataset::Dataset *query = dm_->dataset(entry.mainData);
        ASSERT_NE(query, nullptr);
        if (!query->isQuery()) {
            query->first();
            return;
        }
        QStringList lines;
        for (const QString &line : query->sqlText())
            if (!line.trimmed().startsWith(QLatin1String("ORDER"), Qt::CaseInsensitive))
                lines << line;
        query->close();
        query->setSqlText(lines << entry.order);
        query->open();
    }

    // The text of every page of the report as a PDF, without the moment it
    // was printed.
    QStringList printedPages(ReportRunner &runner, int number, MainRead *read = nullptr)
    {
        const ReportRunner::Result result = runner.prepare(number);
        EXPECT_EQ(result.outcome, ReportRunner::Outcome::Prepared) << result.message.toStdString();
        EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join(QLatin1Char('\n')).toStdString();
        if (read)
            *read = result.mainRead;
        runner.finish(number);
        const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));
        reportengine::PdfExport::write(result.pages, pdf);
        static const QRegularExpression printedAt(QStringLiteral(R"(Vytištěno \S+ \S+)"));
        QStringList pages = pdfText(pdf).replace(printedAt, QStringLiteral("Vytištěno")).split(QChar(u'\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
};

std::string streamCaseName(const ::testing::TestParamInfo<std::tuple<dataset::Engine, StreamCase>> &info)
{
    return testing_support::engineName(std::get<0>(info.param)).toStdString() + "_Report"
           + std::to_string(std::get<1>(info.param).number);
}

} // namespace

// Streamed, the report prints page for page the text the rows in memory
// print: the same groups in the same order, the same sums and counts, the
// same page numbers "Strana k z N".
TEST_P(StreamedReports, PrintPageForPageWhatTheRowsInMemoryPrint)
{
    const StreamCase c = std::get<1>(GetParam());
    fillMainData(c.number);
    ReportRunner runner(*dm_, QStringLiteral(DENIK_BIN_DIR));
    runner.setStreaming(false);
    const QStringList buffered = printedPages(runner, c.number);
    runner.setStreaming(true);
    MainRead read = MainRead::Snapshot;
    const QStringList streamed = printedPages(runner, c.number, &read);
    EXPECT_EQ(read, c.read);
    ASSERT_FALSE(buffered.isEmpty());
    ASSERT_EQ(streamed.size(), buffered.size());
    for (int page = 0; page < buffered.size(); ++page)
        EXPECT_EQ(streamed.at(page), buffered.at(page)) << "page " << page + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, StreamedReports,
    ::testing::Combine(::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                       ::testing::Values(StreamCase{19, MainRead::Totals}, StreamCase{20, MainRead::Totals},
                                         StreamCase{33, MainRead::Rows}, StreamCase{23, MainRead::Rows},
                                         StreamCase{26, MainRead::Rows}, StreamCase{2, MainRead::Rows},
                                         StreamCase{11, MainRead::Snapshot}, StreamCase{13, MainRead::Snapshot})),
    streamCaseName);

// Memory running out while the pages are prepared (an allocation refused at
// the third page) ends the report with a Czech message and no preview; the
// print query keeps its rows and its current row.
TEST_F(DemoTest, RunningOutOfMemoryIsAMessage)
{
    dm_->TiskVVQuery->open();
    dm_->TiskVVQuery->moveTo(2);
    const int rows = dm_->TiskVVQuery->recordCount();
    ReportRunner runner(*dm_, QStringLiteral(DENIK_BIN_DIR));
    const ReportRunner::Result result = runner.prepare(23, [](int pages) {
        if (pages >= 3)
            throw std::bad_alloc();
    });
    EXPECT_EQ(result.outcome, ReportRunner::Outcome::OutOfMemory);
    EXPECT_EQ(result.message, ReportRunner::outOfMemoryMessage());
    EXPECT_TRUE(result.message.contains(QStringLiteral("nestačí paměť")));
    EXPECT_TRUE(result.pages.isEmpty());
    EXPECT_EQ(dm_->TiskVVQuery->recordCount(), rows);
    EXPECT_EQ(dm_->TiskVVQuery->recNo(), 2);
    EXPECT_EQ(runner.prepare(23).outcome, ReportRunner::Outcome::Prepared) << "the runner prints again";
}
