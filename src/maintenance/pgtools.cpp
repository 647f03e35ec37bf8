/*
 * Runs pg_dump and pg_restore as child processes, with the connection's host, port and user as
 * arguments and the password in the environment. run is the shared path: it starts a program found
 * on PATH and polls it every PollMs while updating progress and checking for cancellation. It
 * collects standard output, and a crash or non-zero exit becomes dataset::Error carrying the
 * program's standard error text. dump writes into a temporary file in the target's folder and
 * renames it only after success, so a failed backup leaves an existing target as it was.
 */
#include "pgtools.h"

#include "dataset/error.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>

namespace maintenance {

namespace {

// The polling interval in milliseconds; it also bounds how long a stop request waits before the
// process is killed.
constexpr int PollMs = 100;

QString programPath(const QString &name)
{
    // QStandardPaths::findExecutable searches the PATH.
    const QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        throw dataset::Error(QStringLiteral("Program %1 nebyl nalezen; nainstalujte balíček postgresql-client.")
                                 .arg(name));
    return found;
}

} // namespace

PgTools::PgTools(const dataset::ConnectionInfo &info) : info_(info) {}

QStringList PgTools::connectionArguments() const
{
    QStringList args;
    if (!info_.dataSource.isEmpty())
        args << QStringLiteral("--host=%1").arg(info_.dataSource);
    if (info_.port > 0)
        args << QStringLiteral("--port=%1").arg(info_.port);
    if (!info_.user.isEmpty())
        args << QStringLiteral("--username=%1").arg(info_.user);
    // --no-password stops the programs from prompting, so without a usable password they fail
    // instead of waiting for input.
    args << QStringLiteral("--no-password");
    return args;
}

QProcessEnvironment PgTools::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password never appears on a command line another user could read.
    if (!info_.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), info_.password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(info_.connectTimeout));
    // With LC_MESSAGES=C the programs' messages are not translated, and these are the texts that
    // reach the error.
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    return env;
}

QByteArray PgTools::run(const QString &program, const QStringList &arguments, Progress &progress) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(programPath(program), arguments);
    if (!process.waitForStarted())
        throw dataset::Error(QStringLiteral("Program %1 nelze spustit: %2").arg(program, process.errorString()));
    QByteArray output;
    // The progress is updated before the first poll and on every poll, with no known total.
    progress.fraction(0, 0);
    while (!process.waitForFinished(PollMs)) {
        // Standard output is drained on each poll so that a long output does not fill the pipe.
        output += process.readAllStandardOutput();
        progress.fraction(0, 0);
        if (progress.cancelled()) {
            // The process is killed and then waited for before the error is thrown.
            process.kill();
            process.waitForFinished();
            throw dataset::Error(QStringLiteral("Program %1 byl přerušen.").arg(program));
        }
    }
    output += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Standard error is read only on failure; when it is empty, QProcess::errorString is shown
        // instead.
        const QString error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        throw dataset::Error(QStringLiteral("Server databáze odmítl %1: %2")
                                 .arg(program, error.isEmpty() ? process.errorString() : error));
    }
    return output;
}

void PgTools::dump(const QString &target, Progress &progress) const
{
    // A name of only whitespace is refused as well.
    if (target.trimmed().isEmpty())
        throw dataset::Error(QStringLiteral("Zadejte soubor, do kterého se má záloha uložit."));
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir())
        throw dataset::Error(QStringLiteral("%1 je složka, ne soubor zálohy.").arg(target));
    // The template gives a hidden name in the target's own folder, so the later rename stays
    // within that folder.
    QTemporaryFile temporary(targetInfo.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(targetInfo.fileName())));
    if (!temporary.open())
        throw dataset::Error(QStringLiteral("Do složky %1 nelze zapisovat: %2")
                                 .arg(QDir::toNativeSeparators(targetInfo.absolutePath()), temporary.errorString()));
    // Closing keeps the file with its unique name, and pg_dump writes to it by path.
    temporary.close();
    run(QStringLiteral("pg_dump"),
        connectionArguments() << QStringLiteral("--format=custom") << QStringLiteral("--no-owner")
                              << QStringLiteral("--file=%1").arg(temporary.fileName())
                              << QStringLiteral("--dbname=%1").arg(info_.database),
        progress);
    // If the rename fails, the temporary file is still removed automatically when temporary goes
    // out of scope.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw dataset::Error(QStringLiteral("Zálohu nelze uložit do souboru %1.").arg(QDir::toNativeSeparators(target)));
    // Automatic removal is switched off only after the rename, because the file is now the target.
    temporary.setAutoRemove(false);
}

QStringList PgTools::tables(const QString &file) const
{
    // Runs with noProgress, so it cannot be cancelled, and without connection arguments, because
    // --list only reads the file.
    const QByteArray list = run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, noProgress());
    // Lines of the table of contents: "215; 1259 16390 TABLE public sluzba postgres".
    QStringList names;
    for (const QByteArray &line : list.split('\n')) {
        // Comment lines of the list start with ';'.
        if (line.startsWith(';'))
            continue;
        const QList<QByteArray> words = line.simplified().split(' ');
        const qsizetype at = words.indexOf("TABLE");
        // TABLE DATA entries are skipped, so each table is counted once from its definition. In
        // the example the words are 215;, 1259, 16390, TABLE, public, sluzba, so at is 3 and the
        // name is word 5, "sluzba".
        if (at > 0 && at + 2 < words.size() && words.at(at + 1) != "DATA")
            names << QString::fromUtf8(words.at(at + 2)).toLower();
    }
    return names;
}

void PgTools::restore(const QString &file, Progress &progress) const
{
    // --clean with --if-exists drops existing objects first without failing on missing ones.
    // --single-transaction with --exit-on-error rolls everything back on the first error.
    run(QStringLiteral("pg_restore"),
        connectionArguments() << QStringLiteral("--clean") << QStringLiteral("--if-exists")
                              << QStringLiteral("--no-owner") << QStringLiteral("--single-transaction")
                              << QStringLiteral("--exit-on-error")
                              << QStringLiteral("--dbname=%1").arg(info_.database) << file,
        progress);
}

} // namespace maintenance
