// The material dashboard's figures, in one process on the database a
// data-link file names:
//
//   dashboard_bench --udl FILE [--centre 11] [--runs 5]
//   dashboard_bench --udl FILE [--centre 11] --sql own|all
//
// creates the data module as the login does, then RUNS times opens the
// dashboard window as the main window's command does (the whole season of
// the user's centre: every aggregate read, every chart and table filled and
// painted) and clears its "DS-" box (every centre's season). Prints
// "key value" lines: the time of every opening and every switch to all
// centres. With --sql it prints instead the aggregate statements of the
// opening (own centre) or of all centres, one per line, with their values
// written in, for the engine's own command-line client (the floor).
#include "benchlogin.h"
#include "benchoptions.h"

#include "dataset/connection.h"
#include "dataset/error.h"
#include "reports/materialconsumption.h"
#include "reports/materialdashboard.h"

#include <QApplication>
#include <QCheckBox>

namespace {

void settle(QWidget &window)
{
    QApplication::processEvents();
    window.grab();
}

// The statement with its values written in as text literals (the values
// are this program's own dates and centre code).
QString withValues(const dataset::SqlText &statement)
{
    QString out;
    int next = 0;
    for (const QChar c : statement.sql) {
        if (c != QLatin1Char('?') || next >= statement.params.size()) {
            out += c;
            continue;
        }
        QString value = statement.params.at(next++).toString();
        out += QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    return out;
}

int printStatements(datastore::SQLDM1 &dm, bool allCentres)
{
    const reports::MaterialConsumption consumption(dm.connection());
    const auto days = consumption.tripDays();
    if (!days)
        throw dataset::Error(QStringLiteral("Databáze nemá žádný výjezd."));
    const reports::MaterialConsumption::Period period{days->first, days->second,
                                                      allCentres ? QString() : dm.session().LoginDS};
    for (const dataset::SqlText &statement : consumption.statements(period))
        BenchOptions::print(QStringLiteral("sql"), withValues(statement));
    return 0;
}

int run(const BenchOptions &options)
{
    BenchLogin login(options);
    datastore::SQLDM1 &dm = login.dm;
    dm.create(options.connection());
    const QString sql = options.text(QStringLiteral("sql"));
    if (!sql.isEmpty())
        return printStatements(dm, sql == QLatin1String("all"));

    QList<double> openings, everyCentre;
    const int runs = options.number(QStringLiteral("runs"), 5);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        reports::MaterialDashboard window(dm);
        window.show();
        settle(window);
        openings << BenchOptions::milliseconds(timer);
        timer.restart();
        window.centreBox()->setChecked(false);
        settle(window);
        everyCentre << BenchOptions::milliseconds(timer);
        window.close();
    }
    const struct {
        const char *key;
        QString value;
    } figures[] = {{"open_ms", BenchOptions::joined(openings)},
                   {"all_ms", BenchOptions::joined(everyCentre)},
                   {"peak_kb", QString::number(BenchOptions::peakKilobytes())}};
    for (const auto &figure : figures)
        BenchOptions::print(QString::fromLatin1(figure.key), figure.value);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return BenchOptions::runProgram(argc, argv, run, [](int &count, char **values) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(count, values);
    });
}
