// A filter switched on before the rows are read goes to the database with
// bound values: the dataset reads only the rows the filter selects, shows
// exactly what the client-side filter would show, and reads again when the
// filter changes or is switched off.
#include "fixtures.h"

using dataset::Dataset;
using dataset::FieldDef;
using dataset::FieldType;
using testing_support::EngineTest;
using testing_support::shownRows;
using testing_support::sortedTexts;
using namespace Qt::StringLiterals;

namespace {

class FilterPushdownTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (!ready())
            return;
        // Codes that read as numbers and that do not, nulls, 6:00 against
        // 5:59, a Boolean on both sides, an apostrophe.
        const QList<QVariantList> trips{
            {u"10"_s, 1, u"2154"_s, true, u"A"_s, u"2008-12-01 06:00:00.000"_s},
            {u"10"_s, 1, u"2155"_s, false, u"B"_s, u"2008-12-01 05:59:00.000"_s},
            {u"05"_s, 2, u"O'Neil"_s, true, QVariant(), u"2008-12-02 22:15:00.000"_s},
            {u"5"_s, 2, u"2154"_s, QVariant(), u"A"_s, QVariant()},
            {u"9"_s, 3, QVariant(), false, u"C"_s, u"2009-01-05 05:00:00.000"_s},
            {u"10"_s, 4, u"3001"_s, true, u"B"_s, u"2009-01-06 23:59:59.000"_s},
        };
        for (const QVariantList &trip : trips)
            insertRow(u"Vyjezdy"_s, {u"DS"_s, u"Zaznam"_s, u"SPZ"_s, u"SUS"_s, u"CV"_s, u"Od"_s}, trip);
        const QList<QVariantList> work{{1, 1, 2.5}, {1, 2, 4.0}, {2, 1, 1.25}, {3, 2, 3.0}, {5, 1, 7.5}, {6, 1, 0.5}};
        for (const QVariantList &row : work)
            insertRow(u"Vykony"_s, {u"IDV"_s, u"cSilnice"_s, u"km"_s}, row);
    }

    // A calculated field counts the rows the dataset reads.
    void countReads(Dataset &ds)
    {
        ds.events.calcFields.add([this](Dataset &d) {
            ++reads_;
            d[u"Znacka"_s].setValue(d[u"SPZ"_s].asString() + u"*"_s);
        });
    }

    std::unique_ptr<Dataset> trips()
    {
        auto ds = table(u"Vyjezdy"_s,
                        {FieldDef::autoInc(u"ID"_s), FieldDef::text(u"DS"_s, 2), FieldDef::integer(u"Zaznam"_s),
                         FieldDef::integer(u"IDZ"_s), FieldDef::text(u"SPZ"_s, 10), FieldDef::boolean(u"SUS"_s),
                         FieldDef::text(u"CV"_s, 3), FieldDef::dateTime(u"Od"_s),
                         FieldDef::calculated(u"Znacka"_s, FieldType::Text, 12)});
        countReads(*ds);
        return ds;
    }

    std::unique_ptr<Dataset> tripsAndWork()
    {
        auto ds = std::make_unique<Dataset>(*connection_, u"PrehledQuery"_s);
        ds->setSqlText({u"SELECT Vyjezdy.ID, Vyjezdy.DS, Vyjezdy.SPZ, Vyjezdy.SUS, Vyjezdy.Od, Vykony.ID AS Expr1, "
                        "Vykony.cSilnice, Vykony.km"_s,
                        u"FROM Vyjezdy LEFT OUTER JOIN Vykony ON Vyjezdy.ID = Vykony.IDV"_s,
                        u"ORDER BY Vyjezdy.SPZ DESC, Vykony.km"_s});
        ds->setFieldDefs({FieldDef::integer(u"ID"_s), FieldDef::text(u"DS"_s, 2), FieldDef::text(u"SPZ"_s, 10),
                          FieldDef::boolean(u"SUS"_s), FieldDef::dateTime(u"Od"_s), FieldDef::integer(u"Expr1"_s),
                          FieldDef::integer(u"cSilnice"_s), FieldDef::decimal(u"km"_s, 10, 3),
                          FieldDef::calculated(u"Znacka"_s, FieldType::Text, 12)});
        ds->setKeyFields(u"Expr1"_s);
        countReads(*ds);
        return ds;
    }

    int reads_ = 0;
};

const char *const Filters[] = {
    "DS = '10'",
    "DS = 5",
    "DS > '09' OR SPZ = 'O''Neil'",
    "SUS = True AND NOT (DS = '05')",
    "SUS = False OR SUS IS NULL",
    "Od >= '1.12.2008 6:00' AND Od < '6.1.2009'",
    "Od IS NULL OR SPZ IS NULL",
    "(DS = '10' OR DS = '05') AND SPZ <> '2154'",
};

} // namespace

// The rows read through the database's WHERE are the rows the client-side
// filter shows of all rows, in the same order, and no others are read.
TEST_P(FilterPushdownTest, AFilterOnBeforeReadingSelectsWhatTheClientFilterSelects)
{
    for (const bool query : {false, true}) {
        const auto make = [&] { return query ? tripsAndWork() : trips(); };
        for (const char *filter : Filters) {
            SCOPED_TRACE(std::string(query ? "query: " : "table: ") + filter);
            auto everything = make();
            everything->open();
            everything->setFilter(QString::fromUtf8(filter));
            everything->setFiltered(true); // rows held already: filtered here
            const QList<QVariantList> expected = shownRows(*everything);

            auto pushed = make();
            pushed->setFilter(QString::fromUtf8(filter));
            pushed->setFiltered(true);
            reads_ = 0;
            pushed->open();
            EXPECT_EQ(shownRows(*pushed), expected);
            EXPECT_EQ(reads_, expected.size()) << "only the selected rows are read";
        }
    }
}

// A deferred dataset (a whole season) reads nothing until asked, and then
// only what its filter selects; another filter or none reads again.
TEST_P(FilterPushdownTest, ChangingOrDroppingThePushedFilterReadsAgain)
{
    auto ds = trips();
    ds->setFetchDeferred(true);
    ds->open();
    EXPECT_EQ(ds->recordCount(), 0);
    EXPECT_EQ(reads_, 0);

    ds->setFilter(u"DS = '10'"_s);
    ds->setFiltered(true);
    EXPECT_EQ(sortedTexts(*ds, u"SPZ"_s), (QStringList{u"2154"_s, u"2155"_s, u"3001"_s}));
    EXPECT_EQ(reads_, 3);

    ds->locate(u"SPZ"_s, u"2155"_s);
    ds->setFilter(u"DS = '10' AND SUS = False OR DS = '9'"_s);
    EXPECT_EQ(sortedTexts(*ds, u"SPZ"_s), (QStringList{QString(), u"2155"_s}))
        << "a row the first filter did not read";
    EXPECT_EQ(ds->fieldByName(u"SPZ"_s).asString(), u"2155"_s) << "the current row stays";

    ds->setFiltered(false);
    EXPECT_EQ(ds->recordCount(), 6) << "every row once the filter is off";
    EXPECT_EQ(ds->fieldByName(u"SPZ"_s).asString(), u"2155"_s);

    reads_ = 0;
    ds->setFilter(u"DS = '05'"_s);
    ds->setFiltered(true);
    EXPECT_EQ(sortedTexts(*ds, u"SPZ"_s), QStringList{u"O'Neil"_s});
    EXPECT_EQ(reads_, 0) << "all rows held: filtered without reading";
}

// Rows read through the filter are edited, re-read and refreshed as any
// others: a row edited out of the filter leaves the view, a row another
// workstation adds inside it comes with the next read, one outside does not.
TEST_P(FilterPushdownTest, RowsReadThroughTheFilterAreEditedAndReReadRight)
{
    auto ds = trips();
    ds->setFilter(u"DS = '10'"_s);
    ds->setFiltered(true);
    ds->open();
    ASSERT_EQ(ds->recordCount(), 3);
    ASSERT_TRUE(ds->locate(u"SPZ"_s, u"2155"_s));
    ds->edit();
    ds->fieldByName(u"DS"_s).setValue(u"11"_s);
    ds->post();
    EXPECT_EQ(sortedTexts(*ds, u"SPZ"_s), (QStringList{u"2154"_s, u"3001"_s}));
    EXPECT_EQ(scalar(u"SELECT DS FROM Vyjezdy WHERE SPZ = '2155'"_s).toString(), u"11"_s);

    insertRow(u"Vyjezdy"_s, {u"DS"_s, u"SPZ"_s}, {u"10"_s, u"4000"_s});
    insertRow(u"Vyjezdy"_s, {u"DS"_s, u"SPZ"_s}, {u"12"_s, u"5000"_s});
    ASSERT_TRUE(ds->locate(u"SPZ"_s, u"3001"_s));
    ds->edit();
    ds->fieldByName(u"CV"_s).setValue(u"Z"_s);
    ds->post();
    ds->refresh();
    EXPECT_EQ(sortedTexts(*ds, u"SPZ"_s), (QStringList{u"2154"_s, u"3001"_s, u"4000"_s}));
    EXPECT_EQ(ds->fieldByName(u"SPZ"_s).asString(), u"3001"_s);
    EXPECT_EQ(ds->fieldByName(u"CV"_s).asString(), u"Z"_s);

    ds->setFiltered(false);
    EXPECT_EQ(ds->recordCount(), 8);
}

// A filter the database cannot read (a calculated field) stays on the
// client: every row is read, the right ones shown.
TEST_P(FilterPushdownTest, AFilterOnACalculatedFieldFiltersAfterReading)
{
    auto ds = trips();
    ds->setFilter(u"Znacka = '2154*'"_s);
    ds->setFiltered(true);
    ds->open();
    EXPECT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(reads_, 6);
}

DENIK_ON_BOTH_ENGINES(FilterPushdownTest);
