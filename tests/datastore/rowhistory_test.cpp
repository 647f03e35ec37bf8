// The history of a row: its versions with what each changed, the deleted
// rows of a shift, the rights of the levels and the history setting.
#include "rules_fixture.h"

#include "dataset/datetime.h"
#include "datastore/rowhistory.h"

#include <QSysInfo>

using dataset::Dataset;
using dataset::DateTime;
using datastore::FieldChange;
using datastore::RowHistory;
using datastore::RowVersion;
using namespace Qt::Literals::StringLiterals;
using testing_support::at;

namespace {

// Centres 10 and 20 with a shift each, a vehicle of each centre.
class RowHistoryTest : public testing_support::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // The base SetUp may have skipped the test, which only leaves that function, so the
        // inserts need this check.
        if (!ready())
            return;
        // The clock is set before any posting, so each copy written through the module carries
        // `first` until a test moves the clock to `later`.
        clock.set(first);
        insert(u"DS"_s, {u"DS"_s, u"Sidlo"_s}, {u"10"_s, u"Chrudim"_s});
        insert(u"DS"_s, {u"DS"_s, u"Sidlo"_s}, {u"20"_s, u"Hlinsko"_s});
        const QStringList vehicle{u"SPZ"_s, u"DS"_s, u"SUS"_s};
        insert(u"Ciselnik"_s, vehicle, {u"1A01"_s, u"10"_s, true});
        insert(u"Ciselnik"_s, vehicle, {u"2B02"_s, u"20"_s, true});
        // Both centres get shift number 1 on the same day, so anything looked up by shift number
        // must also match the centre.
        shift = insertShift(u"10"_s, 1, QDate(2008, 1, 10), QTime(6, 0));
        otherShift = insertShift(u"20"_s, 1, QDate(2008, 1, 10), QTime(6, 0));
    }

    // A trip of the shift of centre 10, typed and posted through the data
    // module so that its history copy is written.
    qlonglong postTrip(const QString &vehicle, const QVariant &note = {})
    {
        datastore::SQLDM1 &dm = module();
        // The shift is located only when it isn't already current; the appended trip is posted
        // while this shift is the current Sluzba row.
        if (dm.SluzbaTable->fieldByName(u"ID"_s).asInteger() != shift)
            dm.SluzbaTable->locate(u"ID"_s, shift);
        Dataset &trips = *dm.VyjezdyTable;
        trips.append();
        trips[u"SPZ"_s].setValue(vehicle);
        trips[u"Od"_s].setValue(at(8, 0));
        trips[u"Poznamka"_s].setValue(note);
        trips.post();
        // The key is read after post, once the row has been stored.
        return trips[u"ID"_s].asInteger();
    }

    // A history copy written by SQL, as another workstation left it.
    void addCopy(const QString &centre, int shiftNumber, qlonglong id, const QString &marker, const QString &note)
    {
        // Copies written this way carry sKod "1" and the time `first`, with the marker in sUPD; no
        // module is involved.
        insert(u"Vyjezdy_Shadow"_s,
               {u"DS"_s, u"Zaznam"_s, u"ID"_s, u"sUPD"_s, u"Poznamka"_s, u"sUser"_s, u"sKod"_s, u"sDatumE"_s},
               {centre, shiftNumber, id, marker, note, u"Dvořák"_s, u"1"_s, first});
    }

    static QString fieldNames(const QList<FieldChange> &changes)
    {
        // Names are lowercased and sorted so the result depends on neither the case nor the order
        // the changes come in; changes to Poznamka and Porucha give "porucha,poznamka".
        QStringList names;
        for (const FieldChange &change : changes)
            names << change.field.toLower();
        names.sort();
        return names.join(u',');
    }

    static std::optional<FieldChange> change(const RowVersion &version, const QString &field)
    {
        // Fields match without regard to case; nullopt means the version records no change to the
        // field, which tests read as false.
        for (const FieldChange &c : version.changes)
            if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                return c;
        return std::nullopt;
    }

    static QVariant valueOf(const RowVersion &version, const QString &field)
    {
        // A missing field gives an empty QVariant, the same as a stored null.
        for (const auto &[name, value] : version.values)
            if (name.compare(field, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }

    // Two distinct times of one day, so each version's time shows which step wrote it.
    const QDateTime first = DateTime::make(QDate(2008, 1, 10), QTime(8, 5));
    const QDateTime later = DateTime::make(QDate(2008, 1, 10), QTime(9, 40));
    qlonglong shift = 0;
    qlonglong otherShift = 0;
};

TEST_P(RowHistoryTest, AnEditedTripShowsWhoWhenWhereAndTheFieldsItChangedOldToNew)
{
    datastore::SQLDM1 &dm = module();
    // The name set before the first post must end up in the creation copy.
    dm.setWorkstationName(u"DISPECINK-CR"_s);
    const qlonglong trip = postTrip(u"1A01"_s);

    // The session is changed after the module exists, and the edited copy still shows the new
    // user, level and workstation.
    login(u"Beneš"_s, u"2"_s, u"10"_s);
    dm.setWorkstationName(u"DISPECINK-2"_s);
    clock.set(later);
    Dataset &trips = *dm.VyjezdyTable;
    trips.edit();
    trips[u"Poznamka"_s].setValue(u"Pluh 'A' vadný"_s);
    trips[u"Porucha"_s].setValue(u"hydraulika"_s);
    trips.post();

    const RowHistory::Versions history = RowHistory(dm).versions(u"Vyjezdy"_s, trip);
    EXPECT_TRUE(history.refusal.isEmpty()) << history.refusal.toStdString();
    EXPECT_TRUE(history.notice.isEmpty());
    // One copy for the post and one for the edit.
    ASSERT_EQ(history.versions.size(), 2);
    const RowVersion &created = history.versions[0];
    EXPECT_EQ(created.marker, u"+"_s);
    EXPECT_EQ(created.action, RowHistory::actionText(u"+"_s));
    EXPECT_EQ(created.user, u"Novák"_s);
    EXPECT_EQ(created.level, u"1"_s);
    EXPECT_EQ(created.workstation, u"DISPECINK-CR"_s);
    EXPECT_EQ(created.when, first);
    EXPECT_EQ(created.id, trip);
    // The first copy has nothing before it: what the row was created with.
    ASSERT_TRUE(change(created, u"SPZ"_s));
    EXPECT_TRUE(change(created, u"SPZ"_s)->before.isNull());
    EXPECT_EQ(change(created, u"SPZ"_s)->after.toString(), u"1A01"_s);
    EXPECT_FALSE(change(created, u"Poznamka"_s)) << "an empty field is no change";

    const RowVersion &edited = history.versions[1];
    EXPECT_EQ(edited.marker, u"0"_s);
    EXPECT_EQ(edited.action, RowHistory::actionText(u"0"_s));
    EXPECT_NE(edited.action, created.action);
    EXPECT_EQ(edited.user, u"Beneš"_s);
    EXPECT_EQ(edited.level, u"2"_s);
    EXPECT_EQ(edited.workstation, u"DISPECINK-2"_s);
    EXPECT_EQ(edited.when, later);
    // Only the two data fields edited count; the columns recording who and when are not reported
    // as changes.
    EXPECT_EQ(fieldNames(edited.changes), u"porucha,poznamka"_s) << "the stamp is no change of the data";
    EXPECT_TRUE(change(edited, u"Poznamka"_s)->before.isNull());
    EXPECT_EQ(change(edited, u"Poznamka"_s)->after.toString(), u"Pluh 'A' vadný"_s);
    EXPECT_EQ(change(edited, u"Porucha"_s)->after.toString(), u"hydraulika"_s);
    // Date-times come back as date-times on every engine.
    EXPECT_EQ(valueOf(edited, u"Od"_s).toDateTime(), at(8, 0));
}

TEST_P(RowHistoryTest, ASecondChangeIsComparedWithTheCopyBeforeIt)
{
    datastore::SQLDM1 &dm = module();
    const qlonglong trip = postTrip(u"1A01"_s, u"první"_s);
    Dataset &trips = *dm.VyjezdyTable;
    // Two edits after the first post give three versions, and each is compared with the copy
    // directly before it.
    for (const QString &note : {u"druhá"_s, u"třetí"_s}) {
        trips.edit();
        trips[u"Poznamka"_s].setValue(note);
        trips.post();
    }
    const QList<RowVersion> versions = RowHistory(dm).versions(u"Vyjezdy"_s, trip).versions;
    ASSERT_EQ(versions.size(), 3);
    EXPECT_EQ(change(versions[1], u"Poznamka"_s)->before.toString(), u"první"_s);
    EXPECT_EQ(change(versions[1], u"Poznamka"_s)->after.toString(), u"druhá"_s);
    EXPECT_EQ(change(versions[2], u"Poznamka"_s)->before.toString(), u"druhá"_s);
    EXPECT_EQ(change(versions[2], u"Poznamka"_s)->after.toString(), u"třetí"_s);
}

TEST_P(RowHistoryTest, EveryCopyNamesTheWorkstationCutToTheColumnWidth)
{
    datastore::SQLDM1 &dm = module();
    const struct {
        QString given, stored;
    } cases[] = {
        {QString(), QSysInfo::machineHostName().left(40)},
        {u"PC-"_s + QString(50, u'x'), u"PC-"_s + QString(37, u'x')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        dm.setWorkstationName(c.given);
        const qlonglong trip = postTrip(u"1A01"_s);
        EXPECT_EQ(scalar(u"SELECT sPC FROM Vyjezdy_Shadow WHERE ID = ?"_s, {trip}).toString(), c.stored);
    }
}

TEST_P(RowHistoryTest, ADeletedTripIsListedForItsShiftWithItsLastValues)
{
    datastore::SQLDM1 &dm = module();
    const qlonglong kept = postTrip(u"1A01"_s, u"zůstává"_s);
    const qlonglong deleted = postTrip(u"1A01"_s, u"první"_s);
    Dataset &trips = *dm.VyjezdyTable;
    // The second trip is made current again, so both the edit and the later remove act on it.
    ASSERT_TRUE(trips.locate(u"ID"_s, deleted));
    trips.edit();
    trips[u"Poznamka"_s].setValue(u"naposledy 'takto'"_s);
    trips.post();
    // The deletion is made as Beneš at `later`, so the last copy names them and not the creator.
    login(u"Beneš"_s, u"2"_s, u"10"_s);
    clock.set(later);
    trips.remove();
    // A copy of another centre's shift with the same number stays out.
    addCopy(u"20"_s, 1, deleted + 100, u"-"_s, u"jiné středisko"_s);

    const RowHistory::Deleted gone = RowHistory(dm).deletedInShift(u"10"_s, 1);
    EXPECT_TRUE(gone.refusal.isEmpty());
    // Exactly one row, although centre 20 also has a "-" copy under shift number 1.
    ASSERT_EQ(gone.rows.size(), 1);
    const datastore::DeletedRow &row = gone.rows[0];
    EXPECT_EQ(row.table, u"Vyjezdy"_s);
    EXPECT_EQ(row.id, deleted);
    EXPECT_NE(row.id, kept);
    EXPECT_EQ(row.last.marker, u"-"_s);
    EXPECT_EQ(row.last.user, u"Beneš"_s);
    EXPECT_EQ(row.last.when, later);
    // The last values are those of the edit just before the removal.
    EXPECT_EQ(valueOf(row.last, u"Poznamka"_s).toString(), u"naposledy 'takto'"_s);
    EXPECT_EQ(valueOf(row.last, u"SPZ"_s).toString(), u"1A01"_s);

    // Its versions end with the deletion.
    const QList<RowVersion> versions = RowHistory(dm).versions(u"Vyjezdy"_s, deleted).versions;
    ASSERT_FALSE(versions.isEmpty());
    EXPECT_EQ(versions.last().marker, u"-"_s);
}

TEST_P(RowHistoryTest, ARowDeletedAndStoredAgainUnderItsKeyIsNotListed)
{
    // A copy marked "-" whose row still exists (restored from a backup) and
    // a row whose deletion is followed by a later copy are not deleted rows.
    const qlonglong trip = postTrip(u"1A01"_s);
    addCopy(u"10"_s, 1, trip, u"-"_s, u"smazán a obnoven"_s);
    // Key trip + 50 gets a "-" copy followed by a "+" copy.
    addCopy(u"10"_s, 1, trip + 50, u"-"_s, QString());
    addCopy(u"10"_s, 1, trip + 50, u"+"_s, QString());
    EXPECT_TRUE(RowHistory(module()).deletedInShift(u"10"_s, 1).rows.isEmpty());
}

TEST_P(RowHistoryTest, LevelsDecideWhoseRowsAreShown)
{
    addCopy(u"10"_s, 1, 501, u"+"_s, u"vlastní"_s);
    addCopy(u"20"_s, 1, 502, u"+"_s, u"cizí"_s);
    addCopy(u"20"_s, 1, 503, u"-"_s, u"cizí smazaný"_s);
    const struct {
        const char *level;
        int ownCopies, otherCopies, otherDeleted;
        bool refusedOther;
    } cases[] = {{"1", 1, 1, 1, false}, {"2", 1, 1, 1, false}, {"3", 1, 0, 0, true}, {"4", 0, 0, 0, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        login(u"Uživatel"_s, QString::fromLatin1(c.level), u"10"_s);
        // Dropping the module makes module() build a new one under the login just set.
        dm.reset();
        const RowHistory history(module());
        EXPECT_EQ(history.versions(u"Vyjezdy"_s, 501).versions.size(), c.ownCopies);
        const RowHistory::Versions other = history.versions(u"Vyjezdy"_s, 502);
        EXPECT_EQ(other.versions.size(), c.otherCopies);
        EXPECT_EQ(other.refusal.isEmpty(), !c.refusedOther);
        const RowHistory::Deleted deleted = history.deletedInShift(u"20"_s, 1);
        EXPECT_EQ(deleted.rows.size(), c.otherDeleted);
        EXPECT_EQ(deleted.refusal.isEmpty(), !c.refusedOther);
    }
    login(u"Host"_s, u"4"_s, u"10"_s);
    dm.reset();
    // Level 4 gets LevelFourRefusal even for a row of its own centre.
    EXPECT_EQ(RowHistory(module()).versions(u"Vyjezdy"_s, 501).refusal, RowHistory::LevelFourRefusal);
}

TEST_P(RowHistoryTest, HistorySwitchedOffIsSaid)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        // The setting is written to every Nastav row before a new module is built.
        setup->exec(u"UPDATE Nastav SET xShadow = ?"_s, {on});
        dm.reset();
        const RowHistory history(module());
        const qlonglong trip = postTrip(u"1A01"_s);
        const RowHistory::Versions versions = history.versions(u"Vyjezdy"_s, trip);
        EXPECT_EQ(versions.notice, on ? QString() : RowHistory::HistoryOffNotice);
        EXPECT_EQ(versions.versions.size(), on ? 1 : 0);
        // deletedInShift gives the same notice as versions, on or off.
        EXPECT_EQ(history.deletedInShift(u"10"_s, 1).notice, versions.notice);
    }
}

TEST_P(RowHistoryTest, CodeListsFindTheirHistoryTablesAndOthersSayTheyHaveNone)
{
    datastore::SQLDM1 &dm = module();
    Dataset &depots = *dm.MNaklTable;
    depots.append();
    depots[u"SK"_s].setValue(u"07"_s);
    depots.post();
    const RowHistory history(dm);
    const RowHistory::Versions depot = history.versions(u"MNAKL"_s, depots[u"ID"_s].value());
    ASSERT_EQ(depot.versions.size(), 1);
    EXPECT_EQ(depot.versions[0].marker, u"+"_s);
    // A table without a history table is refused with NoHistoryTable, and a null key with
    // NotSavedYet.
    EXPECT_EQ(history.versions(u"Material"_s, 1).refusal, RowHistory::NoHistoryTable);
    EXPECT_EQ(history.versions(u"Vyjezdy"_s, QVariant()).refusal, RowHistory::NotSavedYet);
}

// Every test of the suite runs once on SQLite and once on PostgreSQL, named by engineParamName.
INSTANTIATE_TEST_SUITE_P(Engines, RowHistoryTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
