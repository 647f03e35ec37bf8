// The program's file dialog lists the folder of a live SQLite database
// without opening any of its files: SQLite's locks belong to the process
// and vanish when any descriptor of those files is closed. Watched with
// inotify; and two real processes sharing the database keep every
// committed row when one of them opens the dialog in its folder.
#include "dialogdriver.h"

#include "dataset/connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

using reportpreview::FileDialog;

namespace {

// The main database file and the -wal and -shm files SQLite keeps beside it in WAL mode. Item 0 is
// the path the database is created at.
const QStringList DatabaseFiles{QStringLiteral("denik.sqlite"), QStringLiteral("denik.sqlite-wal"),
                                QStringLiteral("denik.sqlite-shm")};

// Every file opened in one folder while it is watched (raw inotify).
class FolderOpens {
public:
    // Non-blocking, so read in opened() fails once the queue is empty instead of waiting. CLOEXEC
    // keeps the descriptor out of any child process.
    explicit FolderOpens(const QString &folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // If the inotify setup fails, no watch is added and valid() reports false, which the test
        // asserts.
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
    }
    ~FolderOpens()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    FolderOpens(const FolderOpens &) = delete;
    FolderOpens &operator=(const FolderOpens &) = delete;

    bool valid() const { return fd_ >= 0; }
    // The names of the files opened since the last call.
    QStringList opened()
    {
        QStringList names;
        // The buffer is aligned for inotify_event so the casts below are valid, and it holds
        // several events per read.
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        while ((length = read(fd_, buffer, sizeof buffer)) > 0) {
            // Each record is the fixed header followed by len bytes of NUL-padded name, so
            // stepping by both lands on the next record.
            for (char *at = buffer; at < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                // Events with len 0 concern the watched folder itself and carry no file name.
                if ((event->mask & IN_OPEN) && event->len > 0)
                    names << QString::fromLocal8Bit(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int fd_;
};

dataset::ConnectionInfo sqliteAt(const QString &path)
{
    dataset::ConnectionInfo info;
    info.engine = dataset::Engine::SQLite;
    info.provider = QStringLiteral("SQLite");
    info.dataSource = path;
    info.createIfMissing = true; // the tests make their database here
    return info;
}

// A database in WAL mode with its -wal and -shm present (held open).
std::unique_ptr<dataset::Connection> liveDatabase(const QString &path)
{
    // The connection is returned still open, so the database files exist while the dialog lists
    // the folder. The test checks all three before going on.
    auto connection = std::make_unique<dataset::Connection>(sqliteAt(path));
    connection->open();
    connection->exec(QStringLiteral("CREATE TABLE rows (worker TEXT NOT NULL, n INTEGER NOT NULL)"));
    connection->exec(QStringLiteral("INSERT INTO rows (worker, n) VALUES (?, ?)"), {QStringLiteral("x"), 1});
    return connection;
}

struct DialogCase {
    const char *name;
    FileDialog::Mode mode;
    QStringList extensions;
    // A case is done only when each of these names is listed with its type column filled.
    QStringList listed; // what the user sees in the folder
};

class FileDialogListing : public ::testing::TestWithParam<DialogCase> {};

TEST_P(FileDialogListing, ListsTheDatabaseFolderWithoutOpeningAnyDatabaseFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto database = liveDatabase(dir.filePath(DatabaseFiles.at(0)));
    for (const QString &name : DatabaseFiles)
        ASSERT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
    // An empty workbook gives the Save case a file its xlsx filter shows.
    QFile report(dir.filePath(QStringLiteral("sestava.xlsx")));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.close();

    // The watch starts after the database was made, so only opens from here on are collected.
    FolderOpens opens(dir.path());
    ASSERT_TRUE(opens.valid());
    {
        FileDialog dialog(GetParam().mode, QStringLiteral("Uložit jako - export"), GetParam().extensions);
        ASSERT_TRUE(engine_testing::showUntilListed(dialog, dir.path(), GetParam().listed))
            << engine_testing::listedNames(dialog).join(QLatin1Char(',')).toStdString();
        dialog.close();
    }
    QCoreApplication::processEvents();
    // The names gathered may include sestava.xlsx. Only the database files are checked.
    const QStringList opened = opens.opened();
    for (const QString &name : DatabaseFiles)
        EXPECT_FALSE(opened.contains(name)) << name.toStdString() << " opened by the dialog";
}

// Each instance is named after its case, for example SaveWorkbook. The Open case must list all
// three database files and still open none of them.
INSTANTIATE_TEST_SUITE_P(
    SaveAndOpen, FileDialogListing,
    ::testing::Values(
        // The Excel export: the database files are filtered out of the view
        // but still in the folder's listing.
        DialogCase{"SaveWorkbook", FileDialog::Mode::Save, {QStringLiteral("xlsx")}, {QStringLiteral("sestava.xlsx")}},
        DialogCase{"OpenDatabase", FileDialog::Mode::Open,
                   {QStringLiteral("sqlite"), QStringLiteral("sqlite-wal"), QStringLiteral("sqlite-shm")},
                   DatabaseFiles}),
    [](const auto &info) { return std::string(info.param.name); });

// Runs one worker process to its end; its last line says what it committed.
struct WorkerResult {
    // Both fields stay -1 when the worker failed, so the equality checks that use them fail as
    // well.
    int committed = -1;
    int deletedFiles = -1;
};

class SharedDatabase : public ::testing::Test {
protected:
    QProcess *start(const QString &tag, const QString &role)
    {
        // processes_ owns every started process until the fixture ends. The caller gets a plain
        // pointer.
        QProcess *process = processes_.emplace_back(std::make_unique<QProcess>()).get();
        // The worker's stderr goes straight to the test's output, and stdout stays behind for
        // finish to parse.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The arguments follow the worker's order: database, tag, row count, role and signal
        // folder.
        process->start(QStringLiteral(DENIK_BIN_DIR "/sharedsqlite_worker"),
                       {database(), tag, QString::number(Rows), role, signals_.path()});
        return process;
    }
    static WorkerResult finish(QProcess &process)
    {
        WorkerResult result;
        // The worker has 120 s to finish. A timeout or a non-zero exit records a failure and
        // returns the -1 defaults.
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            ADD_FAILURE() << "worker failed: " << process.exitCode();
            return result;
        }
        // The last line reads "committed N deleted D", so words 1 and 3 hold the two numbers.
        const QStringList words = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char(' '));
        result.committed = words.value(1).toInt();
        result.deletedFiles = words.value(3).toInt();
        return result;
    }
    QString database() const { return dir_.filePath(QStringLiteral("denik.sqlite")); }

    // The worker does its halfway step when i equals 200 / 2 = 100, that is after its 101st
    // commit.
    static constexpr int Rows = 200;
    QTemporaryDir dir_;
    // The workers order their steps through marker files created in this folder.
    QTemporaryDir signals_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

TEST_F(SharedDatabase, EveryCommittedRowOfBothProgramsSurvivesTheDialog)
{
    // The table and one row tagged "x" are made here and the connection closed at once, so this
    // process holds no database file while the workers run. Counting by tag ignores that row.
    liveDatabase(database()).reset();
    QFile report(dir_.filePath(QStringLiteral("sestava.xlsx")));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.close();
    // Both workers start before either is awaited. The dialog worker waits for the plain worker's
    // reconnect marker, so the two must run at the same time.
    QProcess *viewer = start(QStringLiteral("dialog"), QStringLiteral("dialog"));
    QProcess *writer = start(QStringLiteral("plain"), QStringLiteral("plain"));
    const WorkerResult dialog = finish(*viewer);
    const WorkerResult plain = finish(*writer);
    EXPECT_EQ(dialog.deletedFiles, 0) << "the dialog's process wrote into a WAL another program had unlinked";
    EXPECT_EQ(plain.deletedFiles, 0);

    // A new connection opened after both workers have exited sees only what reached the database.
    dataset::Connection fresh(sqliteAt(database()));
    fresh.open();
    const auto count = [&](const QString &tag) {
        QSqlQuery query = fresh.exec(QStringLiteral("SELECT COUNT(*) FROM rows WHERE worker = ?"), {tag});
        // -1 when the query returns no row.
        return query.next() ? query.value(0).toInt() : -1;
    };
    // Each worker must have committed all 200 rows, and the table must hold exactly that many
    // under its tag.
    EXPECT_EQ(dialog.committed, Rows);
    EXPECT_EQ(plain.committed, Rows);
    EXPECT_EQ(count(QStringLiteral("dialog")), dialog.committed);
    EXPECT_EQ(count(QStringLiteral("plain")), plain.committed);
    // integrity_check answers with a single row "ok" when it finds no problem.
    QSqlQuery check = fresh.exec(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
}

} // namespace

namespace {

TEST(FileDialogChoice, StartsOutsideTheProgramsFoldersAndRemembersTheFolderOfTheFileChosen)
{
    // Clearing the remembered folder makes the dialog pick its own start, which must be neither
    // the working folder nor the program's folder.
    FileDialog::setStartFolder({});
    EXPECT_NE(FileDialog::startFolder(), QDir::currentPath());
    EXPECT_NE(FileDialog::startFolder(), QCoreApplication::applicationDirPath());

    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("únor")));
    FileDialog save(FileDialog::Mode::Save, QStringLiteral("Uložit jako - export"), {QStringLiteral("xlsx")});
    save.setOverwrite(FileDialog::Overwrite::Replace);
    save.setFolder(dir.path());
    // The name of an existing subfolder makes accept go into that folder, and the dialog is not
    // accepted.
    save.setFileName(QStringLiteral("únor"));
    save.accept();
    EXPECT_EQ(save.result(), QDialog::Rejected) << "a folder's name opens the folder";
    EXPECT_EQ(save.folder(), dir.filePath(QStringLiteral("únor")));
    // The name is given without an extension, and the chosen file gets ".xlsx" appended.
    save.setFileName(QStringLiteral("Průběh služby"));
    save.accept();
    EXPECT_EQ(save.result(), QDialog::Accepted);
    EXPECT_EQ(save.selectedFile(), dir.filePath(QStringLiteral("únor/Průběh služby.xlsx")));

    // A new dialog, even in Open mode, starts in the folder of the last file chosen. This state is
    // shared, so it is cleared again below.
    const FileDialog next(FileDialog::Mode::Open, QStringLiteral("Otevřít"), {QStringLiteral("xlsx")});
    EXPECT_EQ(next.folder(), dir.filePath(QStringLiteral("únor")));
    FileDialog::setStartFolder({});
}

} // namespace
