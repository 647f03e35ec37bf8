// One workstation of the shared-database test: commits rows into a SQLite
// database one transaction each. Arguments: database, tag, rows, role,
// signal folder. Halfway the "dialog" worker opens the program's save
// dialog in the database's folder, lets it list the folder and closes it;
// the "plain" worker then ends its session and starts a new one (closing a
// connection is when SQLite decides whether it is the last one and removes
// the WAL). Prints "committed N deleted D": the rows committed and how many
// database files this process still held open after they were unlinked.
#include "dialogdriver.h"

#include "dataset/connection.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr int SignalWaitMs = 30000;

bool waitFor(const QString &file)
{
    const QDeadlineTimer deadline(SignalWaitMs);
    while (!QFile::exists(file)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

void touch(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::WriteOnly);
}

std::unique_ptr<dataset::Connection> connect(const QString &database)
{
    dataset::ConnectionInfo info;
    info.engine = dataset::Engine::SQLite;
    info.provider = QStringLiteral("SQLite");
    info.dataSource = database;
    auto connection = std::make_unique<dataset::Connection>(info);
    connection->open();
    return connection;
}

bool showDialogIn(const QString &folder)
{
    reportpreview::FileDialog dialog(reportpreview::FileDialog::Mode::Save, QStringLiteral("Uložit jako - export"),
                                    {QStringLiteral("xlsx")});
    dialog.setFileName(QStringLiteral("export.xlsx"));
    const bool listed = engine_testing::showUntilListed(dialog, folder, {QStringLiteral("sestava.xlsx")});
    dialog.close();
    QCoreApplication::processEvents();
    return listed;
}

// Descriptors of this process on files of the database that were unlinked.
int deletedDatabaseFiles(const QString &database)
{
    int deleted = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char buffer[4096];
        const ssize_t n = readlink(QFile::encodeName(fds.filePath(fd)).constData(), buffer, sizeof buffer - 1);
        const QString target = n > 0 ? QString::fromLocal8Bit(buffer, int(n)) : QString();
        if (target.startsWith(database) && target.endsWith(QStringLiteral(" (deleted)")))
            ++deleted;
    }
    return deleted;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fputs("usage: sharedsqlite_worker DATABASE TAG ROWS dialog|plain SIGNALDIR\n", stderr);
        return 2;
    }
    const QString database = args.at(1), tag = args.at(2), role = args.at(4);
    const int rows = args.at(3).toInt();
    const QDir signalDir(args.at(5));
    const QString dialogShown = signalDir.filePath(QStringLiteral("dialog")),
                  newSession = signalDir.filePath(QStringLiteral("reconnected"));
    int committed = 0;
    int deleted = 0;
    try {
        auto connection = connect(database);
        for (int i = 0; i < rows; ++i) {
            connection->begin();
            connection->exec(QStringLiteral("INSERT INTO rows (worker, n) VALUES (?, ?)"), {tag, i});
            connection->commit();
            ++committed;
            if (i != rows / 2)
                continue;
            if (role == QLatin1String("dialog")) {
                if (!showDialogIn(QFileInfo(database).absolutePath()))
                    throw dataset::Error(QStringLiteral("the dialog did not list the folder"));
                touch(dialogShown);
                waitFor(newSession);
            } else {
                waitFor(dialogShown);
                connection.reset();
                connection = connect(database);
                touch(newSession);
            }
        }
        deleted = deletedDatabaseFiles(database);
    } catch (const dataset::Error &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    QTextStream(stdout) << "committed " << committed << " deleted " << deleted << Qt::endl;
    return 0;
}
