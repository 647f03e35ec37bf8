// Two workstations on one database: two data modules, each with its own
// connection, operator and login, working on the same centre.
#include "rules_fixture.h"

#include "dataset/datetime.h"
#include "dataset/error.h"

using dataset::Dataset;
using dataset::DateTime;
using testing_support::ScriptedOperator;
using namespace Qt::Literals::StringLiterals;

namespace {

// The refusal text the operator is shown, three lines joined by carriage returns. Both conflict
// tests compare it whole against what a scripted operator recorded, so any change of wording or
// line breaks fails them.
const QString StoreFailed = u"Chyba databaze -EDatabaseError - (0)\r"
                            u"Duplicitní číslo DS-Zaznam -  nebo záznam byl právě změněn jiným uživatelem\r"
                            u"Změna byla stornována !!!"_s;

// Adds a second workstation on the same database. It has its own data module, session and scripted
// operator, so each workstation's messages can be checked apart. It is logged in as another user
// of centre "10".
class TwoWorkstationsTest : public testing_support::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        if (!ready())
            return;
        // Every entry these tests create hangs on this shift of centre "10", numbered 1; addEntry
        // stores its rows under it.
        shiftId = insertShift(u"10"_s, 1, QDate(2008, 12, 14), QTime(6, 0));
        // The second session must be filled in before other() is first called, because
        // secondModule builds the second workstation from it.
        otherSession.LoginUser = u"Svoboda"_s;
        otherSession.LoginKod = u"3"_s;
        otherSession.LoginDS = u"10"_s;
    }

    // Appends the centre, the number 1 and the shift to the given columns and values, then stores
    // the row by SQL. It returns the table's highest ID, which in this single-threaded setup is
    // the row just inserted.
    qlonglong addEntry(const QString &table, QStringList columns, QVariantList values)
    {
        columns << u"DS"_s << u"Zaznam"_s << u"IDZ"_s;
        values << u"10"_s << 1 << shiftId;
        insert(table, columns, values);
        return scalar(u"SELECT MAX(ID) FROM "_s + table).toLongLong();
    }

    datastore::SQLDM1 &other()
    {
        // Built on first use and kept, so both datasets a test takes from other() belong to one
        // and the same second workstation.
        if (!second)
            second = secondModule(otherSession, otherOp);
        return *second;
    }

    qlonglong shiftId = 0;
    datastore::Session otherSession;
    ScriptedOperator otherOp;
    std::unique_ptr<datastore::SQLDM1> second;
};

// Both workstations want the next shift number of centre "10" at once; the database must keep only
// one of them.
TEST_P(TwoWorkstationsTest, TwoShiftsCreatedAtOnceInOneCentreStoreOneAndRefuseTheOther)
{
    Dataset &mine = *module().SluzbaTable;
    Dataset &theirs = *other().SluzbaTable;
    // The other workstation stores its new shift right after this one has
    // read the highest number of the centre.
    bool armed = true;
    module().MAXQuery->events.afterOpen.add([&](Dataset &) {
        // Disarmed on the first call, so the retry below reads the maximum without the other
        // workstation stepping in again.
        if (!armed)
            return;
        armed = false;
        // The other workstation appends and stores shift number 2 under its own user, before this
        // one stores the number it has just computed.
        theirs.append();
    });

    // The operator reads the Czech message only; the engine's text goes to the log.
    EXPECT_THROW(mine.append(), dataset::Abort);

    // Only this workstation's operator is told; the other's append went through without a message.
    EXPECT_EQ(op.messages, QStringList{StoreFailed});
    EXPECT_TRUE(otherOp.messages.isEmpty());
    // Exactly one row numbered 2: the refused store left no duplicate behind.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Sluzba WHERE DS = '10' AND Zaznam = 2"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT sUser FROM Sluzba WHERE Zaznam = 2"_s).toString(), u"Svoboda"_s);
    // After the refusal the dataset is back in Browse rather than left half inserted, and
    // ShiftStartChanged stays false.
    EXPECT_EQ(mine.state(), dataset::DatasetState::Browse);
    EXPECT_FALSE(module().ShiftStartChanged);
    EXPECT_EQ(theirs.fieldByName(u"Zaznam"_s).asInteger(), 2);

    // Tried again, the shift gets the next free number.
    mine.append();
    // The other workstation's shift now holds the maximum 2, so the retry computes 2 + 1 = 3.
    EXPECT_EQ(mine.fieldByName(u"Zaznam"_s).asInteger(), 3);
    EXPECT_EQ(scalar(u"SELECT sUser FROM Sluzba WHERE Zaznam = 3"_s).toString(), u"Novák"_s);
    // Three rows: the shift made in SetUp, the other workstation's number 2 and this one's number
    // 3.
    EXPECT_EQ(mine.recordCount(), 3) << "the list shows the other workstation's shift too";
}

TEST_P(TwoWorkstationsTest, TwoUsersEditingOneTripKeepTheFirstValueAndTellTheSecond)
{
    const qlonglong trip = addEntry(u"Vyjezdy"_s, {u"Poznamka"_s}, {u"Výjezd"_s});
    Dataset &mine = *module().VyjezdyTable;
    Dataset &theirs = *other().VyjezdyTable;
    ASSERT_TRUE(mine.locate(u"ID"_s, trip));
    ASSERT_TRUE(theirs.locate(u"ID"_s, trip));

    // Both users start editing before either posts, so each holds the same original values.
    mine.edit();
    theirs.edit();
    mine.fieldByName(u"Poznamka"_s).setValue(u"Sůl došla"_s);
    mine.post();
    theirs.fieldByName(u"Poznamka"_s).setValue(u"Porucha sypače"_s);
    // The second post must raise a dataset::Error whose message names the other user. If it
    // returns normally, the first user's note was overwritten.
    try {
        theirs.post();
        FAIL() << "the second post overwrote the first";
    } catch (const dataset::Error &e) {
        EXPECT_TRUE(e.message().contains(u"jiný uživatel"_s)) << e.message().toStdString();
    }
    // The refused row keeps its Edit state and typed value instead of being cancelled.
    EXPECT_EQ(theirs.state(), dataset::DatasetState::Edit) << "the second user can correct or cancel";
    EXPECT_EQ(scalar(u"SELECT Poznamka FROM Vyjezdy"_s).toString(), u"Sůl došla"_s);
    EXPECT_EQ(scalar(u"SELECT sUser FROM Vyjezdy"_s).toString(), u"Novák"_s);
    // Only the stored change has history, so the refused post wrote no history row.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Vyjezdy_Shadow"_s).toInt(), 1) << "only the stored change has history";

    // Starting again, the second user edits what the first one stored.
    theirs.cancel();
    // Cancel followed by edit re-reads the row, so the second user now starts from the first
    // user's note.
    theirs.edit();
    EXPECT_EQ(theirs.fieldByName(u"Poznamka"_s).asString(), u"Sůl došla"_s);
    theirs.fieldByName(u"Poznamka"_s).setValue(u"Sůl došla, porucha sypače"_s);
    theirs.post();
    EXPECT_EQ(scalar(u"SELECT Poznamka FROM Vyjezdy"_s).toString(), u"Sůl došla, porucha sypače"_s);
    EXPECT_EQ(scalar(u"SELECT sUser FROM Vyjezdy"_s).toString(), u"Svoboda"_s);
}

// A duty row of the dispatcher table edited on both workstations. The later post is refused with
// the three-line message, not the error text used for trips.
TEST_P(TwoWorkstationsTest, ADutyChangedMeanwhileShowsTheThreeLineMessage)
{
    addEntry(u"Disp"_s, {u"OsCislo"_s}, {u"0001"_s});
    Dataset &mine = *module().DispTable;
    Dataset &theirs = *other().DispTable;
    mine.edit();
    theirs.edit();
    mine.fieldByName(u"Do"_s).setValue(DateTime::fromTime(QTime(14, 0)));
    // The first workstation stores an end of 14:00; the second then tries 18:00 over the same
    // original row.
    mine.post();
    theirs.fieldByName(u"Do"_s).setValue(DateTime::fromTime(QTime(18, 0)));
    EXPECT_THROW(theirs.post(), dataset::Abort);
    EXPECT_EQ(otherOp.messages, QStringList{StoreFailed});
    EXPECT_TRUE(op.messages.isEmpty());
    EXPECT_EQ(theirs.state(), dataset::DatasetState::Edit);
    // The column name goes through the dialect's quoting, as DO is a reserved word in PostgreSQL.
    const QVariant stored = scalar(u"SELECT "_s + setup->dialect().quoteIdentifier(u"Do"_s) + u" FROM Disp"_s);
    // When the driver returns the moment as text, it is parsed from the storage format; otherwise
    // the returned date-time is used as it is. Either way only the time of day is compared.
    const QDateTime end = stored.typeId() == QMetaType::QString ? DateTime::fromStorage(stored.toString()).value()
                                                                 : DateTime::naive(stored.toDateTime());
    EXPECT_EQ(end.time(), QTime(14, 0));
}

// Runs every test of this suite once on SQLite and once on PostgreSQL, naming each run after its
// engine.
INSTANTIATE_TEST_SUITE_P(Engines, TwoWorkstationsTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
