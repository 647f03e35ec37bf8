// Record rules of staff standby (Pohot) and the standby schedule (PohotH).
#include "rules_fixture.h"

#include "dataset/error.h"

using dataset::Dataset;
using dataset::DatasetState;
using dataset::DateTime;
using testing_support::RulesTest;
using namespace Qt::Literals::StringLiterals;
using testing_support::at;

namespace {

// Turns a calendar date into the date-only form that the Datum fields are compared against, so
// each expectation names just a year, month and day.
QDateTime day(int y, int m, int d)
{
    return DateTime::fromDate(QDate(y, m, d));
}

// A shift of centre "10" from 10 January 2008 07:00, the staff and the
// standby kinds.
class StandbyRulesTest : public RulesTest {
protected:
    // The base set-up runs first; if it reports the engine as not ready, the fixture stops before
    // inserting any rows.
    void SetUp() override
    {
        RulesTest::SetUp();
        if (!ready())
            return;
        // The shift's 07:00 start is the dividing line in the dating tests: a standby time before
        // it falls on the shift's second day (11 January), and a time after it falls on the first
        // day (10 January).
        insert(u"Sluzba"_s, {u"DS"_s, u"Zaznam"_s, u"ZDne"_s, u"OdHod"_s}, {u"10"_s, 1, day(2008, 1, 10), at(7, 0)});
        // The two staff members have different home centres, 0001 in "20" and 0002 in "10", so
        // copying DSP from the person can be told apart from copying the shift's centre.
        insert(u"MzdyKmen"_s, {u"DS"_s, u"OSCISLO"_s, u"Jmeno"_s}, {u"20"_s, u"0001"_s, u"Jižní Jan"_s});
        insert(u"MzdyKmen"_s, {u"DS"_s, u"OSCISLO"_s, u"Jmeno"_s}, {u"10"_s, u"0002"_s, u"Severní Petr"_s});
        // The evening kind carries a date with its start: V1 takes the time
        // of day only, V2 the value as stored.
        insert(u"CPohot"_s, {u"VV"_s, u"Popis"_s, u"OD"_s, u"DO"_s},
               {u"1"_s, u"večer"_s, DateTime::make(QDate(2008, 1, 1), QTime(15, 30)), at(7, 0)});
        // Both ends of the morning kind are times of day, so its length is 06:00 to 07:30, which
        // is 1 h 30 min.
        insert(u"CPohot"_s, {u"VV"_s, u"Popis"_s, u"OD"_s, u"DO"_s}, {u"2"_s, u"ráno"_s, at(6, 0), at(7, 30)});
        // With the clock fixed, the sDatumE stamp and the schedule's default Datum can be compared
        // exactly.
        clock.set(DateTime::make(QDate(2008, 1, 10), QTime(9, 15)));
    }

    // Reads a field by its UTF-8 name as a date-time and passes it through DateTime::naive, so it
    // can be compared with the values that at() and day() build.
    QDateTime dateTime(Dataset &ds, const char *field)
    {
        return DateTime::naive(ds.fieldByName(QString::fromUtf8(field)).asDateTime());
    }

    // Writes straight into the PohotH table, so no dataset rule fills or checks these rows. The
    // default person 0002 has home centre "10".
    void addSchedule(const QString &ds, QDate date, const QString &person = u"0002"_s)
    {
        insert(u"PohotH"_s, {u"DS"_s, u"OsCislo"_s, u"Datum"_s}, {ds, person, DateTime::fromDate(date)});
    }
};

TEST_P(StandbyRulesTest, ANewStandbyRowIsDatedFromTheShiftAndStartsAtMidnight)
{
    Dataset &standby = *module().PohotTable;
    standby.append();
    // The centre comes from the fixture's single shift, centre "10".
    EXPECT_EQ(standby[u"DS"_s].asString(), u"10"_s);
    EXPECT_EQ(dateTime(standby, "OdP"), at(0, 0));
    EXPECT_EQ(dateTime(standby, "DoP"), at(0, 0));
    // TRI is checked both as false and as not null, so an empty default would fail this test.
    EXPECT_FALSE(standby[u"TRI"_s].asBoolean());
    EXPECT_FALSE(standby[u"TRI"_s].isNull());
    // 00:00 is before the 07:00 start: the shift's second day.
    EXPECT_EQ(dateTime(standby, "Datum"), day(2008, 1, 11));
    EXPECT_EQ(dateTime(standby, "sDatumE"), clock.now());
    standby[u"OsCislo"_s].setValue(u"0002"_s);
    standby.post();

    // Posting the new row leaves exactly one '+' entry in the shadow table; the edit below adds
    // one '0' entry.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Pohot_Shadow WHERE sUPD = '+'"_s).toInt(), 1);
    standby.edit();
    standby[u"V2"_s].setValue(u"2"_s);
    standby.post();
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Pohot_Shadow WHERE sUPD = '0'"_s).toInt(), 1);
    EXPECT_FALSE(session.CiselnikZmena) << "standby of a shift is no code list";
}

TEST_P(StandbyRulesTest, AKindOfStandbyFillsItsTimes)
{
    datastore::SQLDM1 &dm = module();
    Dataset &standby = *dm.PohotTable;
    Dataset &schedule = *dm.PohotHTable;
    standby.append();
    schedule.append();

    // The cases run in order on the same appended rows. The "unknown kind" case therefore depends
    // on the first case having already set 15:30–07:00; it shows that kind 9 leaves those times
    // untouched.
    const struct {
        const char *name;
        Dataset *ds;
        const char *kindField;
        const char *kind;
        const char *from;
        const char *to;
        QDateTime expectedFrom, expectedTo;
        const char *hours;
        const char *minutes;
        int h, m;
    } cases[] = {
        {"evening kind as first period", &standby, "V1", "1", "OdP", "DoP", at(15, 30), at(7, 0), "PHod", "PMin", 15,
         30},
        {"morning kind as second period", &standby, "V2", "2", "OdD", "DoD", at(6, 0), at(7, 30), "PHod2", "PMin2", 1,
         30},
        {"second period keeps the stored date", &standby, "V2", "1", "OdD", "DoD",
         DateTime::make(QDate(2008, 1, 1), QTime(15, 30)), at(7, 0), "PHod2", "PMin2", 15, 30},
        {"an unknown kind leaves the times", &standby, "V1", "9", "OdP", "DoP", at(15, 30), at(7, 0), "PHod", "PMin",
         15, 30},
        {"the schedule", &schedule, "V1", "1", "OdP", "DoP", at(15, 30), at(7, 0), "PHod", "PMin", 15, 30},
    };
    // Evening kind: from 15:30 to 07:00 the next day is 15 h 30 min, which gives 15 and 30.
    // Morning kind: 06:00 to 07:30 gives 1 and 30.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.ds->fieldByName(QString::fromUtf8(c.kindField)).setValue(QString::fromUtf8(c.kind));
        EXPECT_EQ(dateTime(*c.ds, c.from), c.expectedFrom);
        EXPECT_EQ(dateTime(*c.ds, c.to), c.expectedTo);
        EXPECT_EQ(c.ds->fieldByName(QString::fromUtf8(c.hours)).asInteger(), c.h);
        EXPECT_EQ(c.ds->fieldByName(QString::fromUtf8(c.minutes)).asInteger(), c.m);
        // After each lookup of a kind, the kinds table must be left unfiltered with both kinds
        // visible.
        EXPECT_FALSE(dm.CPohotTable->isFiltered());
        EXPECT_EQ(dm.CPohotTable->recordCount(), 2);
    }
    // 15:30 is after the shift's 07:00 start: the standby moves to its first day.
    EXPECT_EQ(dateTime(standby, "Datum"), day(2008, 1, 10));
    // T1 holds the length of the first period, 15:30:00, kept from the evening case.
    EXPECT_EQ(standby[u"T1"_s].asString(), u"15:30:00"_s);
}

// The user's filter VV<>'1' hides the evening kind. Choosing V1 = 1 must still find its times, and
// afterwards the filter must still be on with one row visible.
TEST_P(StandbyRulesTest, TakingTheTimesOfAKindKeepsAWindowsFilterOfTheKinds)
{
    datastore::SQLDM1 &dm = module();
    dm.CPohotTable->setFilter(u"VV<>'1'"_s);
    dm.CPohotTable->setFiltered(true);
    Dataset &standby = *dm.PohotTable;
    standby.append();
    standby[u"V1"_s].setValue(u"1"_s);
    EXPECT_EQ(dateTime(standby, "OdP"), at(15, 30));
    EXPECT_TRUE(dm.CPohotTable->isFiltered());
    EXPECT_EQ(dm.CPohotTable->recordCount(), 1);
}

TEST_P(StandbyRulesTest, ChoosingAPersonTakesTheirHomeCentre)
{
    datastore::SQLDM1 &dm = module();
    for (Dataset *ds : {dm.PohotTable, dm.PohotHTable}) {
        SCOPED_TRACE(ds->name().toStdString());
        ds->append();
        const struct {
            const char *person;
            QString centre;
        } cases[] = {{"0001", u"20"_s}, {"0002", u"10"_s}, {"9999", QString()}};
        // The cases share one appended row. The last case, an unknown person, checks that DSP is
        // cleared to an empty value rather than left at "10".
        for (const auto &c : cases) {
            ds->fieldByName(u"OsCislo"_s).setValue(QString::fromUtf8(c.person));
            EXPECT_EQ(ds->fieldByName(u"DSP"_s).asString(), c.centre) << c.person;
        }
        // Cancelling discards the appended row before the next dataset is tried.
        ds->cancel();
    }
}

TEST_P(StandbyRulesTest, LengthsOfBothPeriodsAndTheDaySortKey)
{
    // The first period runs 16:00 to 06:00, which is 14 h. The second runs 06:00 to 07:30, which
    // is 1 h 30 min. Datum is 11 January.
    insert(u"Pohot"_s, {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"OdP"_s, u"DoP"_s, u"OdD"_s, u"DoD"_s, u"Datum"_s},
           {u"10"_s, 1, scalar(u"SELECT ID FROM Sluzba"_s), at(16, 0), at(6, 0), at(6, 0), at(7, 30),
            day(2008, 1, 11)});
    // Equal ends of 07:00, with no second period and no Datum, give the empty-value cases.
    insert(u"Pohot"_s, {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"OdP"_s, u"DoP"_s},
           {u"10"_s, 1, scalar(u"SELECT ID FROM Sluzba"_s), at(7, 0), at(7, 0)});
    Dataset &standby = *module().PohotTable;
    ASSERT_EQ(standby.recordCount(), 2);
    // The order of the two rows is not fixed, so the test positions itself on the row whose OdP is
    // 16:00.
    standby.first();
    if (standby[u"OdP"_s].asDateTime().time() != QTime(16, 0))
        standby.next();
    EXPECT_EQ(standby[u"T1"_s].asString(), u"14:00:00"_s);
    EXPECT_EQ(standby[u"PHod"_s].asInteger(), 14);
    EXPECT_EQ(standby[u"PMin"_s].asInteger(), 0);
    EXPECT_EQ(standby[u"PHod2"_s].asInteger(), 1);
    EXPECT_EQ(standby[u"PMin2"_s].asInteger(), 30);
    // For a Datum of 11 January 2008, the DatumP sort key has a serial value of 11.0.
    EXPECT_DOUBLE_EQ(DateTime::toSerial(standby[u"DatumP"_s].asDateTime()), 11.0);

    standby.first();
    if (standby[u"OdP"_s].asDateTime().time() != QTime(7, 0))
        standby.next();
    // Equal ends are a whole day; an empty second period and date stay empty.
    EXPECT_EQ(standby[u"PHod"_s].asInteger(), 0);
    // The 24-hour length reads as serial 1.0, while the hour part PHod shows 0.
    EXPECT_DOUBLE_EQ(DateTime::toSerial(standby[u"T1"_s].asDateTime()), 1.0);
    for (const char *empty : {"T2", "PHod2", "PMin2", "DatumP"})
        EXPECT_TRUE(standby.fieldByName(QString::fromUtf8(empty)).isNull()) << empty;
}

TEST_P(StandbyRulesTest, ScheduleRowsShowTheirYearMonthIsoWeekAndDay)
{
    const struct {
        QDate date;
        const char *year;
        const char *month;
        int week;
        const char *dayName;
    } cases[] = {
        {QDate(2007, 12, 31), "2007", "12", 1, "Pondělí"},
        {QDate(2008, 1, 1), "2008", "1", 1, "Úterý"},
        {QDate(2008, 3, 9), "2008", "3", 10, "Neděle"},
    };
    // The three rows are written directly to the table and then read back through the dataset,
    // which fills the shown fields.
    for (const auto &c : cases)
        addSchedule(u"10"_s, c.date);
    Dataset &schedule = *module().PohotHTable;
    ASSERT_EQ(schedule.recordCount(), 3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(schedule.locate(u"Datum"_s, DateTime::fromDate(c.date)));
        // 31 December 2007 is a Monday in ISO week 1 of 2008, yet RokP and MesicP still read 2007
        // and 12. The year and month come from the calendar date, and the week number follows ISO.
        // MesicP has no leading zero ("1").
        EXPECT_EQ(schedule[u"RokP"_s].asString(), QString::fromUtf8(c.year));
        EXPECT_EQ(schedule[u"MesicP"_s].asString(), QString::fromUtf8(c.month));
        EXPECT_EQ(schedule[u"TydenP"_s].asInteger(), c.week);
        EXPECT_EQ(schedule[u"DenT"_s].asString(), QString::fromUtf8(c.dayName));
    }
}

// The table of rights: level 1 may change both centres, level 3 only its own centre, and level 4
// neither.
TEST_P(StandbyRulesTest, ScheduleRightsByLevelAndCentre)
{
    addSchedule(u"10"_s, QDate(2008, 1, 12));
    addSchedule(u"20"_s, QDate(2008, 1, 13));
    const struct {
        const char *level;
        const char *centre;
        bool own, other;
    } cases[] = {{"1", "10", true, true}, {"3", "10", true, false}, {"3", "20", false, true},
                 {"4", "10", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("level ") + c.level + " at " + c.centre);
        login(u"Plánovač"_s, QString::fromUtf8(c.level), QString::fromUtf8(c.centre));
        // After each login the data module is reset and fetched again, so every case works on
        // datasets opened under that login.
        dm.reset();
        Dataset &schedule = *module().PohotHTable;
        for (const auto &[ds, allowed] : {std::pair{u"10"_s, c.own}, std::pair{u"20"_s, c.other}}) {
            ASSERT_TRUE(schedule.locate(u"DS"_s, ds));
            const QString note = u"změna "_s + QString::fromUtf8(c.level) + QString::fromUtf8(c.centre);
            if (!allowed) {
                // A refused edit throws Abort and leaves the dataset in Browse, not half in Edit.
                EXPECT_THROW(schedule.edit(), dataset::Abort) << ds.toStdString();
                EXPECT_EQ(schedule.state(), DatasetState::Browse);
                continue;
            }
            schedule.edit();
            schedule[u"Poznamka"_s].setValue(note);
            schedule.post();
            // An allowed edit must reach the database, identified by a note unique to the case.
            EXPECT_EQ(scalar(u"SELECT Poznamka FROM PohotH WHERE DS = ?"_s, {ds}).toString(), note);
        }
    }
    // Refusals show no message to the operator; they only abort.
    EXPECT_TRUE(op.messages.isEmpty());
}

TEST_P(StandbyRulesTest, LevelFourTouchesNoStandby)
{
    addSchedule(u"10"_s, QDate(2008, 1, 12));
    insert(u"Pohot"_s, {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"OsCislo"_s},
           {u"10"_s, 1, scalar(u"SELECT ID FROM Sluzba"_s), u"0002"_s});
    login(u"Host"_s, u"4"_s, u"10"_s);
    datastore::SQLDM1 &dm = module();
    for (Dataset *ds : {dm.PohotTable, dm.PohotHTable}) {
        SCOPED_TRACE(ds->name().toStdString());
        ASSERT_EQ(ds->recordCount(), 1);
        // Insert, edit and delete are each refused at level 4. The counts in both the dataset and
        // the database stay at one row per table.
        EXPECT_THROW(ds->insert(), dataset::Abort);
        EXPECT_THROW(ds->edit(), dataset::Abort);
        EXPECT_THROW(ds->remove(), dataset::Abort);
        EXPECT_EQ(ds->recordCount(), 1);
    }
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Pohot"_s).toInt() + scalar(u"SELECT COUNT(*) FROM PohotH"_s).toInt(), 2);
    EXPECT_TRUE(op.messages.isEmpty());
}

TEST_P(StandbyRulesTest, ANewScheduleRowIsACodeListChangeWithHistory)
{
    login(u"Plánovač"_s, u"3"_s, u"20"_s);
    Dataset &schedule = *module().PohotHTable;
    schedule.append();
    // The new schedule row takes the logged-in centre "20", not the shift's "10", and the Datum of
    // the fixed clock's day.
    EXPECT_EQ(schedule[u"DS"_s].asString(), u"20"_s);
    EXPECT_EQ(dateTime(schedule, "Datum"), day(2008, 1, 10));
    EXPECT_FALSE(schedule[u"IM"_s].isNull());
    EXPECT_FALSE(schedule[u"IM"_s].asBoolean());
    EXPECT_FALSE(schedule[u"TRI"_s].isNull());
    EXPECT_FALSE(schedule[u"TRI"_s].asBoolean());
    schedule[u"OsCislo"_s].setValue(u"0001"_s);
    schedule.post();
    // Unlike standby rows, posting a schedule row sets the session's code-list-change flag and
    // stores the login name in sUser.
    EXPECT_TRUE(session.CiselnikZmena);
    EXPECT_EQ(scalar(u"SELECT sUPD FROM PohotH_Shadow"_s).toString(), u"+"_s);
    EXPECT_EQ(scalar(u"SELECT sUser FROM PohotH"_s).toString(), u"Plánovač"_s);

    schedule.edit();
    schedule[u"V1"_s].setValue(u"2"_s);
    schedule.post();
    // The edit is recorded in the schedule's shadow table with the letter 'O'.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PohotH_Shadow WHERE sUPD = 'O'"_s).toInt(), 1);
}

TEST_P(StandbyRulesTest, RefreshingTheScheduleRequeriesAndEndsSilently)
{
    addSchedule(u"10"_s, QDate(2008, 1, 12));
    Dataset &schedule = *module().PohotHTable;
    // This row is added after the dataset is opened. The record count of 2 after the refresh shows
    // that the refresh queried the table again.
    addSchedule(u"10"_s, QDate(2008, 1, 13), u"0001"_s);
    schedule.first();
    const QVariant current = schedule[u"Id"_s].value();
    schedule.edit();
    schedule[u"Poznamka"_s].setValue(u"noc"_s);
    // Refreshing during an edit aborts. Even so, the pending note is stored (one 'noc' row), and
    // the cursor stays on the same Id.
    EXPECT_THROW(schedule.refresh(), dataset::Abort);
    EXPECT_EQ(schedule.recordCount(), 2);
    EXPECT_EQ(schedule[u"Id"_s].value(), current);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PohotH WHERE Poznamka = 'noc'"_s).toInt(), 1);
}

DENIK_ON_BOTH_ENGINES(StandbyRulesTest);

} // namespace
