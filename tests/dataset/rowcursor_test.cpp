// The forward-only read for printing: the rows a dataset shows, with its
// calculated fields, one at a time; ordered and summed by the database.
#include "fixtures.h"

#include "dataset/rowcursor.h"

#include <map>

using dataset::Dataset;
using dataset::FieldDef;
using dataset::RowCursor;
using testing_support::EngineTest;
using testing_support::shownRows;

namespace {

// Seeds four trips and six work rows, then builds an unopened dataset over their left outer join
// with one calculated field. Each test opens it itself. The calcFields handler counts every
// calculation, so a test can tell how many rows were calculated.
class RowCursorTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // When ready() is false, the fixture builds nothing more; every step below needs the
        // tables and the connection.
        if (!ready())
            return;
        // Trips of two centres; trip 4 has no work rows (the outer join
        // gives it one row of nulls).
        const QList<QVariantList> trips{{QStringLiteral("10"), QStringLiteral("B2"), QStringLiteral("2008-12-01 06:30:00.000")},
                                        {QStringLiteral("10"), QStringLiteral("A1"), QStringLiteral("2008-12-02 22:15:00.000")},
                                        {QStringLiteral("05"), QStringLiteral("C3"), QStringLiteral("2009-01-05 05:00:00.000")},
                                        {QStringLiteral("10"), QStringLiteral("A1"), QVariant()}};
        for (const QVariantList &trip : trips)
            insertRow(QStringLiteral("Vyjezdy"), {QStringLiteral("DS"), QStringLiteral("SPZ"), QStringLiteral("Od")}, trip);
        // Each triple is IDV, cSilnice and km. The third trip has two rows on road 1 (7.5 and
        // 0.5), so its road 1 group sums two rows.
        const QList<QVariantList> work{{1, 1, 2.5}, {1, 2, 4.0}, {2, 1, 1.25}, {2, 2, 3.0}, {3, 1, 7.5}, {3, 1, 0.5}};
        for (const QVariantList &row : work)
            insertRow(QStringLiteral("Vykony"), {QStringLiteral("IDV"), QStringLiteral("cSilnice"), QStringLiteral("km")},
                      row);
        query_ = std::make_unique<Dataset>(*connection_, QStringLiteral("TiskQuery"));
        // The statement orders by SPZ and then by km descending; orderFields() later reports this
        // as SPZ, km, without table names or direction.
        query_->setSqlText({QStringLiteral("SELECT Vyjezdy.ID, Vyjezdy.DS, Vyjezdy.SPZ, Vyjezdy.Od, Vykony.cSilnice, "
                                           "Vykony.km"),
                            QStringLiteral("FROM Vyjezdy LEFT OUTER JOIN Vykony ON Vyjezdy.ID = Vykony.IDV"),
                            QStringLiteral("ORDER BY Vyjezdy.SPZ, Vykony.km DESC")});
        // The definitions follow the select's column order, so field indices match the columns of
        // shownRows. Dvojnasobek is not selected, so it comes last, at index 6, and fieldCount()
        // includes it.
        query_->setFieldDefs({FieldDef::integer(QStringLiteral("ID")), FieldDef::text(QStringLiteral("DS"), 2),
                              FieldDef::text(QStringLiteral("SPZ"), 10), FieldDef::dateTime(QStringLiteral("Od")),
                              FieldDef::integer(QStringLiteral("cSilnice")),
                              FieldDef::decimal(QStringLiteral("km"), 10, 3),
                              FieldDef::calculated(QStringLiteral("Dvojnasobek"), dataset::FieldType::Float)});
        // The handler is on the dataset, so it also runs for rows the cursor delivers. That is how
        // the counter can be compared with the number of streamed rows.
        query_->events.calcFields.add([this](Dataset &ds) {
            ++calculations_;
            // The outer join's row for trip 4 has a null km, so Dvojnasobek stays null there.
            // Otherwise a km of 2.5 gives 5.0.
            if (!ds[QStringLiteral("km")].isNull())
                ds[QStringLiteral("Dvojnasobek")].setValue(ds[QStringLiteral("km")].asFloat() * 2);
        });
    }

    // start() must come before the first next(). Each delivered row is read by index into fields
    // 0..fields-1, so the result keeps the delivery order.
    static QList<QVariantList> streamedRows(RowCursor &cursor, int fields)
    {
        QList<QVariantList> rows;
        cursor.start();
        while (cursor.next()) {
            QVariantList row;
            for (int f = 0; f < fields; ++f)
                row << cursor.value(f);
            rows << row;
        }
        return rows;
    }

    std::unique_ptr<Dataset> query_;
    int calculations_ = 0;
};

// One way of narrowing the rows. Empty strings mean no condition or no filter, and name labels the
// failures through SCOPED_TRACE.
struct Narrowing {
    const char *name;
    QString where;  // the caller's condition, rendered into the statement
    QString filter; // the client-side filter, rendered around it
};

} // namespace

// The cursor reads exactly the rows the dataset shows, in its order, with
// the same values and calculated fields, whatever narrows them.
TEST_P(RowCursorTest, DeliversTheRowsTheDatasetShowsWithCalculatedFields)
{
    // In "both", a null km passes through IS NULL. So the outer join's row for trip 4 stays in,
    // and a null row is always streamed.
    const QList<Narrowing> cases{
        {"everything", {}, {}},
        {"condition", QStringLiteral("Vyjezdy.DS = '10'"), {}},
        {"filter", {}, QStringLiteral("km > 1 AND SPZ <> 'C3'")},
        {"both", QStringLiteral("Vyjezdy.DS = '10'"), QStringLiteral("km IS NULL OR km < 3")},
    };
    for (const Narrowing &n : cases) {
        SCOPED_TRACE(n.name);
        // Each case closes and reopens the dataset, so the new condition goes into the statement
        // that is sent.
        query_->close();
        query_->setWhere(n.where);
        query_->open();
        query_->setFilter(n.filter);
        // The filter is switched on only when the case has one, so "everything" and "condition"
        // stream unfiltered.
        query_->setFiltered(!n.filter.isEmpty());
        ASSERT_TRUE(RowCursor::canRead(*query_));
        const QList<QVariantList> shown = shownRows(*query_);
        // An empty result would make the comparison pass without proving anything.
        ASSERT_FALSE(shown.isEmpty());
        // Moving to the last row and remembering it lets the test check that streaming leaves the
        // dataset's own position alone.
        query_->moveTo(query_->recordCount() - 1);
        const int position = query_->recNo();
        // shownRows has already calculated every row, so the counter restarts to count only the
        // cursor's calculations.
        calculations_ = 0;
        RowCursor cursor(*query_);
        EXPECT_EQ(streamedRows(cursor, query_->fieldCount()), shown);
        EXPECT_EQ(calculations_, shown.size()) << "one calculation per delivered row";
        EXPECT_EQ(query_->recNo(), position) << "the dataset does not move";
    }
}

// The groups' fields first, then the statement's own order inside a group;
// the row before the current one stays readable for a group's footer.
TEST_P(RowCursorTest, LeadingOrderKeepsTheOwnOrderInsideAGroup)
{
    // This leaves out the null row of trip 4, so every streamed row has a road and a km.
    query_->setWhere(QStringLiteral("Vykony.km IS NOT NULL"));
    query_->open();
    RowCursor cursor(*query_);
    EXPECT_EQ(cursor.orderFields(), (QStringList{QStringLiteral("SPZ"), QStringLiteral("km")}));
    // With cSilnice leading, road 1 gives A1 1.25, B2 2.5, then C3 7.5 before C3 0.5, because km
    // is descending inside each SPZ. Road 2 gives A1 3 and then B2 4.
    cursor.setLeadingOrder({QStringLiteral("cSilnice")});
    const int road = query_->fieldIndex(QStringLiteral("cSilnice"));
    const int km = query_->fieldIndex(QStringLiteral("km"));
    QStringList seen;
    cursor.start();
    QVariant before;
    while (cursor.next()) {
        seen << cursor.value(road).toString() + QLatin1Char('/') + cursor.value(km).toString();
        // While showPrevious is on, value() reads the row before. It must be switched off again
        // before km is remembered for the next row. The first row has no remembered km, so nothing
        // is checked.
        cursor.showPrevious(true);
        if (before.isValid()) {
            EXPECT_EQ(cursor.value(km), before);
        }
        cursor.showPrevious(false);
        before = cursor.value(km);
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1/1.25"), QStringLiteral("1/2.5"), QStringLiteral("1/7.5"),
                                 QStringLiteral("1/0.5"), QStringLiteral("2/3"), QStringLiteral("2/4")}));
    // After next() returns false, value() still reads the last row, 2/4.
    EXPECT_EQ(cursor.value(km), 4.0) << "the last row stays current at the end";
}

// The database's sums of each group equal the sums of the rows the dataset
// shows (nulls add nothing, the count counts every row).
TEST_P(RowCursorTest, TotalsEqualTheSumsOfTheShownRows)
{
    query_->open();
    query_->setFilter(QStringLiteral("SPZ <> 'B2'"));
    query_->setFiltered(true);
    const int ds = query_->fieldIndex(QStringLiteral("DS"));
    const int road = query_->fieldIndex(QStringLiteral("cSilnice"));
    const int km = query_->fieldIndex(QStringLiteral("km"));
    std::map<QString, std::pair<double, int>> expected;
    for (const QVariantList &row : shownRows(*query_)) {
        // The first access to a key creates a zero sum and a zero count, which the references then
        // add to.
        auto &[sum, count] = expected[row[ds].toString() + QLatin1Char('/') + row[road].toString()];
        sum += row[km].toDouble();
        ++count;
    }
    RowCursor cursor(*query_);
    // The first list gives the grouping keys and the second the summed fields. Every other field
    // comes back null.
    cursor.setTotals({QStringLiteral("DS"), QStringLiteral("cSilnice")}, {QStringLiteral("km")});
    std::map<QString, std::pair<double, int>> summed;
    cursor.start();
    while (cursor.next()) {
        EXPECT_TRUE(cursor.value(query_->fieldIndex(QStringLiteral("SPZ"))).isNull()) << "only keys and sums";
        // count() is the number of rows in the group, including rows whose km is null.
        summed[cursor.value(ds).toString() + QLatin1Char('/') + cursor.value(road).toString()] = {
            cursor.value(km).toDouble(), cursor.count()};
    }
    // Comparing the maps compares the doubles exactly. The km values here are exact binary
    // fractions, so their sums are exact too.
    EXPECT_EQ(summed, expected);
}

// Rows a select cannot give as the dataset shows them are not streamed.
TEST_P(RowCursorTest, RefusesWhatOnlyTheSnapshotShows)
{
    EXPECT_FALSE(RowCursor::canRead(*query_)) << "closed";
    query_->open();
    EXPECT_TRUE(RowCursor::canRead(*query_));
    query_->setFilter(QStringLiteral("Dvojnasobek > 3"));
    query_->setFiltered(true);
    // A filter on a calculated field cannot be written as SQL, so the cursor refuses to read.
    EXPECT_FALSE(RowCursor::canRead(*query_)) << "a filter on a calculated field";
    query_->setFiltered(false);
    // The filter is switched off first, so only the client-side index order causes this refusal.
    query_->setIndexFieldNames(QStringLiteral("DS"));
    EXPECT_FALSE(RowCursor::canRead(*query_)) << "a client-side (Czech) order";
    // One calculated name among the fields is enough to make areColumns false.
    EXPECT_FALSE(RowCursor::areColumns(*query_, {QStringLiteral("DS"), QStringLiteral("Dvojnasobek")}));
    EXPECT_TRUE(RowCursor::areColumns(*query_, {QStringLiteral("DS"), QStringLiteral("km")}));
}

DENIK_ON_BOTH_ENGINES(RowCursorTest);
