/*
 * Parses a benchmark's "--name value" command line into a map and provides the helpers the
 * benchmark programs share. runProgram wraps a benchmark's body: it creates the application,
 * builds the options from its arguments and turns dataset::Error or dataset::Abort into a message
 * on stderr and exit code 1.
 */
#include "benchoptions.h"

#include "dataset/error.h"
#include "dataset/localzone.h"

#include <QCoreApplication>

#include <cstdio>
#include <sys/resource.h>

BenchOptions::BenchOptions(const QStringList &arguments)
{
    // Steps by two: each even index must be a --name followed by a value. For example, "--runs 5
    // --udl" throws because the last name has no value. A repeated name overwrites the earlier
    // value.
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        const QString &name = arguments.at(i);
        if (!name.startsWith(QLatin1String("--")) || i + 1 >= arguments.size())
            throw dataset::Error(QStringLiteral("Chybný argument %1; čekám dvojice --název hodnota.").arg(name));
        values_.insert(name.mid(2), arguments.at(i + 1));
    }
}

QString BenchOptions::text(const QString &name, const QString &fallback) const
{
    return values_.value(name, fallback);
}

int BenchOptions::number(const QString &name, int fallback) const
{
    bool ok = false;
    // A missing or non-integer value makes toInt fail, so "--runs abc" returns the fallback.
    const int value = values_.value(name).toInt(&ok);
    return ok ? value : fallback;
}

dataset::ConnectionInfo BenchOptions::connection() const
{
    const QString path = text(QStringLiteral("udl"));
    if (path.isEmpty())
        throw dataset::Error(QStringLiteral("Chybí volba --udl SOUBOR."));
    return dataset::DataLink::readFile(path);
}

long BenchOptions::peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BenchOptions::print(const QString &key, const QString &value)
{
    std::printf("%s %s\n", key.toUtf8().constData(), value.toUtf8().constData());
    std::fflush(stdout);
}

QString BenchOptions::joined(const QList<double> &values)
{
    QStringList texts;
    for (double v : values)
        texts << QString::number(v, 'f', 3);
    return texts.join(QLatin1Char(' '));
}

int BenchOptions::runProgram(int argc, char **argv, const std::function<int(const BenchOptions &)> &body,
                             const Application &application)
{
    dataset::LocalZone::pin();
    const std::unique_ptr<QCoreApplication> app =
        application ? application(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // Drops the program name so that the pairs start at index zero.
    arguments.removeFirst();
    try {
        return body(BenchOptions(arguments));
    } catch (const dataset::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const dataset::Abort &) {
        std::fprintf(stderr, "Operace byla pravidly tiše zrušena.\n");
        return 1;
    }
}
