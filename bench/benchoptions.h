#pragma once

#include "dataset/datalink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <QMap>
#include <QString>
#include <QStringList>

// The command line of a benchmark program ("--name value" pairs, the
// database named by a data-link file) and the small helpers every one of
// them shares: the peak memory of the process, and one "key value" line of
// output.
class BenchOptions {
public:
    // Reads "--name value" pairs; throws dataset::Error on anything else.
    explicit BenchOptions(const QStringList &arguments);

    QString text(const QString &name, const QString &fallback = {}) const;
    int number(const QString &name, int fallback) const;
    // The connection the "--udl" file names.
    dataset::ConnectionInfo connection() const;

    // The peak resident memory of this process so far, in KiB.
    static long peakKilobytes();
    static double milliseconds(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e6; }
    // The whole main() of a benchmark program: a core application, the
    // options, and a Czech message with exit code 1 for a failure.
    // A program that shows windows passes the application it needs.
    using Application = std::function<std::unique_ptr<QCoreApplication>(int &argc, char **argv)>;
    static int runProgram(int argc, char **argv, const std::function<int(const BenchOptions &)> &body,
                          const Application &application = {});
    // Prints "key value" on stdout and flushes it.
    static void print(const QString &key, const QString &value);
    // Times in milliseconds as one line: "1.250 0.980 …".
    static QString joined(const QList<double> &values);

private:
    QMap<QString, QString> values_;
};
