// The record rules of the shift: confirmation, numbering, stamping,
// re-dating of the entries, deletion with all entries, display fields.
#include "rules_fixture.h"

#include "dataset/datetime.h"
#include "dataset/error.h"
#include "datastore/demodata.h"

#include <algorithm>

using dataset::Dataset;
using dataset::DateTime;
using datastore::ShiftQuestion;
using namespace Qt::Literals::StringLiterals;
using testing_support::dayOf;
using testing_support::momentOf;

namespace {

// Identifies a shift by its DS value, its Zaznam number and its row ID, which entries refer to as
// IDZ.
struct ShiftRow {
    QString ds;
    int zaznam = 0;
    qlonglong id = 0;
};

// "Now" moving one second at every reading: the stamps tell the order in
// which rows were written.
class TickingClock final : public datastore::Clock {
public:
    // Each call to now() returns the start plus one second per earlier call: the first read gives
    // the start, the second gives start + 1 s. The counter is mutable because now() is const.
    explicit TickingClock(QDateTime start) : start_(std::move(start)) {}
    QDateTime now() const override { return start_.addSecs(ticks_++); }

private:
    QDateTime start_;
    mutable int ticks_ = 0;
};

class ShiftRulesTest : public testing_support::RulesTest {
protected:
    // Inserts the shift directly, bypassing the module's rules. closed fills XHeslo and is null by
    // default. The ID is found again by DS and Zaznam, so the pair must be unique.
    ShiftRow addShift(const QString &ds, int zaznam, QDate day, QTime start = QTime(7, 0),
                      const QVariant &closed = {})
    {
        insert(u"Sluzba"_s, {u"DS"_s, u"Zaznam"_s, u"ZDne"_s, u"OdHod"_s, u"XHeslo"_s},
               {ds, zaznam, DateTime::fromDate(day), DateTime::fromTime(start), closed});
        return {ds, zaznam, scalar(u"SELECT ID FROM Sluzba WHERE DS = ? AND Zaznam = ?"_s, {ds, zaznam}).toLongLong()};
    }

    // An entry of a shift; returns its ID.
    qlonglong addEntry(const QString &table, const ShiftRow &shift, QStringList columns, QVariantList values)
    {
        // The entry is tied to its shift by DS, Zaznam and IDZ, appended after the caller's
        // columns.
        columns << u"DS"_s << u"Zaznam"_s << u"IDZ"_s;
        values << shift.ds << shift.zaznam << shift.id;
        insert(table, columns, values);
        // MAX(ID) is the new row only while IDs grow with each insert.
        return scalar(u"SELECT MAX(ID) FROM "_s + table).toLongLong();
    }

    void goToShift(const ShiftRow &shift)
    {
        // Fails the test, naming the shift's number, when the module cannot position on the shift.
        ASSERT_TRUE(module().SluzbaTable->locate(u"ID"_s, shift.id)) << shift.zaznam;
    }

    // The diary window shows the events of one trip: events under the trips.
    void linkEventsUnderTrips()
    {
        // Makes Prubeh a detail of Vyjezdy. The master fields DS;Zaznam;IDZ;ID map onto the index
        // DS;Zaznam;IDZ;IDV, so only the events of the current trip are shown. The link is changed
        // while the dataset is closed and takes effect on open.
        Dataset &events = *module().PrubehTable;
        events.close();
        events.setMasterSource(module().VyjezdyTable);
        events.setIndexFieldNames(u"DS;Zaznam;IDZ;IDV"_s);
        events.setMasterFields(u"DS;Zaznam;IDZ;ID"_s);
        events.open();
    }

    int count(const QString &sql, const QVariantList &params = {}) const { return scalar(sql, params).toInt(); }
};

// ---------------------------------------------------------------- creation

TEST_P(ShiftRulesTest, NumbersANewShiftFromTheHighestNumberOfItsCentre)
{
    // One case of numbering a new shift of centre 10, given the numbers already used there and in
    // centre 20.
    struct Case {
        const char *what;
        QList<int> own;   // numbers of centre 10
        QList<int> other; // numbers of centre 20
        int deleted;      // a shift deleted before (0: none)
        int expected;
    };
    // The new number is the highest remaining number of centre 10 plus one. For example, {1,2,5}
    // gives 6. Deleting 3 from {1,2,3} leaves 2 as highest, so 3 is reused. Deleting 2 leaves 3 as
    // highest, so 4 follows.
    const Case cases[] = {
        {"first shift of the centre", {}, {7}, 0, 1},
        {"highest plus one", {1, 2, 3}, {}, 0, 4},
        {"a gap is not filled", {1, 2, 5}, {9}, 0, 6},
        {"other centres do not count", {1}, {40, 41}, 0, 2},
        {"the highest number deleted is used again", {1, 2, 3}, {}, 3, 3},
        {"a deleted middle number stays a gap", {1, 2, 3}, {}, 2, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dm.reset();
        // Shifts are cleared so that each case starts from only its own numbers.
        setup->exec(u"DELETE FROM Sluzba"_s);
        for (int n : c.own)
            addShift(u"10"_s, n, QDate(2008, 12, n));
        for (int n : c.other)
            addShift(u"20"_s, n, QDate(2008, 12, 1));
        Dataset &shifts = *module().SluzbaTable;
        if (c.deleted) {
            goToShift({u"10"_s, c.deleted, scalar(u"SELECT ID FROM Sluzba WHERE DS = '10' AND Zaznam = ?"_s,
                                                  {c.deleted}).toLongLong()});
            shifts.remove();
        }
        shifts.append();
        // append() stores the shift at once and returns to Browse instead of leaving an Insert
        // open.
        EXPECT_EQ(shifts.state(), dataset::DatasetState::Browse);
        EXPECT_EQ(shifts.fieldByName(u"Zaznam"_s).asInteger(), c.expected) << "the new shift is current";
        // The newest row of centre 10, by ID, must carry the expected number.
        EXPECT_EQ(column(u"SELECT Zaznam FROM Sluzba WHERE DS = '10' ORDER BY ID DESC"_s).value(0).toInt(),
                  c.expected);
        // Creating a shift in centre 10 adds nothing to centre 20.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Sluzba WHERE DS = '20'"_s), c.other.size());
    }
}

TEST_P(ShiftRulesTest, ANewShiftIsConfirmedStampedAndStartsAtTheSettingsHour)
{
    struct Case {
        QVariant settingsStart;
        QString start;
    };
    // The start hour comes from PocDS in Nastav; with PocDS null, the start is 0:00:00.
    const Case cases[] = {{DateTime::fromTime(QTime(6, 0)), u"6:00:00"_s},
                          {DateTime::fromTime(QTime(5, 45, 30)), u"5:45:30"_s},
                          {QVariant(), u"0:00:00"_s}}; // no start hour in the settings: midnight
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        dm.reset();
        op.clear();
        setup->exec(u"DELETE FROM Sluzba"_s);
        // The null case is passed through the dialect's toParam like the others.
        setup->exec(u"UPDATE Nastav SET PocDS = ?"_s, {setup->dialect().toParam(c.settingsStart)});
        Dataset &shifts = *module().SluzbaTable;
        shifts.append();

        // Exactly one confirmation is asked, and no message is shown.
        ASSERT_EQ(op.shiftQuestions.size(), 1);
        const ShiftQuestion &asked = op.shiftQuestions.first();
        EXPECT_EQ(asked.caption, u"Pořízení nového záznamu"_s);
        EXPECT_EQ(asked.text, u"Pořízením nového záznamu budou ostaní\rzáznamy uzamčeny !\r\rPořídit nový záznam ?"_s);
        EXPECT_EQ(asked.picture, ShiftQuestion::Picture::Creation);
        EXPECT_FALSE(asked.red);
        EXPECT_TRUE(op.messages.isEmpty());

        // The created row carries its number, first day, start hour, both stamps, user and code.
        QSqlQuery row = setup->exec(u"SELECT DS, Zaznam, ZDne, OdHod, sDatumP, sDatumE, sUser, sKod FROM Sluzba"_s);
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(0).toString(), u"10"_s);
        EXPECT_EQ(row.value(1).toInt(), 1);
        EXPECT_EQ(momentOf(row.value(2)), DateTime::fromDate(QDate(2008, 12, 15)));
        EXPECT_EQ(DateTime::longTime(momentOf(row.value(3))), c.start);
        // sDatumP and sDatumE are both the fixture clock's time, which does not move between
        // reads.
        EXPECT_EQ(momentOf(row.value(4)), clock.now());
        EXPECT_EQ(momentOf(row.value(5)), clock.now());
        EXPECT_EQ(row.value(6).toString(), u"Novák"_s);
        EXPECT_EQ(row.value(7).toString(), u"1"_s);
        EXPECT_FALSE(row.next());
        // The query is finished before the module reads the database again.
        row.finish();

        // Pocatek shows the first day and the start as "d.m.yyyy - h:mm:ss".
        EXPECT_EQ(shifts.fieldByName(u"Pocatek"_s).asString(), u"15.12.2008 - "_s + c.start);
        EXPECT_TRUE(module().ShiftConfirmed);
        EXPECT_FALSE(module().ShiftDeleting);
        EXPECT_FALSE(module().ShiftStartChanged);
        // Creating a shift writes no history row.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Sluzba_Shadow"_s), 0) << "shifts keep no history";
    }
}

// Answering no aborts the append, keeps the one existing shift current, and stores nothing. A
// later edit of the forecast alone must not re-date the entry timed 6:59.
TEST_P(ShiftRulesTest, AnsweringNoStoresNothingAndLeavesNoPendingReDating)
{
    const ShiftRow shift = addShift(u"10"_s, 1, QDate(2008, 1, 10));
    addEntry(u"Prubeh"_s, shift, {u"Cas"_s, u"Datum"_s},
             {DateTime::fromTime(QTime(6, 59)), DateTime::fromDate(QDate(2000, 1, 1))});
    Dataset &shifts = *module().SluzbaTable;
    op.answers = {false};
    EXPECT_THROW(shifts.append(), dataset::Abort);
    EXPECT_EQ(shifts.state(), dataset::DatasetState::Browse);
    EXPECT_EQ(shifts.recordCount(), 1);
    EXPECT_EQ(shifts.fieldByName(u"ID"_s).asInteger(), shift.id);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Sluzba"_s), 1);
    EXPECT_EQ(op.shiftQuestions.size(), 1);
    EXPECT_TRUE(op.messages.isEmpty());

    // Changing only the forecast of a shift afterwards re-dates nothing.
    shifts.edit();
    shifts.fieldByName(u"Noc"_s).setValue(u"Mrznoucí mlhy"_s);
    shifts.post();
    EXPECT_EQ(scalar(u"SELECT Noc FROM Sluzba"_s).toString(), u"Mrznoucí mlhy"_s);
    // The entry keeps its far-off date, so no re-dating of the refused shift was left pending.
    EXPECT_EQ(dayOf(scalar(u"SELECT Datum FROM Prubeh"_s)), QDate(2000, 1, 1));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Prubeh_Shadow"_s), 0);
}

// Level 4 is refused on append, edit and remove, silently: no message, question or beep.
TEST_P(ShiftRulesTest, LevelFourChangesNoShiftAndSeesNoMessage)
{
    const ShiftRow shift = addShift(u"10"_s, 1, QDate(2008, 1, 10));
    addEntry(u"Disp"_s, shift, {u"OsCislo"_s}, {u"0001"_s});
    login(u"Host"_s, u"4"_s, u"10"_s);
    Dataset &shifts = *module().SluzbaTable;

    EXPECT_THROW(shifts.append(), dataset::Abort);
    EXPECT_THROW(shifts.edit(), dataset::Abort);
    EXPECT_EQ(shifts.state(), dataset::DatasetState::Browse);
    EXPECT_THROW(shifts.remove(), dataset::Abort);

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Sluzba"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Disp"_s), 1);
    // No Disp history row means the deletion of entries never began.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Disp_Shadow"_s), 0);
    EXPECT_TRUE(op.messages.isEmpty());
    EXPECT_TRUE(op.shiftQuestions.isEmpty());
    EXPECT_EQ(op.beeps, 0);
}

// Giving the second shift the first shift's number breaks the uniqueness of DS and Zaznam.
TEST_P(ShiftRulesTest, AFailingPostShowsTheThreeLineMessageAndKeepsTheEdit)
{
    addShift(u"10"_s, 1, QDate(2008, 1, 10));
    const ShiftRow second = addShift(u"10"_s, 2, QDate(2008, 1, 11));
    goToShift(second);
    Dataset &shifts = *module().SluzbaTable;
    shifts.edit();
    shifts.fieldByName(u"Zaznam"_s).setValue(1); // the number of the first shift
    // The Czech message is all the operator reads; no second box with the engine's text.
    EXPECT_THROW(shifts.post(), dataset::Abort);
    // A single message of three lines joined by \r.
    EXPECT_EQ(op.messages,
              QStringList{u"Chyba databaze -EDatabaseError - (0)\r"
                          u"Duplicitní číslo DS-Zaznam -  nebo záznam byl právě změněn jiným uživatelem\r"
                          u"Změna byla stornována !!!"_s});
    // The dataset stays in Edit, keeping the operator's change until a cancel.
    EXPECT_EQ(shifts.state(), dataset::DatasetState::Edit);
    shifts.cancel();
    // After the cancel, the stored row still has number 2.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Sluzba WHERE Zaznam = 2"_s), 1);
}

// ---------------------------------------------------------------- re-dating

TEST_P(ShiftRulesTest, ChangingTheStartReDatesEveryEntryAroundTheStartHour)
{
    // Every entry table with the field its time is read from.
    struct Table {
        // marker is the sUPD value expected in the table's history row for a re-dated entry. An
        // empty marker, as for Pohot, skips the history check.
        QString name, timeField, marker;
    };
    const QList<Table> tables{{u"Prubeh"_s, u"Cas"_s, u"0"_s},    {u"Pohot"_s, u"OdP"_s, {}},
                              {u"Disp"_s, u"Od"_s, u"O"_s},       {u"ExDisp"_s, u"Od"_s, u"O"_s},
                              {u"Pocasi"_s, u"Cas"_s, u"0"_s},    {u"Vyjezdy"_s, u"Od"_s, u"0"_s},
                              {u"Sjizdnost"_s, u"Cas"_s, u"0"_s}, {u"Dilny"_s, u"Od"_s, u"0"_s},
                              {u"Nakladka"_s, u"Cas"_s, u"O"_s}};
    // at0659 and at0700 are the dates expected for the entries timed 6:59 and 7:00.
    struct Case {
        const char *what;
        QVariant firstDay; // new ZDne (null: unchanged)
        QVariant start;    // new OdHod (null: unchanged)
        bool eventsUnderTrips;
        QDate at0659, at0700; // null: not re-dated
    };
    const QDate untouched(2000, 1, 1);
    // An entry at or after the start hour falls on the first day; an earlier one falls on the next
    // day. With first day 11 and start 7:00, 7:00 gives the 11th and 6:59 gives the 12th. With
    // start 6:00, both give the 10th. With start 6:59, 6:59 is still the 10th because the bound is
    // inclusive.
    const Case cases[] = {
        {"first day moved from the 10th to the 11th", DateTime::fromDate(QDate(2008, 1, 11)), {}, false,
         QDate(2008, 1, 12), QDate(2008, 1, 11)},
        {"the same with the events shown under the trips", DateTime::fromDate(QDate(2008, 1, 11)), {}, true,
         QDate(2008, 1, 12), QDate(2008, 1, 11)},
        {"start moved to 6:00", {}, DateTime::fromTime(QTime(6, 0)), false, QDate(2008, 1, 10), QDate(2008, 1, 10)},
        {"start moved to 6:59:00 exactly", {}, DateTime::fromTime(QTime(6, 59)), false, QDate(2008, 1, 10),
         QDate(2008, 1, 10)},
        {"forecast only", {}, {}, false, {}, {}},
    };
    // Numbers keep rising across cases because rows from earlier cases stay stored.
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dm.reset();
        const ShiftRow shift = addShift(u"10"_s, ++number, QDate(2008, 1, 10), QTime(7, 0));
        // Two entries per table, at 6:59 and at 7:00, both dated far from the shift so that any
        // re-dating shows.
        QHash<QString, QList<qlonglong>> ids; // per table: the 6:59 entry, the 7:00 entry
        for (const Table &t : tables)
            for (QTime time : {QTime(6, 59), QTime(7, 0)})
                ids[t.name] << addEntry(t.name, shift, {t.timeField, u"Datum"_s},
                                        {DateTime::fromTime(time), DateTime::fromDate(untouched)});
        // A Prubeh entry with no time, which cannot be placed around the start hour.
        const qlonglong untimed = addEntry(u"Prubeh"_s, shift, {u"Datum"_s}, {DateTime::fromDate(untouched)});

        goToShift(shift);
        if (c.eventsUnderTrips)
            linkEventsUnderTrips();
        Dataset &shifts = *module().SluzbaTable;
        shifts.edit();
        if (!c.firstDay.isNull())
            shifts.fieldByName(u"ZDne"_s).setValue(c.firstDay);
        if (!c.start.isNull())
            shifts.fieldByName(u"OdHod"_s).setValue(c.start);
        // The forecast is changed in every case, so each case posts even when neither the day nor
        // the start changes.
        shifts.fieldByName(u"Noc"_s).setValue(u"Sněžení"_s);
        shifts.post();
        // The flag is cleared again once the post finishes.
        EXPECT_FALSE(module().ShiftStartChanged);

        for (const Table &t : tables) {
            const QString sql = u"SELECT Datum, sDatumE FROM "_s + t.name + u" WHERE ID = ?"_s;
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE((t.name + (i ? u" 7:00"_s : u" 6:59"_s)).toStdString());
                QSqlQuery row = setup->exec(sql, {ids[t.name][i]});
                ASSERT_TRUE(row.next());
                const QDate expected = i ? c.at0700 : c.at0659;
                EXPECT_EQ(dayOf(row.value(0)), expected.isValid() ? expected : untouched);
                if (expected.isValid()) {
                    // Each re-dated entry is stamped with the fixture clock.
                    EXPECT_EQ(momentOf(row.value(1)), clock.now());
                }
                row.finish();
                if (t.marker.isEmpty())
                    continue;
                const QVariantList markers
                    = column(u"SELECT sUPD FROM "_s + t.name + u"_Shadow WHERE ID = ?"_s, {ids[t.name][i]});
                // A re-dated entry gets exactly one history row with its table's marker; an entry
                // left alone gets none.
                EXPECT_EQ(markers, expected.isValid() ? QVariantList{t.marker} : QVariantList{});
            }
        }
        // An entry without a time keeps its date, but is stamped and posted.
        EXPECT_EQ(dayOf(scalar(u"SELECT Datum FROM Prubeh WHERE ID = ?"_s, {untimed})), untouched);
        // The untimed entry gets a history row only in cases where re-dating ran.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Prubeh_Shadow WHERE ID = ?"_s, {untimed}),
                  c.at0659.isValid() ? 1 : 0);
        // The link is restored: events stay under trips if they were linked so, otherwise under
        // shifts.
        EXPECT_EQ(module().PrubehTable->masterSource(),
                  c.eventsUnderTrips ? module().VyjezdyTable : module().SluzbaTable);
    }
}

// ---------------------------------------------------------------- deletion

TEST_P(ShiftRulesTest, DeletingAShiftDeletesItsEntriesInOrderWithHistoryRows)
{
    // Only the doomed shift is deleted; kept must survive with its entries.
    const ShiftRow doomed = addShift(u"10"_s, 5, QDate(2008, 1, 10));
    const ShiftRow kept = addShift(u"10"_s, 6, QDate(2008, 1, 11));
    struct Deleted {
        QString table;
        qlonglong id;
        bool operator==(const Deleted &o) const { return table == o.table && id == o.id; }
    };
    QList<Deleted> expected;
    // Records each entry in the order the deletion is expected to write history rows.
    const auto add = [&](const QString &table, QStringList columns = {}, QVariantList values = {}) {
        const qlonglong id = addEntry(table, doomed, columns, values);
        expected << Deleted{table, id};
        return id;
    };
    add(u"Disp"_s, {u"OsCislo"_s}, {u"0001"_s});
    add(u"ExDisp"_s);
    add(u"Pocasi"_s);
    QList<qlonglong> trips;
    // Trips are not recorded yet: each trip is expected after its own Vykony rows.
    for (int t = 0; t < 2; ++t)
        trips << addEntry(u"Vyjezdy"_s, doomed, {u"SPZ"_s}, {u"1A0"_s + QString::number(t)});
    add(u"Prubeh"_s);
    add(u"Prubeh"_s, {u"IDV"_s}, {trips[0]}); // an event under the first trip
    for (qlonglong trip : trips) {
        for (int w = 0; w < 3; ++w)
            add(u"Vykony"_s, {u"IDV"_s, u"km"_s}, {trip, w + 1});
        expected << Deleted{u"Vyjezdy"_s, trip};
    }
    // Pohot writes no history, so it is checked only by its absence.
    const qlonglong standby = addEntry(u"Pohot"_s, doomed, {}, {});
    add(u"Nakladka"_s);
    add(u"Sjizdnost"_s);
    add(u"Dilny"_s);
    // Entries of the other shift and a note stay.
    addEntry(u"Disp"_s, kept, {u"OsCislo"_s}, {u"0002"_s});
    const qlonglong keptTrip = addEntry(u"Vyjezdy"_s, kept, {}, {});
    addEntry(u"Vykony"_s, kept, {u"IDV"_s}, {keptTrip});
    // A Poznamka row, not tied to any shift, must stay.
    insert(u"Poznamka"_s, {u"Text"_s}, {u"Pozor na námrazu"_s});

    // With a clock that ticks on each read, every history row gets a distinct second, so sorting
    // by sDatumE gives the order of writing.
    TickingClock ticking(clock.now());
    module().setClock(&ticking);
    goToShift(doomed);
    linkEventsUnderTrips();
    // Another workstation adds a duty after this one read the shift.
    const qlonglong lateDuty = addEntry(u"Disp"_s, doomed, {u"OsCislo"_s}, {u"0003"_s});
    // A Disp row added after the module read the shift is expected right after the first Disp row.
    // The deletion must reach it too.
    expected.insert(1, Deleted{u"Disp"_s, lateDuty});

    module().SluzbaTable->remove();

    ASSERT_EQ(op.shiftQuestions.size(), 1);
    const ShiftQuestion &asked = op.shiftQuestions.first();
    EXPECT_EQ(asked.caption, u"Zrušit záznam"_s);
    // The question names the shift's number, its DS and its first day.
    EXPECT_EQ(asked.text, u"\rSmazat záznam číslo 5 / 10 ze dne 10.1.2008\r a všechny soubory související ?"_s);
    EXPECT_EQ(asked.picture, ShiftQuestion::Picture::Deletion);
    EXPECT_TRUE(asked.red);
    EXPECT_EQ(op.beeps, 1);
    EXPECT_TRUE(op.messages.isEmpty());
    EXPECT_FALSE(module().ShiftDeleting);

    // The history rows marked "-", in the order they were written.
    struct Written {
        QDateTime at;
        Deleted row;
    };
    QList<Written> written;
    // Pohot is left out because it has no history table in use here.
    for (const QString &table : {u"Disp"_s, u"ExDisp"_s, u"Pocasi"_s, u"Prubeh"_s, u"Vyjezdy"_s, u"Vykony"_s,
                                 u"Nakladka"_s, u"Sjizdnost"_s, u"Dilny"_s}) {
        QSqlQuery rows = setup->exec(u"SELECT sDatumE, ID, sUser, sKod, sUPD FROM "_s + table + u"_Shadow"_s);
        while (rows.next()) {
            EXPECT_EQ(rows.value(4).toString(), u"-"_s) << table.toStdString();
            EXPECT_EQ(rows.value(2).toString(), u"Novák"_s);
            EXPECT_EQ(rows.value(3).toString(), u"1"_s);
            written << Written{momentOf(rows.value(0)), {table, rows.value(1).toLongLong()}};
        }
    }
    // Sorted by stamp, the rows give the order in which they were deleted.
    std::sort(written.begin(), written.end(), [](const Written &a, const Written &b) { return a.at < b.at; });
    QList<Deleted> order;
    for (const Written &w : written)
        order << w.row;
    // Size, whole list and each element are checked, so a mismatch names its position.
    EXPECT_EQ(order.size(), expected.size());
    EXPECT_TRUE(order == expected);
    for (int i = 0; i < std::min(order.size(), expected.size()); ++i)
        EXPECT_TRUE(order[i] == expected[i]) << i << ": " << order[i].table.toStdString() << " "
                                             << order[i].id << " expected " << expected[i].table.toStdString()
                                             << " " << expected[i].id;

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Sluzba WHERE ID = ?"_s, {doomed.id}), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Pohot WHERE ID = ?"_s, {standby}), 0);
    for (const QString &table : {u"Disp"_s, u"ExDisp"_s, u"Pocasi"_s, u"Prubeh"_s, u"Vyjezdy"_s, u"Vykony"_s,
                                 u"Pohot"_s, u"Nakladka"_s, u"Sjizdnost"_s, u"Dilny"_s})
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + table + u" WHERE IDZ = ?"_s, {doomed.id}), 0)
            << table.toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Disp WHERE IDZ = ?"_s, {kept.id}), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Vykony WHERE IDZ = ?"_s, {kept.id}), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Poznamka"_s), 1);
    // After the deletion, the remaining shift becomes current.
    EXPECT_EQ(module().SluzbaTable->fieldByName(u"ID"_s).asInteger(), kept.id) << "the last shift is current";
    EXPECT_EQ(module().PrubehTable->masterSource(), module().VyjezdyTable) << "events back under the trips";
}

// XHeslo false refuses with a message and asks nothing. Null or true asks, and deletes on yes. A
// no answer aborts without deleting. ShiftConfirmed ends equal to whether the shift was deleted.
TEST_P(ShiftRulesTest, TheClosingMarkerAndTheAnswerDecideADeletion)
{
    struct Case {
        const char *what;
        QVariant closed;
        bool answer;
        bool deleted;
        bool refusedWithMessage;
    };
    const Case cases[] = {
        {"closing marker false", false, true, false, true},
        {"closing marker empty", QVariant(), true, true, false},
        {"closing marker true", true, true, true, false},
        {"answered no", QVariant(), false, false, false},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dm.reset();
        op.clear();
        // One scripted answer per case, consumed by the deletion question if it is asked.
        op.answers = {c.answer};
        ++number;
        const ShiftRow shift = addShift(u"10"_s, number, QDate(2008, 1, number), QTime(7, 0), c.closed);
        addEntry(u"Disp"_s, shift, {u"OsCislo"_s}, {u"0001"_s});
        goToShift(shift);
        if (c.deleted)
            module().SluzbaTable->remove();
        else
            EXPECT_THROW(module().SluzbaTable->remove(), dataset::Abort);

        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Sluzba WHERE ID = ?"_s, {shift.id}), c.deleted ? 0 : 1);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Disp WHERE IDZ = ?"_s, {shift.id}), c.deleted ? 0 : 1);
        EXPECT_EQ(op.messages, c.refusedWithMessage
                                   ? QStringList{u"Nemáte oprávnění smazat uzavřený záznam ! -> Nelze smazat !"_s}
                                   : QStringList{});
        EXPECT_EQ(op.shiftQuestions.size(), c.refusedWithMessage ? 0 : 1);
        EXPECT_EQ(module().ShiftConfirmed, c.deleted);
        EXPECT_EQ(module().SluzbaTable->state(), dataset::DatasetState::Browse);
    }
}

// ---------------------------------------------------------------- display

TEST_P(ShiftRulesTest, WeekdayStartAndEndOfAShift)
{
    // Konec is the start plus one day minus one minute. A 0:00 start therefore ends at 23:59 on
    // the same day, and a start on 31.12.2008 ends in 2009.
    struct Case {
        QDate day;
        QTime start;
        QString weekday, begins, ends;
    };
    const QList<Case> cases{
        {QDate(2008, 1, 1), QTime(7, 0), u"Úterý"_s, u"1.1.2008 - 7:00:00"_s, u"2.1.2008 - 6:59:00"_s},
        {QDate(2008, 1, 5), QTime(6, 0), u"Sobota"_s, u"5.1.2008 - 6:00:00"_s, u"6.1.2008 - 5:59:00"_s},
        {QDate(2008, 1, 6), QTime(0, 0), u"Neděle"_s, u"6.1.2008 - 0:00:00"_s, u"6.1.2008 - 23:59:00"_s},
        {QDate(2008, 12, 31), QTime(6, 0), u"Středa"_s, u"31.12.2008 - 6:00:00"_s, u"1.1.2009 - 5:59:00"_s},
    };
    int number = 0;
    for (const Case &c : cases)
        addShift(u"10"_s, ++number, c.day, c.start);
    Dataset &shifts = *module().SluzbaTable;
    // Walks the dataset from its first row, expecting the shifts in the order of cases.
    shifts.first();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(shifts.fieldByName(u"DenT"_s).asString(), c.weekday);
        // left(20) keeps each expected string whole, since none here is longer than 20 characters.
        EXPECT_EQ(shifts.fieldByName(u"Pocatek"_s).asString(), c.begins.left(20));
        EXPECT_EQ(shifts.fieldByName(u"Konec"_s).asString(), c.ends.left(20));
        shifts.next();
    }
}

// The same rules over a realistic month: every entry of a busy shift is
// re-dated by its time, then deleted with a history row each.
TEST_P(ShiftRulesTest, ReDatingAndDeletingABusyShiftOfTheDemoMonth)
{
    // The demo month gives shifts with many entries of every kind.
    datastore::DemoData(*setup).load();
    const QStringList tables{u"Disp"_s,    u"ExDisp"_s,   u"Pocasi"_s,    u"Prubeh"_s, u"Vyjezdy"_s,
                             u"Vykony"_s,  u"Pohot"_s,    u"Nakladka"_s,  u"Sjizdnost"_s, u"Dilny"_s};
    // The shift with the most Vykony rows, taking the lowest IDZ on a tie.
    const qlonglong busy = scalar(u"SELECT IDZ FROM Vykony GROUP BY IDZ ORDER BY COUNT(*) DESC, IDZ"_s).toLongLong();
    QSqlQuery shiftRow = setup->exec(u"SELECT DS, Zaznam, ZDne, OdHod FROM Sluzba WHERE ID = ?"_s, {busy});
    ASSERT_TRUE(shiftRow.next());
    const ShiftRow shift{shiftRow.value(0).toString(), shiftRow.value(1).toInt(), busy};
    const QDate firstDay = dayOf(shiftRow.value(2));
    const QTime start = momentOf(shiftRow.value(3)).time();
    shiftRow.finish();
    QHash<QString, int> entries;
    for (const QString &table : tables) {
        entries[table] = count(u"SELECT COUNT(*) FROM "_s + table + u" WHERE IDZ = ?"_s, {busy});
        // History is cleared so that later counts hold only the rows written by the deletion.
        setup->exec(u"DELETE FROM "_s + table + u"_Shadow"_s);
    }
    ASSERT_GT(entries[u"Vykony"_s], 1);
    // Disp entries of other shifts, which the deletion must not touch.
    const int otherEntries = count(u"SELECT COUNT(*) FROM Disp WHERE IDZ <> ?"_s, {busy});

    goToShift(shift);
    linkEventsUnderTrips();
    Dataset &shifts = *module().SluzbaTable;
    shifts.edit();
    // Moving the first day one day later re-dates every timed entry of the shift.
    shifts.fieldByName(u"ZDne"_s).setValue(DateTime::fromDate(firstDay.addDays(1)));
    shifts.post();
    const struct {
        QString table, time;
    } timed[] = {{u"Disp"_s, u"Od"_s},     {u"ExDisp"_s, u"Od"_s},     {u"Pocasi"_s, u"Cas"_s},
                 {u"Prubeh"_s, u"Cas"_s},  {u"Vyjezdy"_s, u"Od"_s},    {u"Pohot"_s, u"OdP"_s},
                 {u"Nakladka"_s, u"Cas"_s}, {u"Sjizdnost"_s, u"Cas"_s}, {u"Dilny"_s, u"Od"_s}};
    for (const auto &t : timed) {
        QSqlQuery rows = setup->exec(u"SELECT Datum, "_s + setup->dialect().quoteIdentifier(t.time) + u" FROM "_s
                                         + t.table + u" WHERE IDZ = ?"_s,
                                     {busy});
        while (rows.next()) {
            // Entries without a time keep their date and are skipped.
            if (rows.value(1).isNull())
                continue;
            // At or after the start hour gives the new first day; before it, the day after. For
            // example, first day 5 becomes 6, and an entry timed before the start moves to the
            // 7th.
            const QDate expected = momentOf(rows.value(1)).time() >= start ? firstDay.addDays(1) : firstDay.addDays(2);
            EXPECT_EQ(dayOf(rows.value(0)), expected) << t.table.toStdString();
        }
    }

    shifts.remove();
    for (const QString &table : tables) {
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + table + u" WHERE IDZ = ?"_s, {busy}), 0) << table.toStdString();
        // Pohot gets no history rows, so only its entries' removal is checked.
        if (table != u"Pohot"_s) {
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + table + u"_Shadow WHERE sUPD = '-'"_s), entries[table])
                << table.toStdString();
        }
    }
    // Disp entries of other shifts are all still present.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Disp WHERE IDZ <> ?"_s, {busy}), otherEntries);
}

INSTANTIATE_TEST_SUITE_P(Engines, ShiftRulesTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
