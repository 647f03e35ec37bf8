/*
 * Tests schema versioning on SQLite and PostgreSQL, starting from a database built at the first
 * schema, which records no version, and holding a seeded 2008 season. Each test reads the recorded
 * version, runs upgrade steps through SchemaVersion, and checks that the data module refuses any
 * database not at SchemaVersion::Current. contents() gives a fingerprint of the season, compared
 * before and after an upgrade to show the rows survived it. A derived fixture starts one step
 * later at version 2. Another derived fixture drives the denik-admin executable through a UDL file
 * that points at the same database.
 */
#include "dataset/fixtures.h"
#include "dataset/testdatalink.h"
#include "dataset/testdb.h"

#include "datastore/datamodule.h"
#include "datastore/schema.h"
#include "datastore/schemaversion.h"
#include "datastore/seasongenerator.h"
#include "datastore/seed.h"

#include "dataset/error.h"
#include "dataset/transaction.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using datastore::SchemaVersion;
using dataset::Engine;
using testing_support::scalar;

namespace {

// A database of the first schema (as every database made before versions
// were recorded) holding a small season, on both engines.
class SchemaVersionTest : public ::testing::TestWithParam<Engine> {
protected:
    // The order is fixed: the connection must exist before the first schema, the seed and the
    // season are written through it. When the engine's database is unavailable, connection_ stays
    // null, and the version-2 fixture checks for that.
    void SetUp() override
    {
        db_ = std::make_unique<testing_support::TestDatabase>(GetParam());
        DENIK_SKIP_UNLESS_AVAILABLE(*db_);
        connection_ = db_->connect();
        // The first schema is created from its own statements with no version row, which is why
        // read() reports 1 in the tests below.
        db_->execute(datastore::Schema::firstStatements(GetParam()));
        datastore::Seed(*connection_).insert(2008);
        datastore::SeasonGenerator(*connection_).generate(40, 2);
    }

    // What the season holds, to compare before and after an upgrade.
    QString contents() const
    {
        // Three counts and one km total joined with '/'. Equal strings before and after an upgrade
        // mean no Vyjezdy, Vykony or Sluzba rows were lost or added, and no km value changed in
        // total.
        return scalar(*connection_, QStringLiteral("SELECT COUNT(*) FROM Vyjezdy")).toString() + QLatin1Char('/')
            + scalar(*connection_, QStringLiteral("SELECT COUNT(*) FROM Vykony")).toString() + QLatin1Char('/')
            + scalar(*connection_, QStringLiteral("SELECT SUM(km) FROM Vykony")).toString() + QLatin1Char('/')
            + scalar(*connection_, QStringLiteral("SELECT COUNT(*) FROM Sluzba")).toString();
    }

    bool hasRowVersion() const
    {
        // tryExec returns false instead of throwing, so selecting RowVer before the column exists
        // yields false rather than aborting the test.
        QSqlQuery query(connection_->database());
        return connection_->tryExec(query, dataset::SqlText{QStringLiteral("SELECT RowVer FROM Vyjezdy"), {}});
    }

    // The data module's creation: empty when it succeeds, else its message.
    QString createDataModule() const
    {
        // SQLDM1 is built from a session with a login user. Any refusal of create() arrives as a
        // dataset::Error whose message is returned for the tests to search.
        datastore::Session session;
        session.LoginUser = QStringLiteral("Admin");
        datastore::SQLDM1 dm(session);
        try {
            dm.create(db_->info());
        } catch (const dataset::Error &e) {
            return e.message();
        }
        // An empty string marks success; tests compare it with QString().
        return {};
    }

    // Owns the test database; the connection below is opened from it and must not outlive it.
    std::unique_ptr<testing_support::TestDatabase> db_;
    std::unique_ptr<dataset::Connection> connection_;
};

// Version 1 is refused with a message that names the version and the upgrade command. upgrade()
// returns the number of steps it ran. After the upgrade the season is unchanged, RowVer exists,
// the module opens, and a second upgrade runs nothing.
TEST_P(SchemaVersionTest, FirstSchemaIsRefusedUntilUpgradedInPlace)
{
    const QString before = contents();
    const SchemaVersion version(*connection_);
    EXPECT_EQ(version.read(), 1);
    const QString refusal = createDataModule();
    EXPECT_TRUE(refusal.contains(QStringLiteral("verze 1"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("spusťte denik-admin upgrade"))) << refusal.toStdString();

    // From version 1, every step up to Current runs. For example, if Current were 3, two steps
    // would run and upgrade() would return 2.
    EXPECT_EQ(version.upgrade(), SchemaVersion::Current - 1);
    EXPECT_EQ(version.read(), SchemaVersion::Current);
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(hasRowVersion());
    EXPECT_EQ(createDataModule(), QString());
    // Upgrading a database already at Current is a no-op that reports 0 steps.
    EXPECT_EQ(version.upgrade(), 0);
}

// Each write of a row, on either engine, gives it a version higher than any earlier write, while
// rows nobody wrote keep 0. Each exec here commits on its own, so the writes are ordered.
TEST_P(SchemaVersionTest, EngineGivesEveryWrittenEntryRowANewerVersion)
{
    SchemaVersion(*connection_).upgrade();
    const QVariantList trips =
        testing_support::column(*connection_, QStringLiteral("SELECT ID FROM Vyjezdy ORDER BY ID"));
    ASSERT_GE(trips.size(), 3);
    const auto rowVersion = [this](const QVariant &id) {
        return scalar(*connection_, QStringLiteral("SELECT RowVer FROM Vyjezdy WHERE ID = ?"), {id}).toLongLong();
    };
    // Rows that existed before the upgrade all start at version 0.
    EXPECT_EQ(rowVersion(trips.at(0)), 0) << "rows older than the upgrade";

    connection_->exec(QStringLiteral("UPDATE Vyjezdy SET Poznamka = ? WHERE ID = ?"), {QStringLiteral("a"), trips.at(1)});
    const qlonglong first = rowVersion(trips.at(1));
    // Writing the Vykony rows of the first trip must not touch that trip's own RowVer, which is
    // checked at the end.
    connection_->exec(QStringLiteral("UPDATE Vykony SET km = 3 WHERE IDV = ?"), {trips.at(0)});
    connection_->exec(QStringLiteral("UPDATE Vyjezdy SET Poznamka = ? WHERE ID = ?"), {QStringLiteral("b"), trips.at(2)});
    const qlonglong second = rowVersion(trips.at(2));
    // Trip 1 is written a second time to show that a rewrite moves a row past every write made in
    // between.
    connection_->exec(QStringLiteral("UPDATE Vyjezdy SET Poznamka = ? WHERE ID = ?"), {QStringLiteral("c"), trips.at(1)});

    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_GT(rowVersion(trips.at(1)), second);
    EXPECT_EQ(rowVersion(trips.at(0)), 0) << "a row nobody wrote keeps its version";
    // The Vykony rows of trip 0 were written after the first write, so even their lowest version
    // exceeds first.
    EXPECT_GT(scalar(*connection_, QStringLiteral("SELECT MIN(RowVer) FROM Vykony WHERE IDV = ?"), {trips.at(0)})
                  .toLongLong(),
              first);
}

TEST_P(SchemaVersionTest, FailedStepLeavesThePreviousVersion)
{
    // An object in the way of a statement in the middle of the step.
    db_->execute({GetParam() == Engine::SQLite
                      ? QStringLiteral("CREATE TRIGGER Pohot_RowVer_Insert AFTER INSERT ON DS BEGIN SELECT 1; END")
                      : QStringLiteral("CREATE TABLE rowversion_seq (x integer)")});
    // The step fails after its earlier statements have already run, so the checks below show that
    // the whole step is undone, not just the failing statement.
    const SchemaVersion version(*connection_);
    const QString before = contents();
    // upgrade() must throw; if it returns, FAIL ends the test. The message names the version the
    // database stayed at.
    try {
        version.upgrade();
        FAIL() << "the step should fail";
    } catch (const dataset::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("zůstala ve verzi 1"))) << e.message().toStdString();
    }
    // The version row, the absence of RowVer and the contents all show the step rolled back as a
    // whole.
    EXPECT_EQ(version.read(), 1);
    EXPECT_FALSE(hasRowVersion());
    EXPECT_EQ(contents(), before);
}

// A recorded version above Current is refused by the module, and upgrade() throws instead of
// reporting 0 steps.
TEST_P(SchemaVersionTest, NewerDatabaseIsRefused)
{
    SchemaVersion(*connection_).upgrade();
    connection_->exec(QStringLiteral("UPDATE SchemaVersion SET Version = ?"), {SchemaVersion::Current + 1});
    const QString refusal = createDataModule();
    EXPECT_TRUE(refusal.contains(QStringLiteral("novější"))) << refusal.toStdString();
    EXPECT_THROW(SchemaVersion(*connection_).upgrade(), dataset::Error);
}

// A database of version 2, whose rows carry versions drawn from a sequence
// on PostgreSQL (a counter on SQLite).
class SchemaVersionTwoTest : public SchemaVersionTest {
protected:
    // Runs the base SetUp, then applies step 2 by its raw statements, records version 2, and
    // updates every Vyjezdy row. That update gives every row a nonzero version under version 2's
    // rules, which the test asserts.
    void SetUp() override
    {
        SchemaVersionTest::SetUp();
        // A null connection means the base SetUp stopped because the engine's database was
        // unavailable.
        if (!connection_)
            return;
        db_->execute(SchemaVersion::stepStatements(GetParam(), 2)
                     << QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (2)")
                     << QStringLiteral("UPDATE Vyjezdy SET Poznamka = 'verze 2'"));
    }

    // Reads a single-value query as a number, for example a MAX or a COUNT.
    qlonglong scalarNumber(const QString &sql) const { return scalar(*connection_, sql).toLongLong(); }
};

// Upgrading from version 2 runs Current - 2 steps and keeps both the season and the note written
// under version 2. Afterwards, on SQLite, row versions continue from the old counter. On
// PostgreSQL they restart at 0 and follow transaction ids.
TEST_P(SchemaVersionTwoTest, UpgradeKeepsTheSeasonAndVersionsRowsAsTheEngineReadsThem)
{
    const QString before = contents();
    // Nonzero only because SetUp updated every row after step 2.
    const qlonglong newestBefore = scalarNumber(QStringLiteral("SELECT MAX(RowVer) FROM Vyjezdy"));
    ASSERT_GT(newestBefore, 0);
    const SchemaVersion version(*connection_);
    EXPECT_EQ(version.read(), 2);
    EXPECT_TRUE(createDataModule().contains(QStringLiteral("verze 2")));

    EXPECT_EQ(version.upgrade(), SchemaVersion::Current - 2);
    EXPECT_EQ(version.read(), SchemaVersion::Current);
    EXPECT_EQ(contents(), before);
    // Every row still carries the note written under version 2, so the upgrade rewrote no row
    // contents.
    EXPECT_EQ(scalarNumber(QStringLiteral("SELECT COUNT(*) FROM Vyjezdy WHERE Poznamka = 'verze 2'")),
              scalarNumber(QStringLiteral("SELECT COUNT(*) FROM Vyjezdy")));
    EXPECT_EQ(createDataModule(), QString());

    const QString write = QStringLiteral("UPDATE Vyjezdy SET Poznamka = 'verze 3' WHERE ID = (SELECT MIN(ID) FROM Vyjezdy)");
    const QString written = QStringLiteral("SELECT RowVer FROM Vyjezdy WHERE Poznamka = 'verze 3'");
    // On SQLite the write commits on its own, so a counter larger than the old maximum proves it
    // continued.
    if (GetParam() == Engine::SQLite) {
        // One writer at a time: the counter goes on in commit order.
        connection_->exec(write);
        EXPECT_GT(scalarNumber(written), newestBefore);
        return;
    }
    // A sequence's numbers mean nothing next to transaction ids: every row
    // starts from 0, and a write carries the id of its transaction.
    EXPECT_EQ(scalarNumber(QStringLiteral("SELECT MAX(RowVer) FROM Vyjezdy")), 0);
    // The write and the read of the transaction id run inside one explicit transaction. Otherwise
    // each exec would get its own id and the two numbers could not match.
    dataset::Transaction transaction(*connection_);
    connection_->exec(write);
    // The xact id is cast through text to bigint so that it compares with the RowVer value as a
    // plain number.
    EXPECT_EQ(scalarNumber(written), scalarNumber(QStringLiteral("SELECT pg_current_xact_id()::text::bigint")));
    transaction.commit();
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaVersionTwoTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

// Not parameterised: it loops over both engines itself and skips any that is not available. A
// freshly created schema is already at Current, needs no steps, and passes require().
TEST(SchemaVersionNew, NewDatabaseIsCreatedAtTheCurrentVersion)
{
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        testing_support::TestDatabase db(engine);
        if (!db.available())
            continue;
        const auto connection = db.connect();
        // Schema::create() is the path used for new databases, as opposed to firstStatements() in
        // the fixture.
        datastore::Schema(*connection).create();
        const SchemaVersion version(*connection);
        EXPECT_EQ(version.read(), SchemaVersion::Current) << testing_support::engineName(engine).toStdString();
        EXPECT_EQ(version.upgrade(), 0);
        EXPECT_NO_THROW(version.require());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaVersionTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

// denik-admin on a database of the first schema.
class SchemaVersionAdminTest : public SchemaVersionTest {
protected:
    // The outcome of one denik-admin run. exitCode stays -1 if the process was never started.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Writes a UDL file with an [oledb] section holding the engine's init string, then runs
    // denik-admin with the command and --udl. It waits up to 120000 ms, that is two minutes, for
    // the process to finish.
    Run admin(const QString &command) const
    {
        const QString udl = dir_.filePath(QStringLiteral("Ledan2008.UDL"));
        QFile file(udl);
        // EXPECT is used instead of ASSERT because gtest's ASSERT macros need a void function, and
        // this one returns a Run.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[oledb]\n" + testing_support::initStringOf(*db_, GetParam()) + "\n").toUtf8());
        file.close();
        QProcess process;
        // DENIK_BIN_DIR is a string literal joined at compile time with the executable's name.
        process.start(QStringLiteral(DENIK_BIN_DIR "/denik-admin"), {command, QStringLiteral("--udl"), udl});
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The UDL file lives here and is removed with the fixture.
    QTemporaryDir dir_;
};

// Any command other than upgrade exits with 1 and points the user to upgrade on stderr. upgrade
// names the version range on stdout. A repeated upgrade exits with 0 and reports that nothing
// changed.
TEST_P(SchemaVersionAdminTest, OtherCommandsRefuseUntilUpgraded)
{
    const QString before = contents();
    const Run refused = admin(QStringLiteral("demo"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("spusťte denik-admin upgrade"))) << refused.err.toStdString();

    const Run upgraded = admin(QStringLiteral("upgrade"));
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains(QStringLiteral("ze schématu verze 1 na verzi %1").arg(SchemaVersion::Current)))
        << upgraded.out.toStdString();
    // The fixture's own connection sees the version written by the separate process.
    EXPECT_EQ(SchemaVersion(*connection_).read(), SchemaVersion::Current);
    EXPECT_EQ(contents(), before);

    const Run again = admin(QStringLiteral("upgrade"));
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.contains(QStringLiteral("nic se nezměnilo"))) << again.out.toStdString();
}

// init on a database that already exists upgrades it in place, keeping the season, instead of
// creating it anew.
TEST_P(SchemaVersionAdminTest, InitUpgradesAnExistingDatabase)
{
    const QString before = contents();
    const Run run = admin(QStringLiteral("init"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(SchemaVersion(*connection_).read(), SchemaVersion::Current);
    EXPECT_EQ(contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaVersionAdminTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
