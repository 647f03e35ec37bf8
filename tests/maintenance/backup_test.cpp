/*
 * Checks the maintenance pieces behind backup and restore: the proposed backup file name, the
 * batch text SqlServerBackupBatch produces, and DatabaseBackup and DatabaseRestore run on SQLite
 * and on PostgreSQL. The fixture opens a backup as a database of its own, using the file directly
 * on SQLite and a restore into a fresh database through PgTools on PostgreSQL, so its rows and
 * schema can be read. BetweenSteps hooks into the progress callback to commit from another
 * connection while a backup runs. The restore tests check what each outcome leaves behind: the
 * restored rows and safety backup, the refusal of an older workstation's post, or an unchanged
 * database when the answer is no or the file is no backup.
 */
#include "maintenancefixture.h"

#include "maintenance/backupname.h"
#include "maintenance/databasebackup.h"
#include "maintenance/databaserestore.h"
#include "maintenance/pgtools.h"
#include "maintenance/sqlserverbackupbatch.h"

#include "datastore/restorestamp.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

using dataset::Engine;
using maintenance::DatabaseBackup;
using maintenance::DatabaseRestore;

namespace {

TEST(BackupName, HasNoLeadingZeros)
{
    // The name writes the fields without leading zeros and drops seconds: 7:03 gives "7_3", and
    // 23:59:59 gives "23_59".
    const struct {
        QDateTime at;
        const char *name;
    } cases[] = {
        {QDateTime(QDate(2008, 2, 5), QTime(7, 3)), "Ledan-2007-2008_2_5-7_3"},
        {QDateTime(QDate(2008, 12, 31), QTime(23, 59, 59)), "Ledan-2007-2008_12_31-23_59"},
        {QDateTime(QDate(2009, 1, 1), QTime(0, 0)), "Ledan-2007-2009_1_1-0_0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(maintenance::BackupName::proposed(c.at), QString::fromUtf8(c.name));
    // withExtension is the proposed name followed by ".bak".
    EXPECT_EQ(maintenance::BackupName::withExtension(cases[0].at), QStringLiteral("Ledan-2007-2008_2_5-7_3.bak"));
}

TEST(SqlServerBackupBatch, IsTheBatchOfTheArchiveWithThePathQuoted)
{
    // A path with non-ASCII letters and apostrophes, the two things the batch text must carry
    // through.
    const QString path = QStringLiteral("D:\\Zálohy\\O'Brien's\\Ledan-2007-2008_2_5-7_3.bak");
    // Inside the quoted path each apostrophe is doubled, while backslashes stay as they are.
    const QString golden = QStringLiteral("USE \"ledan-2008\"\n"
                                          "BACKUP DATABASE \"ledan-2008\"\n"
                                          "\tTO  DISK = 'D:\\Zálohy\\O''Brien''s\\Ledan-2007-2008_2_5-7_3.bak'\n"
                                          "WITH\n"
                                          "\tNOFORMAT,\n"
                                          "\tINIT,\n"
                                          "\tNAME = N'<Database_Name, sysname, Database_Name>-Full Database Backup',\n"
                                          "\tSKIP,\n"
                                          "\tSTATS = 10");
    EXPECT_EQ(maintenance::SqlServerBackupBatch::text(path), golden);
    // The operator sees the path exactly as typed.
    EXPECT_EQ(maintenance::SqlServerBackupBatch::shownTarget(path), QStringLiteral("\tTO  DISK = '") + path + "'");
}

// A progress that runs something between the copy's steps.
class BetweenSteps final : public maintenance::Progress {
public:
    // Run once, on the first progress report.
    std::function<void()> action;
    int calls = 0;
    void fraction(qint64, qint64) override
    {
        // The post-increment makes only the first call run action; calls counts every call.
        if (calls++ == 0 && action)
            action();
    }
};

class BackupTest : public testing_support::MaintenanceTest {
protected:
    // The backup file opened as a database of its own: a restore of it into
    // a fresh database on PostgreSQL, the file itself on SQLite.
    std::unique_ptr<dataset::Connection> openBackup(const QString &path)
    {
        // On SQLite, createIfMissing is false, so a missing backup fails to open instead of
        // creating an empty database.
        if (GetParam() == Engine::SQLite) {
            dataset::ConnectionInfo info = db->info();
            info.dataSource = path;
            info.createIfMissing = false;
            auto c = std::make_unique<dataset::Connection>(info);
            c->open();
            return c;
        }
        // Kept as a member, so the restored database lives as long as the fixture, beyond the
        // connection returned.
        restored_ = std::make_unique<testing_support::TestDatabase>(Engine::PostgreSQL);
        maintenance::PgTools(restored_->info()).restore(path, maintenance::noProgress());
        return restored_->connect();
    }

    QStringList vehiclesIn(const dataset::Connection &c) const
    {
        QStringList list;
        // Sorted by SPZ, so comparisons do not depend on insertion order.
        for (const QVariant &v : testing_support::column(c, QStringLiteral("SELECT SPZ FROM Ciselnik ORDER BY SPZ")))
            list << v.toString();
        return list;
    }

    std::unique_ptr<testing_support::TestDatabase> restored_;
};

TEST_P(BackupTest, WhileAnotherWorkstationWritesHoldsTheCommittedRowsAndPassesTheCheck)
{
    insertVehicle(QStringLiteral("A1"));
    insertVehicle(QStringLiteral("A2"));
    // Another workstation holds a write of its own open during the whole backup
    // (on SQLite it holds the write lock) and commits more between the steps.
    auto other = db->connect();
    // On PostgreSQL the other connection holds an open transaction with U1 written but not
    // committed.
    if (GetParam() == Engine::PostgreSQL) {
        other->begin();
        testing_support::insertRow(*other, QStringLiteral("Ciselnik"), {QStringLiteral("SPZ")}, {QStringLiteral("U1")});
    }
    BetweenSteps progress;
    auto third = db->connect();
    // At the first progress step a third connection commits C1 while the copy is under way.
    progress.action = [&] {
        testing_support::insertRow(*third, QStringLiteral("Ciselnik"), {QStringLiteral("SPZ")}, {QStringLiteral("C1")});
    };
    const QString path = file(QStringLiteral("zaloha.bak"));
    DatabaseBackup(*setup, op, progress).run(path);
    if (GetParam() == Engine::PostgreSQL)
        other->rollback();

    // The run reports only its target line, in the same form as shownTarget.
    EXPECT_EQ(op.messages, QStringList{QStringLiteral("\tTO  DISK = '") + path + "'"});
    // No temporary file is left beside the backup.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zaloha.bak")});
    auto backup = openBackup(path);
    // An empty list from the schema check means the backup passes it.
    EXPECT_EQ(datastore::Schema(*backup).check(), QStringList());
    const QStringList held = vehiclesIn(*backup);
    // The committed rows of the moment the backup began, nothing uncommitted.
    EXPECT_TRUE(held.contains(QStringLiteral("A1")) && held.contains(QStringLiteral("A2"))) << held.join(',').toStdString();
    EXPECT_FALSE(held.contains(QStringLiteral("U1")));
    // SQLite copies one snapshot: what was committed during the copy is not in it.
    if (GetParam() == Engine::SQLite) {
        EXPECT_FALSE(held.contains(QStringLiteral("C1")));
    }
    EXPECT_TRUE(vehicles().contains(QStringLiteral("C1")));
    // The other workstation committed while the copy was under way.
    EXPECT_GE(progress.calls, GetParam() == Engine::SQLite ? 2 : 1);
}

TEST_P(BackupTest, TwoBackupsIntoOneFileLeaveTheLast)
{
    insertVehicle(QStringLiteral("A1"));
    const QString path = file(QStringLiteral("zaloha.bak"));
    DatabaseBackup(*setup, op).backup(path);
    insertVehicle(QStringLiteral("B2"));
    DatabaseBackup(*setup, op).backup(path);
    // The second backup replaces the first: the file holds both A1 and B2, and writing into an
    // existing file is not refused.
    EXPECT_EQ(vehiclesIn(*openBackup(path)), (QStringList{"A1", "B2"}));
}

TEST_P(BackupTest, AnEmptyPathIsRefusedWithAClearMessage)
{
    // Both a null path and a blank one are refused with emptyPathMessage.
    for (const QString &path : {QString(), QStringLiteral("   ")}) {
        try {
            DatabaseBackup(*setup, op).run(path);
            ADD_FAILURE() << "no refusal";
        } catch (const dataset::Error &e) {
            EXPECT_EQ(e.message(), DatabaseBackup::emptyPathMessage());
        }
    }
    // The refusal comes before any message is shown, and busyDepth back at zero shows that the
    // busy state was not left raised by the throw.
    EXPECT_TRUE(op.messages.isEmpty());
    EXPECT_EQ(op.busyDepth, 0);
}

TEST_P(BackupTest, APathWithApostrophesWorks)
{
    insertVehicle(QStringLiteral("A1"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("O'Brien's")));
    // A file name with apostrophes, a semicolon and SQL-like text; the backup must be written at
    // exactly that path and the database left intact.
    const QString path = file(QStringLiteral("O'Brien's/zá'loha; DROP TABLE Ciselnik.bak"));
    DatabaseBackup(*setup, op).run(path);
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(vehiclesIn(*openBackup(path)), QStringList{"A1"});
    EXPECT_EQ(vehicles(), QStringList{"A1"});
}

TEST_P(BackupTest, RestoreBringsTheRowsBackAndRefusesTheOtherWorkstationsNextPost)
{
    insertVehicle(QStringLiteral("A1"));
    insertVehicle(QStringLiteral("A2"));
    const QString path = file(QStringLiteral("zaloha.bak"));
    DatabaseBackup(*setup, op).backup(path);
    // A workstation logged in before the restore, and changes after the backup.
    module();
    // Changes made after the backup: A1 deleted and X9 added.
    setup->exec(QStringLiteral("DELETE FROM Ciselnik WHERE SPZ = 'A1'"));
    insertVehicle(QStringLiteral("X9"));

    const QString safety = file(QStringLiteral("pred.bak"));
    auto restoring = db->connect();
    // The restore runs on a connection of its own, writing the safety backup to pred.bak first.
    EXPECT_EQ(DatabaseRestore(*restoring, op).run(path, safety), DatabaseRestore::Outcome::Restored);

    auto fresh = db->connect();
    EXPECT_EQ(vehiclesIn(*fresh), (QStringList{"A1", "A2"}));
    // One confirmation question is asked, and the last message reports the restore.
    EXPECT_EQ(op.questions.size(), 1);
    EXPECT_TRUE(op.messages.last().startsWith(QStringLiteral("Databáze byla obnovena"))) << op.messages.last().toStdString();
    // The safety backup holds the state before the restore.
    EXPECT_EQ(vehiclesIn(*openBackup(safety)), (QStringList{"A2", "X9"}));

    // The workstation of before: its next post is refused, nothing written.
    dataset::Dataset &cars = *dm->SPZTable;
    // The old workstation's next post throws RestoreStamp::refusal.
    cars.append();
    cars[QStringLiteral("SPZ")].setValue(QStringLiteral("N1"));
    cars[QStringLiteral("DS")].setValue(QStringLiteral("10"));
    try {
        cars.post();
        ADD_FAILURE() << "the post went through";
    } catch (const dataset::Error &e) {
        EXPECT_EQ(e.message(), datastore::RestoreStamp::refusal());
    }
    // Nothing was written: no N1 row and no history row in Ciselnik_Shadow.
    EXPECT_EQ(vehiclesIn(*fresh), (QStringList{"A1", "A2"}));
    EXPECT_TRUE(testing_support::column(*fresh, QStringLiteral("SELECT SPZ FROM Ciselnik_Shadow WHERE SPZ = 'N1'"))
                    .isEmpty())
        << "no history copy of the refused row";
}

TEST_P(BackupTest, RestoreAnsweredNoChangesNothing)
{
    insertVehicle(QStringLiteral("A1"));
    const QString path = file(QStringLiteral("zaloha.bak"));
    DatabaseBackup(*setup, op).backup(path);
    insertVehicle(QStringLiteral("B2"));
    // Answering no gives Declined, and B2, added after the backup, is still there.
    op.answers = {false};
    EXPECT_EQ(DatabaseRestore(*setup, op).run(path, file(QStringLiteral("pred.bak"))),
              DatabaseRestore::Outcome::Declined);
    EXPECT_EQ(vehicles(), (QStringList{"A1", "B2"}));
}

TEST_P(BackupTest, AFileThatIsNoBackupIsRefusedAndTheDatabaseUntouched)
{
    insertVehicle(QStringLiteral("A1"));
    QFile text(file(QStringLiteral("pozn.bak")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x', a file no engine can read as a database.
    text.write(QByteArray(8192, 'x'));
    text.close();
    // A database, but not this program's.
    const QString foreign = file(QStringLiteral("cizi.bak"));
    {
        // A database file with only a one-column Ciselnik table, created with a default
        // ConnectionInfo.
        dataset::ConnectionInfo info;
        info.dataSource = foreign;
        info.createIfMissing = true;
        dataset::Connection c(info);
        c.open();
        c.exec(QStringLiteral("CREATE TABLE Ciselnik (SPZ TEXT)"));
    }
    // A text file, a foreign database and a missing file; each is refused with a message naming
    // the file, and no safety backup is written.
    for (const QString &path : {text.fileName(), foreign, file(QStringLiteral("chybi.bak"))}) {
        const QString safety = file(QStringLiteral("pred.bak"));
        try {
            DatabaseRestore(*setup, op).run(path, safety);
            ADD_FAILURE() << "accepted " << path.toStdString();
        } catch (const dataset::Error &e) {
            EXPECT_TRUE(e.message().contains(QFileInfo(path).fileName())) << e.message().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(safety));
    }
    // Refusals come before the confirmation question, so none is asked and the data is unchanged.
    EXPECT_TRUE(op.questions.isEmpty());
    EXPECT_EQ(vehicles(), QStringList{"A1"});
}

// Runs each test on SQLite and on PostgreSQL, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, BackupTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return testing_support::engineName(info.param).toStdString(); });

} // namespace
