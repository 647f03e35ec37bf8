/*
 * Runs denik-admin as a separate process against a data-link file and checks its backup, check and
 * restore commands by exit code, by output and by the database left afterwards, on SQLite and on
 * PostgreSQL. The fixture's admin helper starts the binary from DENIK_BIN_DIR and appends "--udl"
 * and the link path, while dataLinkOf writes a link file for any test database, so the same
 * commands can be aimed at the working database or at a copy. Exit code 0 means success, 1 an
 * input file refused, and 2 a missing file argument.
 */
#include "maintenancefixture.h"

#include "maintenance/pgtools.h"

#include <QDir>
#include <QProcess>

using dataset::Engine;

namespace {

// denik-admin backup and restore, as a script or cron runs them.
class AdminBackupTest : public testing_support::MaintenanceTest {
protected:
    // exitCode stays -1 if the process never reports one.
    struct Run {
        int exitCode = -1;
        QString out, err;
    };

    Run admin(const QStringList &arguments, const QString &dataLink) const
    {
        QProcess process;
        process.start(QStringLiteral(DENIK_BIN_DIR "/denik-admin"), QStringList(arguments) << QStringLiteral("--udl") << dataLink);
        // Waits up to 120 seconds for the process.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString dataLinkOf(const testing_support::TestDatabase &database, const QString &name) const
    {
        // The link file is written into the fixture's folder through file(), so the fixture owns
        // it.
        const QString path = file(name);
        testing_support::writeDataLink(path, testing_support::initStringOf(database, GetParam()));
        return path;
    }
};

TEST_P(AdminBackupTest, BackupPassesTheCheckAndRestoreBringsTheRowsBack)
{
    insertVehicle(QStringLiteral("A1"));
    const QString udl = dataLinkOf(*db, QStringLiteral("Ledan2008.UDL"));
    // A file name with a space and non-ASCII letters, so the command must pass it through intact.
    const QString backup = file(QStringLiteral("noční záloha.bak"));
    const Run made = admin({QStringLiteral("backup"), backup}, udl);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(QStringLiteral("Databáze zálohována do souboru"))) << made.out.toStdString();

    // The backup is a database the check accepts.
    testing_support::TestDatabase copy(GetParam());
    QString copyLink;
    // The backup is opened as a database of its own: on SQLite the file is copied over the copy's
    // data source, and on PostgreSQL it is restored with PgTools into the fresh database.
    if (GetParam() == Engine::SQLite) {
        ASSERT_TRUE(QFile::copy(backup, copy.info().dataSource));
    } else {
        maintenance::PgTools(copy.info()).restore(backup, maintenance::noProgress());
    }
    // The check run against the copy must exit 0.
    const Run checked = admin({QStringLiteral("check")}, dataLinkOf(copy, QStringLiteral("Kopie.UDL")));
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();

    // B2 is inserted after the backup, so the restore must remove it.
    insertVehicle(QStringLiteral("B2"));
    const Run restored = admin({QStringLiteral("restore"), backup}, udl);
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.contains(QStringLiteral("Databáze byla obnovena"))) << restored.out.toStdString();
    EXPECT_EQ(vehicles(), QStringList{"A1"});
    // The restore leaves exactly one safety backup named Pred-obnovou-*.bak beside the others.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Pred-obnovou-*.bak")}).size(), 1);
}

TEST_P(AdminBackupTest, WithoutAFileOrWithANonBackupItRefusesAndChangesNothing)
{
    insertVehicle(QStringLiteral("A1"));
    const QString udl = dataLinkOf(*db, QStringLiteral("Ledan2008.UDL"));
    // Neither command runs without a file: exit code 2 with the message on standard error.
    for (const char *command : {"backup", "restore"}) {
        const Run run = admin({QString::fromLatin1(command)}, udl);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("vyžaduje soubor zálohy"))) << run.err.toStdString();
    }
    // A text file that is not a backup is refused with exit code 1, and the vehicles stay as they
    // were.
    QFile text(file(QStringLiteral("seznam.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("SPZ;DS\nA1;10\n");
    text.close();
    const Run run = admin({QStringLiteral("restore"), text.fileName()}, udl);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("není zálohou databáze deníku"))) << run.err.toStdString();
    EXPECT_EQ(vehicles(), QStringList{"A1"});
}

// Runs each test on both engines, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, AdminBackupTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return testing_support::engineName(info.param).toStdString(); });

} // namespace
