// The runner: bindings, current-row limits of reports 4, 28 and 30, and
// what the operator is told, with scripted messages and a recording preview.
#include "demofixture.h"

#include "reports/reportcommand.h"
#include "reports/tiskfastform.h"
#include "widgets/messages.h"

using namespace reports_testing;
using reportengine::DatasetSource;
using reports::TiskFastForm;

namespace {

// Stands in for the message boxes: information and error texts are recorded with an "info:" or
// "error:" prefix so tests can compare exact strings, every question is answered yes, and no save
// file name is ever offered.
class ScriptedMessages : public widgets::Messages {
public:
    // The prefix is joined without a space, so the expected "info: Žádný tisk " gets its space
    // after the colon from the message text itself.
    void information(const QString &text) override { shown << QStringLiteral("info:") + text; }
    void error(const QString &text) override { shown << QStringLiteral("error:") + text; }
    bool question(const QString &) override { return true; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QStringList shown;
};

class RunnerTest : public DemoTest {
protected:
    // The base fixture goes first because it provides dm_. The recorder is installed before the
    // form is built so that any message the form gives lands in messages_. The presenter replaces
    // the preview: each prepared report is appended to shown_ as one string of its page texts
    // joined by newlines.
    void SetUp() override
    {
        DemoTest::SetUp();
        widgets::Messages::install(&messages_);
        form_ = std::make_unique<TiskFastForm>(*dm_, QStringLiteral(DENIK_BIN_DIR));
        form_->setPresenter([this](const reportengine::PreparedReport &pages) { shown_ << pages.texts().join(QLatin1Char('\n')); });
    }
    // Clears the global hook so it does not keep pointing at messages_, which is destroyed with
    // the fixture.
    void TearDown() override { widgets::Messages::install(nullptr); }

    // Looks up the runner's source by dataset name and reads its row range; the result is
    // dereferenced unchecked, so the name must exist.
    DatasetSource::Range range(const char *name) { return form_->runner().source(QLatin1String(name))->range(); }
    // "záznam N" of every shift the last preview printed in its header lines.
    QStringList shiftsPrinted() const
    {
        // Reads only the last preview, so at least one report must have been shown. For a header
        // such as "Středisko 10, záznam 17, ..." the text after the first "záznam " is cut at the
        // next space and its comma removed, giving "17".
        QStringList out;
        for (const QString &line : shown_.last().split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("Středisko ")))
                out << line.section(QStringLiteral("záznam "), 1).section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(','));
        return out;
    }

    ScriptedMessages messages_;
    std::unique_ptr<TiskFastForm> form_;
    QStringList shown_;
};

} // namespace

// 0 and 91 get the generic "Žádný tisk" text, while 12 and 29 get a message naming their number.
// No case opens a preview, and each call adds exactly one message, in call order.
TEST_F(RunnerTest, NumbersOutsideTheCatalogueShowNoPreview)
{
    for (int n : {0, 91, 12, 29}) {
        form_->runReport(n);
    }
    EXPECT_TRUE(shown_.isEmpty());
    ASSERT_EQ(messages_.shown.size(), 4);
    EXPECT_EQ(messages_.shown.at(0), QStringLiteral("info: Žádný tisk "));
    EXPECT_EQ(messages_.shown.at(1), QStringLiteral("info: Žádný tisk "));
    EXPECT_TRUE(messages_.shown.at(2).startsWith(QStringLiteral("info:Sestava číslo 12 ")));
    EXPECT_TRUE(messages_.shown.at(3).startsWith(QStringLiteral("info:Sestava číslo 29 ")));
}

// The template folder is an empty temporary directory, so report 1 finds no frf/OS.fr3 there. The
// single error must name both the template and its full path, and the presenter is never reached.
TEST_F(RunnerTest, AMissingTemplateIsNamed)
{
    QTemporaryDir empty;
    TiskFastForm form(*dm_, empty.path());
    form.setPresenter([this](const reportengine::PreparedReport &) { shown_ << QString(); });
    form.runReport(1);
    EXPECT_TRUE(shown_.isEmpty());
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_TRUE(messages_.shown.at(0).startsWith(QStringLiteral("error:Šablona sestavy „OS.fr3“ nebyla nalezena")));
    EXPECT_TRUE(messages_.shown.at(0).contains(empty.path() + QStringLiteral("/frf/OS.fr3")));
}

// The cursor is put on row 2 and its Zaznam kept. With more than three shifts, a report that
// ignored the current-row limit would print other shifts too.
TEST_F(RunnerTest, ShiftSheetAndWholeShiftPrintOnlyTheCurrentShift)
{
    dm_->SluzbaTable->moveTo(2);
    const QString current = dm_->SluzbaTable->fieldByName(QStringLiteral("Zaznam")).asString();
    ASSERT_GT(dm_->SluzbaTable->recordCount(), 3);

    form_->runReport(4);
    EXPECT_EQ(shiftsPrinted(), QStringList{current}) << shown_.last().left(400).toStdString();
    // Report 4 limits frxDBDataset3 only while it previews and must restore AllRows afterwards.
    EXPECT_EQ(range("frxDBDataset3"), DatasetSource::Range::AllRows) << "report 4 lets go after its preview";

    form_->runReport(30);
    EXPECT_EQ(shiftsPrinted().value(0), current);
    const QStringList printed = shiftsPrinted();
    // Every header line must name the current shift, however many headers report 30 prints.
    EXPECT_EQ(printed.count(current), printed.size()) << shown_.last().toStdString();
    EXPECT_TRUE(shown_.last().contains(QStringLiteral("Výjezdy vozidel")));
    EXPECT_TRUE(shown_.last().contains(QStringLiteral("Deník zimní údržby - průběh služby")));
    EXPECT_EQ(range("frxDBDataset3"), DatasetSource::Range::CurrentRow) << "report 30 keeps its limit";
    EXPECT_EQ(form_->runner().source(QStringLiteral("frxDBDataset1"))->dataset(), dm_->VyjezdyTable);
    EXPECT_EQ(form_->runner().source(QStringLiteral("frxDBDataset4"))->dataset(), dm_->VykonyTable);
    // Running the reports must not move the shift cursor.
    EXPECT_EQ(dm_->SluzbaTable->recNo(), 2) << "the shift stays current";

    // Report 5 runs after report 30 and must reset the limit report 30 left on frxDBDataset3, and
    // none of the three runs may raise a message.
    form_->runReport(5);
    EXPECT_EQ(range("frxDBDataset3"), DatasetSource::Range::AllRows);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.shown.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RunnerTest, NoticePrintsOnlyTheCurrentNote)
{
    ASSERT_GE(dm_->PoznamkaTable->recordCount(), 2);
    // The Text of every note is gathered first; after moving to note 1, only that note's first 20
    // characters may appear in the preview.
    QStringList users;
    for (int i = 0; i < dm_->PoznamkaTable->recordCount(); ++i)
        users << dm_->PoznamkaTable->valueAt(i, dm_->PoznamkaTable->fieldIndex(QStringLiteral("Text"))).toString();
    dm_->PoznamkaTable->moveTo(1);
    form_->runReport(28);
    ASSERT_EQ(shown_.size(), 1);
    for (int i = 0; i < users.size(); ++i)
        EXPECT_EQ(shown_.last().contains(users.at(i).left(20)), i == 1) << users.at(i).toStdString();
    // Report 28 restricts frxDBDataset1 only for its preview.
    EXPECT_EQ(range("frxDBDataset1"), DatasetSource::Range::AllRows);
}

TEST_F(RunnerTest, MainDataFollowsTheCatalogue)
{
    // Each case pairs a report number with the dataset expected on frxDBDataset1 and a title
    // expected in the preview; 76 and 77 share both.
    struct Case {
        int number;
        dataset::Dataset *main;
        const char *template_;
    };
    for (const Case &c : {Case{1, dm_->OSTable, "Seznam cestmistrovství"}, Case{55, dm_->DispTable, "Přehled služeb dispečerů"},
                          Case{76, dm_->PohotHTable, "Harmonogram pohotovosti"},
                          Case{77, dm_->PohotHTable, "Harmonogram pohotovosti"}}) {
        form_->runReport(c.number);
        EXPECT_EQ(form_->runner().source(QStringLiteral("frxDBDataset1"))->dataset(), c.main) << c.number;
        EXPECT_TRUE(shown_.last().contains(QString::fromUtf8(c.template_))) << c.number;
    }
}

TEST_F(RunnerTest, CommandNarrowsByTheConditionAndNumbersPages)
{
    // The first distinct centre serves as the condition, and the names from the other centres must
    // all stay out of the PDF.
    const QStringList centres = column(QStringLiteral("SELECT DISTINCT DS FROM MzdyKmen ORDER BY DS"));
    ASSERT_GE(centres.size(), 2);
    const QStringList inside = column(QStringLiteral("SELECT Jmeno FROM MzdyKmen WHERE DS = '%1'").arg(centres.at(0)));
    const QStringList outside = column(QStringLiteral("SELECT Jmeno FROM MzdyKmen WHERE DS <> '%1'").arg(centres.at(0)));
    const QString pdf = dir_.filePath(QStringLiteral("lidi.pdf"));
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // The full form, "report 11 --pdf file --where cond --udl link", must exit with 0; errText is
    // printed if it does not.
    ASSERT_EQ(reports::runReportCommand({QStringLiteral("report"), QStringLiteral("11"), QStringLiteral("--pdf"), pdf,
                                         QStringLiteral("--where"), QStringLiteral("DS = '%1'").arg(centres.at(0)),
                                         QStringLiteral("--udl"), dataLink()},
                                        out, err),
              0)
        << errText.toStdString();
    const QString text = pdfText(pdf);
    for (const QString &name : inside)
        EXPECT_TRUE(text.contains(name)) << name.toStdString();
    for (const QString &name : outside)
        EXPECT_FALSE(text.contains(name)) << name.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Os. číslo")));
    EXPECT_TRUE(text.contains(QStringLiteral("Strana 1 z 1")));

    // A season of work rows runs over several pages, each numbered.
    ASSERT_EQ(reports::runReportCommand({QStringLiteral("23"), QStringLiteral("--pdf"), pdf, QStringLiteral("--udl"), dataLink()},
                                        out, err),
              0);
    // Pages are split on form feeds, skipping empty pieces. Page p, counted from zero, must read
    // "Strana p+1 z N", so with three pages the second reads "Strana 2 z 3".
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GT(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(pages.at(p).contains(QStringLiteral("Strana %1 z %2").arg(p + 1).arg(pages.size()))) << p;
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Celkem")));

    // "--pdf" with no file and no report number exits with 2, while a well-formed call with the
    // unknown number 91 exits with 1. A bare number without the "report" word is accepted, as the
    // run of report 23 shows.
    EXPECT_EQ(reports::runReportCommand({QStringLiteral("report"), QStringLiteral("--pdf")}, out, err), 2);
    EXPECT_EQ(reports::runReportCommand({QStringLiteral("91"), QStringLiteral("--pdf"), pdf, QStringLiteral("--udl"), dataLink()},
                                        out, err),
              1);
}
