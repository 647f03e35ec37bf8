/*
 * Builds a fixed demonstration data set and writes it, together with the program's code-list
 * vocabularies, into a database through RowInserter. Six constant centre seeds are expanded by
 * index arithmetic into centres with staff, vehicles and circuits. centres() computes this list
 * once and caches it in a function-local static, so every insert step sees the same rows. insert()
 * writes the lists in a fixed order: areas and centres, owners, staff and vehicles, circuits and
 * roads, depots and customers, weather and shift vocabularies, and web pages. Most tables get the
 * same four audit values appended to each row.
 */
#include "democodelists.h"

#include "rowinserter.h"

#include "dataset/datetime.h"

#include <QDateTime>

using dataset::DateTime;

namespace datastore {

namespace {

struct CentreSeed {
    const char *code;
    const char *name;
    int startHour;
    const char *depotName;
    const char *partner;
    const char *roadMaster; // OS code of the area
    const char *supplier;   // CV code of the area's supplier
    // width is the carriageway width that is written to Sirka.
    struct {
        const char *route;
        double width;
        int road;
    } circuits[3];
};

// A start hour of 0 makes that centre's shift start at midnight.
const CentreSeed Centres[] = {
    {"11", "Havlíčkův Brod", 6, "Sklad H. Brod", "12", "HB", "01",
     {{"I/38 H. Brod - Štoky", 7.5, 38}, {"I/34 H. Brod - Pohled", 7.5, 34}, {"II/350 Přibyslav - Polná", 6.0, 0}}},
    {"12", "Chotěboř", 6, "Sklad Chotěboř", "11", "HB", "01",
     {{"I/34 Chotěboř - Ždírec", 7.0, 34}, {"II/344 Chotěboř - Libice", 6.0, 0},
      {"III/3453 Chotěboř - Sobíňov", 5.5, 0}}},
    {"21", "Jihlava", 6, "Sklad Jihlava", "22", "JI", "02",
     {{"I/38 Jihlava - Kosov", 7.5, 38}, {"II/602 Jihlava - V. Beranov", 6.5, 0},
      {"III/13120 Jihlava - Hybrálec", 5.0, 0}}},
    {"22", "Telč", 7, "Sklad Telč", "21", "JI", "02",
     {{"I/23 Telč - Mrákotín", 7.0, 23}, {"II/406 Telč - Dačice", 6.0, 0}, {"III/11257 Telč - Řásná", 5.0, 0}}},
    {"31", "Třebíč", 6, "Sklad Třebíč", "32", "TR", "03",
     {{"I/23 Třebíč - Kožichovice", 7.5, 23}, {"II/360 Třebíč - Okříšky", 6.5, 0},
      {"II/351 Třebíč - Přibyslavice", 6.0, 0}}},
    {"32", "Náměšť nad Oslavou", 0, "Sklad Náměšť", "31", "TR", "03",
     {{"I/23 Náměšť - Vícenice", 7.0, 23}, {"II/392 Náměšť - Kralice", 6.0, 0},
      {"III/3926 Náměšť - Kramolín", 5.5, 0}}},
};

const char *const RoadMasters[][2] = {{"HB", "CM Havlíčkův Brod"}, {"JI", "CM Jihlava"}, {"TR", "CM Třebíč"}};
const char *const Suppliers[][2] = {{"01", "AGRO Vysočina a.s."}, {"02", "ZD Telč a.s."}, {"03", "Kraus doprava s.r.o."}};
const char *const Areas[][2] = {{"1", "Havlíčkobrodsko"}, {"2", "Jihlavsko"}, {"3", "Třebíčsko"}};

const char *const Surnames[] = {"Novák",   "Svoboda", "Novotný", "Dvořák",  "Černý",    "Procházka", "Kučera",
                                "Veselý",  "Horák",   "Němec",   "Pokorný", "Marek",    "Pospíšil",  "Hájek",
                                "Jelínek", "Král",    "Růžička", "Beneš",   "Fiala",    "Sedláček",  "Doležal",
                                "Zeman",   "Kolář",   "Navrátil", "Čermák", "Vaněk",    "Urban",     "Blažek",
                                "Kříž",    "Kovář",   "Bartoš",  "Vlček",   "Polák",    "Musil",     "Kopecký",
                                "Šimek",   "Konečný", "Malý",    "Holub",   "Štěpánek", "Kadlec",    "Dostál"};
const char *const FirstNames[] = {"Jan",     "Petr",    "Josef",     "Pavel",  "Jiří",   "Martin",
                                  "Tomáš",   "Jaroslav", "Miroslav", "Zdeněk", "Václav", "Michal",
                                  "František", "Karel",  "Milan",    "Libor",  "Lukáš",  "Radek"};

struct VehicleSeed {
    const char *type;
    bool passengerCar;
};
const VehicleSeed OwnVehicles[] = {
    {"Tatra 815 S1 sypač", false}, {"MAN TGS 26.360 sypač", false}, {"Multicar M26 sypač", false},
    {"Škoda Octavia", true}};

constexpr int DispatchersPerCentre = 2;
constexpr int OwnDriversPerCentre = 4;

// The lookup is linear over code/name pairs. An unknown code gives an empty name rather than
// failing.
const char *nameOf(const char *const (*pairs)[2], qsizetype count, const QString &code)
{
    for (qsizetype i = 0; i < count; ++i)
        if (code == QLatin1String(pairs[i][0]))
            return pairs[i][1];
    return "";
}

// The person number is the centre code, then "1", then n. For centre "11" and n = 3 this gives
// "1113", and it stays this length because n runs only from 1 to 7.
DemoPerson person(int centreIndex, int n, const CentreSeed &seed)
{
    DemoPerson p;
    p.number = QLatin1String(seed.code) + QStringLiteral("1%1").arg(n);
    // These are modular picks from 42 surnames and 18 first names. For centre index 0 and n = 1,
    // surname index is (0 + 5) % 42 = 5 and first-name index is (0 + 7) % 18 = 7.
    const int surname = (centreIndex * 7 + n * 5) % int(std::size(Surnames));
    const int first = (centreIndex * 3 + n * 7) % int(std::size(FirstNames));
    p.name = QString::fromUtf8(Surnames[surname]) + QLatin1Char(' ') + QString::fromUtf8(FirstNames[first]);
    // Both trailing groups are 100 plus a remainder mod 900, so each is a three-digit number from
    // 100 to 999.
    p.phone = QStringLiteral("+420 56%1 %2 %3")
                  .arg(centreIndex + 1)
                  .arg(100 + (centreIndex * 37 + n * 53) % 900)
                  .arg(100 + (centreIndex * 71 + n * 29) % 900);
    // n 1 and 2 are dispatchers, n 1 to 6 are own staff, and n 7 is the one contract driver, whose
    // owner is the area's supplier instead of its road master.
    p.dispatcher = n <= DispatchersPerCentre;
    p.own = n <= DispatchersPerCentre + OwnDriversPerCentre;
    p.owner = QLatin1String(p.own ? seed.roadMaster : seed.supplier);
    return p;
}

DemoCentre centreOf(int index, const CentreSeed &seed)
{
    DemoCentre c;
    c.code = QLatin1String(seed.code);
    c.name = QString::fromUtf8(seed.name);
    c.shiftStart = QTime(seed.startHour, 0);
    c.depot = c.code;
    c.partner = QLatin1String(seed.partner);
    // Seven people per centre: two dispatchers, four own drivers and one contractor.
    for (int n = 1; n <= DispatchersPerCentre + OwnDriversPerCentre + 1; ++n)
        c.staff << person(index, n, seed);
    const QString roadMasterName = QString::fromUtf8(nameOf(RoadMasters, std::size(RoadMasters),
                                                            QLatin1String(seed.roadMaster)));
    int n = 1;
    for (const VehicleSeed &v : OwnVehicles) {
        DemoVehicle vehicle;
        // For centre "11" at index 0, the first own vehicle gets code "1151" and plate "1J1 1197",
        // since 1000 + 0 * 731 + 1 * 197 = 1197.
        vehicle.code = c.code + QStringLiteral("5%1").arg(n);
        vehicle.plate = QStringLiteral("%1J%2 %3").arg(1 + index % 9).arg(n).arg(1000 + index * 731 + n * 197);
        vehicle.type = QString::fromUtf8(v.type);
        vehicle.owner = QLatin1String(seed.roadMaster);
        vehicle.ownerName = roadMasterName;
        vehicle.passengerCar = v.passengerCar;
        c.vehicles << vehicle;
        ++n;
    }
    // The single tractor per centre belongs to the supplier, uses code suffix "81", and takes its
    // owner name from Suppliers.
    DemoVehicle tractor;
    tractor.code = c.code + QStringLiteral("81");
    tractor.plate = QStringLiteral("%1J8 %2").arg(1 + index % 9).arg(2000 + index * 313);
    tractor.type = QStringLiteral("Zetor Forterra");
    tractor.own = false;
    tractor.owner = QLatin1String(seed.supplier);
    tractor.ownerName = QString::fromUtf8(nameOf(Suppliers, std::size(Suppliers), tractor.owner));
    tractor.tractor = true;
    c.vehicles << tractor;
    // Circuit codes are the centre code with a suffix, for example "11-1" through "11-3".
    for (int i = 0; i < 3; ++i)
        c.circuits << DemoCircuit{c.code + QStringLiteral("-%1").arg(i + 1),
                                  QString::fromUtf8(seed.circuits[i].route), seed.circuits[i].width,
                                  seed.circuits[i].road};
    return c;
}

// Code lists were entered by the administrator before the season.
QDateTime listStamp()
{
    return DateTime::make(QDate(2008, 10, 20), QTime(9, 0));
}

// The four values line up with the four columns added by withAuditColumns, so a row passed here
// must have exactly four fewer values than its column list.
QVariantList withStamp(QVariantList values)
{
    values << listStamp() << listStamp() << QStringLiteral("Admin") << QStringLiteral("1");
    return values;
}

QStringList withAuditColumns(QStringList columns)
{
    columns << QStringLiteral("sDatumP") << QStringLiteral("sDatumE") << QStringLiteral("sUser")
            << QStringLiteral("sKod");
    return columns;
}

// A code list of (code, text) pairs, or (code, text, text) triples.
void insertPairs(const dataset::Connection &connection, const QString &table, const QStringList &columns,
                 const QList<QStringList> &rows)
{
    RowInserter inserter(connection, table, columns);
    for (const QStringList &row : rows) {
        QVariantList values;
        for (const QString &value : row)
            values << value;
        inserter.insert(values);
    }
}

// This turns UTF-8 literals into QStrings so that the Czech texts keep their diacritics.
QStringList u(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *t : texts)
        list << QString::fromUtf8(t);
    return list;
}

} // namespace

QList<DemoPerson> DemoCentre::dispatchers() const
{
    QList<DemoPerson> list;
    for (const DemoPerson &p : staff)
        if (p.dispatcher)
            list << p;
    return list;
}

// Every person who is not a dispatcher counts as a driver, so this list includes the contract
// driver: five per centre.
QList<DemoPerson> DemoCentre::drivers() const
{
    QList<DemoPerson> list;
    for (const DemoPerson &p : staff)
        if (!p.dispatcher)
            list << p;
    return list;
}

const QList<DemoCentre> &DemoCodeLists::centres()
{
    // Indices follow the order of Centres, which lets insertDepotsAndCustomers read Centres[index]
    // in step with this list.
    static const QList<DemoCentre> list = [] {
        QList<DemoCentre> result;
        int index = 0;
        for (const CentreSeed &seed : Centres)
            result << centreOf(index++, seed);
        return result;
    }();
    return list;
}

DemoCodeLists::DemoCodeLists(const dataset::Connection &connection) : connection_(connection) {}

void DemoCodeLists::insert() const
{
    insertAreasAndCentres();
    insertOwners();
    insertStaffAndVehicles();
    insertCircuitsAndRoads();
    insertDepotsAndCustomers();
    insertWeatherVocabulary();
    insertShiftVocabulary();
    insertWebPages();
}

void DemoCodeLists::insertAreasAndCentres() const
{
    RowInserter areas(connection_, QStringLiteral("Oblast"),
                      withAuditColumns({QStringLiteral("Oblast"), QStringLiteral("Oblast_Popis"), QStringLiteral("Im")}),
                      QStringLiteral("ID"));
    for (const auto &area : Areas)
        areas.insert(withStamp({QLatin1String(area[0]), QString::fromUtf8(area[1]), false}));
    RowInserter centreRows(connection_, QStringLiteral("DS"),
                        withAuditColumns({QStringLiteral("DS"), QStringLiteral("Sidlo"), QStringLiteral("Poznamka"),
                                          QStringLiteral("KM")}),
                        QStringLiteral("ID"));
    // The compound assignment yields the new value, so the first centre gets 447 and each next
    // centre 37 more.
    int km = 410;
    for (const DemoCentre &c : centres())
        centreRows.insert(withStamp({c.code, c.name, QStringLiteral("Dispečink %1").arg(c.name), km += 37}));
}

void DemoCodeLists::insertOwners() const
{
    RowInserter roadMasters(connection_, QStringLiteral("OS"),
                            withAuditColumns({QStringLiteral("OS"), QStringLiteral("Sidlo"), QStringLiteral("Poznamka")}),
                            QStringLiteral("ID"));
    for (const auto &os : RoadMasters)
        roadMasters.insert(withStamp({QLatin1String(os[0]), QString::fromUtf8(os[1]), QVariant()}));
    RowInserter suppliers(connection_, QStringLiteral("CV"),
                          withAuditColumns({QStringLiteral("CD"), QStringLiteral("Vlastnik"), QStringLiteral("OSV")}),
                          QStringLiteral("ID"));
    for (const auto &cv : Suppliers) {
        QVariantList values = withStamp({QLatin1String(cv[0]), QString::fromUtf8(cv[1]), QVariant()});
        // With three values before the stamp, index 5 falls on sUser, because the stamp values sit
        // at 3 and 4.
        values[5] = QStringLiteral("A"); // sUser of CV is one character wide
        suppliers.insert(values);
    }
}

void DemoCodeLists::insertStaffAndVehicles() const
{
    RowInserter staff(connection_, QStringLiteral("MzdyKmen"),
                      withAuditColumns({QStringLiteral("DS"), QStringLiteral("OSCISLO"), QStringLiteral("Jmeno"),
                                        QStringLiteral("Telefon"), QStringLiteral("Disp"), QStringLiteral("SUS"),
                                        QStringLiteral("CV"), QStringLiteral("Poznamka"), QStringLiteral("AK"),
                                        QStringLiteral("IM")}),
                      QStringLiteral("ID"));
    RowInserter vehicles(connection_, QStringLiteral("Ciselnik"),
                         withAuditColumns({QStringLiteral("SPZ"), QStringLiteral("DS"), QStringLiteral("SPZZ"),
                                           QStringLiteral("Typ_Vozidla"), QStringLiteral("SUS"), QStringLiteral("CV"),
                                           QStringLiteral("Poznamka"), QStringLiteral("Ak"), QStringLiteral("Im"),
                                           QStringLiteral("Osobni")}),
                         QStringLiteral("ID"));
    for (const DemoCentre &c : centres()) {
        // The SUS column receives p.own, so own staff are written as true and the contractor as
        // false. Only the contractor gets a note.
        for (const DemoPerson &p : c.staff)
            staff.insert(withStamp({c.code, p.number, p.name, p.phone, p.dispatcher, p.own, p.owner,
                                    p.own ? QVariant() : QVariant(QStringLiteral("Smluvní řidič")), false, false}));
        for (const DemoVehicle &v : c.vehicles)
            vehicles.insert(withStamp({v.code, c.code, v.plate, v.type, v.own, v.owner,
                                       v.tractor ? QVariant(QStringLiteral("Smluvní traktor s radlicí")) : QVariant(),
                                       false, false, v.passengerCar}));
    }
}

void DemoCodeLists::insertCircuitsAndRoads() const
{
    RowInserter circuits(connection_, QStringLiteral("Okruhy"),
                         withAuditColumns({QStringLiteral("DS"), QStringLiteral("Okruh"), QStringLiteral("Mistopis"),
                                           QStringLiteral("Sirka"), QStringLiteral("Poznamka"), QStringLiteral("IM")}),
                         QStringLiteral("ID"));
    for (const DemoCentre &c : centres())
        for (const DemoCircuit &k : c.circuits)
            circuits.insert(withStamp({c.code, k.code, k.route, k.width,
                                       k.road > 0 ? QVariant(QStringLiteral("I. třída")) : QVariant(), false}));
    RowInserter roads(connection_, QStringLiteral("CSilnic"),
                      withAuditColumns({QStringLiteral("CSilnice"), QStringLiteral("Silnice"), QStringLiteral("OSV"),
                                        QStringLiteral("Im")}),
                      QStringLiteral("ID"));
    // These road numbers are stored as integers in CSilnice, each with the matching "I/n" label.
    for (int road : {19, 23, 34, 37, 38})
        roads.insert(withStamp({road, QStringLiteral("I/%1").arg(road), QVariant(), false}));
}

void DemoCodeLists::insertDepotsAndCustomers() const
{
    RowInserter depots(connection_, QStringLiteral("MNAKL"),
                       withAuditColumns({QStringLiteral("SK"), QStringLiteral("Nazev_Nakl"), QStringLiteral("DS"),
                                         QStringLiteral("Poznamka")}),
                       QStringLiteral("ID"));
    int index = 0;
    // The depot code equals the centre code, and index keeps Centres in step with centres().
    for (const DemoCentre &c : centres())
        depots.insert(withStamp({c.depot, QString::fromUtf8(Centres[index++].depotName), c.code,
                                 QStringLiteral("Sůl, drť a solanka")}));
    RowInserter customers(connection_, QStringLiteral("Odber"),
                          withAuditColumns({QStringLiteral("ODB"), QStringLiteral("Odberatel"), QStringLiteral("Poznamka")}),
                          QStringLiteral("ID"));
    for (const QStringList &row : {u({"1", "Obec Štoky", "Místní komunikace"}), u({"2", "Město Polná", "Chodníky"}),
                                   u({"3", "TS Třebíč s.r.o.", "Smlouva na zimní období"})})
        customers.insert(withStamp({row[0], row[1], row[2]}));
}

void DemoCodeLists::insertWeatherVocabulary() const
{
    // Unlike the other lists, these vocabulary rows get no audit columns and no ID column name.
    insertPairs(connection_, QStringLiteral("Oblacno"), {QStringLiteral("Kod"), QStringLiteral("Oblacnost")},
                {u({"0", "Jasno"}), u({"1", "Skoro jasno"}), u({"2", "Polojasno"}), u({"3", "Oblačno"}),
                 u({"4", "Skoro zataženo"}), u({"5", "Zataženo"}), u({"6", "Mlha"})});
    insertPairs(connection_, QStringLiteral("Srazky_D"), {QStringLiteral("KOD"), QStringLiteral("DRUH")},
                {u({"0", "Bez srážek"}), u({"1", "Déšť"}), u({"2", "Mrholení"}), u({"3", "Sníh"}),
                 u({"4", "Déšť se sněhem"}), u({"5", "Mrznoucí déšť"}), u({"6", "Sněhové krupky"})});
    insertPairs(connection_, QStringLiteral("Srazky_C"), {QStringLiteral("KOD"), QStringLiteral("Charakter")},
                {u({"0", "Bez srážek"}), u({"1", "Občasné"}), u({"2", "Trvalé"}), u({"3", "Přeháňky"})});
    insertPairs(connection_, QStringLiteral("Srazky_I"), {QStringLiteral("Kod"), QStringLiteral("Intenzita")},
                {u({"0", "Žádná"}), u({"1", "Slabá"}), u({"2", "Mírná"}), u({"3", "Silná"}), u({"4", "Velmi silná"})});
    insertPairs(connection_, QStringLiteral("Vitr_Smer"),
                {QStringLiteral("Kod"), QStringLiteral("Smer"), QStringLiteral("ZK")},
                {u({"0", "Bezvětří", "-"}), u({"1", "Severní", "S"}), u({"2", "Severovýchodní", "SV"}),
                 u({"3", "Východní", "V"}), u({"4", "Jihovýchodní", "JV"}), u({"5", "Jižní", "J"}),
                 u({"6", "Jihozápadní", "JZ"}), u({"7", "Západní", "Z"}), u({"8", "Severozápadní", "SZ"}),
                 u({"9", "Proměnlivý", "prom."})});
    insertPairs(connection_, QStringLiteral("Vitr_Ryc"),
                {QStringLiteral("Kod"), QStringLiteral("Rychlost"), QStringLiteral("Projev")},
                {u({"0", "Bezvětří", "Kouř stoupá kolmo"}), u({"1", "Vánek", "Kouř se chvěje"}),
                 u({"2", "Slabý vítr", "Listí šelestí"}), u({"3", "Mírný vítr", "Větve se pohybují"}),
                 u({"4", "Čerstvý vítr", "Sníh se zvedá"}), u({"5", "Silný vítr", "Tvoří se závěje"}),
                 u({"6", "Vichřice", "Láme větve"})});
}

void DemoCodeLists::insertShiftVocabulary() const
{
    RowInserter kinds(connection_, QStringLiteral("CPohot"),
                      {QStringLiteral("VV"), QStringLiteral("Popis"), QStringLiteral("OD"), QStringLiteral("DO")},
                      QStringLiteral("ID"));
    struct Kind {
        const char *code;
        const char *text;
        int from;
        int to;
    };
    // The night kind runs from 22 to 6 and the full-day kind from 6 to 6. Only the time of day is
    // stored, so the end may come before or equal the start.
    for (const Kind &k : {Kind{"1", "Ranní", 6, 14}, Kind{"2", "Odpolední", 14, 22}, Kind{"3", "Noční", 22, 6},
                          Kind{"4", "Celodenní", 6, 6}})
        kinds.insert({QLatin1String(k.code), QString::fromUtf8(k.text), DateTime::fromTime(QTime(k.from, 0)),
                      DateTime::fromTime(QTime(k.to, 0))});
    RowInserter events(connection_, QStringLiteral("CPrubeh"),
                       withAuditColumns({QStringLiteral("PR"), QStringLiteral("Popis")}), QStringLiteral("ID"));
    // Codes are padded to three digits, from "001" to "010".
    int code = 1;
    for (const char *text : {"Převzetí služby", "Předání služby", "Výjezd na posyp dle operačního plánu",
                             "Kontrolní jízda", "Hlášení o sjízdnosti předáno na krajské informační centrum",
                             "Výstraha ČHMÚ před náledím", "Porucha vozidla, výměna za záložní",
                             "Dopravní nehoda, silnice uzavřena", "Povolán smluvní traktor",
                             "Objednán materiál na sklad"})
        events.insert(withStamp({QStringLiteral("%1").arg(code++, 3, 10, QLatin1Char('0')), QString::fromUtf8(text)}));
}

void DemoCodeLists::insertWebPages() const
{
    RowInserter pages(connection_, QStringLiteral("Internet"),
                      withAuditColumns({QStringLiteral("Poradi"), QStringLiteral("DS"), QStringLiteral("Popis"),
                                        QStringLiteral("www"), QStringLiteral("Im")}),
                      QStringLiteral("Id"));
    int order = 1;
    // Poradi numbers the pages 1 to 4 in list order, and DS is left null. This table's ID column
    // is named "Id", with a different case from the others.
    for (const QStringList &row :
         {u({"ČHMÚ - výstrahy", "https://www.chmi.cz/predpovedi/vystrahy"}),
          u({"Dopravní informace", "https://www.dopravniinfo.cz"}),
          u({"Radarová data ČHMÚ", "https://www.chmi.cz/aktualni-situace/aktualni-stav-pocasi/ceska-republika/radar"}),
          u({"Kraj Vysočina", "https://www.kr-vysocina.cz"})})
        pages.insert(withStamp({order++, QVariant(), row[0], row[1], false}));
}

} // namespace datastore
