/*
 * Tests the data-service repairs and the season-deletion groups against the rules fixture, once
 * for each engine. ServiceTest adds helpers that hang trips and works on a shift and read back one
 * value by ID. StopAfter records the progress texts and starts answering cancelled() with true
 * once its count runs out, so a run can be stopped between shifts. DeletionTest puts one row in
 * each diary table and sums their counts, so a test can tell whether all of them were emptied or
 * all kept. Each test drives DataService or SeasonDeletion through the data module and the
 * fixture's op, then checks the rows, the operator's messages and questions, and the beeps.
 */
#include "maintenancefixture.h"

#include "maintenance/dataservice.h"
#include "maintenance/seasondeletion.h"

using dataset::Engine;
using maintenance::DataService;
using maintenance::SeasonDeletion;

namespace {

class ServiceTest : public testing_support::MaintenanceTest {
protected:
    // Inserts a Vyjezdy row for the centre, record number and shift, with PocetV set to count (a
    // null QVariant leaves it null), and returns the highest ID in the table, which the tests take
    // as the new row's ID.
    qlonglong insertTrip(const QString &centre, int number, qlonglong shift, const QVariant &count) const
    {
        insert(QStringLiteral("Vyjezdy"),
               {QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ"), QStringLiteral("PocetV")},
               {centre, number, shift, count});
        return scalar(QStringLiteral("SELECT MAX(ID) FROM Vyjezdy")).toLongLong();
    }

    // The Vykony row points at its trip through IDV; the recount counts these rows for each trip.
    void insertWork(const QString &centre, int number, qlonglong shift, qlonglong trip) const
    {
        insert(QStringLiteral("Vykony"),
               {QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ"), QStringLiteral("IDV")},
               {centre, number, shift, trip});
    }

    // Runs sql with id as its single bound parameter and returns the first value of the result.
    QVariant value(const QString &sql, qlonglong id) const { return scalar(sql, {id}); }
};

// Stops after the given number of shifts.
class StopAfter final : public maintenance::Progress {
public:
    explicit StopAfter(int shifts) : left_(shifts) {}
    // Every progress text in the order it arrived, compared whole or searched by the tests.
    QStringList uppers, lowers;
    void upper(const QString &text) override { uppers << text; }
    void lower(const QString &text) override { lowers << text; }
    // The count is tested before it is decremented: with StopAfter(1) the first call sees 1 and
    // lets the run go on, and the second call sees 0 and cancels.
    bool cancelled() override { return left_-- <= 0; }

private:
    int left_;
};

TEST_P(ServiceTest, NormalisationCutsSecondsAndTimesOfDatesOnceThroughTheRules)
{
    const qlonglong shift = insertShift(QStringLiteral("10"), 1, QDate(2008, 1, 3), QTime(6, 0));
    insert(QStringLiteral("Disp"),
           {QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ"), QStringLiteral("Datum"), QStringLiteral("OD")},
           {QStringLiteral("10"), 1, shift, dataset::DateTime::make(QDate(2008, 1, 3), QTime(18, 30)),
            dataset::DateTime::make(QDate(2008, 1, 3), QTime(7, 5, 42, 250))});
    insert(QStringLiteral("Pocasi"),
           {QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ"), QStringLiteral("Datum"), QStringLiteral("Cas")},
           {QStringLiteral("10"), 1, shift, dataset::DateTime::make(QDate(2008, 1, 3), QTime(0, 0)),
            testing_support::at(21, 59, 59)});
    StopAfter progress(1000);
    EXPECT_EQ(DataService(module(), op, progress).normaliseDates(), DataService::Outcome::Done);

    // Datum keeps only its date, so 18:30 falls to midnight; OD keeps hours and minutes, so
    // 07:05:42.250 becomes 07:05.
    EXPECT_EQ(testing_support::momentOf(scalar(QStringLiteral("SELECT Datum FROM Disp"))), QDateTime(QDate(2008, 1, 3), QTime(0, 0)));
    EXPECT_EQ(testing_support::momentOf(scalar(QStringLiteral("SELECT OD FROM Disp"))), QDateTime(QDate(2008, 1, 3), QTime(7, 5)));
    EXPECT_EQ(testing_support::momentOf(scalar(QStringLiteral("SELECT Cas FROM Pocasi"))), testing_support::at(21, 59));
    // Posted through the data module: the edit stamp of the rules.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sUser FROM Disp")).toString(), session.LoginUser);
    // The counter reads total/position, so a single shift gives 1/1.
    EXPECT_EQ(progress.uppers, QStringList{"Zaznam=1 DS=10 --- 1/1"});
    // Each lower line is a table name followed by a number; the streamed join shows all of them
    // when this check fails.
    EXPECT_TRUE(progress.lowers.contains(QStringLiteral("Disp - 1"))) << progress.lowers.join('|').toStdString();
    EXPECT_TRUE(progress.lowers.contains(QStringLiteral("Pocasi - 1")));
    EXPECT_EQ(op.beeps, 3);

    // A second run finds nothing to change and writes nothing.
    const QVariant stamped = scalar(QStringLiteral("SELECT sDatumE FROM Disp"));
    // sUser is overwritten by hand, so any row posted again through the rules would show up as the
    // login user coming back.
    setup->exec(QStringLiteral("UPDATE Disp SET sUser = 'jiny'"));
    // Built without a Progress this time, and it must still end with Done.
    EXPECT_EQ(DataService(module(), op).normaliseDates(), DataService::Outcome::Done);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sUser FROM Disp")).toString(), QStringLiteral("jiny"));
    // An unchanged edit stamp shows that no row was written on the second run.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sDatumE FROM Disp")), stamped);
}

TEST_P(ServiceTest, RecountCoversEveryCentreAndStopsBetweenShiftsWhenAsked)
{
    // Two shifts in different centres, so the recount has to reach past a single centre.
    const qlonglong a = insertShift(QStringLiteral("10"), 1, QDate(2008, 1, 3), QTime(6, 0));
    const qlonglong b = insertShift(QStringLiteral("20"), 1, QDate(2008, 1, 3), QTime(6, 0));
    // A stale count of 4 with no works behind it must be recounted to 0.
    const qlonglong idle = insertTrip(QStringLiteral("10"), 1, a, 4);
    // A null count with three works behind it must become 3.
    const qlonglong busy = insertTrip(QStringLiteral("20"), 1, b, QVariant());
    for (int i = 0; i < 3; ++i)
        insertWork(QStringLiteral("20"), 1, b, busy);
    // The shift table is filtered to centre 10 before the run; the run still covers centre 20 and
    // leaves the filter off at the end.
    module().SluzbaTable->setFilter(QStringLiteral("DS='10'"));
    dm->SluzbaTable->setFiltered(true);

    StopAfter stop(1);
    // The first shift, centre 10, is finished before the second call to cancelled() stops the run,
    // so idle is already 0, busy is still null and the closing message is never given.
    EXPECT_EQ(DataService(*dm, op, stop).recountWork(), DataService::Outcome::Cancelled);
    EXPECT_EQ(value(QStringLiteral("SELECT PocetV FROM Vyjezdy WHERE ID = ?"), idle).toInt(), 0);
    EXPECT_TRUE(value(QStringLiteral("SELECT PocetV FROM Vyjezdy WHERE ID = ?"), busy).isNull());
    EXPECT_FALSE(op.messages.contains(QStringLiteral("Dokončeno")));

    StopAfter progress(1000);
    EXPECT_EQ(DataService(*dm, op, progress).recountWork(), DataService::Outcome::Done);
    EXPECT_EQ(value(QStringLiteral("SELECT PocetV FROM Vyjezdy WHERE ID = ?"), idle).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT PocetV FROM Vyjezdy WHERE ID = ?"), busy).toInt(), 3);
    // Two shifts in all: the first line counts 2/1, the second 2/2.
    EXPECT_EQ(progress.uppers, (QStringList{"Zaznam=1 DS=10 --- 2/1", "Zaznam=1 DS=20 --- 2/2"}));
    // One trip per shift, so each shift reports a count of 1.
    EXPECT_EQ(progress.lowers, (QStringList{"Počet výjezdů - 1", "Počet výjezdů - 1"}));
    EXPECT_EQ(op.messages.last(), QStringLiteral("Dokončeno"));
    // After the run the shift table is unfiltered and the trips table is open.
    EXPECT_FALSE(dm->SluzbaTable->isFiltered());
    EXPECT_TRUE(dm->VyjezdyTable->isActive());
}

TEST_P(ServiceTest, FillsSetTheNeutralValuesAndSayDokoncemo)
{
    // A1 is given no Osobni value, while B2 is marked true, so the fill must change only the
    // missing flag.
    insertVehicle(QStringLiteral("A1"));
    insert(QStringLiteral("Ciselnik"), {QStringLiteral("SPZ"), QStringLiteral("Osobni")}, {QStringLiteral("B2"), true});
    insert(QStringLiteral("Vykony"), {QStringLiteral("DS"), QStringLiteral("SipKM")}, {QStringLiteral("10"), QVariant()});
    insert(QStringLiteral("Vykony"), {QStringLiteral("DS"), QStringLiteral("SipKM")}, {QStringLiteral("10"), 12.5});
    DataService service(module(), op);
    service.fillVehicleFlag();
    service.fillArrowDistance();
    // Rows are ordered by SPZ: A1 gets false and B2 keeps its true.
    EXPECT_EQ(column(QStringLiteral("SELECT Osobni FROM Ciselnik ORDER BY SPZ")), (QVariantList{false, true}));
    // The null SipKM becomes 0 and the 12.5 of the second row stays.
    EXPECT_EQ(column(QStringLiteral("SELECT SipKM FROM Vykony ORDER BY ID")).at(0).toDouble(), 0.0);
    EXPECT_EQ(column(QStringLiteral("SELECT SipKM FROM Vykony ORDER BY ID")).at(1).toDouble(), 12.5);
    // Each fill ends with this message, spelled as the code under test gives it.
    EXPECT_EQ(op.messages, (QStringList{"Dokončemo", "Dokončemo"}));
    EXPECT_TRUE(dm->SPZTable->isActive() && dm->VykonyTable->isActive());
}

class DeletionTest : public ServiceTest {
protected:
    // Puts one row in each of the five diary tables; the trip and the work point at the shift, and
    // the workshop row points at it too.
    void fillDiary() const
    {
        const qlonglong shift = insertShift(QStringLiteral("10"), 1, QDate(2008, 1, 3), QTime(6, 0));
        const qlonglong trip = insertTrip(QStringLiteral("10"), 1, shift, 1);
        insertWork(QStringLiteral("10"), 1, shift, trip);
        insert(QStringLiteral("Poznamka"), {QStringLiteral("Text")}, {QStringLiteral("Pozor, náledí")});
        insert(QStringLiteral("Dilny"), {QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ")},
               {QStringLiteral("10"), 1, shift});
    }
    const QStringList diary{"Sluzba", "Vyjezdy", "Vykony", "Poznamka", "Dilny"};
    // Sums the row counts of all diary tables, so 0 means every one was emptied.
    qlonglong diaryRows() const
    {
        qlonglong n = 0;
        for (const QString &t : diary)
            n += count(t);
        return n;
    }
};

TEST_P(DeletionTest, DiaryGroupEmptiesEveryEntryAndTheShiftsLast)
{
    // The shifts are deleted last, after the tables that point at them.
    const QStringList statements = SeasonDeletion::group(QStringLiteral("Data deník"))->statements;
    EXPECT_EQ(statements.last(), QStringLiteral("Delete from Sluzba"));
    EXPECT_TRUE(statements.contains(QStringLiteral("Delete from Poznamka")));
    // The statement count of the shadow code-list group is fixed at 12.
    EXPECT_EQ(SeasonDeletion::group(QStringLiteral("Číselníky-shadow"))->statements.size(), 12);

    fillDiary();
    insertVehicle(QStringLiteral("A1"));
    int backups = 0;
    // Answers are taken in order: yes to the backup offer, then yes to the deletion question.
    op.answers = {true, true}; // a backup first, then the deletion
    // The backup callback counts its calls and reports success by returning true.
    EXPECT_TRUE(SeasonDeletion(module(), op, [&] { return ++backups > 0; }).run(QStringLiteral("Data deník")));
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(op.questions, (QStringList{SeasonDeletion::backupOffer(),
                                         QStringLiteral("Opravdu smazat Data deník? Akci nelze vrátit.")}));
    EXPECT_EQ(diaryRows(), 0);
    // The vehicle code list is not in the diary group and keeps its row.
    EXPECT_EQ(vehicles(), QStringList{"A1"});
}

TEST_P(DeletionTest, AnsweringNoOrAFailingStatementDeletesNothing)
{
    fillDiary();
    const qlonglong before = diaryRows();
    int backups = 0;
    const auto backup = [&] { return ++backups > 0; };
    // No to the backup and no to the deletion: run returns false and the callback is never called.
    op.answers = {false, false};
    EXPECT_FALSE(SeasonDeletion(module(), op, backup).run(QStringLiteral("Data deník")));
    // A backup the operator abandons stops the deletion before its question.
    op.answers = {true};
    EXPECT_FALSE(SeasonDeletion(*dm, op, [] { return false; }).run(QStringLiteral("Data deník")));
    EXPECT_EQ(op.questions.size(), 3);
    EXPECT_EQ(diaryRows(), before);
    // Neither run called the counting callback.
    EXPECT_EQ(backups, 0);

    // A table the group cannot empty: the whole group stays as it was.
    setup->exec(QStringLiteral("DROP TABLE Sjizdnost_Shadow"));
    setup->exec(QStringLiteral("DROP TABLE Sjizdnost"));
    // No backup, then yes to the deletion, so the failing statement is actually reached.
    op.answers = {false, true};
    EXPECT_THROW(SeasonDeletion(*dm, op, backup).run(QStringLiteral("Data deník")), dataset::Error);
    EXPECT_EQ(diaryRows(), before);
}

TEST_P(DeletionTest, LoginLogIsEmptiedWithItsTableReopened)
{
    insert(QStringLiteral("UzivatelLog"), {QStringLiteral("Uzivatel")}, {QStringLiteral("Admin")});
    op.answers = {false, true};
    // The empty callback is never called, because the backup offer is answered no.
    EXPECT_TRUE(SeasonDeletion(module(), op, {}).run(QStringLiteral("Log uživatelů")));
    EXPECT_EQ(count(QStringLiteral("UzivatelLog")), 0);
    // The log table is open again and shows the emptied rows.
    EXPECT_TRUE(dm->LOGTable->isActive());
    EXPECT_EQ(dm->LOGTable->recordCount(), 0);
    EXPECT_EQ(op.beeps, 0);
}

// Each suite runs once on SQLite and once on PostgreSQL, and each run is named after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, ServiceTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return testing_support::engineName(info.param).toStdString(); });
INSTANTIATE_TEST_SUITE_P(Engines, DeletionTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return testing_support::engineName(info.param).toStdString(); });

} // namespace
