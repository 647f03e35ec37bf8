// The record rules of trips, their work rows and loading.
#include "rules_fixture.h"

#include "dataset/datetime.h"
#include "dataset/error.h"

using dataset::Dataset;
using dataset::DateTime;
using namespace Qt::Literals::StringLiterals;
using testing_support::at;

namespace {

// One shift of centre 10 from 10.1.2008 7:00, circuits of several widths,
// an own vehicle and a supplier's.
class TripRulesTest : public testing_support::RulesTest {
protected:
    // The base set-up runs first; if it reports the engine as not ready, no rows are inserted.
    void SetUp() override
    {
        RulesTest::SetUp();
        if (!ready())
            return;
        // The clock has seconds so the tests can tell apart a new trip's time (10:30:00, seconds
        // dropped) from a checkbox stamp (10:30:45, seconds kept).
        clock.set(DateTime::make(QDate(2008, 1, 10), QTime(10, 30, 45)));
        insert(u"DS"_s, {u"DS"_s, u"Sidlo"_s}, {u"10"_s, u"Chrudim"_s});
        insert(u"OS"_s, {u"OS"_s, u"Sidlo"_s}, {u"01"_s, u"Středisko Chrudim"_s});
        // Owner "01" is a centre whose name comes from OS.Sidlo. Owner "05" is a supplier whose
        // name comes from CV.Vlastnik. The vehicle test expects one of each.
        insert(u"CV"_s, {u"CD"_s, u"Vlastnik"_s}, {u"05"_s, u"Kovář s.r.o."_s});
        const QStringList vehicle{u"SPZ"_s, u"DS"_s, u"SUS"_s, u"CV"_s};
        // The own vehicle has SUS true, owner "01" and centre "10". The supplier's vehicle has SUS
        // false, owner "05" and centre "20".
        insert(u"Ciselnik"_s, vehicle, {u"1A01"_s, u"10"_s, true, u"01"_s});
        insert(u"Ciselnik"_s, vehicle, {u"9Z01"_s, u"20"_s, false, u"05"_s});
        const QStringList circuit{u"DS"_s, u"Okruh"_s, u"Sirka"_s};
        // The widths 7 and 6, an empty width and a zero width give the cases for the spreading
        // rate.
        insert(u"Okruhy"_s, circuit, {u"10"_s, u"A"_s, 7.0});
        insert(u"Okruhy"_s, circuit, {u"10"_s, u"B"_s, 6.0});
        insert(u"Okruhy"_s, circuit, {u"10"_s, u"NOWIDTH"_s, QVariant()});
        insert(u"Okruhy"_s, circuit, {u"10"_s, u"ZERO"_s, 0.0});
        insert(u"Sluzba"_s, {u"DS"_s, u"Zaznam"_s, u"ZDne"_s, u"OdHod"_s},
               {u"10"_s, 1, DateTime::fromDate(QDate(2008, 1, 10)), at(7, 0)});
        // Stored so that every row added by addEntry hangs under this one shift.
        shiftId = scalar(u"SELECT ID FROM Sluzba"_s).toLongLong();
    }

    // Appends DS "10", Zaznam 1 and the shift id to the caller's lists, which are taken by value
    // so the caller's copies are unchanged. It returns the highest ID in the table, taken to be
    // the row just inserted.
    qlonglong addEntry(const QString &table, QStringList columns, QVariantList values)
    {
        columns << u"DS"_s << u"Zaznam"_s << u"IDZ"_s;
        values << u"10"_s << 1 << shiftId;
        insert(table, columns, values);
        return scalar(u"SELECT MAX(ID) FROM "_s + table).toLongLong();
    }

    // Links the work row to its trip through IDV; the shift columns are added by addEntry.
    qlonglong addWorkRow(qlonglong trip, QStringList columns, QVariantList values)
    {
        columns << u"IDV"_s;
        values << trip;
        return addEntry(u"Vykony"_s, columns, values);
    }

    int count(const QString &sql, const QVariantList &params = {}) const { return scalar(sql, params).toInt(); }

    // Zero until SetUp has inserted the shift.
    qlonglong shiftId = 0;
};

// ---------------------------------------------------------------- trips

TEST_P(TripRulesTest, ANewTripOrLoadingIsDatedFromItsTime)
{
    // Trips and loadings share the dating rule and are looked up by dataset name, so one loop body
    // covers both.
    struct Case {
        QString dataset, timeField;
    };
    for (const Case &c : {Case{u"VyjezdyTable"_s, u"Od"_s}, Case{u"NakladkaTable"_s, u"Cas"_s}}) {
        SCOPED_TRACE(c.dataset.toStdString());
        Dataset &ds = *module().dataset(c.dataset);
        ds.append();
        // The fixed clock 10:30:45 gives a start time of 10:30:00 and, being after 07:00, the
        // shift's first day.
        EXPECT_EQ(ds.fieldByName(c.timeField).asString(), u"10:30:00"_s);
        EXPECT_EQ(ds.fieldByName(u"Datum"_s).asString(), u"10.1.2008"_s);
        EXPECT_EQ(ds.fieldByName(u"sDatumE"_s).asDateTime(), clock.now());
        // The clock moves a minute, so the sDatumE check below shows that re-dating stamps the row
        // again.
        clock.set(clock.now().addSecs(60));
        // 06:59 is before the 07:00 start, so the date moves to 11 January. Exactly 07:00 falls
        // back to the first day, and clearing the time keeps the last date.
        ds.fieldByName(c.timeField).setValue(at(6, 59));
        EXPECT_EQ(ds.fieldByName(u"Datum"_s).asString(), u"11.1.2008"_s);
        EXPECT_EQ(ds.fieldByName(u"sDatumE"_s).asDateTime(), clock.now()) << "stamped dating";
        ds.fieldByName(c.timeField).setValue(at(7, 0));
        EXPECT_EQ(ds.fieldByName(u"Datum"_s).asString(), u"10.1.2008"_s);
        ds.fieldByName(c.timeField).clear();
        EXPECT_EQ(ds.fieldByName(u"Datum"_s).asString(), u"10.1.2008"_s);
        ds.post();
        // The clock is reset so the second dataset starts from the same time.
        clock.set(DateTime::make(QDate(2008, 1, 10), QTime(10, 30, 45)));
    }
    // The trip's DSP is "10" although no vehicle was chosen. The loading is stored with material
    // 0, quantity 0 and a '+' shadow entry.
    EXPECT_EQ(scalar(u"SELECT DSP FROM Vyjezdy"_s).toString(), u"10"_s);
    EXPECT_EQ(scalar(u"SELECT Mat FROM Nakladka"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT Mnozstvi FROM Nakladka"_s).toDouble(), 0.0);
    EXPECT_EQ(scalar(u"SELECT sUPD FROM Nakladka_Shadow"_s).toString(), u"+"_s);
}

TEST_P(TripRulesTest, ChoosingAVehicleCopiesItsCentreAndOwner)
{
    struct Case {
        QString vehicle;
        QVariant centre, own, owner, ownerName;
    };
    const Case cases[] = {
        {u"1A01"_s, u"10"_s, true, u"01"_s, u"Středisko Chrudim"_s},
        {u"9Z01"_s, u"20"_s, false, u"05"_s, u"Kovář s.r.o."_s},
        {u"XXXX"_s, QVariant(), QVariant(), QVariant(), QVariant()},
    };
    Dataset &trips = *module().VyjezdyTable;
    trips.append();
    // All cases share one row. The unknown vehicle "XXXX" must clear all four fields to null
    // rather than keep the supplier's values.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vehicle.toStdString());
        trips.fieldByName(u"SPZ"_s).setValue(c.vehicle);
        EXPECT_EQ(trips.fieldByName(u"DSP"_s).value(), c.centre);
        EXPECT_EQ(trips.fieldByName(u"SUS"_s).value(), c.own);
        EXPECT_EQ(trips.fieldByName(u"CV"_s).value(), c.owner);
        EXPECT_EQ(trips.fieldByName(u"Vlastnik"_s).value(), c.ownerName);
    }
    // The supplier's vehicle is chosen again so the copied values are checked once they are
    // stored.
    trips.fieldByName(u"SPZ"_s).setValue(u"9Z01"_s);
    trips.post();
    QSqlQuery stored = setup->exec(u"SELECT DSP, CV, Vlastnik FROM Vyjezdy"_s);
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toString(), u"20"_s);
    EXPECT_EQ(stored.value(1).toString(), u"05"_s);
    EXPECT_EQ(stored.value(2).toString(), u"Kovář s.r.o."_s);
}

TEST_P(TripRulesTest, TickingACheckBoxStampsItsTime)
{
    // Each checkbox has its own time field; Navrat stamps DO.
    const struct {
        QString box, time;
    } cases[] = {{u"OznameniB"_s, u"Oznameni"_s}, {u"NakladkaB"_s, u"Nakladka"_s}, {u"Navrat"_s, u"DO"_s}};
    addEntry(u"Vyjezdy"_s, {u"Od"_s}, {at(8, 0)});
    Dataset &trips = *module().VyjezdyTable;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        // Column names are quoted, since DO is an SQL keyword.
        const QString stored = u"SELECT "_s + setup->dialect().quoteIdentifier(c.time) + u" FROM Vyjezdy"_s;
        trips.edit();
        trips.fieldByName(c.box).setValue(true);
        EXPECT_EQ(trips.fieldByName(c.time).asString(), u"10:30:45"_s) << "the time keeps its seconds";
        trips.post();
        EXPECT_FALSE(scalar(stored).isNull());
        trips.edit();
        trips.fieldByName(c.box).setValue(false);
        // Unticking clears the time in the dataset, and posting clears it in the database.
        EXPECT_TRUE(trips.fieldByName(c.time).isNull());
        trips.post();
        EXPECT_TRUE(scalar(stored).isNull());
    }
}

// ---------------------------------------------------------------- work rows

TEST_P(TripRulesTest, ANewWorkRowStartsAtZeroOnTheTripsCircuit)
{
    // The trip has circuit A, and the new work row takes it from the trip.
    addEntry(u"Vyjezdy"_s, {u"Okruh"_s}, {u"A"_s});
    Dataset &work = *module().VykonyTable;
    work.append();
    for (const QString &time : {u"Sip"_s, u"Freza"_s, u"NAKLADAC"_s})
        EXPECT_EQ(work.fieldByName(time).asString(), u"0:00:00"_s) << time.toStdString();
    for (const QString &amount : {u"cSilnice"_s, u"Mat"_s, u"Mat2"_s, u"Tuny"_s, u"Tuny2"_s, u"km"_s, u"PoPl"_s,
                                  u"PluzeniKM"_s, u"JineKM"_s, u"Prejezd"_s, u"Traktor"_s, u"SipKM"_s})
        EXPECT_EQ(work.fieldByName(amount).asString(), u"0"_s) << amount.toStdString();
    EXPECT_EQ(work.fieldByName(u"Okruh"_s).asString(), u"A"_s);
    // UjetoP is 0, not null, because all six distances start at 0; in the distance test a single
    // empty distance makes it null.
    EXPECT_EQ(work.fieldByName(u"UjetoP"_s).asFloat(), 0.0);
    EXPECT_FALSE(work.fieldByName(u"UjetoP"_s).isNull());
    // Gramaz stays null because km and PoPl are both 0.
    EXPECT_TRUE(work.fieldByName(u"Gramaz"_s).isNull()) << "no km spread";
    for (const QString &part : {u"PHod"_s, u"PMin"_s, u"PHod2"_s, u"PMin2"_s, u"PHod3"_s, u"PMin3"_s})
        EXPECT_EQ(work.fieldByName(part).asInteger(), 0) << part.toStdString();
    // A time of 2:45 splits into hours 2 and minutes 45.
    work.fieldByName(u"Sip"_s).setValue(at(2, 45));
    EXPECT_EQ(work.fieldByName(u"PHod"_s).asInteger(), 2);
    EXPECT_EQ(work.fieldByName(u"PMin"_s).asInteger(), 45);
    work.post();
}

TEST_P(TripRulesTest, TheTripCountsItsWorkRowsInTheDatabaseWithEachWrite)
{
    // The work row added directly to the table is counted, so after the i-th append the count is i
    // + 2.
    const qlonglong trip = addEntry(u"Vyjezdy"_s, {u"Okruh"_s}, {u"A"_s});
    // A row another workstation stored under the trip counts too.
    addWorkRow(trip, {u"Okruh"_s}, {u"A"_s});
    Dataset &trips = *module().VyjezdyTable;
    Dataset &work = *module().VykonyTable;
    for (int i = 0; i < 3; ++i) {
        work.append();
        work.fieldByName(u"km"_s).setValue(i + 1);
        work.post();
        EXPECT_EQ(trips.fieldByName(u"PocetV"_s).asInteger(), i + 2);
        EXPECT_EQ(scalar(u"SELECT PocetV FROM Vyjezdy"_s).toInt(), i + 2) << "stored with the work row";
    }
    // The count is written to the database without leaving the trip in edit.
    EXPECT_EQ(trips.state(), dataset::DatasetState::Browse) << "nothing of the trip is left to post";

    work.first();
    work.remove();
    EXPECT_EQ(trips.fieldByName(u"PocetV"_s).asInteger(), 3);
    EXPECT_EQ(scalar(u"SELECT PocetV FROM Vyjezdy"_s).toInt(), 3);
    // The three appended rows each leave '+' and the removal leaves '-'. The row inserted directly
    // leaves no shadow entry.
    EXPECT_EQ(column(u"SELECT sUPD FROM Vykony_Shadow ORDER BY IDShadow"_s),
              (QVariantList{u"+"_s, u"+"_s, u"+"_s, u"-"_s}));

    // The trip edited afterwards is stored without a word about the count.
    trips.edit();
    trips.fieldByName(u"Poznamka"_s).setValue(u"Sůl"_s);
    trips.post();
    EXPECT_EQ(scalar(u"SELECT Poznamka FROM Vyjezdy"_s).toString(), u"Sůl"_s);
    EXPECT_TRUE(op.messages.isEmpty()) << op.messages.join(u" | "_s).toStdString();

    // Deleting the trip alone leaves its work rows in the table.
    trips.remove();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Vyjezdy"_s), 0);
    // Removing one of four work rows and then the trip leaves three work rows under the deleted
    // trip's id.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Vykony WHERE IDV = ?"_s, {trip}), 3);
}

TEST_P(TripRulesTest, ChangingTheCircuitOfATripPostsItsWorkRows)
{
    const qlonglong trip = addEntry(u"Vyjezdy"_s, {u"Okruh"_s}, {u"A"_s});
    // A second trip on circuit A checks that only the edited trip's work rows change.
    const qlonglong other = addEntry(u"Vyjezdy"_s, {u"Okruh"_s}, {u"A"_s});
    for (int i = 0; i < 3; ++i)
        addWorkRow(trip, {u"Okruh"_s, u"km"_s}, {u"A"_s, i + 1});
    addWorkRow(other, {u"Okruh"_s}, {u"A"_s});
    Dataset &trips = *module().VyjezdyTable;
    ASSERT_TRUE(trips.locate(u"ID"_s, trip));
    trips.edit();
    // Setting the circuit writes B into the trip's three work rows at once, each with a '0' shadow
    // entry, before the trip itself is posted.
    trips.fieldByName(u"Okruh"_s).setValue(u"B"_s);

    EXPECT_EQ(column(u"SELECT Okruh FROM Vykony WHERE IDV = ? ORDER BY ID"_s, {trip}),
              (QVariantList{u"B"_s, u"B"_s, u"B"_s}));
    EXPECT_EQ(column(u"SELECT sUPD FROM Vykony_Shadow ORDER BY IDShadow"_s), (QVariantList{u"0"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(scalar(u"SELECT Okruh FROM Vykony WHERE IDV = ?"_s, {other}).toString(), u"A"_s);
    EXPECT_EQ(trips.state(), dataset::DatasetState::Edit) << "the trip itself stays in edit";
    // The count of work rows stays 3 throughout.
    EXPECT_EQ(trips.fieldByName(u"PocetV"_s).asInteger(), 3);
    trips.post();
    EXPECT_EQ(scalar(u"SELECT Okruh FROM Vyjezdy WHERE ID = ?"_s, {trip}).toString(), u"B"_s);
    // The work rows now read the width of the new circuit.
    EXPECT_EQ(module().VykonyTable->fieldByName(u"Sirka"_s).asFloat(), 6.0);
}

// Worked example: salt 2 t over 10 km at 7 m is 2,000,000 g / 70,000 m² = 28.57, and the expected
// value is 28, so the fraction is dropped. Grit 0.7 t gives 700,000 / 70,000 = 10.
TEST_P(TripRulesTest, SpreadingRateInGramsPerSquareMetre)
{
    struct Case {
        const char *what;
        QVariant tuny, mat, tuny2, mat2, km, poPl;
        QString circuit;
        double rate; // < 0: empty
    };
    // A rate of null is expected only when both km and PoPl are 0. A missing or zero width, no
    // circuit, any empty quantity, or empty km give 0 instead. PoPl adds to km, as in the 5 + 5
    // case.
    const QList<Case> cases{
        {"salt 2 t on 10 km 7 m wide", 2.0, u"1"_s, 0, u"0"_s, 10, 0, u"A"_s, 28},
        {"brine 1000 l on 10 km 7 m wide", 1000, u"2"_s, 0, u"0"_s, 10, 0, u"A"_s, 3},
        {"salt 1 t and brine 500 l on 5 + 5 km 6 m wide", 1.0, u"1"_s, 500, u"2"_s, 5, 5, u"B"_s, 18},
        {"calcium chloride counts as brine", 1000, u"7"_s, 0, u"0"_s, 10, 0, u"A"_s, 3},
        {"grit in tonnes", 0.7, u"5"_s, 0, u"0"_s, 10, 0, u"A"_s, 10},
        {"no km spread", 2.0, u"1"_s, 0, u"0"_s, 0, 0, u"A"_s, -1},
        {"circuit without width", 2.0, u"1"_s, 0, u"0"_s, 3, 0, u"NOWIDTH"_s, 0},
        {"circuit of width zero", 2.0, u"1"_s, 0, u"0"_s, 3, 0, u"ZERO"_s, 0},
        {"no circuit", 2.0, u"1"_s, 0, u"0"_s, 3, 0, QString(), 0},
        {"second quantity empty", 2.0, u"1"_s, QVariant(), u"0"_s, 10, 0, u"A"_s, 0},
        {"first quantity empty", QVariant(), u"1"_s, 2.0, u"1"_s, 10, 0, u"A"_s, 0},
        {"km empty", 2.0, u"1"_s, 0, u"0"_s, QVariant(), 5, u"A"_s, 0},
    };
    // One work row per case under a trip with no circuit; each row's own Okruh decides its width.
    const qlonglong trip = addEntry(u"Vyjezdy"_s, {}, {});
    for (const Case &c : cases)
        addWorkRow(trip, {u"Tuny"_s, u"Mat"_s, u"Tuny2"_s, u"Mat2"_s, u"km"_s, u"PoPl"_s, u"Okruh"_s},
                   {c.tuny, c.mat, c.tuny2, c.mat2, c.km, c.poPl, c.circuit.isNull() ? QVariant() : c.circuit});
    Dataset &work = *module().VykonyTable;
    ASSERT_EQ(work.recordCount(), cases.size());
    // The rows are read in insertion order, one per case.
    work.first();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const dataset::Field rate = work.fieldByName(u"Gramaz"_s);
        if (c.rate < 0)
            EXPECT_TRUE(rate.isNull());
        else
            EXPECT_EQ(rate.value(), QVariant(c.rate));
        work.next();
    }
}

// Worked example: 1.5 + 2 + 3 + 4.5 + 5 + 0.25 = 16.25. Traktor is left out, and one empty
// distance makes the whole sum null.
TEST_P(TripRulesTest, DistanceDrivenSumsSixDistances)
{
    struct Case {
        const char *what;
        QVariantList distances; // km, PoPl, PluzeniKM, JineKM, Prejezd, SipKM, Traktor
        double driven;          // < 0: empty
    };
    const QList<Case> cases{
        {"all six", {1.5, 2, 3, 4.5, 5, 0.25, 0}, 16.25},
        {"the tractor is no part of it", {1, 1, 1, 1, 1, 1, 40}, 6},
        {"one empty", {1, 1, QVariant(), 1, 1, 1, 0}, -1},
    };
    const qlonglong trip = addEntry(u"Vyjezdy"_s, {}, {});
    for (const Case &c : cases)
        addWorkRow(trip, {u"km"_s, u"PoPl"_s, u"PluzeniKM"_s, u"JineKM"_s, u"Prejezd"_s, u"SipKM"_s, u"Traktor"_s},
                   c.distances);
    Dataset &work = *module().VykonyTable;
    work.first();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const dataset::Field driven = work.fieldByName(u"UjetoP"_s);
        if (c.driven < 0)
            EXPECT_TRUE(driven.isNull());
        else
            EXPECT_NEAR(driven.asFloat(), c.driven, 1e-9);
        work.next();
    }
}

// ---------------------------------------------------------------- loading

TEST_P(TripRulesTest, ALoadingShowsItsQuantityUnderItsMaterialKind)
{
    // Material codes 1 to 7 show the quantity in kinds[mat − 1]. Codes 0 and 8 have no column, so
    // all seven kinds stay null.
    const QStringList kinds{u"sul"_s, u"Solanka"_s, u"Struska"_s, u"Skvara"_s, u"Drt"_s, u"Pisek"_s, u"CaCl2"_s};
    const QList<int> materials{1, 2, 3, 4, 5, 6, 7, 0, 8};
    for (int mat : materials)
        addEntry(u"Nakladka"_s, {u"Mat"_s, u"Mnozstvi"_s}, {mat, 4.5});
    Dataset &loading = *module().NakladkaTable;
    loading.first();
    for (int mat : materials) {
        SCOPED_TRACE(mat);
        for (int k = 0; k < kinds.size(); ++k) {
            const dataset::Field kind = loading.fieldByName(kinds[k]);
            if (k + 1 == mat)
                EXPECT_EQ(kind.asFloat(), 4.5) << kinds[k].toStdString();
            else
                EXPECT_TRUE(kind.isNull()) << kinds[k].toStdString();
        }
        loading.next();
    }
}

// Each test runs once on SQLite and once on PostgreSQL, named by engineParamName.
INSTANTIATE_TEST_SUITE_P(Engines, TripRulesTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
