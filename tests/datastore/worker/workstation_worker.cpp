// One workstation of the multi-process tests: a data module of its own on
// the database named on the command line, doing one kind of work in a loop
// and reporting every outcome on stdout, one line each, flushed at once (a
// test may kill it at any moment).
//
//   workstation_worker MODE USER ITERATIONS SECONDS ENGINE SOURCE [DATABASE USER PORT] [TRIP]
//
// MODE edit-trip: edit the trip's note to "USER-i" and post;
//      add-work:  append a work row to the trip;
//      new-shift: append a shift of centre "10" and report the row shown.
#include "datastore/datamodule.h"
#include "datastore/operatorinterface.h"
#include "datastore/session.h"

#include "dataset/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

void report(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Says yes to the shift questions and reports every message it is shown.
class AnsweringOperator final : public datastore::OperatorInterface {
public:
    void message(const QString &text) override { report(QStringLiteral("message ") + text.simplified()); }
    bool question(const QString &) override { return true; }
    bool shiftQuestion(const datastore::ShiftQuestion &) override { return true; }
    void beep() override {}
    void setBusy(bool) override {}
};

dataset::ConnectionInfo connectionFrom(const QStringList &args)
{
    dataset::ConnectionInfo info;
    if (args.at(5) == QLatin1String("sqlite")) {
        info.engine = dataset::Engine::SQLite;
        info.provider = QStringLiteral("SQLite");
        info.dataSource = args.at(6);
        return info;
    }
    info.engine = dataset::Engine::PostgreSQL;
    info.provider = QStringLiteral("PostgreSQL");
    info.dataSource = args.at(6);
    info.database = args.at(7);
    info.user = args.at(8);
    info.port = args.at(9).toInt();
    return info;
}

// One step of the work; returns the line to report.
QString step(datastore::SQLDM1 &dm, const QString &mode, const QString &user, int i, const QVariant &trip)
{
    if (mode == QLatin1String("edit-trip")) {
        dataset::Dataset &trips = *dm.VyjezdyTable;
        trips.requery();
        if (!trips.locate(QStringLiteral("ID"), trip))
            return QStringLiteral("missing");
        const QString note = QStringLiteral("%1-%2").arg(user).arg(i);
        trips.edit();
        trips.fieldByName(QStringLiteral("Poznamka")).setValue(note);
        trips.post();
        return QStringLiteral("stored ") + note;
    }
    if (mode == QLatin1String("add-work")) {
        dataset::Dataset &trips = *dm.VyjezdyTable;
        if (!trips.locate(QStringLiteral("ID"), trip))
            return QStringLiteral("missing");
        dataset::Dataset &work = *dm.VykonyTable;
        work.append();
        work.fieldByName(QStringLiteral("km")).setValue(i + 1);
        work.post();
        const QString stored = QStringLiteral("stored ") + work.fieldByName(QStringLiteral("ID")).asString();
        // The dispatcher moves on: whatever the rules left of the trip is posted.
        if (trips.isEditing())
            trips.post();
        return stored;
    }
    dataset::Dataset &shifts = *dm.SluzbaTable;
    shifts.append();
    return QStringLiteral("shown %1 %2")
        .arg(shifts.fieldByName(QStringLiteral("ID")).asString(), shifts.fieldByName(QStringLiteral("sUser")).asString());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7) {
        std::fprintf(stderr, "usage: workstation_worker MODE USER ITERATIONS SECONDS ENGINE SOURCE ...\n");
        return 2;
    }
    const QString mode = args.at(1);
    const QString user = args.at(2);
    const int iterations = args.at(3).toInt();
    const int seconds = args.at(4).toInt();
    const QVariant trip = args.size() > 10 ? QVariant(args.at(10).toLongLong())
                          : args.size() == 8 ? QVariant(args.at(7).toLongLong())
                                             : QVariant();
    try {
        datastore::Session session;
        session.LoginUser = user;
        session.LoginKod = QStringLiteral("1");
        session.LoginDS = QStringLiteral("10");
        AnsweringOperator op;
        datastore::SQLDM1 dm(session);
        dm.setOperator(&op);
        dm.create(connectionFrom(args));
        report(QStringLiteral("ready"));
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < iterations && clock.elapsed() < seconds * 1000; ++i) {
            try {
                report(step(dm, mode, user, i, trip));
            } catch (const dataset::Abort &) {
                report(QStringLiteral("refused"));
            } catch (const dataset::Error &e) {
                report(QStringLiteral("refused ") + e.message().simplified());
            }
            for (dataset::Dataset *ds : {dm.VyjezdyTable, dm.VykonyTable, dm.SluzbaTable})
                if (ds->isEditing())
                    ds->cancel();
        }
    } catch (const dataset::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
