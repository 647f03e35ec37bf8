// denik-admin with a data-link file that names a missing database, or with
// something that is no data-link file: a Czech message, a failure code and
// no file left behind. Only init creates a database.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Outcome of one run of the admin program: the exit code, or -1 when it did not finish in time,
// and everything it wrote to standard error, decoded as UTF-8.
struct AdminRun {
    int exitCode = -1;
    QString err;
};

// Starts the admin binary from the build directory and waits up to 120000 ms. A run that does not
// finish counts as a test failure, is killed and reports -1, so the callers' expectations of exit
// code 1 or 0 fail as well.
AdminRun runAdmin(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(DENIK_BIN_DIR "/denik-admin"), arguments);
    const bool finished = process.waitForFinished(120000);
    EXPECT_TRUE(finished);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "the program crashed";
    if (!finished)
        process.kill();
    return {finished ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardError())};
}

// Each test gets its own temporary directory. The data-link file, the database it names and any
// PDF would all appear there, so listing the directory shows whether the program left a file
// behind.
class AdminRefusals : public ::testing::Test {
protected:
    // Writes a header section and then the given init string as its only content line, with CRLF
    // line endings. The file name is fixed, so a second call overwrites the first file.
    QString writeDataLink(const QString &initString)
    {
        const QString path = dir_.filePath(QStringLiteral("Ledan2008.UDL"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" + initString.toUtf8() + "\r\n");
        return path;
    }

    QString path(const QString &name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(AdminRefusals, OnlyInitCreatesAMissingDatabase)
{
    const QString udl = writeDataLink(QStringLiteral("Provider=SQLite;Data Source=tpyo.sqlite"));
    // The Data Source is a bare file name, yet the expected message names it inside the temporary
    // directory: the program resolves it against the folder of the data-link file.
    const QString database = path(QStringLiteral("tpyo.sqlite"));
    const QString pdf = path(QStringLiteral("v.pdf"));
    // Four commands other than init; each must refuse the missing database.
    const QList<QStringList> commands{
        {QStringLiteral("check")},
        {QStringLiteral("demo")},
        {QStringLiteral("generate"), QStringLiteral("--trips"), QStringLiteral("1")},
        {QStringLiteral("report"), QStringLiteral("19"), QStringLiteral("--pdf"), pdf},
    };
    const QString expected = QStringLiteral("Databáze „%1“ neexistuje (uvádí ji soubor datového propojení „%2“).")
                                 .arg(database, udl);
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
        const AdminRun run = runAdmin(command + QStringList{QStringLiteral("--udl"), udl});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(expected)) << run.err.toStdString();
        // After each refusal the directory holds only the data-link file: no database and no PDF.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Ledan2008.UDL")});
    }

    // init must create the file; check, which was refused above, then succeeds on the same
    // data-link file.
    const AdminRun init = runAdmin({QStringLiteral("init"), QStringLiteral("--udl"), udl});
    EXPECT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_TRUE(QFileInfo(database).isFile());
    const AdminRun check = runAdmin({QStringLiteral("check"), QStringLiteral("--udl"), udl});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
}

TEST_F(AdminRefusals, WhatIsNoDataLinkFileEndsWithAMessageNotAnAbort)
{
    const QString pdf = path(QStringLiteral("v.pdf"));
    // /dev/zero, a character device, and a directory whose name ends in .udl both exist but are
    // not regular files.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("slozka.udl")));
    for (const QString &notAFile : {QStringLiteral("/dev/zero"), path(QStringLiteral("slozka.udl"))}) {
        for (const QStringList &command :
             {QStringList{QStringLiteral("check")},
              QStringList{QStringLiteral("report"), QStringLiteral("19"), QStringLiteral("--pdf"), pdf}}) {
            SCOPED_TRACE((command.join(QLatin1Char(' ')) + QStringLiteral(" --udl ") + notAFile).toStdString());
            const AdminRun run = runAdmin(command + QStringList{QStringLiteral("--udl"), notAFile});
            // The refusal is exit code 1 plus the message; runAdmin has already checked that the
            // process exited normally rather than crashing.
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(QStringLiteral("Soubor datového propojení „%1“ není obyčejný soubor.").arg(notAFile)))
                << run.err.toStdString();
            // The report must not have produced its PDF before refusing.
            EXPECT_FALSE(QFileInfo::exists(pdf));
        }
    }
}
