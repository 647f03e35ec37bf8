// The record rules of duties, external dispatchers, weather reports, events,
// passability, workshops and notes, and the rules all entries share.
#include "rules_fixture.h"

#include "dataset/datetime.h"
#include "dataset/error.h"

using dataset::Dataset;
using dataset::DateTime;
using namespace Qt::Literals::StringLiterals;
using testing_support::dayOf;
using testing_support::momentOf;
using testing_support::at;

namespace {

// One shift of centre 10 from 10.1.2008 7:00 to 11.1.2008 6:59, staff of
// two centres and the weather vocabulary.
class EntryRulesTest : public testing_support::RulesTest {
protected:
    // Returns early when the base fixture is not ready, so none of the inserts below run.
    void SetUp() override
    {
        RulesTest::SetUp();
        if (!ready())
            return;
        // Two centres with one person in each; the second person's centre is the one the external
        // dispatcher test expects to be copied.
        insert(u"DS"_s, {u"DS"_s, u"Sidlo"_s}, {u"10"_s, u"Chrudim"_s});
        insert(u"DS"_s, {u"DS"_s, u"Sidlo"_s}, {u"20"_s, u"Pardubice"_s});
        const QStringList person{u"OSCISLO"_s, u"Jmeno"_s, u"DS"_s};
        insert(u"MzdyKmen"_s, person, {u"0001"_s, u"Dvořák Jan"_s, u"10"_s});
        insert(u"MzdyKmen"_s, person, {u"0002"_s, u"Černý Petr"_s, u"20"_s});
        // Weather vocabularies mapping codes to text, which the weather sentence looks up; codes
        // absent here come out as empty text.
        insert(u"Oblacno"_s, {u"Kod"_s, u"Oblacnost"_s}, {u"0"_s, u"Jasno"_s});
        insert(u"Oblacno"_s, {u"Kod"_s, u"Oblacnost"_s}, {u"3"_s, u"Zataženo"_s});
        insert(u"Vitr_Smer"_s, {u"Kod"_s, u"Smer"_s}, {u"0"_s, u"Bezvětří"_s});
        insert(u"Vitr_Smer"_s, {u"Kod"_s, u"Smer"_s}, {u"2"_s, u"Severní"_s});
        insert(u"Vitr_Ryc"_s, {u"Kod"_s, u"Rychlost"_s}, {u"0"_s, u"Klid"_s});
        insert(u"Vitr_Ryc"_s, {u"Kod"_s, u"Rychlost"_s}, {u"3"_s, u"Silný"_s});
        insert(u"Srazky_I"_s, {u"Kod"_s, u"Intenzita"_s}, {u"2"_s, u"Mírné"_s});
        insert(u"Srazky_C"_s, {u"KOD"_s, u"Charakter"_s}, {u"1"_s, u"Trvalé"_s});
        insert(u"Srazky_D"_s, {u"KOD"_s, u"DRUH"_s}, {u"4"_s, u"Sněžení"_s});
        // The one shift every entry is attached to, starting at 7:00 on its ZDne. That start hour
        // drives the dating of entries.
        insert(u"Sluzba"_s, {u"DS"_s, u"Zaznam"_s, u"ZDne"_s, u"OdHod"_s},
               {u"10"_s, 1, DateTime::fromDate(QDate(2008, 1, 10)), at(7, 0)});
        // With a single shift in the table, the unfiltered SELECT returns its ID.
        shiftId = scalar(u"SELECT ID FROM Sluzba"_s).toLongLong();
    }

    // Stores a row under centre 10, Zaznam 1 and the shift, then returns the largest ID, relying
    // on IDs growing with each insert. The lists are taken by value, so the appended columns never
    // reach the caller's copies.
    qlonglong addEntry(const QString &table, QStringList columns, QVariantList values)
    {
        columns << u"DS"_s << u"Zaznam"_s << u"IDZ"_s;
        values << u"10"_s << 1 << shiftId;
        insert(table, columns, values);
        return scalar(u"SELECT MAX(ID) FROM "_s + table).toLongLong();
    }

    // Datasets are looked up by name, which callers build as the table name plus "Table".
    Dataset &dataset(const QString &name) { return *module().dataset(name); }
    // Runs a scalar query and reads it as an int, for the COUNT(*) checks.
    int count(const QString &sql, const QVariantList &params = {}) const { return scalar(sql, params).toInt(); }

    // Set in SetUp; it stays zero only if setup returned early.
    qlonglong shiftId = 0;
};

// ---------------------------------------------------------------- lengths

TEST_P(EntryRulesTest, LengthOfDutiesAndWorkshopWork)
{
    struct Case {
        QVariant from, to;
        double hours; // length in hours; < 0: empty
        int h, m;
    };
    // Each pair is stored in all three tables; hours below zero marks a case whose T1, hours and
    // minutes must stay null. Over midnight, 23:45:50 to 0:15:10 is 29 min 20 s, so T1 keeps the
    // seconds while the minutes show 29.
    const QList<Case> cases{
        {at(6, 0), at(14, 30), 8.5, 8, 30},
        {at(22, 0), at(6, 0), 8.0, 8, 0},
        {at(7, 0), at(7, 0), 24.0, 0, 0},
        {at(23, 45, 50), at(0, 15, 10), (29 * 60 + 20) / 3600.0, 0, 29}, // seconds dropped
        {at(7, 0), QVariant(), -1, 0, 0},
        {QVariant(), at(7, 0), -1, 0, 0},
    };
    const struct {
        QString table, hoursField;
    } tables[] = {{u"Disp"_s, u"PHod"_s}, {u"ExDisp"_s, u"PHod"_s}, {u"Dilny"_s, u"Phod"_s}};
    for (const auto &t : tables)
        for (const Case &c : cases)
            addEntry(t.table, {u"Od"_s, u"Do"_s}, {c.from, c.to});
    for (const auto &t : tables) {
        Dataset &ds = dataset(t.table + u"Table"_s);
        ASSERT_EQ(ds.recordCount(), cases.size());
        ds.first();
        // Rows are read back in insertion order, matching the cases one by one.
        for (const Case &c : cases) {
            SCOPED_TRACE((t.table + u" "_s + ds.fieldByName(u"Od"_s).asString() + u"-"_s
                          + ds.fieldByName(u"Do"_s).asString())
                             .toStdString());
            if (c.hours < 0) {
                EXPECT_TRUE(ds.fieldByName(u"T1"_s).isNull());
                EXPECT_TRUE(ds.fieldByName(t.hoursField).isNull());
                EXPECT_TRUE(ds.fieldByName(u"PMin"_s).isNull());
            } else {
                // T1 is a time whose serial is a fraction of a day; multiplied by 24 it gives
                // hours.
                EXPECT_NEAR(DateTime::toSerial(ds.fieldByName(u"T1"_s).asDateTime()) * 24, c.hours, 1e-6);
                EXPECT_EQ(ds.fieldByName(t.hoursField).asInteger(), c.h);
                EXPECT_EQ(ds.fieldByName(u"PMin"_s).asInteger(), c.m);
            }
            ds.next();
        }
    }
}

TEST_P(EntryRulesTest, DayOfMonthSortKeyOfDuties)
{
    // DatumP keeps the day of the month, so the 17th gives serial 17; a null Datum leaves DatumP
    // null.
    addEntry(u"Disp"_s, {u"Datum"_s}, {DateTime::fromDate(QDate(2008, 12, 17))});
    addEntry(u"Disp"_s, {u"Datum"_s}, {QVariant()});
    Dataset &duties = *module().DispTable;
    duties.first();
    EXPECT_EQ(DateTime::toSerial(duties.fieldByName(u"DatumP"_s).asDateTime()), 17.0);
    duties.next();
    EXPECT_TRUE(duties.fieldByName(u"DatumP"_s).isNull());
}

// ---------------------------------------------------------------- dating

TEST_P(EntryRulesTest, AnEntryIsDatedFromItsTimeOfDayAndTheShift)
{
    struct Case {
        QString table, timeField;
        bool stamped; // sDatumE is set with the date
    };
    // Only Prubeh and Sjizdnost stamp sDatumE with the clock when the time changes; the others
    // keep the earlier stamp.
    const Case cases[] = {{u"Disp"_s, u"Od"_s, false},       {u"ExDisp"_s, u"Od"_s, false},
                          {u"Dilny"_s, u"Od"_s, false},      {u"Prubeh"_s, u"Cas"_s, true},
                          {u"Sjizdnost"_s, u"Cas"_s, true},  {u"Pocasi"_s, u"Cas"_s, false}};
    const QDateTime earlier = DateTime::make(QDate(2008, 12, 1), QTime(8, 0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        // Datum starts far from the shift so any recalculation shows, and sDatumE starts at a
        // known earlier moment.
        const qlonglong id = addEntry(c.table, {u"Datum"_s, u"sDatumE"_s},
                                      {DateTime::fromDate(QDate(2000, 1, 1)), earlier});
        dm.reset();
        Dataset &ds = dataset(c.table + u"Table"_s);
        ASSERT_TRUE(ds.locate(u"ID"_s, id));
        ds.edit();
        const dataset::Field time = ds.fieldByName(c.timeField);
        const dataset::Field day = ds.fieldByName(u"Datum"_s);
        // The shift starts at 7:00: 6:59 lands on the next day, 7:00 through 23:59:59 on the first
        // day, and 0:00 on the next day again.
        time.setValue(at(6, 59));
        EXPECT_EQ(day.asDateTime().date(), QDate(2008, 1, 11)) << "before the start hour: the last day";
        EXPECT_EQ(ds.fieldByName(u"sDatumE"_s).asDateTime(), c.stamped ? clock.now() : earlier);
        time.setValue(at(7, 0));
        EXPECT_EQ(day.asDateTime().date(), QDate(2008, 1, 10)) << "at the start hour: the first day";
        time.setValue(at(23, 59, 59));
        EXPECT_EQ(day.asDateTime().date(), QDate(2008, 1, 10));
        time.setValue(at(0, 0));
        EXPECT_EQ(day.asDateTime().date(), QDate(2008, 1, 11));
        // Clearing the time leaves Datum at its last value, which is what post then stores.
        time.clear();
        EXPECT_EQ(day.asDateTime().date(), QDate(2008, 1, 11)) << "an empty time keeps the date";
        ds.post();
        EXPECT_EQ(dayOf(scalar(u"SELECT Datum FROM "_s + c.table + u" WHERE ID = ?"_s, {id})), QDate(2008, 1, 11));
    }
}

TEST_P(EntryRulesTest, NewEntriesGetTheirDefaultsAndTheirDate)
{
    // A fixed clock at 10:30:45 on the shift's first day, which the defaults read.
    clock.set(DateTime::make(QDate(2008, 1, 10), QTime(10, 30, 45)));
    struct Case {
        QString dataset;
        QList<std::pair<QString, QString>> fields; // field, its text
    };
    // Disp takes the current time without seconds as Od, so its Datum is the first day. ExDisp and
    // Dilny default Od to 0:00, which lies before the 7:00 start and dates them to the next day.
    // Poznamka keeps the seconds in Cas, and Prubeh stamps sDatumE with the full clock time.
    // Pocasi and Prubeh also take centre 10 in DSP and False or code 0 defaults.
    const QList<Case> cases{
        {u"DispTable"_s, {{u"Od"_s, u"10:30:00"_s}, {u"Do"_s, u"0:00:00"_s}, {u"Datum"_s, u"10.1.2008"_s}}},
        {u"ExDispTable"_s, {{u"Od"_s, u"0:00:00"_s}, {u"Do"_s, u"0:00:00"_s}, {u"Datum"_s, u"11.1.2008"_s}}},
        {u"PocasiTable"_s,
         {{u"DSP"_s, u"10"_s}, {u"Narazy"_s, u"False"_s}, {u"Kod_o"_s, u"0"_s}, {u"Kod_D"_s, u"0"_s},
          {u"Kod_I"_s, u"0"_s}, {u"Kod_C"_s, u"0"_s}, {u"Kod_VR"_s, u"0"_s}, {u"Kod_VS"_s, u"0"_s},
          {u"Cas"_s, u"10:30:00"_s}, {u"Datum"_s, u"10.1.2008"_s}}},
        {u"PrubehTable"_s,
         {{u"DSP"_s, u"10"_s}, {u"Dul"_s, u"False"_s}, {u"Cas"_s, u"10:30:00"_s}, {u"Datum"_s, u"10.1.2008"_s},
          {u"sDatumE"_s, u"10.1.2008 10:30:45"_s}}},
        {u"SjizdnostTable"_s, {{u"Cas"_s, u"10:30:00"_s}, {u"Datum"_s, u"10.1.2008"_s}}},
        {u"DilnyTable"_s, {{u"Od"_s, u"0:00:00"_s}, {u"Do"_s, u"0:00:00"_s}, {u"Datum"_s, u"11.1.2008"_s}}},
        {u"PoznamkaTable"_s, {{u"Cas"_s, u"10:30:45"_s}, {u"Datum"_s, u"10.1.2008"_s}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dataset.toStdString());
        Dataset &ds = dataset(c.dataset);
        ds.append();
        for (const auto &[field, text] : c.fields)
            EXPECT_EQ(ds.fieldByName(field).asString(), text) << field.toStdString();
        ds.post();
    }
    // The new rows are stored under the shift; the note under none.
    for (const QString &table : {u"Disp"_s, u"ExDisp"_s, u"Pocasi"_s, u"Prubeh"_s, u"Sjizdnost"_s, u"Dilny"_s})
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + table + u" WHERE DS = '10' AND Zaznam = 1 AND IDZ = ?"_s,
                        {shiftId}),
                  1)
            << table.toStdString();
    // Only the note's time is checked, seconds included.
    EXPECT_EQ(momentOf(scalar(u"SELECT Cas FROM Poznamka"_s)).time(), QTime(10, 30, 45));
}

// ---------------------------------------------------------------- stamping, history, rights

TEST_P(EntryRulesTest, HistoryRowsCarryEachTablesMarker)
{
    struct Case {
        QString table, field;
        QVariant value;
        QString marker;
    };
    // Each table's edit row carries its own marker: O for Disp and ExDisp, 0 for the rest. Insert
    // rows are marked + and delete rows -.
    const Case cases[] = {
        {u"Disp"_s, u"OsCislo"_s, u"0001"_s, u"O"_s},        {u"ExDisp"_s, u"OsCislo"_s, u"0002"_s, u"O"_s},
        {u"Pocasi"_s, u"Teplota"_s, u"-3"_s, u"0"_s},        {u"Prubeh"_s, u"Popis"_s, u"Posyp I/37"_s, u"0"_s},
        {u"Sjizdnost"_s, u"Jmeno"_s, u"Novotný"_s, u"0"_s},   {u"Dilny"_s, u"Popis"_s, u"Výměna radlice"_s, u"0"_s},
        {u"Poznamka"_s, u"Text"_s, u"Uzavírka"_s, u"0"_s},
    };
    const QDateTime created = clock.now();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        // The clock is rewound for each table, so every case's three rows fall at creation, one
        // hour later and two hours later.
        clock.set(created);
        // Creation and the edit happen at level 1 under one user; the delete under another user at
        // level 3, so the delete row must carry the new user and level.
        login(u"Novák"_s, u"1"_s, u"10"_s);
        Dataset &ds = dataset(c.table + u"Table"_s);
        ds.append();
        ds.post();
        const qlonglong id = ds.fieldByName(u"ID"_s).asInteger();
        clock.set(created.addSecs(3600));
        ds.edit();
        ds.fieldByName(c.field).setValue(c.value);
        ds.post();
        login(u"Svoboda"_s, u"3"_s, u"10"_s);
        clock.set(created.addSecs(7200));
        ds.remove();

        // Workshops spell the user column sUSER.
        const QString user = c.table == u"Dilny"_s ? u"sUSER"_s : u"sUser"_s;
        // Ordering by IDShadow returns the history rows in the order they were written.
        QSqlQuery rows = setup->exec(u"SELECT sUPD, sDatumP, sDatumE, "_s + user + u", sKod FROM "_s + c.table
                                     + u"_Shadow WHERE ID = ? ORDER BY IDShadow"_s,
                                     {id});
        struct Row {
            QString marker;
            QDateTime edited;
            QString user, level;
        };
        // sDatumP keeps the creation time on every row, while sDatumE moves with each change.
        const QList<Row> expected{{u"+"_s, created, u"Novák"_s, u"1"_s},
                                  {c.marker, created.addSecs(3600), u"Novák"_s, u"1"_s},
                                  {u"-"_s, created.addSecs(7200), u"Svoboda"_s, u"3"_s}};
        for (const Row &e : expected) {
            ASSERT_TRUE(rows.next()) << e.marker.toStdString();
            EXPECT_EQ(rows.value(0).toString(), e.marker);
            EXPECT_EQ(momentOf(rows.value(1)), created) << "created once";
            EXPECT_EQ(momentOf(rows.value(2)), e.edited);
            EXPECT_EQ(rows.value(3).toString(), e.user);
            EXPECT_EQ(rows.value(4).toString(), e.level);
        }
        EXPECT_FALSE(rows.next());
        rows.finish();
        // The delete also removes the row from the main table.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + c.table + u" WHERE ID = ?"_s, {id}), 0);
    }
    EXPECT_TRUE(op.messages.isEmpty());
}

TEST_P(EntryRulesTest, LevelFourChangesNoEntryAndSeesNoMessage)
{
    // One row per table, plus a note with no shift, all made before the level 4 login.
    const QStringList tables{u"Disp"_s, u"ExDisp"_s, u"Pocasi"_s, u"Prubeh"_s, u"Sjizdnost"_s, u"Dilny"_s};
    for (const QString &table : tables)
        addEntry(table, {}, {});
    insert(u"Poznamka"_s, {u"Text"_s}, {u"Pozor"_s});
    login(u"Host"_s, u"4"_s, u"10"_s);
    for (const QString &table : tables + QStringList{u"Poznamka"_s}) {
        SCOPED_TRACE(table.toStdString());
        Dataset &ds = dataset(table + u"Table"_s);
        ASSERT_EQ(ds.recordCount(), 1);
        // Each change is refused by throwing dataset::Abort, and the dataset stays in Browse with
        // its one row. No Shadow row is written.
        EXPECT_THROW(ds.append(), dataset::Abort);
        EXPECT_THROW(ds.edit(), dataset::Abort);
        EXPECT_THROW(ds.remove(), dataset::Abort);
        EXPECT_EQ(ds.state(), dataset::DatasetState::Browse);
        EXPECT_EQ(ds.recordCount(), 1);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + table), 1);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + table + u"_Shadow"_s), 0);
    }
    EXPECT_TRUE(op.messages.isEmpty());
}

// ---------------------------------------------------------------- derived values

TEST_P(EntryRulesTest, TheWeatherReportAsOneSentence)
{
    struct Case {
        const char *what;
        QVariantList codes; // Kod_o, Kod_VS, Kod_VR, Kod_I, Kod_C, Kod_D
        QVariant gusts;
        QString sentence;
    };
    // The sentence joins the looked-up texts of the six codes with the temperature. Gusts add "
    // -nárazy," where no gusts give " , ". Direction code 0 drops the word vítr. Codes missing
    // from the vocabularies leave empty gaps, and a null gusts flag acts like false.
    const Case cases[] = {
        {"wind with gusts", {u"3"_s, u"2"_s, u"3"_s, u"2"_s, u"1"_s, u"4"_s}, true,
         u"Zataženo, teplota -3 °C, Severní vítr Silný -nárazy,Mírné  Trvalé Sněžení"_s},
        {"wind without gusts", {u"3"_s, u"2"_s, u"3"_s, u"2"_s, u"1"_s, u"4"_s}, false,
         u"Zataženo, teplota -3 °C, Severní vítr Silný , Mírné  Trvalé Sněžení"_s},
        {"wind direction 0", {u"0"_s, u"0"_s, u"0"_s, u"2"_s, u"1"_s, u"4"_s}, false,
         u"Jasno, teplota -3 °C, Bezvětří Klid , Mírné  Trvalé Sněžení"_s},
        {"codes not in the lists", {u"9"_s, u"9"_s, u"9"_s, u"9"_s, u"9"_s, u"9"_s}, QVariant(),
         u", teplota -3 °C,  vítr  , "_s + u"  "_s + u" "_s},
    };
    for (const Case &c : cases)
        addEntry(u"Pocasi"_s,
                 {u"Kod_o"_s, u"Kod_VS"_s, u"Kod_VR"_s, u"Kod_I"_s, u"Kod_C"_s, u"Kod_D"_s, u"Narazy"_s,
                  u"Teplota"_s},
                 c.codes + QVariantList{c.gusts, u"-3"_s});
    Dataset &reports = *module().PocasiTable;
    // Reports are read back in the order they were added.
    reports.first();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reports.fieldByName(u"Pocasi"_s).asString(), c.sentence);
        reports.next();
    }
}

TEST_P(EntryRulesTest, ChoosingAnExternalDispatcherTakesHisCentre)
{
    const struct {
        QString person, centre;
    } cases[] = {{u"0002"_s, u"20"_s}, {u"0001"_s, u"10"_s}, {u"0999"_s, QString()}};
    Dataset &duties = *module().ExDispTable;
    duties.append();
    for (const auto &c : cases) {
        duties.fieldByName(u"OsCislo"_s).setValue(c.person);
        EXPECT_EQ(duties.fieldByName(u"DSP"_s).asString(), c.centre) << c.person.toStdString();
    }
    duties.fieldByName(u"OsCislo"_s).setValue(u"0002"_s);
    duties.post();
    EXPECT_EQ(scalar(u"SELECT DSP FROM ExDisp"_s).toString(), u"20"_s);
}

// Every test above runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, EntryRulesTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
