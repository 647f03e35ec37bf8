// Calculated fields of the report queries.
#include "rules_fixture.h"

#include "dataset/error.h"

#include <cmath>

using dataset::Dataset;
using dataset::DateTime;
using testing_support::RulesTest;
using namespace Qt::Literals::StringLiterals;
using testing_support::at;

namespace {

// The calculated fields of TiskVVQuery that must come out empty on a trip with no work rows; the
// idle-trip check walks this whole list.
const char *const TiskVVCalculated[] = {"Phod",   "PMin",   "PHod2",  "PMin2",  "PHod3",      "PMin3",
                                        "SulSOKM", "DrtKM", "TInert", "KMPLChemie", "KMPLInert", "KMChemie",
                                        "KMInert", "NS1111", "NS1112", "NS1131", "NS1132", "NS1211",
                                        "NS1233", "NS1251", "NS1711", "NS1721", "NS1731", "NS1181", "NS1182"};

// Trips of centre "10" under one shift, with work rows written by SQL.
class ReportQueryRulesTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // The base SetUp skips with GTEST_SKIP when the engine is unavailable, and that leaves
        // only the base function, so this check stops the inserts from running without a
        // connection.
        if (!ready())
            return;
        insert(u"Sluzba"_s, {u"DS"_s, u"Zaznam"_s, u"ZDne"_s, u"OdHod"_s},
               {u"10"_s, 1, DateTime::fromDate(QDate(2008, 1, 10)), at(7, 0)});
        // Only one shift exists, so a bare SELECT returns its key; every trip and work row below
        // hangs on it through IDZ.
        shift = scalar(u"SELECT ID FROM Sluzba"_s).toLongLong();
        // OA1 is stored with Osobni true and SY1 with false; a vehicle absent from Ciselnik forms
        // a third case, and the passenger-car, lorry and unknown-vehicle checks rest on this
        // split.
        insert(u"Ciselnik"_s, {u"SPZ"_s, u"DS"_s, u"Osobni"_s}, {u"OA1"_s, u"10"_s, true});
        insert(u"Ciselnik"_s, {u"SPZ"_s, u"DS"_s, u"Osobni"_s}, {u"SY1"_s, u"10"_s, false});
        // Widths 7 and 6 feed the spreading-rate cases; S0 is inserted without Sirka, so its width
        // stays empty.
        insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s, u"Sirka"_s}, {u"10"_s, u"S7"_s, 7});
        insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s, u"Sirka"_s}, {u"10"_s, u"S6"_s, 6});
        insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s}, {u"10"_s, u"S0"_s});
    }

    qlonglong addTrip(const QString &vehicle, const QString &circuit = u"S7"_s)
    {
        insert(u"Vyjezdy"_s, {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"SPZ"_s, u"Okruh"_s, u"Datum"_s, u"Od"_s},
               {u"10"_s, 1, shift, vehicle, circuit, DateTime::fromDate(QDate(2008, 1, 10)), at(8, 0)});
        // The new key is read back as MAX(ID), which holds only while keys grow with each insert.
        return scalar(u"SELECT MAX(ID) FROM Vyjezdy"_s).toLongLong();
    }

    // The lists are taken by value, so appending the centre, record number, shift and trip keys
    // leaves the caller's lists untouched; both lists must end up the same length.
    qlonglong addWork(qlonglong trip, QStringList columns, QVariantList values)
    {
        columns << u"DS"_s << u"Zaznam"_s << u"IDZ"_s << u"IDV"_s;
        values << u"10"_s << 1 << shift << trip;
        insert(u"Vykony"_s, columns, values);
        return scalar(u"SELECT MAX(ID) FROM Vykony"_s).toLongLong();
    }

    // The calculated field of the row of a work row, or of a trip without work.
    QVariant value(Dataset &query, const char *key, qlonglong id, const char *field)
    {
        // A failed locate is only an EXPECT, so the field is still read from whatever row is
        // current and the test goes on.
        EXPECT_TRUE(query.locate(QString::fromUtf8(key), id)) << key << " " << id;
        return query.fieldByName(QString::fromUtf8(field)).value();
    }

    // Key of the shift inserted in SetUp; zero until SetUp has run.
    qlonglong shift = 0;
};

struct Expected {
    const char *field;
    QVariant value; // null: empty
};

void expectFields(Dataset &query, const QList<Expected> &expected)
{
    for (const Expected &e : expected) {
        const QVariant actual = query.fieldByName(QString::fromUtf8(e.field)).value();
        // A null expectation checks only that the field is empty, whatever its type.
        if (e.value.isNull()) {
            EXPECT_TRUE(actual.isNull()) << e.field << " = " << actual.toString().toStdString();
        } else if (e.value.typeId() == QMetaType::QDateTime) {
            // The actual value passes through DateTime::naive before it is compared, so only the
            // date and time must match.
            EXPECT_EQ(DateTime::naive(actual.toDateTime()), e.value.toDateTime()) << e.field;
        } else {
            // ASSERT_FALSE in this void helper ends only the current call, so the remaining
            // expectations of this list are skipped while the test itself continues.
            ASSERT_FALSE(actual.isNull()) << e.field;
            // Numbers compare as doubles within 1e-9, so an expected integer 12 matches a stored
            // 12.0.
            EXPECT_NEAR(actual.toDouble(), e.value.toDouble(), 1e-9) << e.field;
        }
    }
}

TEST_P(ReportQueryRulesTest, PrintedWorkRowsSplitDistancesAndQuantitiesByMaterialKind)
{
    // Each row's values follow this order, so the three at(...) values land in Sip, Freza and
    // NAKLADAC and the last number in Traktor.
    const QStringList columns{u"Mat"_s,  u"Mat2"_s,      u"km"_s,     u"PoPl"_s,    u"Tuny"_s,    u"Tuny2"_s,
                              u"Sip"_s,  u"Freza"_s,     u"NAKLADAC"_s, u"PluzeniKM"_s, u"JineKM"_s, u"Traktor"_s};
    // All seven work rows hang on this one lorry trip.
    const qlonglong lorry = addTrip(u"SY1"_s);
    struct Row {
        const char *name;
        QVariantList values;
        QList<Expected> expected;
    };
    const QVariant none;
    // Worked case for "salt and cinder": Sip 2:45 gives Phod 2 and PMin 45, Freza 1:10 gives PHod2
    // 1 and PMin2 10, NAKLADAC 0:30 gives PHod3 0 and PMin3 30; km 12 shows in KMChemie, KMInert
    // and SulSOKM while PoPl 3 goes to the KMPL fields; only "no work at all" expects VK1 0, every
    // other row -1.
    const QList<Row> rows{
        {"salt and cinder",
         {u"1"_s, u"4"_s, 12, 3, 1.0, 1.5, at(2, 45), at(1, 10), at(0, 30), 2, 0, 0},
         {{"KMChemie", 12}, {"KMInert", 12}, {"KMPLChemie", 3}, {"KMPLInert", 3}, {"SulSOKM", 12},
          {"NS1131", 12}, {"NS1132", 3}, {"NS1111", 12}, {"NS1112", 3}, {"TInert", 1.5}, {"DrtKM", none},
          {"VK1", -1}, {"Phod", 2}, {"PMin", 45}, {"PHod2", 1}, {"PMin2", 10}, {"PHod3", 0}, {"PMin3", 30},
          {"NS1233", at(2, 45)}, {"NS1251", at(1, 10)}, {"NS1211", 2}, {"NS1711", 1.0}, {"NS1721", none},
          {"NS1182", 0}, {"NS1181", none}}},
        {"nothing first, grit second",
         {u"0"_s, u"5"_s, 4, 0, 0, 2.5, at(0, 0), at(0, 0), at(0, 0), 0, 0, 0},
         {{"TInert", 2.5}, {"DrtKM", 4}, {"KMInert", 4}, {"KMChemie", none}, {"SulSOKM", none}, {"NS1731", 2.5},
          {"VK1", -1}}},
        {"slag and sand",
         {u"3"_s, u"6"_s, 5, 0, 1.0, 2.0, at(0, 0), at(0, 0), at(0, 0), 0, 0, 0},
         {{"TInert", 3.0}, {"KMInert", 5}, {"DrtKM", none}, {"NS1131", 5}}},
        {"brine and calcium chloride",
         {u"2"_s, u"7"_s, 6, 1, 1000, 500, at(0, 0), at(0, 0), at(0, 0), 0, 0, 0},
         {{"NS1721", 1500}, {"SulSOKM", 6}, {"KMChemie", 6}, {"KMPLChemie", 1}, {"TInert", none},
          {"KMInert", none}, {"NS1131", none}}},
        {"no work at all",
         {u"0"_s, u"0"_s, 0, 0, 0, 0, at(0, 0), at(0, 0), at(0, 0), 0, 0, 0},
         {{"VK1", 0}, {"Phod", 0}, {"PMin", 0}}},
        {"only tractor hours", {u"0"_s, u"0"_s, 0, 0, 0, 0, at(0, 0), at(0, 0), at(0, 0), 0, 0, 1.5}, {{"VK1", -1}}},
        {"an empty quantity marks the row", {u"0"_s, u"0"_s, 0, 0, none, 0, at(0, 0), at(0, 0), at(0, 0), 0, 0, 0},
         {{"VK1", -1}}},
    };
    QList<qlonglong> ids;
    // Rows are inserted in list order, so ids[i] belongs to rows[i] in the check loop.
    for (const Row &row : rows)
        ids << addWork(lorry, columns, row.values);
    // JineKM on passenger car OA1 is expected in NS1181, and on a vehicle missing from Ciselnik in
    // NS1182, each with the other field empty.
    const qlonglong car = addTrip(u"OA1"_s);
    const qlonglong carWork = addWork(car, {u"JineKM"_s}, {7});
    const qlonglong unknown = addTrip(u"XX9"_s);
    const qlonglong unknownWork = addWork(unknown, {u"JineKM"_s}, {8});
    // A second lorry trip with no work rows at all.
    const qlonglong idle = addTrip(u"SY1"_s);

    // The module is first built here, after every row it must show is already in.
    Dataset &query = *module().TiskVVQuery;
    query.open();
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        // Expr1 holds the work-row key on rows that have work.
        ASSERT_TRUE(query.locate(u"Expr1"_s, ids[i]));
        expectFields(query, rows[i].expected);
    }
    {
        SCOPED_TRACE("passenger car");
        ASSERT_TRUE(query.locate(u"Expr1"_s, carWork));
        expectFields(query, {{"NS1181", 7}, {"NS1182", QVariant()}});
    }
    {
        SCOPED_TRACE("vehicle not in the list");
        ASSERT_TRUE(query.locate(u"Expr1"_s, unknownWork));
        expectFields(query, {{"NS1182", 8}, {"NS1181", QVariant()}});
    }
    {
        SCOPED_TRACE("trip without work rows");
        // The idle trip has no work row, so Expr1 is empty and the row can only be found by the
        // trip's ID.
        ASSERT_TRUE(query.locate(u"ID"_s, idle));
        EXPECT_TRUE(query[u"Expr1"_s].isNull());
        // A trip without work still gets VK1 -1, unlike the all-zero work row, which gives 0.
        EXPECT_EQ(query[u"VK1"_s].asInteger(), -1);
        for (const char *field : TiskVVCalculated)
            EXPECT_TRUE(query.fieldByName(QString::fromUtf8(field)).isNull()) << field;
        // The shift it belongs to is found for every row.
        EXPECT_EQ(DateTime::naive(query[u"ZDne"_s].asDateTime()), DateTime::fromDate(QDate(2008, 1, 10)));
    }
}

TEST_P(ReportQueryRulesTest, TheWorkOverviewShowsTheSpreadingRate)
{
    const QStringList columns{u"Mat"_s, u"Tuny"_s, u"Mat2"_s, u"Tuny2"_s, u"km"_s, u"PoPl"_s};
    const struct {
        const char *name;
        const char *circuit;
        QVariantList values;
        QVariant gramaz; // null: empty
    } cases[] = {
        {"salt 2.0 t, 10 km, 7 m", "S7", {u"1"_s, 2.0, u"0"_s, 0, 10, 0}, 28.0},
        {"brine 1000 l, 10 km, 7 m", "S7", {u"2"_s, 1000, u"0"_s, 0, 10, 0}, 3.0},
        {"salt 1.0 t and brine 500 l, 5 + 5 km, 6 m", "S6", {u"1"_s, 1.0, u"2"_s, 500, 5, 5}, 18.0},
        {"no distance", "S7", {u"1"_s, 2.0, u"0"_s, 0, 0, 0}, QVariant()},
        {"circuit without width", "S0", {u"1"_s, 2.0, u"0"_s, 0, 3, 0}, 0.0},
        {"empty second quantity", "S7", {u"1"_s, 2.0, u"0"_s, QVariant(), 3, 0}, 0.0},
    };
    QList<qlonglong> ids;
    // Each case gets its own trip so that it can carry its own circuit and width.
    for (const auto &c : cases)
        ids << addWork(addTrip(u"SY1"_s, QString::fromUtf8(c.circuit)), columns, c.values);
    Dataset &overview = *module().PVykonyQuery;
    overview.requery();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QVariant gramaz = value(overview, "Expr1", ids[i], "Gramaz");
        // The "no distance" case must stay empty, while "circuit without width" and "empty second
        // quantity" must give 0.0, not empty.
        if (cases[i].gramaz.isNull())
            EXPECT_TRUE(gramaz.isNull()) << gramaz.toString().toStdString();
        else
            EXPECT_EQ(gramaz.toDouble(), cases[i].gramaz.toDouble());
    }
}

TEST_P(ReportQueryRulesTest, StandbyRowsOfThePrintoutHaveTheirLengths)
{
    // This standby runs from 18:00 to 6:00, across midnight, and has no second period.
    insert(u"Pohot"_s, {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"OdP"_s, u"DoP"_s, u"Datum"_s},
           {u"10"_s, 1, shift, at(18, 0), at(6, 0), DateTime::fromDate(QDate(2008, 1, 10))});
    insert(u"Pohot"_s, {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"OdP"_s, u"DoP"_s, u"OdD"_s, u"DoD"_s, u"Datum"_s},
           {u"10"_s, 1, shift, at(6, 0), at(14, 30), at(22, 0), at(6, 0), DateTime::fromDate(QDate(2008, 1, 11))});
    Dataset &standby = *module().TPohotQuery;
    standby.requery();
    // first() must reach the earlier day's row for the checks below to hold.
    ASSERT_EQ(standby.recordCount(), 2);
    standby.first();
    // 18:00 to 6:00 next morning counts as 12 hours, so T1 is "12:00:00", PHod 12 and PMin 0.
    EXPECT_EQ(standby[u"T1"_s].asString(), u"12:00:00"_s);
    EXPECT_EQ(standby[u"PHod"_s].asInteger(), 12);
    EXPECT_EQ(standby[u"PMin"_s].asInteger(), 0);
    // The first row has no OdD or DoD, so every second-period field stays empty.
    for (const char *empty : {"T2", "Phod2", "PMin2"})
        EXPECT_TRUE(standby.fieldByName(QString::fromUtf8(empty)).isNull()) << empty;
    standby.next();
    // 6:00 to 14:30 gives 8 h 30 min in PHod and PMin; the second period from 22:00 to 6:00 gives
    // the 8 hours of T2 and Phod2.
    EXPECT_EQ(standby[u"PHod"_s].asInteger(), 8);
    EXPECT_EQ(standby[u"PMin"_s].asInteger(), 30);
    EXPECT_EQ(standby[u"T2"_s].asString(), u"8:00:00"_s);
    EXPECT_EQ(standby[u"Phod2"_s].asInteger(), 8);
}

TEST_P(ReportQueryRulesTest, ALoadingCountsUnderItsOneMaterialKind)
{
    const char *const kinds[] = {"Sul", "Solanka", "Struska", "Skvara", "Drt", "Pisek", "CaCl2"};
    // Mat runs from 0 to 8, so two of the nine loadings fall outside the seven named kinds.
    for (int mat = 0; mat <= 8; ++mat)
        insert(u"Nakladka"_s, {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"Mat"_s, u"Mnozstvi"_s},
               {u"10"_s, 1, shift, mat, 4.5});
    Dataset &loadings = *module().Nakl2Query;
    loadings.open();
    ASSERT_EQ(loadings.recordCount(), 9);
    for (loadings.first(); !loadings.eof(); loadings.next()) {
        const int mat = int(loadings[u"Mat"_s].asInteger());
        SCOPED_TRACE(mat);
        for (int k = 0; k < 7; ++k) {
            const dataset::Field field = loadings.fieldByName(QString::fromUtf8(kinds[k]));
            // Column k is filled only when Mat equals k+1: Mat 3 shows 4.5 only in kinds[2], and
            // Mat 0 and Mat 8 leave all seven empty.
            if (k + 1 == mat)
                EXPECT_DOUBLE_EQ(field.asFloat(), 4.5) << kinds[k];
            else
                EXPECT_TRUE(field.isNull()) << kinds[k];
        }
    }
}

DENIK_ON_BOTH_ENGINES(ReportQueryRulesTest);

} // namespace
