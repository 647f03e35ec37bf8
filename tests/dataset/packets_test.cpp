// A table read in packets: only the rows navigation reaches are read, and
// navigation, searching, filters and edits see every row as if all had been
// read at once.
#include "fixtures.h"

using dataset::Dataset;
using dataset::FieldDef;
using dataset::FieldType;
using testing_support::EngineTest;
using namespace Qt::StringLiterals;

namespace {

constexpr int Packet = 4;
constexpr int Trips = 23; // five full packets and a short one

class PacketsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (!ready())
            return;
        // Centre "10" only from the ninth trip on: a filter on it passes
        // nothing of the first two packets.
        for (int i = 1; i <= Trips; ++i)
            insertRow(u"Vyjezdy"_s, {u"DS"_s, u"Zaznam"_s, u"SPZ"_s},
                      {i > 8 && i % 3 == 0 ? u"10"_s : u"05"_s, i, QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'))});
    }

    std::unique_ptr<Dataset> trips(int packet = Packet)
    {
        auto ds = table(u"Vyjezdy"_s, {FieldDef::autoInc(u"ID"_s), FieldDef::text(u"DS"_s, 2),
                                       FieldDef::integer(u"Zaznam"_s), FieldDef::text(u"SPZ"_s, 10),
                                       FieldDef::calculated(u"Znacka"_s, FieldType::Text, 12)});
        ds->setPacketRecords(packet);
        // The calculated field counts the rows read.
        ds->events.calcFields.add([this](Dataset &d) {
            ++reads_;
            d[u"Znacka"_s].setValue(d[u"DS"_s].asString() + u"/"_s + d[u"SPZ"_s].asString());
        });
        return ds;
    }

    static QString plate(Dataset &ds) { return ds.fieldByName(u"SPZ"_s).asString(); }

    static QString plateNo(int i) { return QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')); }

    int reads_ = 0;
};

} // namespace

TEST_P(PacketsTest, NavigatesToTheEndAndBackReadingOnlyWhatItReaches)
{
    auto ds = trips();
    ds->open();
    EXPECT_EQ(reads_, Packet) << "one packet when opened";
    EXPECT_EQ(plate(*ds), plateNo(1));
    EXPECT_TRUE(ds->hasMoreRows());

    QStringList forward;
    for (ds->first(); !ds->eof(); ds->next())
        forward << plate(*ds);
    QStringList expected;
    for (int i = 1; i <= Trips; ++i)
        expected << plateNo(i);
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(reads_, Trips) << "every row once";
    EXPECT_FALSE(ds->hasMoreRows());

    QStringList backward;
    for (ds->last(); !ds->bof(); ds->prior())
        backward << plate(*ds);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(backward, expected);
    EXPECT_EQ(ds->recordCount(), Trips);

    // The last row and the count read the rest at once.
    auto again = trips();
    reads_ = 0;
    again->open();
    again->last();
    EXPECT_EQ(plate(*again), plateNo(Trips));
    EXPECT_EQ(again->recNo(), Trips - 1);
    auto counted = trips();
    counted->open();
    EXPECT_EQ(counted->recordCount(), Trips);
    EXPECT_EQ(counted->valueAt(Trips - 1, counted->fieldIndex(u"SPZ"_s)).toString(), plateNo(Trips));
}

TEST_P(PacketsTest, LocatesLooksUpAndFindsBookmarksBeyondThePacketsRead)
{
    auto ds = trips();
    ds->open();
    ASSERT_TRUE(ds->locate(u"SPZ"_s, plateNo(10)));
    EXPECT_EQ(ds->recNo(), 9);
    EXPECT_EQ(reads_, 3 * Packet) << "read up to the packet that holds it";
    EXPECT_EQ(ds->lookup(u"SPZ"_s, {plateNo(22)}, u"Zaznam"_s).toInt(), 22);
    EXPECT_FALSE(ds->locate(u"SPZ"_s, u"nic"_s));
    EXPECT_EQ(plate(*ds), plateNo(10)) << "a failed search does not move";

    ds->locate(u"SPZ"_s, plateNo(18));
    const dataset::Bookmark mark = ds->bookmark();
    reads_ = 0;
    ds->requery(); // from the first packet again, as far as the current row
    EXPECT_EQ(plate(*ds), plateNo(18));
    EXPECT_EQ(reads_, 5 * Packet);
    ds->first();
    ASSERT_TRUE(ds->gotoBookmark(mark));
    EXPECT_EQ(plate(*ds), plateNo(18));
}

TEST_P(PacketsTest, FiltersShowTheRightRowsOfEveryPacket)
{
    const QStringList centre10{plateNo(9), plateNo(12), plateNo(15), plateNo(18), plateNo(21)};
    // On the client (a calculated field): the first two packets pass none.
    auto client = trips();
    client->setFilter(u"Znacka > '10'"_s);
    client->setFiltered(true);
    client->open();
    EXPECT_EQ(plate(*client), plateNo(9)) << "the first row that passes, from the third packet";
    QStringList seen;
    for (; !client->eof(); client->next())
        seen << plate(*client);
    EXPECT_EQ(seen, centre10);

    // In the database: the packets hold only the rows the filter selects.
    auto pushed = trips(2);
    pushed->setFilter(u"DS = '10'"_s);
    pushed->setFiltered(true);
    reads_ = 0;
    pushed->open();
    EXPECT_EQ(reads_, 2);
    EXPECT_EQ(testing_support::sortedTexts(*pushed, u"SPZ"_s), centre10);
    EXPECT_EQ(reads_, 5) << "no row outside the filter read";
}

TEST_P(PacketsTest, EditsInsertsAndDeletesAmongPackets)
{
    auto ds = trips();
    ds->open();
    ASSERT_TRUE(ds->locate(u"SPZ"_s, plateNo(6)));
    ds->edit();
    ds->fieldByName(u"SPZ"_s).setValue(u"X06"_s);
    ds->post();
    EXPECT_EQ(plate(*ds), u"X06"_s);
    EXPECT_EQ(ds->recNo(), 5) << "an edited row stays in its place";

    ds->append();
    ds->fieldByName(u"DS"_s).setValue(u"11"_s);
    ds->fieldByName(u"SPZ"_s).setValue(u"NEW"_s);
    ds->post();
    EXPECT_EQ(ds->recordCount(), Trips + 1);
    EXPECT_EQ(ds->recNo(), Trips) << "a new row after every row read";

    ASSERT_TRUE(ds->locate(u"SPZ"_s, plateNo(7)));
    ds->remove();
    EXPECT_EQ(plate(*ds), plateNo(8));

    QStringList stored;
    auto reread = trips(0);
    reread->open();
    for (; !reread->eof(); reread->next())
        stored << plate(*reread);
    QStringList shown;
    for (ds->first(); !ds->eof(); ds->next())
        shown << plate(*ds);
    EXPECT_EQ(shown, stored);
    EXPECT_TRUE(stored.contains(u"X06"_s) && stored.contains(u"NEW"_s) && !stored.contains(plateNo(7)));
}

DENIK_ON_BOTH_ENGINES(PacketsTest);
