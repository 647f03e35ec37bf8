/*
 * Fills an empty database with one demo month of diary records in a single transaction: the code
 * lists, three accounts and the company settings, then a shift for every centre and day, then
 * notices and a standby schedule. Each day's weather comes from the day index alone, so every
 * centre gets the same weather on the same day. That weather sets the forecast, the weather codes,
 * how many trips run, which vehicle drives each trip and which work and material rows the trip
 * gets. Every choice is a modulo of the day, trip or centre index, so repeated loads give the same
 * rows.
 */
#include "demodata.h"

#include "democodelists.h"
#include "diarywriter.h"
#include "password.h"
#include "rowinserter.h"
#include "seed.h"

#include "dataset/datetime.h"
#include "dataset/error.h"
#include "dataset/transaction.h"

#include <QSqlQuery>

using dataset::DateTime;

namespace datastore {

namespace {

// Drives every per-day choice below; Clear is also the fallback for any pattern letter the switch
// does not name.
enum class Weather { Clear, Cloudy, Snow, Ice };

// The weather of the month, day by day: the same for every centre.
Weather weatherOf(int dayIndex)
{
    // A fixed, plausible December: a snowy first week, a thaw with ice,
    // a calm middle, snow before Christmas and a frosty end.
    static const char pattern[] = "CSSSCIICCLLCSSCIC" "CLSSSCCLLISSCLL";
    // The pattern holds 32 letters, so the 31 December days never wrap; day 1 reads 'S' and is
    // Snow, and an 'L' falls to the default and is Clear.
    switch (pattern[dayIndex % (sizeof pattern - 1)]) {
    case 'S': return Weather::Snow;
    case 'I': return Weather::Ice;
    case 'C': return Weather::Cloudy;
    default: return Weather::Clear;
    }
}

// Gives an integer °C for a day, centre and clock hour: the day's base value, minus the centre
// index modulo 3, minus 3 at night (18:00 to 05:59). Example: day 0, centre 4, hour 20 gives -2 -
// 1 - 3 = -6.
int temperatureOf(int dayIndex, int centreIndex, int hourOfDay)
{
    // The table has 31 entries, one per day, and dayIndex % 31 keeps the index in range.
    const int base[] = {-2, -4, -5, -3, -1, 0, 1, -1, -3, -6, -8, -5, -4, -3, -2, 0,
                        -1, -3, -7, -5, -4, -3, -2, -4, -6, 0, -1, -2, -5, -9, -10};
    const int night = (hourOfDay >= 18 || hourOfDay < 6) ? -3 : 0;
    return base[dayIndex % 31] - centreIndex % 3 + night;
}

const char *forecastOf(Weather w)
{
    switch (w) {
    case Weather::Snow: return "Zataženo, sněžení, přes den -3 až 0 °C, nový sníh 5-10 cm";
    case Weather::Ice: return "Oblačno, mrznoucí mrholení, náledí, kolem 0 °C";
    case Weather::Cloudy: return "Oblačno až zataženo, ojediněle slabé sněžení, -4 až -1 °C";
    case Weather::Clear: return "Jasno až polojasno, ráno mlhy, -6 až 0 °C";
    }
    // Only reached for a value outside the enumerators; the result is still a valid empty C
    // string.
    return "";
}

// The returned text goes into the shift's road-passability entry, written 90 minutes into the
// shift.
const char *passabilityOf(Weather w)
{
    switch (w) {
    case Weather::Snow:
        return "Silnice I. třídy sjízdné se zvýšenou opatrností, na silnicích II. a III. třídy ujetý sníh, "
               "místy sněhové jazyky.";
    case Weather::Ice: return "Na všech silnicích místy náledí, ošetřeno posypem, sjízdné se zvýšenou opatrností.";
    case Weather::Cloudy: return "Silnice sjízdné, místy zbytky rozbředlého sněhu.";
    case Weather::Clear: return "Silnice sjízdné bez omezení, vozovky suché až vlhké.";
    }
    return "";
}

// Number of trips per centre on a day, at most 3; loadTrips relies on that cap to index its three
// departure times. Clear days alternate, with one trip on even day indexes and none on odd ones.
int tripsOf(Weather w, int dayIndex)
{
    switch (w) {
    case Weather::Snow: return 3;
    case Weather::Ice: return 2;
    case Weather::Cloudy: return 1;
    case Weather::Clear: return dayIndex % 2 == 0 ? 1 : 0;
    }
    return 0;
}

struct WeatherCodes {
    const char *cloud, *kind, *character, *intensity;
};

// The code strings go unchanged into each weather report of the shift. The all-"0" fallback only
// applies to a value outside the enumerators.
WeatherCodes codesOf(Weather w)
{
    switch (w) {
    case Weather::Snow: return {"5", "3", "2", "2"};
    case Weather::Ice: return {"4", "5", "1", "1"};
    case Weather::Cloudy: return {"3", "3", "3", "1"};
    case Weather::Clear: return {"1", "0", "0", "0"};
    }
    return {"0", "0", "0", "0"};
}

// Position of the centre in the fixed centre list, found by code; a code that is not in the list
// gives 0, the same offsets as the first centre.
int indexOf(const DemoCentre &centre)
{
    const QList<DemoCentre> &all = DemoCodeLists::centres();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).code == centre.code)
            return i;
    return 0;
}

// An unknown code, such as an empty partner, falls back to the first centre rather than failing.
const DemoCentre &centreByCode(const QString &code)
{
    for (const DemoCentre &c : DemoCodeLists::centres())
        if (c.code == code)
            return c;
    return DemoCodeLists::centres().front();
}

// Work rows of one trip, by the weather and the vehicle.
QList<WorkRow> workOf(Weather w, const DemoVehicle &vehicle, const DemoCircuit &circuit, int variant)
{
    // Roads other than first-class ones are stored as "0". The second row always uses "0", so only
    // the first row names the circuit's road.
    const QString road = circuit.road > 0 ? QString::number(circuit.road) : QStringLiteral("0");
    WorkRow first;
    first.road = road;
    first.circuit = circuit.code;
    // "0" in both material columns marks a row with no material; loadTrips uses that on the first
    // row to skip the loading record.
    first.material = first.material2 = QStringLiteral("0");
    WorkRow second = first;
    second.road = QStringLiteral("0");
    // The tractor check comes first, so a tractor always gets the two ploughing rows whatever the
    // weather.
    if (vehicle.tractor) {
        first.material = QStringLiteral("6");
        first.quantity = 1.5;
        first.ploughKm = 12 + variant;
        first.tractorKm = 18 + variant;
        first.tractorHours = QTime(2, 30);
        second.ploughKm = 6;
        second.tractorKm = 8;
        second.tractorHours = QTime(1, 0);
        return {first, second};
    }
    // Passenger cars, and every vehicle on a clear day, only inspect the road: a single row with
    // no material.
    if (vehicle.passengerCar || w == Weather::Clear) {
        first.inspectionKm = 42 + variant;
        first.transferKm = 4;
        return {first};
    }
    switch (w) {
    case Weather::Snow:
        first.material = QStringLiteral("1");
        // variant is dayIndex % 5, so the quantity cycles 2.5, 3.0, 3.5. Example: variant 2 gives
        // 3.5 and spreadKm 16.
        first.quantity = 2.5 + 0.5 * (variant % 3);
        first.spreadKm = 14 + variant;
        first.spreadPloughKm = 8;
        second.material = QStringLiteral("1");
        second.quantity = 1.0;
        second.material2 = QStringLiteral("5");
        second.quantity2 = 2.0;
        second.spreadKm = 6;
        second.spreadPloughKm = 5;
        second.ploughKm = 4;
        second.transferKm = 3;
        break;
    case Weather::Ice:
        first.material = QStringLiteral("2");
        first.quantity = 1500;
        first.spreadKm = 20 + variant;
        second.material = QStringLiteral("1");
        second.quantity = 1.5;
        second.material2 = QStringLiteral("7");
        second.quantity2 = 300;
        second.spreadKm = 9;
        second.transferKm = 2;
        break;
    default:
        first.material = QStringLiteral("2");
        first.quantity = 800;
        first.spreadKm = 16 + variant;
        second.inspectionKm = 12;
        second.transferKm = 2;
        break;
    }
    return {first, second};
}

// Assumes each centre has at least five vehicles. Index 3 is used on clear days, index 4 on the
// third trip, and indexes 0 and 1 alternate on trips 0 and 1. Clear days have at most one trip, so
// index 3 is only reached there.
const DemoVehicle &vehicleFor(const DemoCentre &centre, Weather w, int trip)
{
    // Spreaders first; the supplier's tractor on the third trip of a snowy
    // day; the passenger car inspects the roads on clear days.
    if (w == Weather::Clear)
        return centre.vehicles.at(3);
    if (trip == 2)
        return centre.vehicles.at(4);
    return centre.vehicles.at(trip % 2);
}

// Own vehicles rotate over every driver but the last; a supplier's vehicle always gets the last
// one. Example: five drivers, day 5, trip 1 gives (5 + 1) % 4 = 2. A centre with a single driver
// would make the modulo divide by zero.
DemoPerson driverFor(const DemoCentre &centre, const DemoVehicle &vehicle, int dayIndex, int trip)
{
    const QList<DemoPerson> drivers = centre.drivers();
    return vehicle.own ? drivers.at((dayIndex + trip) % (drivers.size() - 1)) : drivers.back();
}

int materialCode(const QString &code)
{
    // Turns the material code string of a work row into the integer the loading record takes; a
    // non-numeric string gives 0.
    return code.toInt();
}

} // namespace

// Keeps a reference only, so the connection must outlive this object.
DemoData::DemoData(dataset::Connection &connection) : connection_(connection) {}

qlonglong DemoData::rows(const QString &table) const
{
    // The table name is quoted by the dialect, not bound, because identifiers cannot be query
    // parameters.
    QSqlQuery query = connection_.exec(
        QStringLiteral("SELECT COUNT(*) FROM %1").arg(connection_.dialect().quoteIdentifier(table)));
    // An empty result set counts as 0 rows.
    return query.next() ? query.value(0).toLongLong() : 0;
}

// Says whether the data looks like an earlier demo load: each demo centre must appear exactly once
// with both its code and its name, and at least one shift row must exist.
bool DemoData::holdsDemo() const
{
    const dataset::SqlDialect &d = connection_.dialect();
    for (const DemoCentre &c : DemoCodeLists::centres()) {
        QSqlQuery query = connection_.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                                               .arg(d.quoteIdentifier(QStringLiteral("DS")),
                                                    d.quoteIdentifier(QStringLiteral("DS")),
                                                    d.quoteIdentifier(QStringLiteral("Sidlo"))),
                                           {c.code, c.name});
        // A missing or duplicated centre, or one with a different name, means the data is someone
        // else's.
        if (!query.next() || query.value(0).toLongLong() != 1)
            return false;
    }
    return rows(QStringLiteral("Sluzba")) > 0;
}

DemoData::Outcome DemoData::load()
{
    // Any centre or shift row blocks the load. Data that matches the demo is reported as already
    // present; any other data makes the method throw before anything is written.
    if (rows(QStringLiteral("DS")) > 0 || rows(QStringLiteral("Sluzba")) > 0) {
        if (holdsDemo())
            return Outcome::AlreadyPresent;
        throw dataset::Error(QStringLiteral("Databáze už obsahuje jiná střediska nebo směny; ukázková data lze "
                                            "nahrát jen do databáze bez dat, nic se nezměnilo."));
    }
    // All inserts below share this transaction. commit is only reached when every step has
    // returned, so an exception from any step skips the commit.
    dataset::Transaction transaction(connection_);
    // Runs before the diary rows, which refer to the centres, people, vehicles and circuits it
    // inserts.
    DemoCodeLists(connection_).insert();
    loadAccountsAndSettings();
    DiaryWriter writer(connection_);
    for (const DemoCentre &centre : DemoCodeLists::centres())
        loadCentreMonth(writer, centre);
    loadNotices();
    loadSchedule();
    transaction.commit();
    return Outcome::Loaded;
}

void DemoData::loadAccountsAndSettings() const
{
    const dataset::SqlDialect &d = connection_.dialect();
    // Without a where column the UPDATE has no WHERE clause and sets the column in every row of
    // the table. Only the new value goes through the dialect's toParam; the where value is bound
    // as given.
    const auto update = [&](const QString &table, const QString &column, const QVariant &value,
                            const QString &where = {}, const QVariant &whereValue = {}) {
        QString sql = QStringLiteral("UPDATE %1 SET %2 = ?").arg(d.quoteIdentifier(table), d.quoteIdentifier(column));
        QVariantList params{d.toParam(value)};
        if (!where.isEmpty()) {
            sql += QStringLiteral(" WHERE %1 = ?").arg(d.quoteIdentifier(where));
            params << whereValue;
        }
        connection_.exec(sql, params);
    };
    update(QStringLiteral("Nastav"), QStringLiteral("Rok"), QStringLiteral("2008"));
    update(QStringLiteral("Podnik"), QStringLiteral("Podnik"), QStringLiteral("Správa a údržba silnic Vysočiny (ukázka)"));
    update(QStringLiteral("Podnik"), QStringLiteral("IC"), QStringLiteral("12345678"));
    update(QStringLiteral("Podnik"), QStringLiteral("DIC"), QStringLiteral("CZ12345678"));
    update(QStringLiteral("Podnik"), QStringLiteral("Adresa"), QStringLiteral("Silniční 1, 586 01 Jihlava"));
    // Points the seeded administrator account at centre 21, the same centre as the demo
    // administrator and dispatcher accounts below.
    update(QStringLiteral("PASS"), QStringLiteral("DS"), QStringLiteral("21"), QStringLiteral("userr"),
           QLatin1String(Seed::AdminName));

    // Each account its own salted hash, though they share the default password.
    const auto hash = [] { return PasswordHash::hash(QLatin1String(Seed::DefaultPassword)); };
    // The list order fixes the value order of each insert below.
    RowInserter accounts(connection_, QStringLiteral("PASS"),
                         {QStringLiteral("userr"), QStringLiteral("kod"), QStringLiteral("heslo"), QStringLiteral("DS"),
                          QStringLiteral("JenDS"), QStringLiteral("DatumB"), QStringLiteral("DSXB"),
                          QStringLiteral("DSB"), QStringLiteral("OBB"), QStringLiteral("Od"), QStringLiteral("Do"),
                          QStringLiteral("Popis")},
                         QStringLiteral("ID"));
    // Each account is valid from the first day of the month through its last day, inclusive.
    const QDateTime from = DateTime::fromDate(firstDay());
    const QDateTime to = DateTime::fromDate(firstDay().addDays(dayCount() - 1));
    // hash() is called once per account, so each row gets a separately computed hash even though
    // all three share the default password.
    accounts.insert({QStringLiteral("spravce"), 2, hash(), QStringLiteral("21"), false, true, true, false, false, from, to,
                     QStringLiteral("Správce deníku")});
    accounts.insert({QStringLiteral("dispecer"), 3, hash(), QStringLiteral("21"), true, true, true, false, false, from, to,
                     QStringLiteral("Dispečer Jihlava")});
    accounts.insert({QStringLiteral("host"), 4, hash(), QStringLiteral("11"), true, true, true, false, false, from, to,
                     QStringLiteral("Jen prohlížení")});
}

void DemoData::loadCentreMonth(DiaryWriter &writer, const DemoCentre &centre) const
{
    // Runs one shift per day for dayCount() days, with the day index starting at 0.
    for (int day = 0; day < dayCount(); ++day)
        loadShift(writer, centre, day);
}

void DemoData::loadShift(DiaryWriter &writer, const DemoCentre &centre, int dayIndex) const
{
    const Weather w = weatherOf(dayIndex);
    const QDate day = firstDay().addDays(dayIndex);
    // Every time in the shift is an offset from this start, so a shift spans 24 hours from the
    // centre's shift start and can cross midnight.
    const QDateTime start = DateTime::make(day, centre.shiftStart);
    const auto at = [&](int minutes) { return start.addSecs(qint64(minutes) * 60); };
    const QList<DemoPerson> dispatchers = centre.dispatchers();
    // Needs at least two dispatchers per centre. The two swap day and night duty every day, and
    // the night dispatcher hands over at the start and end of the shift.
    const DemoPerson &dayDispatcher = dispatchers.at(dayIndex % 2);
    const DemoPerson &nightDispatcher = dispatchers.at((dayIndex + 1) % 2);
    // All rows of the shift carry the same audit stamp, set five minutes after the shift starts
    // and credited to the demo dispatcher account.
    const AuditStamp stamp{start.addSecs(300), QStringLiteral("dispecer"), QStringLiteral("3")};

    // The shift number is the day index plus one, so 1 through dayCount().
    const ShiftRef shift = writer.shift(centre.code, dayIndex + 1, day, centre.shiftStart,
                                        QString::fromUtf8(forecastOf(w)),
                                        QStringLiteral("V noci %1 °C").arg(temperatureOf(dayIndex, indexOf(centre), 0)),
                                        true, stamp); // no demo shift is closed
    writer.dispatcher(shift, dayDispatcher.number, at(0), at(12 * 60), stamp);
    writer.dispatcher(shift, nightDispatcher.number, at(12 * 60), at(24 * 60), stamp);
    // On days 3, 10, 17, 24 and 31 the partner centre's first dispatcher helps from hour 8 to hour
    // 12.
    if (dayIndex % 7 == 3) {
        const DemoCentre &partner = centreByCode(centre.partner);
        writer.externalDispatcher(shift, partner.code, partner.dispatchers().front().number, at(8 * 60),
                                  at(12 * 60), stamp);
    }
    const WeatherCodes codes = codesOf(w);
    // Three reports, at 0, 8 and 16 hours. The temperature takes the real clock hour, so with a
    // 06:00 start the reports fall at 6, 14 and 22, and only the last one gets the night drop.
    for (int report = 0; report < 3; ++report) {
        const QDateTime when = at(report * 8 * 60);
        WeatherRow row{when, report == 0 ? QStringLiteral("ČHMÚ") : dayDispatcher.name, centre.code,
                       QString::number(temperatureOf(dayIndex, indexOf(centre), when.time().hour())),
                       QLatin1String(codes.cloud), QString::number((dayIndex + report) % 10),
                       QString::number(w == Weather::Snow ? 3 + report % 2 : 1 + report % 2),
                       QLatin1String(codes.intensity), QLatin1String(codes.character), QLatin1String(codes.kind),
                       report == 0 ? QStringLiteral("Ranní hlášení") : QString(),
                       w == Weather::Snow && report == 1};
        writer.weather(shift, row, stamp);
    }
    // The handover opens the shift's events and the closing handover at 24 h minus 5 min ends
    // them, with the trips' events written in between.
    writer.event(shift, {at(0), centre.code, nightDispatcher.name, dayDispatcher.name,
                         QStringLiteral("Převzetí služby"), {}, {}, false, {}}, stamp);
    if (w == Weather::Ice)
        writer.event(shift, {at(30), centre.code, QStringLiteral("ČHMÚ"), dayDispatcher.name,
                             QStringLiteral("Výstraha ČHMÚ před náledím"), QStringLiteral("Platí do rána"), {}, true, {}},
                     stamp);
    loadTrips(writer, centre, shift, dayIndex, stamp);
    writer.event(shift, {at(24 * 60 - 5), centre.code, nightDispatcher.name, {}, QStringLiteral("Předání služby"), {}, {},
                         false, {}},
                 stamp);

    const QList<DemoPerson> drivers = centre.drivers();
    // Only the first four drivers take standby duty, so each centre needs at least four. Early
    // standby goes to the driver two ahead in the rotation and late standby to the one three
    // ahead.
    writer.standby(shift, {centre.code, drivers.at((dayIndex + 2) % 4).number, QStringLiteral("1"), at(0), at(8 * 60),
                           true},
                   stamp);
    writer.standby(shift, {centre.code, drivers.at((dayIndex + 3) % 4).number, QStringLiteral("3"), at(16 * 60),
                           at(24 * 60), false},
                   stamp);
    writer.passability(shift, at(90), dayDispatcher.name, QString::fromUtf8(passabilityOf(w)), stamp);
    // Workshop work falls on days where dayIndex % 5 == 2, repairing with the driver at dayIndex %
    // 4.
    if (dayIndex % 5 == 2)
        writer.workshop(shift, drivers.at(dayIndex % 4).number, centre.code, at(2 * 60), at(6 * 60),
                        QStringLiteral("Výměna břitu radlice, seřízení sypače"), stamp);
    // On days 4, 14 and 24 the last driver hands material from the depot into vehicle 4, and the
    // material code cycles with the centre index.
    if (dayIndex % 10 == 4)
        writer.loading(shift, {drivers.back().number, centre.depot, centre.vehicles.at(4).code,
                               QString::number(1 + indexOf(centre) % 3), QStringLiteral("Výdej obci"), 6, 3.0, false,
                               at(3 * 60)},
                       stamp);
}

void DemoData::loadTrips(DiaryWriter &writer, const DemoCentre &centre, const ShiftRef &shift, int dayIndex,
                         const AuditStamp &stamp) const
{
    const Weather w = weatherOf(dayIndex);
    const QDateTime start = DateTime::make(firstDay().addDays(dayIndex), centre.shiftStart);
    // Departures are 1, 5 and 14 hours after the shift starts, one for each possible trip.
    const int departures[] = {60, 5 * 60, 14 * 60};
    for (int t = 0; t < tripsOf(w, dayIndex); ++t) {
        const DemoVehicle &vehicle = vehicleFor(centre, w, t);
        const DemoPerson driver = driverFor(centre, vehicle, dayIndex, t);
        // The circuit rotates with the day and the trip, so consecutive trips on a day use
        // different circuits whenever the centre has more than one.
        const DemoCircuit &circuit = centre.circuits.at((dayIndex + t) % centre.circuits.size());
        const QList<WorkRow> work = workOf(w, vehicle, circuit, dayIndex % 5);
        const QDateTime departure = start.addSecs(qint64(departures[t]) * 60);
        TripRow trip;
        trip.dsp = centre.code;
        trip.owner = vehicle.owner;
        trip.ownerName = vehicle.ownerName;
        trip.own = vehicle.own;
        trip.driver = driver.number;
        trip.vehicle = vehicle.code;
        trip.circuit = circuit.code;
        // The trip is announced 30 minutes before departure and loaded 15 minutes before it. A
        // tractor is out four hours, any other vehicle three.
        trip.announced = departure.addSecs(-30 * 60);
        trip.loaded = departure.addSecs(-15 * 60);
        trip.departure = departure;
        trip.back = departure.addSecs(vehicle.tractor ? 4 * 3600 : 3 * 3600);
        // The sheet number joins the shift's zaznam value and the 1-based trip number, for example
        // "<zaznam>/2" for the second trip.
        trip.sheet = QStringLiteral("%1/%2").arg(shift.zaznam).arg(t + 1);
        // Only the first trip of day index 16 carries a breakdown state.
        trip.state = dayIndex == 16 && t == 0 ? QStringLiteral("Porucha hydrauliky sypače") : QString();
        // The trip row records how many work rows follow, so it has to be set before the trip is
        // written.
        trip.workRows = int(work.size());
        // The returned trip id links the work rows and the departure event to this trip.
        const qlonglong id = writer.trip(shift, trip, stamp);
        for (const WorkRow &row : work)
            writer.work(shift, id, row, stamp);
        writer.event(shift, {departure, centre.code, {}, driver.name,
                             QStringLiteral("Výjezd na posyp dle operačního plánu"), circuit.route, vehicle.code, false,
                             id},
                     stamp);
        // A first work row with material "0" means an inspection trip, which loads nothing.
        // Tractor trips do load, because their first row has material.
        if (work.front().material != QLatin1String("0"))
            writer.loading(shift, {driver.number, centre.depot, vehicle.code, centre.code, {},
                                   materialCode(work.front().material), work.front().quantity, true, trip.loaded},
                           stamp);
    }
}

void DemoData::loadNotices() const
{
    RowInserter notices(connection_, QStringLiteral("Poznamka"),
                        {QStringLiteral("Datum"), QStringLiteral("Cas"), QStringLiteral("Text"), QStringLiteral("sDatumP"),
                         QStringLiteral("sDatumE"), QStringLiteral("sUser"), QStringLiteral("sKod"), QStringLiteral("Im")},
                        QStringLiteral("ID"));
    struct Notice {
        int day;
        const char *text;
    };
    for (const Notice &n : {Notice{1, "Od 1. 12. platí operační plán zimní údržby 2008/2009. Pohotovosti hlaste "
                                      "dispečinku do 14:00 předchozího dne."},
                            Notice{15, "Sklad Telč: zásoba soli do konce týdne, objednávka podána."},
                            Notice{23, "O svátcích posílena pohotovost na silnicích I. třídy, viz harmonogram."}}) {
        // Each notice is dated on its day of the month at 07:30, and the same moment fills the
        // date, time and both audit timestamps.
        const QDateTime when = DateTime::make(firstDay().addDays(n.day - 1), QTime(7, 30));
        notices.insert({DateTime::fromDate(when.date()), DateTime::fromTime(when.time()), QString::fromUtf8(n.text), when,
                        when, QStringLiteral("spravce"), QStringLiteral("2"), false});
    }
}

void DemoData::loadSchedule() const
{
    RowInserter schedule(connection_, QStringLiteral("PohotH"),
                         {QStringLiteral("DS"), QStringLiteral("DSP"), QStringLiteral("OsCislo"), QStringLiteral("OdP"),
                          QStringLiteral("DoP"), QStringLiteral("Datum"), QStringLiteral("V1"), QStringLiteral("sDatumP"),
                          QStringLiteral("sDatumE"), QStringLiteral("sUser"), QStringLiteral("sKod"),
                          QStringLiteral("Poznamka"), QStringLiteral("Im"), QStringLiteral("TRI")},
                         QStringLiteral("Id"));
    // The schedule is built only for centre 21 and uses its first four drivers.
    const DemoCentre &centre = centreByCode(QStringLiteral("21"));
    const QList<DemoPerson> drivers = centre.drivers();
    // Every planned row carries the same fixed planning timestamp, set before the month begins.
    const QDateTime planned = DateTime::make(QDate(2008, 11, 25), QTime(10, 0));
    for (int day = 0; day < dayCount(); ++day) {
        const QDateTime date = DateTime::fromDate(firstDay().addDays(day));
        // The day slot, 06:00 to 14:00, goes to the driver at day % 4.
        schedule.insert({centre.code, centre.code, drivers.at(day % 4).number, DateTime::fromTime(QTime(6, 0)),
                         DateTime::fromTime(QTime(14, 0)), date, QStringLiteral("1"), planned, planned,
                         QStringLiteral("spravce"), QStringLiteral("2"), QVariant(), false, true});
        // The night slot runs from 22:00 to 06:00 of the next day and goes to the following driver
        // in the rotation; day indexes 23 and 24 carry a holiday note.
        schedule.insert({centre.code, centre.code, drivers.at((day + 1) % 4).number, DateTime::fromTime(QTime(22, 0)),
                         DateTime::fromTime(QTime(6, 0)), date, QStringLiteral("3"), planned, planned,
                         QStringLiteral("spravce"), QStringLiteral("2"),
                         day == 23 || day == 24 ? QVariant(QStringLiteral("Svátek")) : QVariant(), false, false});
    }
}

} // namespace datastore
