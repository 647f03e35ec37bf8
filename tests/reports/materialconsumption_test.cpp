// The material dashboard's numbers on both engines: the grouped sums equal
// the work rows' own material columns summed in the test for a period, a
// centre and a road class; the spreading density of a fixture with known
// rates (band edges, rows without a rate); the bands only an administrator
// changes, with their history.

#include "dataset/fixtures.h"
#include "dataset/transaction.h"
#include "datastore/schema_fixture.h"
#include "datastore/scriptedoperator.h"
#include "datastore/datamodule.h"
#include "reports/densitybands.h"
#include "reports/densitydistribution.h"
#include "reports/materialconsumption.h"

#include <gtest/gtest.h>

using reports::DensityDistribution;
using reports::MaterialConsumption;
using schema_testing::at;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs on both engines. Each test fills the tables through insert. It then sets
// MaterialConsumption's totals beside counts and sums that the fixture asks the database for
// itself, so no expected number comes from the code under test.
class MaterialFixture : public schema_testing::SchemaTest {
protected:
    // A trip of a centre on a day on a circuit, with its work rows.
    struct Work {
        QString road;
        // These are QVariant so a test can leave a column null with {}, as several season rows do
        // for the second material.
        QVariant mat, tuny, mat2, tuny2, km, poPl;
    };

    // Inserts one Vyjezdy row whose Zaznam and IDZ both take the shift. Then one Vykony row per
    // Work carries the same centre and shift, plus the trip's id in IDV, the column the sums join
    // on. An empty list gives a trip with no work.
    qlonglong trip(const QString &centre, int shift, QDate day, const QString &circuit, const QList<Work> &work,
                   const QString &vehicle = u"1234"_s)
    {
        const QVariant id = insert(u"Vyjezdy"_s, {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"Datum"_s, u"SPZ"_s, u"Okruh"_s},
                                   {centre, shift, shift, at(day.year(), day.month(), day.day()), vehicle, circuit});
        for (const Work &w : work)
            insert(u"Vykony"_s,
                   {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"IDV"_s, u"cSilnice"_s, u"Mat"_s, u"Tuny"_s, u"Mat2"_s,
                    u"Tuny2"_s, u"km"_s, u"PoPl"_s},
                   {centre, shift, shift, id, w.road, w.mat, w.tuny, w.mat2, w.tuny2, w.km, w.poPl});
        return id.toLongLong();
    }

    void circuit(const QString &name, const QVariant &width)
    {
        // A circuit's centre is the first two characters of its name, so "10-1" belongs to centre
        // "10". A null width, as the density test gives "10-2", leaves that circuit's rows without
        // a rate.
        insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s, u"Sirka"_s}, {name.left(2), name, width});
    }

    // The work rows' material columns summed by the database in one select.
    std::vector<double> columnSums(const QString &where, const QVariantList &params)
    {
        // The result row holds COUNT(*) first and then one SUM per column in materialColumns()
        // order. That is the layout sumsOf builds from the report's figures, so the two vectors
        // compare column by column.
        QString sql = u"SELECT COUNT(*)"_s;
        for (const QString &column : MaterialConsumption::materialColumns())
            sql += u", SUM("_s + q(u"Vykony."_s + column) + u")"_s;
        sql += u" FROM "_s + q(u"Vykony"_s) + u" JOIN "_s + q(u"Vyjezdy"_s) + u" ON "_s + q(u"Vyjezdy.ID"_s)
               + u" = "_s + q(u"Vykony.IDV"_s) + u" WHERE "_s + where;
        QVariantList bound;
        // Each value goes through the dialect so a date is bound in the form the engine stores it,
        // the same way tripsOn binds its day.
        for (const QVariant &p : params)
            bound << connection().dialect().toParam(p);
        QSqlQuery query = connection().exec(sql, bound);
        EXPECT_TRUE(query.next());
        std::vector<double> out;
        for (int i = 0; i <= MaterialConsumption::MaterialCount; ++i)
            out.push_back(query.value(i).toDouble());
        return out;
    }

    qlonglong tripsOn(QDate day, const QString &centre)
    {
        QSqlQuery query = connection().exec(
            u"SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?"_s.arg(q(u"Vyjezdy"_s), q(u"Datum"_s), q(u"DS"_s)),
            {connection().dialect().toParam(at(day.year(), day.month(), day.day())), centre});
        // Returns -1 when the query yields no row. No real count equals -1, so the comparison
        // fails instead of passing on zero.
        return query.next() ? query.value(0).toLongLong() : -1;
    }

    static std::vector<double> sumsOf(qint64 rows, const MaterialConsumption::Amounts &amounts)
    {
        std::vector<double> out{double(rows)};
        out.insert(out.end(), amounts.begin(), amounts.end());
        return out;
    }

    static void expectNear(const std::vector<double> &actual, const std::vector<double> &expected)
    {
        // An ASSERT in a void helper returns only from the helper. The caller goes on, but the
        // failure is recorded.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-6) << "column " << i;
    }

    // Two centres over four days, first-class ("35", "+7") and other roads
    // ("0", "", "A1"), every material, a trip without work and one outside.
    void season()
    {
        // The circuits are 4 m and 6 m wide. The tested period leaves out the centre-10 trip on
        // the day after it and the centre-20 trip on the day before it. The empty second centre-10
        // trip counts as a trip but adds no work row.
        circuit(u"10-1"_s, 4);
        circuit(u"20-1"_s, 6);
        trip(u"10"_s, 1, QDate(2008, 12, 1), u"10-1"_s,
             {{u"35"_s, u"1"_s, 2.5, u"5"_s, 1.5, 10, 2}, {u"0"_s, u"2"_s, 800, {}, 0, 5, 0}});
        trip(u"10"_s, 1, QDate(2008, 12, 1), u"10-1"_s, {{u"+7"_s, u"1"_s, 1.2, u"1"_s, 0.3, 4, 1}});
        trip(u"10"_s, 2, QDate(2008, 12, 2), u"10-1"_s,
             {{u""_s, u"3"_s, 3, u"4"_s, 2, 8, 0}, {u"A1"_s, u"6"_s, 1.1, u"7"_s, 40, 3, 0}});
        trip(u"10"_s, 2, QDate(2008, 12, 2), u"10-1"_s, {});
        trip(u"20"_s, 1, QDate(2008, 12, 2), u"20-1"_s,
             {{u"35"_s, u"1"_s, 4.4, {}, {}, 12, 0}, {u"12"_s, u"5"_s, 2.2, u"1"_s, 0.7, 6, 0}});
        trip(u"20"_s, 2, QDate(2008, 12, 3), u"20-1"_s, {{u"0"_s, u"1"_s, 9.9, u"2"_s, 300, 9, 1}});
        trip(u"10"_s, 3, QDate(2008, 12, 4), u"10-1"_s, {{u"35"_s, u"1"_s, 7.7, {}, {}, 5, 0}});
        trip(u"20"_s, 3, QDate(2008, 11, 30), u"20-1"_s, {{u"35"_s, u"1"_s, 5.5, {}, {}, 5, 0}});
    }
};

using reports::DensityBands;

TEST_P(MaterialFixture, DayCentreAndClassSumsEqualTheWorkRowsColumns)
{
    season();
    MaterialConsumption consumption(connection());
    // The period includes its last day, while the SQL bounds run half-open from start to the day
    // after to, so both cover the same three days of timestamps.
    const QDate from(2008, 12, 1), to(2008, 12, 3);
    const QVariant start = at(2008, 12, 1), end = at(2008, 12, 4);
    for (const QString &centre : {QString(), u"10"_s, u"20"_s}) {
        SCOPED_TRACE(centre.toStdString());
        const auto totals = consumption.totals({from, to, centre});
        // With no centre, the condition is the always-true "1 = 1" with no parameter, so one SQL
        // shape serves all three runs.
        const QString centreCondition = centre.isEmpty() ? u"1 = 1"_s : u"%1 = ?"_s.arg(q(u"Vykony.DS"_s));
        const QVariantList centreParams = centre.isEmpty() ? QVariantList{} : QVariantList{centre};

        // Per day: every day of the period with trips, its trips and sums.
        QList<QDate> days;
        for (const auto &day : totals.days) {
            days << day.date;
            const QVariant dayValue = at(day.date.year(), day.date.month(), day.date.day());
            expectNear(sumsOf(day.workRows, day.amounts),
                       columnSums(q(u"Vyjezdy.Datum"_s) + u" = ? AND "_s + centreCondition,
                                  QVariantList{dayValue} + centreParams));
            // tripsOn filters one centre, so the all-centres count adds the season's two centres.
            const qlonglong trips = centre.isEmpty() ? tripsOn(day.date, u"10"_s) + tripsOn(day.date, u"20"_s)
                                                     : tripsOn(day.date, centre);
            EXPECT_EQ(day.trips, trips) << day.date.toString().toStdString();
        }
        // From the season: centre 20 has trips on the period's second and third days, centre 10 on
        // its first and second, and together they cover all three.
        const QList<QDate> expectedDays = centre == u"20"_s
                                              ? QList<QDate>{QDate(2008, 12, 2), QDate(2008, 12, 3)}
                                              : centre == u"10"_s ? QList<QDate>{from, QDate(2008, 12, 2)}
                                                                  : QList<QDate>{from, QDate(2008, 12, 2), to};
        EXPECT_EQ(days, expectedDays) << "the day after the period and the day before stay out";

        // Per centre and class: the pairs the period holds, and their sums.
        for (const auto &cc : totals.centreClasses) {
            SCOPED_TRACE(cc.centre.toStdString() + " " + std::to_string(cc.roadClass));
            if (!centre.isEmpty()) {
                EXPECT_EQ(cc.centre, centre);
            }
            // Filters on the stored Vykony.TridaC, a column trip() never writes, so each pair is
            // checked against the class the database holds for its rows.
            expectNear(sumsOf(cc.workRows, cc.amounts),
                       columnSums(u"%1 >= ? AND %1 < ? AND %2 = ? AND %3 = ?"_s.arg(
                                      q(u"Vyjezdy.Datum"_s), q(u"Vykony.DS"_s), q(u"Vykony.TridaC"_s)),
                                  {start, end, cc.centre, cc.roadClass}));
        }
        // Nothing of the period is left out: the pairs add up to the whole.
        std::vector<double> whole(MaterialConsumption::MaterialCount + 1, 0.0);
        // Adding the pairs' vectors and matching them to the period's totals shows that no work
        // row is missing from every pair or counted in two.
        for (const auto &cc : totals.centreClasses) {
            const auto part = sumsOf(cc.workRows, cc.amounts);
            for (size_t i = 0; i < whole.size(); ++i)
                whole[i] += part[i];
        }
        expectNear(whole, columnSums(u"%1 >= ? AND %1 < ? AND "_s.arg(q(u"Vyjezdy.Datum"_s)) + centreCondition,
                                     QVariantList{start, end} + centreParams));
    }
}

TEST_P(MaterialFixture, BothRoadClassesAreTold)
{
    season();
    // For centre 10 in the period, roads 35 and +7 fall in class 1, while 0, empty and A1 fall in
    // class 2. The classes are expected in ascending order.
    const auto totals = MaterialConsumption(connection()).totals({QDate(2008, 12, 1), QDate(2008, 12, 3), u"10"_s});
    QList<int> classes;
    for (const auto &cc : totals.centreClasses)
        classes << cc.roadClass;
    EXPECT_EQ(classes, (QList<int>{1, 2})) << "35 and +7 first class; 0, empty and A1 the others";
    EXPECT_EQ(MaterialConsumption::roadClassName(1), u"I."_s);
    EXPECT_EQ(MaterialConsumption::roadClassName(2), u"II.-III."_s);
}

// Salt on a circuit 4 m wide over 1 km: every 0.004 t is one g/m².
TEST_P(MaterialFixture, DensityShareCountsRowsOutsideTheBandEdgesIncluded)
{
    circuit(u"10-1"_s, 4);
    circuit(u"10-2"_s, QVariant());
    const QDate day(2008, 12, 5);
    // Each salt row is road 35, material "1", with no second material. With km 1 on the 4 m
    // circuit the area is 4000 m², so 0.04 t (40000 g) is 10 g/m², 0.08 t is 20, 0.06 t is 15,
    // 0.036 t is 9 and 0.084 t is 21.
    const auto salt = [](const QVariant &tonnes, const QVariant &km = 1, const QVariant &poPl = 0) {
        return Work{u"35"_s, u"1"_s, tonnes, {}, 0, km, poPl};
    };
    trip(u"10"_s, 1, day, u"10-1"_s,
         {salt(0.04), salt(0.08), salt(0.06), salt(0.036), salt(0.084), salt(0.064, 0.5, 0.5)});
    // On the next day, with another vehicle, 0.2 t over 4000 m² is 50 g/m², outside the band. Zero
    // distance, a null quantity and a zero quantity give no rate, so these three rows stay out of
    // the counts.
    trip(u"10"_s, 2, day.addDays(1), u"10-1"_s, {salt(0.2), salt(0.5, 0, 0), salt({}), salt(0)}, u"9999"_s);
    // Circuit 10-2 has no width, so this row has no rate either.
    trip(u"10"_s, 3, day, u"10-2"_s, {salt(0.06)});
    // Brine in litres: 1000 l x 220 g over 4000 m² is 55 g/m², with no band.
    trip(u"10"_s, 4, day, u"10-1"_s, {{u"0"_s, u"2"_s, 1000, {}, 0, 1, 0}});

    const MaterialConsumption::Period period{day, day.addDays(1), {}};
    MaterialConsumption consumption(connection());
    const auto totals = consumption.totals(period);
    // Takes the density counts of the whole period and keeps only material 1, measured against the
    // closed band 10 to 20.
    const DensityDistribution salted(totals.density, 1, {10.0, 20.0});
    // 10 and 20 on the edges, 15, 16 inside; 9, 21 and 50 outside; no
    // distance, no quantity, nothing spread and no width: no rate at all.
    EXPECT_EQ(salted.rows(), 7);
    EXPECT_EQ(salted.outside(), 3);
    EXPECT_DOUBLE_EQ(salted.outsideShare(), 3.0 / 7.0);
    // The brine gets an empty band, so its single row at 55 g/m² is never outside, and the first
    // bin starts at that rate.
    const DensityDistribution brine(totals.density, 2, {});
    EXPECT_EQ(brine.rows(), 1);
    EXPECT_EQ(brine.outside(), 0);
    EXPECT_EQ(brine.bins().value(0).from, 55);

    // Lists the rated material-1 rows outside 10-20, at most 100, ordered by date, each carrying
    // its trip's centre, shift, date, vehicle and road.
    const auto rows = consumption.outliers(period, 1, 10.0, 20.0, 100);
    QList<qint64> rates;
    for (const auto &row : rows)
        rates << row.gramaz;
    EXPECT_EQ(rates, (QList<qint64>{9, 21, 50})) << "by date; the 50 on the next day";
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].centre, u"10"_s);
    EXPECT_EQ(rows[2].shift, 2);
    EXPECT_EQ(rows[2].date, day.addDays(1));
    EXPECT_EQ(rows[2].vehicle, u"9999"_s);
    EXPECT_EQ(rows[2].road, u"35"_s);
    EXPECT_EQ(consumption.outliers(period, 1, 10.0, 20.0, 2).size(), 2) << "at most the limit";
    // With the lower bound open, only rates above 20 remain, 21 and 50. With both bounds open,
    // nothing is outside.
    EXPECT_EQ(consumption.outliers(period, 1, std::nullopt, 20.0, 100).size(), 2) << "open lower bound";
    EXPECT_TRUE(consumption.outliers(period, 1, std::nullopt, std::nullopt, 100).isEmpty());
}

// The density runs on a connection of its own beside the other sums; inside
// a transaction it stays on the caller's connection, which alone sees the
// transaction's rows.
TEST_P(MaterialFixture, DensityCountsTheRowsItsCallerSeesInsideATransactionToo)
{
    circuit(u"10-1"_s, 4);
    const QDate day(2008, 12, 5);
    const Work salt{u"35"_s, u"1"_s, 0.06, {}, 0, 1, 0}; // 15 g/m²
    trip(u"10"_s, 1, day, u"10-1"_s, {salt});
    const MaterialConsumption::Period period{day, day, {}};
    MaterialConsumption consumption(connection());
    EXPECT_EQ(DensityDistribution(consumption.totals(period).density, 1, {10.0, 20.0}).rows(), 1);

    dataset::Transaction transaction(connection());
    trip(u"10"_s, 2, day, u"10-1"_s, {salt, salt});
    int steps = 0;
    // The callback is handed steps 1, 2 and 3 in order. Each call checks its step against the
    // running count, and the final total of three shows that none was skipped.
    const auto totals = consumption.totals(period, [&steps](int step) { EXPECT_EQ(step, ++steps); });
    EXPECT_EQ(steps, 3);
    // One committed row plus the two inside the transaction; the day's work rows agree.
    EXPECT_EQ(DensityDistribution(totals.density, 1, {10.0, 20.0}).rows(), 3);
    EXPECT_EQ(totals.days.value(0).workRows, 3);
    transaction.rollback();
    // After the rollback, the count falls back to the committed row.
    EXPECT_EQ(DensityDistribution(consumption.totals(period).density, 1, {10.0, 20.0}).rows(), 1);
}

// Each entry is material, rate and rows. The row counts are powers of two, so every sum below
// shows exactly which rates landed where: inside, 4 + 8 are the edge rates 10 and 20; outside, 1 +
// 2 + 16 + 32 are rates 3, 9, 21 and 97.
TEST(DensityDistribution, BinsCoverEveryRateAndSplitAtTheBandEdges)
{
    const QList<MaterialConsumption::DensityCount> counts{{1, 3, 1}, {1, 9, 2}, {1, 10, 4}, {1, 20, 8},
                                                          {1, 21, 16}, {1, 97, 32}, {2, 500, 64}};
    const DensityDistribution d(counts, 1, {10.0, 20.0});
    const auto bins = d.bins(24);
    ASSERT_FALSE(bins.isEmpty());
    // bins(24) asks for at most 24 bins. They run without gaps and span from at most the lowest
    // rate to at least the highest.
    EXPECT_LE(bins.size(), 24);
    qint64 inside = 0, outside = 0;
    for (int i = 0; i < bins.size(); ++i) {
        if (i > 0) {
            EXPECT_EQ(bins[i].from, bins[i - 1].to + 1) << "bins follow each other";
        }
        inside += bins[i].inside;
        outside += bins[i].outside;
    }
    EXPECT_LE(bins.first().from, 3);
    EXPECT_GE(bins.last().to, 97);
    EXPECT_EQ(inside, 4 + 8);
    EXPECT_EQ(outside, 1 + 2 + 16 + 32);
    // The material-2 entry of 64 rows is left out: 63 is the sum of the six material-1 counts.
    EXPECT_EQ(d.rows(), 63);
    const DensityDistribution unset(counts, 1, {});
    EXPECT_EQ(unset.outside(), 0) << "an unset band has no outside";
    EXPECT_EQ(DensityDistribution::bandText({10.0, 20.0}), u"10–20 g/m²"_s);
    EXPECT_EQ(DensityDistribution::bandText({}), u"nenastaveno"_s);
}

// Builds a fresh data module per privilege level over the same database, with a fixed login name
// and centre "10". Messages go to the scripted operator, which the test reads and clears.
class DensityBandRights : public schema_testing::SchemaTest {
protected:
    std::unique_ptr<datastore::SQLDM1> module(const QString &level)
    {
        session_.LoginUser = u"Novak"_s;
        session_.LoginKod = level;
        session_.LoginDS = u"10"_s;
        auto dm = std::make_unique<datastore::SQLDM1>(session_);
        dm->setOperator(&operator_);
        dm->create(db_->info());
        return dm;
    }

    datastore::Session session_;
    testing_support::ScriptedOperator operator_;
};

TEST_P(DensityBandRights, OnlyAnAdministratorChangesABandAndItsHistoryIsKept)
{
    {
        auto dm = module(u"1"_s);
        DensityBands bands(*dm);
        EXPECT_TRUE(bands.read().value(1).from == 10.0 && bands.read().value(1).to == 20.0) << "salt starts 10-20";
        EXPECT_FALSE(bands.read().contains(5)) << "the others start unset";
        // A lower edge above the upper one (30 over 20) is refused with BadBand.
        EXPECT_FALSE(bands.set(5, 30.0, 20.0));
        EXPECT_EQ(operator_.messages.value(0), DensityBands::BadBand);
        EXPECT_TRUE(bands.set(1, 12.0, 18.0));
        // An open upper edge is accepted.
        EXPECT_TRUE(bands.set(5, 40.0, std::nullopt));
    }
    // At levels 2, 3 and 4, changing an existing band, adding a new one and clearing one are all
    // refused, and the first message names the administrator. Reading afterwards shows the level-1
    // values untouched.
    for (const QString &level : {u"2"_s, u"3"_s, u"4"_s}) {
        SCOPED_TRACE(level.toStdString());
        operator_.clear();
        auto dm = module(level);
        DensityBands bands(*dm);
        EXPECT_FALSE(bands.set(1, 5.0, 50.0));
        EXPECT_FALSE(bands.set(6, 5.0, 50.0));
        EXPECT_FALSE(bands.set(5, std::nullopt, std::nullopt));
        EXPECT_TRUE(operator_.messages.value(0).contains(u"administrátor"_s));
        const auto stored = bands.read();
        EXPECT_EQ(stored.value(1).from, 12.0);
        EXPECT_EQ(stored.value(1).to, 18.0);
        EXPECT_EQ(stored.value(5).from, 40.0);
        EXPECT_FALSE(stored.value(5).to.has_value());
        EXPECT_FALSE(stored.contains(6));
    }
    // The shadow table holds one row per accepted change, in IDShadow order, with material, lower
    // edge, login and a marker. The expected markers differ between band 1, which existed, and
    // band 5, which did not. No refused call adds a row.
    QSqlQuery history = connection().exec(u"SELECT %1, %2, %3, %4 FROM %5 ORDER BY %6"_s.arg(
        q(u"MAT"_s), q(u"GramazOd"_s), q(u"sUser"_s), q(u"sUPD"_s), q(u"GramazPasmo_Shadow"_s), q(u"IDShadow"_s)));
    QStringList copies;
    while (history.next())
        copies << u"%1 %2 %3 %4"_s.arg(history.value(0).toString(), QString::number(history.value(1).toDouble()),
                                       history.value(2).toString(), history.value(3).toString());
    EXPECT_EQ(copies, (QStringList{u"1 12 Novak O"_s, u"5 40 Novak +"_s}));
}

// Both fixtures run once on each engine.
DENIK_ON_BOTH_ENGINES(MaterialFixture);
DENIK_ON_BOTH_ENGINES(DensityBandRights);

} // namespace
