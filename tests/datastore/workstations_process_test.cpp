// Workstations as real separate processes on one database: every write a
// workstation was told is stored is in the database with exactly its own
// history row, counts kept in the database add up, a new shift shows the
// workstation its own row, and a workstation killed at any moment leaves
// no change without its history.
#include "rules_fixture.h"

#include "dataset/datetime.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <map>

using dataset::DateTime;
using namespace Qt::Literals::StringLiterals;

namespace {

// The time limit handed to each worker process. collect waits this plus another 60 seconds, 120
// seconds in all, before calling the worker stuck.
constexpr int WorkerSeconds = 60;

// What one worker reported, line by line.
struct Outcome {
    QString user;
    // For edit-trip these are the stored notes ("USER-i"); for add-work they are the IDs of the
    // stored work rows.
    QStringList stored;  // the text after "stored "
    // Each entry is "ID user": the shift row a new-shift step left current and that row's sUser.
    QStringList shown;   // the text after "shown "
    QStringList messages; // what the operator was shown
    // Counts every line starting with "refused", with or without a reason after it.
    int refused = 0;
    // The worker's standard error, shown when its exit code is not zero.
    QString errors;
};

// Each test runs workstation_worker processes against the database this fixture set up. That
// database holds shift 10/1 and one trip of it, numbered 1, with the note "začátek" and PocetV 0.
class WorkstationProcessesTest : public testing_support::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        if (!ready())
            return;
        shiftId = insertShift(u"10"_s, 1, QDate(2008, 12, 14), QTime(6, 0));
        insert(u"Vyjezdy"_s, {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"Poznamka"_s, u"PocetV"_s},
               {u"10"_s, 1, shiftId, u"začátek"_s, 0});
        // The trip inserted just above is the only row, so this reads its ID.
        tripId = scalar(u"SELECT ID FROM Vyjezdy"_s).toLongLong();
    }

    // Builds the worker's command line in the order it parses: MODE USER ITERATIONS SECONDS ENGINE
    // SOURCE, the three PostgreSQL fields only for PostgreSQL, then the trip. With SQLite that is
    // 7 arguments, plus the program name 8, and the worker reads the trip at index 7. With
    // PostgreSQL it is 10 plus 1, and the trip sits at index 10.
    QStringList arguments(const QString &mode, const QString &user, int iterations) const
    {
        const dataset::ConnectionInfo &info = db->info();
        QStringList args{mode, user, QString::number(iterations), QString::number(WorkerSeconds)};
        if (info.engine == dataset::Engine::SQLite)
            args << u"sqlite"_s << info.dataSource;
        else
            args << u"postgresql"_s << info.dataSource << info.database << info.user << QString::number(info.port);
        args << QString::number(tripId);
        return args;
    }

    std::unique_ptr<QProcess> start(const QString &mode, const QString &user, int iterations) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral(DENIK_BIN_DIR "/workstation_worker"));
        process->setArguments(arguments(mode, user, iterations));
        process->start();
        // EXPECT rather than ASSERT, since ASSERT macros only work in functions returning void; a
        // failed start is still reported.
        EXPECT_TRUE(process->waitForStarted(10000)) << process->errorString().toStdString();
        return process;
    }

    static Outcome collect(QProcess &process, const QString &user)
    {
        Outcome outcome;
        outcome.user = user;
        // Waits for the worker to end before reading. Its whole output is then in the pipe, and a
        // stuck worker fails the test instead of hanging it.
        EXPECT_TRUE(process.waitForFinished((WorkerSeconds + 60) * 1000)) << "the worker of " << qPrintable(user)
                                                                          << " did not end";
        outcome.errors = QString::fromUtf8(process.readAllStandardError());
        readLines(process, outcome);
        return outcome;
    }

    static void readLines(QProcess &process, Outcome &outcome)
    {
        // Lines with none of these prefixes, such as "ready" and "missing", are dropped.
        for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
            if (line.startsWith(u"stored "_s))
                outcome.stored << line.mid(7);
            else if (line.startsWith(u"shown "_s))
                outcome.shown << line.mid(6);
            else if (line.startsWith(u"message "_s))
                outcome.messages << line.mid(8);
            else if (line.startsWith(u"refused"_s)) {
                // A bare "refused" (an Abort) yields an empty string from mid(8); "refused <text>"
                // yields the error text. Both kinds end up among the messages that are checked for
                // engine words.
                ++outcome.refused;
                outcome.messages << line.mid(8);
            }
        }
    }

    // Runs the same work in two workers at once.
    std::pair<Outcome, Outcome> runTwo(const QString &mode, int iterations)
    {
        // Both workers are started before either is collected, so their loops overlap in time on
        // the same trip or centre.
        auto first = start(mode, u"Novák"_s, iterations);
        auto second = start(mode, u"Svoboda"_s, iterations);
        Outcome a = collect(*first, u"Novák"_s);
        Outcome b = collect(*second, u"Svoboda"_s);
        EXPECT_EQ(first->exitCode(), 0) << a.errors.toStdString();
        EXPECT_EQ(second->exitCode(), 0) << b.errors.toStdString();
        return {a, b};
    }

    // Worker notes are "USER-i", unique per worker and iteration, so a count of 1 means that exact
    // store left exactly one history row under its own user.
    int historyOfNote(const QString &note, const QString &user) const
    {
        return scalar(u"SELECT COUNT(*) FROM Vyjezdy_Shadow WHERE Poznamka = ? AND sUser = ?"_s, {note, user})
            .toInt();
    }

    qlonglong shiftId = 0;
    qlonglong tripId = 0;
};

TEST_P(WorkstationProcessesTest, EveryStoredEditOfOneTripHasExactlyItsOwnHistoryRow)
{
    const auto [a, b] = runTwo(u"edit-trip"_s, 200);
    ASSERT_FALSE(a.stored.isEmpty());
    ASSERT_FALSE(b.stored.isEmpty());
    // Every note a worker reported as stored has one history row written under that worker's user.
    for (const Outcome &worker : {a, b})
        for (const QString &note : worker.stored)
            EXPECT_EQ(historyOfNote(note, worker.user), 1) << qPrintable(note);
    // The trip made in SetUp was inserted by SQL and has no history, so the shadow rows must match
    // the reported stores one to one.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Vyjezdy_Shadow"_s).toInt(), a.stored.size() + b.stored.size())
        << "a refused change has no history, a stored one exactly one";
    const QString last = scalar(u"SELECT Poznamka FROM Vyjezdy"_s).toString();
    // The note left in the table is the last store that won, so it must be one a worker reported.
    EXPECT_TRUE(a.stored.contains(last) || b.stored.contains(last)) << qPrintable(last);
    // Printed for the test log only, to show how the two workers shared the edits.
    std::printf("edits stored %lld + %lld, refused %d + %d\n", qlonglong(a.stored.size()), qlonglong(b.stored.size()),
                a.refused, b.refused);
}

TEST_P(WorkstationProcessesTest, WorkRowsAddedToOneTripAtOnceAreAllCounted)
{
    const auto [a, b] = runTwo(u"add-work"_s, 50);
    // Adding work rows to one trip should never conflict, so no step may be refused.
    EXPECT_EQ(a.refused + b.refused, 0) << qPrintable(a.errors + b.errors);
    const int stored = int(a.stored.size() + b.stored.size());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Vykony WHERE IDV = ?"_s, {tripId}).toInt(), stored);
    // PocetV kept in the trip must equal the work rows really stored, so no concurrent increment
    // was lost.
    EXPECT_EQ(scalar(u"SELECT PocetV FROM Vyjezdy WHERE ID = ?"_s, {tripId}).toInt(), stored);
    // Each reported work row has exactly one insert history row ('+') under the user of its
    // worker.
    for (const Outcome &worker : {a, b})
        for (const QString &id : worker.stored)
            EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Vykony_Shadow WHERE ID = ? AND sUPD = '+' AND sUser = ?"_s,
                             {id.toLongLong(), worker.user})
                          .toInt(),
                      1)
                << qPrintable(id);
    std::printf("work rows stored %lld + %lld\n", qlonglong(a.stored.size()), qlonglong(b.stored.size()));
}

TEST_P(WorkstationProcessesTest, ANewShiftShowsTheWorkstationItsOwnRow)
{
    const auto [a, b] = runTwo(u"new-shift"_s, 30);
    ASSERT_FALSE(a.shown.isEmpty());
    ASSERT_FALSE(b.shown.isEmpty());
    for (const Outcome &worker : {a, b}) {
        for (const QString &line : worker.shown) {
            const QStringList parts = line.split(u' ');
            ASSERT_EQ(parts.size(), 2) << qPrintable(line);
            // The row a workstation is left on after appending must be its own shift, not one the
            // other workstation stored meanwhile.
            EXPECT_EQ(parts[1].toStdString(), worker.user.toStdString()) << "shown the shift " << qPrintable(parts[0]);
            EXPECT_EQ(scalar(u"SELECT sUser FROM Sluzba WHERE ID = ?"_s, {parts[0].toLongLong()}).toString().toStdString(),
                      worker.user.toStdString());
        }
        const QString shownToOperator = worker.messages.join(u" | "_s);
        // Neither refusals nor operator messages may carry the engine's English error words.
        for (const char *engineWords : {"duplicate", "constraint", "UNIQUE"})
            EXPECT_FALSE(shownToOperator.contains(QLatin1String(engineWords), Qt::CaseInsensitive))
                << "the operator reads Czech only: " << qPrintable(shownToOperator);
    }
    // One shift from SetUp plus one row for every "shown" line; refused appends added none.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Sluzba"_s).toInt(), 1 + a.shown.size() + b.shown.size());
    std::printf("shifts created %lld + %lld, refused %d + %d\n", qlonglong(a.shown.size()), qlonglong(b.shown.size()),
                a.refused, b.refused);
}

TEST_P(WorkstationProcessesTest, AWorkstationKilledAtAnyMomentLeavesNoChangeWithoutHistory)
{
    QStringList stored;
    for (int run = 0; run < 20; ++run) {
        // The iteration limit is far beyond what a worker reaches, so it only stops when killed.
        // Each run has its own user, Kill0 to Kill19.
        auto worker = start(u"edit-trip"_s, u"Kill%1"_s.arg(run), 100000);
        // Wait until it works, then kill it at a moment of chance.
        while (worker->state() == QProcess::Running && !worker->canReadLine())
            worker->waitForReadyRead(1000);
        // A random pause of 20 to 219 ms, since bounded(200) gives 0 to 199, so the kill lands at
        // different points of an edit.
        QThread::msleep(20 + QRandomGenerator::global()->bounded(200));
        ::kill(pid_t(worker->processId()), SIGKILL);
        // The output written before the kill is still in the pipe and is read just below.
        worker->waitForFinished(10000);
        Outcome outcome;
        readLines(*worker, outcome);
        stored << outcome.stored;

        const QString current = scalar(u"SELECT Poznamka FROM Vyjezdy"_s).toString();
        // The starting note was inserted by SQL without history, so only a note a worker stored is
        // checked. It must have exactly one history row even if the kill came right after the
        // store.
        if (current != u"začátek"_s) {
            EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Vyjezdy_Shadow WHERE Poznamka = ?"_s, {current}).toInt(), 1)
                << "run " << run << ": the stored note " << qPrintable(current) << " has no history row";
        }
    }
    // Over all twenty runs, every note reported as stored kept exactly one history row.
    for (const QString &note : stored)
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Vyjezdy_Shadow WHERE Poznamka = ?"_s, {note}).toInt(), 1)
            << qPrintable(note);
    // At least one run must have stored something, or the test checked nothing.
    EXPECT_FALSE(stored.isEmpty());
}

DENIK_ON_BOTH_ENGINES(WorkstationProcessesTest);

} // namespace
