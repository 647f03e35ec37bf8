// One workstation of the load figure: logs in to its own centre, opens a
// new shift there and, when the line "go" arrives on stdin (every
// workstation starts together), posts TRIPS trips, each with a work row,
// through the data module with its rules, stamps and history.
//
//   load_worker --udl FILE --centre CODE --user NAME [--trips 200]
//
// Prints "ready" once the shift is open, then per trip one line
//   post MS TRIP_ID WORK_ID TRIP_WRITES NOTE
// or "refused TEXT", and "done" at the end.
#include "answeringoperator.h"
#include "benchoptions.h"

#include "datastore/datamodule.h"
#include "datastore/session.h"

#include "dataset/error.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

using dataset::Dataset;

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// A trip and its work row, as the dispatcher enters them; returns the line
// to report.
QString postTrip(datastore::SQLDM1 &dm, const QString &note, int i)
{
    Dataset &trips = *dm.VyjezdyTable;
    Dataset &work = *dm.VykonyTable;
    const quint64 before = dm.connection().statementCount();
    QElapsedTimer timer;
    timer.start();
    int tripWrites = 1;
    trips.append();
    trips.fieldByName(QStringLiteral("Poznamka")).setValue(note);
    trips.post();
    work.append();
    work.fieldByName(QStringLiteral("km")).setValue(i % 20 + 1);
    work.post();
    if (trips.isEditing()) {
        trips.post();
        ++tripWrites;
    }
    return QStringLiteral("post %1 %2 %3 %4 %5 %6")
        .arg(BenchOptions::milliseconds(timer), 0, 'f', 3)
        .arg(trips.fieldByName(QStringLiteral("ID")).asString(), work.fieldByName(QStringLiteral("ID")).asString())
        .arg(tripWrites)
        .arg(dm.connection().statementCount() - before)
        .arg(note);
}

int run(const BenchOptions &options)
{
    datastore::Session session;
    session.LoginUser = options.text(QStringLiteral("user"), QStringLiteral("Admin"));
    session.LoginKod = QStringLiteral("1");
    session.LoginDS = options.text(QStringLiteral("centre"));
    AnsweringOperator op;
    datastore::SQLDM1 dm(session);
    dm.setOperator(&op);
    dm.create(options.connection());
    dm.SluzbaTable->append();
    if (dm.SluzbaTable->isEditing())
        dm.SluzbaTable->post();
    say(QStringLiteral("ready"));
    std::string line;
    if (!std::getline(std::cin, line) || line != "go")
        return 1;
    const int count = options.number(QStringLiteral("trips"), 200);
    for (int i = 0; i < count; ++i) {
        try {
            say(postTrip(dm, QStringLiteral("%1-%2").arg(session.LoginDS).arg(i), i));
        } catch (const dataset::Abort &) {
            say(QStringLiteral("refused"));
        } catch (const dataset::Error &e) {
            say(QStringLiteral("refused ") + e.message().simplified());
        }
        for (Dataset *ds : {dm.VykonyTable, dm.VyjezdyTable})
            if (ds->isEditing())
                ds->cancel();
    }
    say(QStringLiteral("done"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return BenchOptions::runProgram(argc, argv, run);
}
