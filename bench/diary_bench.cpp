// The diary window's figures, in one process on the database a data-link
// file names:
//
//   diary_bench --udl FILE [--centre 11] [--runs 5]
//
// creates the data module as the login does, then RUNS times opens the
// diary window as the main window's command does (the shifts of the
// centre, the last one current, every grid of the trips tab filled and
// painted) and moves it to the shift in the middle of the centre's season
// and back (the header, the detail grids and the course of duty follow).
// Prints "key value" lines: the time of every opening and every move.
#include "benchlogin.h"
#include "benchoptions.h"

#include "dataset/error.h"
#include "diary/denik2007form.h"
#include "diary/diaryopening.h"

#include <QApplication>
#include <QSqlQuery>
#include <cstdio>
#include <memory>

namespace {

// The record number of the shift in the middle of the centre's season.
QString middleShiftNumber(const dataset::Connection &connection, const QString &centre)
{
    QSqlQuery query =
        connection.exec(QStringLiteral("SELECT Zaznam FROM Sluzba WHERE DS = ? ORDER BY Zaznam"), {centre});
    QStringList numbers;
    while (query.next())
        numbers << query.value(0).toString();
    if (numbers.isEmpty())
        throw dataset::Error(QStringLiteral("Středisko %1 nemá žádnou směnu.").arg(centre));
    return numbers.at(numbers.size() / 2);
}

// Lets the window lay itself out and paint, as it does before the
// dispatcher sees it.
void settle(QWidget &window)
{
    QApplication::processEvents();
    window.grab();
}

int run(const BenchOptions &options)
{
    BenchLogin login(options);
    datastore::SQLDM1 &dm = login.dm;
    const datastore::Session &session = login.session;
    dm.create(options.connection());
    const QString middle = middleShiftNumber(dm.connection(), session.LoginDS);

    QWidget main;
    main.setGeometry(0, 0, 1024, 768);
    QList<double> openings, moves;
    const int runs = options.number(QStringLiteral("runs"), 5);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<diary::Denik2007Form> form(diary::DiaryOpening::open(dm, main));
        form->show();
        settle(*form);
        openings << BenchOptions::milliseconds(timer);
        const QString last = dm.SluzbaTable->fieldByName(QStringLiteral("Zaznam")).asString();
        for (const QString &number : {middle, last}) {
            timer.restart();
            form->chooseShift(number);
            settle(*form);
            moves << BenchOptions::milliseconds(timer);
        }
        form->close();
    }
    BenchOptions::print(QStringLiteral("shift_trips"), QString::number(dm.VyjezdyTable->recordCount()));
    BenchOptions::print(QStringLiteral("open_ms"), BenchOptions::joined(openings));
    BenchOptions::print(QStringLiteral("move_ms"), BenchOptions::joined(moves));
    BenchOptions::print(QStringLiteral("peak_kb"), QString::number(BenchOptions::peakKilobytes()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    try {
        return run(BenchOptions(arguments));
    } catch (const dataset::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
