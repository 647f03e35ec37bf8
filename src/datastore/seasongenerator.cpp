/*
 * Fills the database with a generated demo season of shifts, trips and work rows, continuing after
 * the latest existing shift day. generate() opens one transaction, inserts the demo code lists
 * when DS is empty, then for each demo centre writes one shift per day with a dispatcher and a
 * weather row through DiaryWriter. It spreads the requested trips evenly over all shifts and
 * queues work rows for each trip key the writer returns; everything, code lists included, is
 * committed together after the writer is flushed.
 */
#include "seasongenerator.h"

#include "democodelists.h"
#include "diarywriter.h"

#include "dataset/datetime.h"
#include "dataset/error.h"
#include "dataset/transaction.h"

#include <QSqlQuery>

using dataset::DateTime;

namespace datastore {

namespace {

// The work row of the n-th trip: salt with grit now and then, on the
// circuit's first-class road or on another road.
WorkRow workRow(const DemoCircuit &circuit, qlonglong trip, int row)
{
    // Values cycle with the trip number; e.g. trip 6, row 0 gets 1.0 + 2 × 0.5 = 2.0 of material
    // 1, 1.5 of material 5 because 6 % 3 is 0, 8 + 6 = 14 spread km and 6 % 5 = 1 plough km.
    WorkRow work;
    work.circuit = circuit.code;
    // Only the first row of a trip uses the circuit's road, and only when it has one; other rows
    // get road 0.
    work.road = row == 0 && circuit.road > 0 ? QString::number(circuit.road) : QStringLiteral("0");
    work.material = QStringLiteral("1");
    work.quantity = 1.0 + double(trip % 4) * 0.5;
    work.material2 = trip % 3 == 0 ? QStringLiteral("5") : QStringLiteral("0");
    work.quantity2 = trip % 3 == 0 ? 1.5 : 0.0;
    work.spreadKm = 8 + double((trip + row) % 12);
    work.spreadPloughKm = double(trip % 5);
    work.transferKm = 2;
    return work;
}

} // namespace

SeasonGenerator::SeasonGenerator(dataset::Connection &connection) : connection_(connection) {}

qlonglong SeasonGenerator::rows(const QString &table) const
{
    QSqlQuery query = connection_.exec(
        QStringLiteral("SELECT COUNT(*) FROM %1").arg(connection_.dialect().quoteIdentifier(table)));
    return query.next() ? query.value(0).toLongLong() : 0;
}

QDate SeasonGenerator::firstFreeDay() const
{
    const dataset::SqlDialect &d = connection_.dialect();
    QSqlQuery query = connection_.exec(QStringLiteral("SELECT MAX(%1) FROM %2")
                                           .arg(d.quoteIdentifier(QStringLiteral("ZDne")),
                                                d.quoteIdentifier(QStringLiteral("Sluzba"))));
    if (query.next() && !query.value(0).isNull()) {
        const QVariant last = query.value(0);
        // A text value is parsed by DateTime::fromStorage, any other value is read as a date-time.
        const auto parsed = last.typeId() == QMetaType::QString ? DateTime::fromStorage(last.toString())
                                                                : std::optional<QDateTime>(last.toDateTime());
        if (parsed && parsed->isValid())
            return parsed->date().addDays(1);
    }
    // An empty shift table, or a date that cannot be read, starts at this fixed day.
    return QDate(2008, 11, 1);
}

int SeasonGenerator::nextShiftNumber(const QString &ds) const
{
    const dataset::SqlDialect &d = connection_.dialect();
    QSqlQuery query = connection_.exec(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                                           .arg(d.quoteIdentifier(QStringLiteral("Zaznam")),
                                                d.quoteIdentifier(QStringLiteral("Sluzba")),
                                                d.quoteIdentifier(QStringLiteral("DS"))),
                                       {ds});
    // With no shifts for this DS, MAX gives NULL, which reads as 0, so numbering starts at 1.
    return query.next() ? query.value(0).toInt() + 1 : 1;
}

SeasonGenerator::Result SeasonGenerator::generate(qlonglong trips, int workRowsPerTrip)
{
    // Zero is allowed; zero trips still writes every shift.
    if (trips < 0 || workRowsPerTrip < 0)
        throw dataset::Error(QStringLiteral("Počet výjezdů i výkonů na výjezd musí být nezáporný."));
    const QList<DemoCentre> &centres = DemoCodeLists::centres();
    Result result;
    result.firstDay = firstFreeDay();
    result.lastDay = result.firstDay.addDays(SeasonDays - 1);
    // Trips are spread over the shifts of all centres together, not per centre.
    const qlonglong shifts = qlonglong(SeasonDays) * centres.size();

    dataset::Transaction transaction(connection_);
    if (rows(QStringLiteral("DS")) == 0)
        DemoCodeLists(connection_).insert();
    DiaryWriter writer(connection_);
    qlonglong shiftIndex = 0;
    qlonglong tripIndex = 0;
    for (const DemoCentre &centre : centres) {
        // Shift numbers continue per centre from its highest existing Zaznam.
        int zaznam = nextShiftNumber(centre.code);
        const QList<DemoPerson> drivers = centre.drivers();
        for (int dayIndex = 0; dayIndex < SeasonDays; ++dayIndex, ++shiftIndex) {
            const QDate day = result.firstDay.addDays(dayIndex);
            const QDateTime start = DateTime::make(day, centre.shiftStart);
            const AuditStamp stamp{start, QStringLiteral("generator"), QStringLiteral("3")};
            const ShiftRef shift = writer.shift(centre.code, zaznam++, day, centre.shiftStart, {}, {}, true, stamp);
            // Dispatchers alternate by day between the centre's first two; drivers, vehicles and
            // circuits below rotate by the running trip number n, so they keep cycling across
            // shifts and centres.
            writer.dispatcher(shift, centre.dispatchers().at(dayIndex % 2).number, start, start.addDays(1), stamp);
            writer.weather(shift,
                           {start, QStringLiteral("ČHMÚ"), centre.code, QString::number(-(dayIndex % 9)),
                            QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"),
                            QStringLiteral("2"), QStringLiteral("3"), {}, false},
                           stamp);
            ++result.shifts;
            // Each shift gets the quotient, and the first trips % shifts shifts one more; e.g. 10
            // trips over 4 shifts give 3, 3, 2 and 2.
            const qlonglong count = trips / shifts + (shiftIndex < trips % shifts ? 1 : 0);
            QList<TripRow> shiftTrips;
            QList<const DemoCircuit *> circuits;
            for (qlonglong t = 0; t < count; ++t) {
                const qlonglong n = tripIndex + t;
                const DemoVehicle &vehicle = centre.vehicles.at(int(n % 3));
                const DemoCircuit &circuit = centre.circuits.at(int(n % centre.circuits.size()));
                // Departures step 97 minutes apart and wrap at 1380 minutes after the shift start;
                // e.g. t = 15 gives 1455 % 1380 = 75 minutes.
                const QDateTime departure = start.addSecs((t * 97 % 1380) * 60);
                TripRow trip;
                trip.dsp = centre.code;
                trip.owner = vehicle.owner;
                trip.ownerName = vehicle.ownerName;
                trip.own = vehicle.own;
                trip.driver = drivers.at(int(n % 4)).number;
                trip.vehicle = vehicle.code;
                trip.circuit = circuit.code;
                trip.announced = trip.loaded = departure;
                trip.departure = departure;
                trip.back = departure.addSecs(3 * 3600);
                trip.workRows = workRowsPerTrip;
                shiftTrips << trip;
                circuits << &circuit;
            }
            // Trips are written first because work rows need their keys; keys pair with circuits
            // by position, and tripIndex advances once per key, matching n in the loop above.
            const QList<qlonglong> keys = writer.trips(shift, shiftTrips, stamp);
            for (qsizetype t = 0; t < keys.size(); ++t, ++tripIndex) {
                for (int r = 0; r < workRowsPerTrip; ++r)
                    writer.queueWork(shift, keys.at(t), workRow(*circuits.at(t), tripIndex, r), stamp);
                ++result.trips;
                result.workRows += workRowsPerTrip;
            }
        }
    }
    // Queued work rows are written here, before the row count is taken and the transaction
    // committed.
    writer.flush();
    result.rows = writer.rowCount();
    transaction.commit();
    return result;
}

} // namespace datastore
