// The data-module figures of the benchmark, in one process on the database
// a data-link file names:
//
//   datamodule_bench --udl FILE [--centre 11] [--posts 15]
//
// creates the data module as the login does (time, peak memory,
// statements), moves to a shift in the middle of the centre's season, then
// edits and posts a work row and a trip there POSTS times each (time of
// every post, statements of one). Last, one post of each kind runs with
// PostgreSQL's statement log switched on for this session, so that the
// caller can count what reached the server. Prints "key value" lines.
#include "benchlogin.h"
#include "benchoptions.h"


#include "dataset/error.h"

#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using dataset::Dataset;

// The shift in the middle of the centre's season.
QVariant middleShift(const dataset::Connection &connection, const QString &centre)
{
    QSqlQuery query = connection.exec(QStringLiteral("SELECT ID FROM Sluzba WHERE DS = ? ORDER BY ID"), {centre});
    QVariantList ids;
    while (query.next())
        ids << query.value(0);
    if (ids.isEmpty())
        throw dataset::Error(QStringLiteral("Středisko %1 nemá žádnou směnu.").arg(centre));
    return ids.at(ids.size() / 2);
}

void editWorkRow(datastore::SQLDM1 &dm, int i)
{
    Dataset &trips = *dm.VyjezdyTable;
    Dataset &work = *dm.VykonyTable;
    work.first();
    work.edit();
    work.fieldByName(QStringLiteral("km")).setValue(10 + i % 2);
    work.post();
    // The dispatcher moves on: whatever the rules left of the trip is posted.
    if (trips.isEditing())
        trips.post();
}

void editTrip(datastore::SQLDM1 &dm, int i)
{
    Dataset &trips = *dm.VyjezdyTable;
    trips.edit();
    trips.fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("bench %1").arg(i));
    trips.post();
}

// Runs the operation POSTS times and prints the time of each and the
// statements of the last.
void measure(datastore::SQLDM1 &dm, const QString &name, int posts, const std::function<void(int)> &operation)
{
    QList<double> times;
    quint64 statements = 0;
    for (int i = 0; i < posts; ++i) {
        const quint64 before = dm.connection().statementCount();
        QElapsedTimer timer;
        timer.start();
        operation(i);
        times << BenchOptions::milliseconds(timer);
        statements = dm.connection().statementCount() - before;
    }
    BenchOptions::print(name + QStringLiteral("_ms"), BenchOptions::joined(times));
    BenchOptions::print(name + QStringLiteral("_statements"), QString::number(statements));
}

// One more run of the operation with every statement of this session in
// the server's log, between two changes of the setting.
void logged(datastore::SQLDM1 &dm, int i, const std::function<void(int)> &operation)
{
    if (dm.connection().engine() != dataset::Engine::PostgreSQL)
        return;
    dm.connection().exec(QStringLiteral("SET log_statement = 'all'"));
    operation(i);
    dm.connection().exec(QStringLiteral("SET log_statement = 'none'"));
}

int run(const BenchOptions &options)
{
    BenchLogin login(options);
    datastore::SQLDM1 &dm = login.dm;
    const datastore::Session &session = login.session;

    QElapsedTimer timer;
    timer.start();
    dm.create(options.connection());
    BenchOptions::print(QStringLiteral("create_ms"), QString::number(BenchOptions::milliseconds(timer), 'f', 1));
    BenchOptions::print(QStringLiteral("create_peak_kb"), QString::number(BenchOptions::peakKilobytes()));
    BenchOptions::print(QStringLiteral("create_statements"), QString::number(dm.connection().statementCount()));

    const QVariant shift = middleShift(dm.connection(), session.LoginDS);
    if (!dm.SluzbaTable->locate(QStringLiteral("ID"), shift))
        throw dataset::Error(QStringLiteral("Směna %1 není v přehledu směn.").arg(shift.toString()));
    if (dm.VyjezdyTable->isEmpty() || dm.VykonyTable->isEmpty())
        throw dataset::Error(QStringLiteral("Směna %1 nemá výjezdy s výkony.").arg(shift.toString()));
    BenchOptions::print(QStringLiteral("shift_trips"), QString::number(dm.VyjezdyTable->recordCount()));

    const int posts = options.number(QStringLiteral("posts"), 15);
    const auto work = [&dm](int i) { editWorkRow(dm, i); };
    const auto trip = [&dm](int i) { editTrip(dm, i); };
    measure(dm, QStringLiteral("work_post"), posts, work);
    measure(dm, QStringLiteral("trip_post"), posts, trip);
    logged(dm, posts, work);
    logged(dm, posts + 1, trip);
    BenchOptions::print(QStringLiteral("peak_kb"), QString::number(BenchOptions::peakKilobytes()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return BenchOptions::runProgram(argc, argv, run);
}
