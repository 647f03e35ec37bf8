// Audit stamps and history copies of the code lists.
#include "rules_fixture.h"

#include "dataset/error.h"
#include "datastore/restorestamp.h"

#include <functional>

using dataset::Dataset;
using dataset::DateTime;
using testing_support::RulesTest;
using namespace Qt::Literals::StringLiterals;

namespace {

// Turns a stored timestamp into a comparable QDateTime whatever form the engine returns. Null
// gives an invalid value; a string goes through DateTime::fromStorage, and an unparsable string
// also ends invalid; any other type is read with toDateTime and passed through DateTime::naive.
QDateTime storedTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return DateTime::fromStorage(value.toString()).value_or(QDateTime());
    return DateTime::naive(value.toDateTime());
}

class AuditTest : public RulesTest {
protected:
    // One history copy: the sUPD marker, sUser, the sKod level, the copied row's ID, and its
    // creation and edit stamps.
    struct HistoryRow {
        QString marker, user, level;
        qlonglong id = 0;
        QDateTime created, edited;
    };

    // Rows come back in IDShadow order, which the tests rely on to put the copy of the earliest
    // write first.
    QList<HistoryRow> history(const QString &table) const
    {
        QList<HistoryRow> rows;
        QSqlQuery query = setup->exec(u"SELECT sUPD, sUser, sKod, ID, sDatumP, sDatumE FROM "_s + table
                                      + u" ORDER BY IDShadow"_s);
        while (query.next())
            rows << HistoryRow{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                               query.value(3).toLongLong(), storedTime(query.value(4)), storedTime(query.value(5))};
        return rows;
    }

    int count(const QString &table) const { return scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(); }

    // Two fixed clock readings set with clock.set before writes: 15.12.2008 10:30 and 16.12.2008
    // 7:05.
    const QDateTime first = DateTime::make(QDate(2008, 12, 15), QTime(10, 30));
    const QDateTime later = DateTime::make(QDate(2008, 12, 16), QTime(7, 5));
};

// The insert is copied with marker "+" and the edit with "O". Both copies carry the row's ID and
// the creation stamp of the first post, while each copy's edit stamp is the clock reading at its
// own post.
TEST_P(AuditTest, FirstPostThenEditGivesPlusThenLetterOWithTheSameRowAndCreationTime)
{
    datastore::SQLDM1 &dm = module();
    Dataset &owners = *dm.CDTable;
    clock.set(first);
    owners.append();
    owners[u"CD"_s].setValue(u"07"_s);
    owners[u"Vlastnik"_s].setValue(u"Stavby s.r.o."_s);
    owners.post();
    const qlonglong id = owners[u"ID"_s].asInteger();

    clock.set(later);
    owners.edit();
    owners[u"Vlastnik"_s].setValue(u"Stavby a.s."_s);
    owners.post();

    const QList<HistoryRow> rows = history(u"CV_Shadow"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].marker, u"+"_s);
    EXPECT_EQ(rows[1].marker, u"O"_s);
    for (const HistoryRow &row : rows) {
        EXPECT_EQ(row.id, id);
        EXPECT_EQ(row.created, first) << "sDatumP is set once, at the first post";
        // CV declares sUser one character wide: the history row has what the row has.
        EXPECT_EQ(row.user, u"N"_s);
        EXPECT_EQ(row.level, u"1"_s);
    }
    EXPECT_EQ(rows[0].edited, first);
    EXPECT_EQ(rows[1].edited, later);
    // The live row holds the same one-character user as its copies.
    EXPECT_EQ(scalar(u"SELECT sUser FROM CV WHERE CD = '07'"_s).toString(), u"N"_s);
    EXPECT_EQ(scalar(u"SELECT Vlastnik FROM CV_Shadow WHERE sUPD = 'O'"_s).toString(), u"Stavby a.s."_s);
}

// The row is stored with another user and level 2. Its deletion copy must show the user and level
// of the login instead, so the stamp is written into the row before the row is removed.
TEST_P(AuditTest, DeletingACentreWritesTheDeletingUserFirst)
{
    insert(u"DS"_s, {u"DS"_s, u"Sidlo"_s, u"sUser"_s, u"sKod"_s}, {u"20"_s, u"Jih"_s, u"Zakladatel"_s, u"2"_s});
    login(u"Dvořák"_s, u"1"_s, u"10"_s);
    datastore::SQLDM1 &dm = module();
    Dataset &centres = *dm.DSTable;
    ASSERT_TRUE(centres.locate(u"DS"_s, u"20"_s));
    clock.set(later);
    centres.remove();

    EXPECT_EQ(count(u"DS"_s), 0);
    const QList<HistoryRow> rows = history(u"DS_Shadow"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].marker, u"-"_s);
    EXPECT_EQ(rows[0].user, u"Dvořák"_s);
    EXPECT_EQ(rows[0].level, u"1"_s);
    EXPECT_EQ(rows[0].edited, later);
    EXPECT_EQ(scalar(u"SELECT Sidlo FROM DS_Shadow"_s).toString(), u"Jih"_s);
}

// At level 4 remove throws Abort with no message, and the row and history stay untouched.
TEST_P(AuditTest, LevelFourCannotDeleteAndLeavesNoHistory)
{
    insert(u"DS"_s, {u"DS"_s, u"Sidlo"_s}, {u"20"_s, u"Jih"_s});
    login(u"Host"_s, u"4"_s, u"10"_s);
    Dataset &centres = *module().DSTable;
    ASSERT_TRUE(centres.locate(u"DS"_s, u"20"_s));
    EXPECT_THROW(centres.remove(), dataset::Abort);
    EXPECT_EQ(count(u"DS"_s), 1);
    EXPECT_EQ(count(u"DS_Shadow"_s), 0);
    EXPECT_TRUE(op.messages.isEmpty());
}

// Three settings of Nastav.xShadow: false writes no copy, while true and null each write one.
// sUser and sDatumP are stamped in all three. The counter gives the keys "1", "2" and "3", so each
// case inserts its own road.
TEST_P(AuditTest, HistorySettingSwitchesTheCopyButNeverTheStamp)
{
    const struct {
        const char *name;
        QVariant xShadow;
        int historyRows;
    } cases[] = {{"off", false, 0}, {"on", true, 1}, {"null counts as on", QVariant(), 1}};
    int code = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setup->exec(u"UPDATE Nastav SET xShadow = ?"_s, {c.xShadow});
        // A new data module reads the setting as it is stored now.
        dm.reset();
        Dataset &roads = *module().OSTable;
        const QString key = QString::number(++code);
        roads.append();
        roads[u"OS"_s].setValue(key);
        roads.post();
        EXPECT_EQ(scalar(u"SELECT sUser FROM OS WHERE OS = ?"_s, {key}).toString(), u"Novák"_s);
        EXPECT_EQ(storedTime(scalar(u"SELECT sDatumP FROM OS WHERE OS = ?"_s, {key})), clock.now());
        // The count is filtered by this case's key, so copies from earlier cases do not affect it.
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM OS_Shadow WHERE OS = ?"_s, {key}).toInt(), c.historyRows);
    }
}

// Dataset names differ from their table names (LidiTable stores into MzdyKmen), and each copy must
// land in the _Shadow table of the table itself.
TEST_P(AuditTest, HistoryTablesFollowTheTableNotTheDataset)
{
    datastore::SQLDM1 &dm = module();
    const struct {
        Dataset *ds;
        const char *keyField;
        const char *key;
        const char *historyTable;
    } cases[] = {
        {dm.LidiTable, "OSCISLO", "0042", "MzdyKmen_Shadow"},
        {dm.SPZTable, "SPZ", "V42", "Ciselnik_Shadow"},
        {dm.CDTable, "CD", "42", "CV_Shadow"},
        {dm.MNaklTable, "SK", "42", "MNakl_Shadow"},
        {dm.InternetTable, "Popis", "Počasí", "Internet_Shadow"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.historyTable);
        c.ds->append();
        c.ds->fieldByName(QString::fromUtf8(c.keyField)).setValue(QString::fromUtf8(c.key));
        c.ds->post();
        const QString table = QString::fromUtf8(c.historyTable);
        // Filtering on the key field finds exactly the one copy of this insert.
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE "_s + QString::fromUtf8(c.keyField)
                             + u" = ?"_s,
                         {QString::fromUtf8(c.key)})
                      .toInt(),
                  1);
    }
}

TEST_P(AuditTest, EveryStoredFieldReachesTheHistoryRow)
{
    Dataset &staff = *module().LidiTable;
    staff.append();
    staff[u"OSCISLO"_s].setValue(u"0007"_s);
    staff[u"Jmeno"_s].setValue(u"Bílý Jan"_s);
    staff[u"Poznamka"_s].setValue(u"řidič"_s);
    staff.post();
    EXPECT_EQ(scalar(u"SELECT Jmeno FROM MzdyKmen_Shadow"_s).toString(), u"Bílý Jan"_s);
    EXPECT_EQ(scalar(u"SELECT Poznamka FROM MzdyKmen_Shadow"_s).toString(), u"řidič"_s);
    // The last declared field (sKod) reaches the history too.
    EXPECT_EQ(scalar(u"SELECT sKod FROM MzdyKmen_Shadow"_s).toString(), u"1"_s);
}

// A database whose restore stamp's table came only with a restore: the write
// cannot read the stamp in its own statement, the check after it still runs.
TEST_P(AuditTest, AWriteAfterARestoreIsRefusedAlsoWhereTheStampsTableCameOnlyWithTheRestore)
{
    // Without Obnova the database looks like one whose stamp table first appears through a
    // restore.
    setup->exec(u"DROP TABLE Obnova"_s);
    Dataset &owners = *module().CDTable;
    const auto insertOwner = [&](const QString &code) {
        owners.append();
        owners[u"CD"_s].setValue(code);
        owners[u"Vlastnik"_s].setValue(u"Stavby s.r.o."_s);
        owners.post();
    };
    insertOwner(u"01"_s);
    datastore::RestoreStamp(*setup).renew(); // another workstation restored a backup
    // The post must throw dataset::Error carrying exactly the RestoreStamp refusal. The first
    // owner and its single copy then remain the only rows.
    try {
        insertOwner(u"02"_s);
        ADD_FAILURE() << "the post went through";
    } catch (const dataset::Error &e) {
        EXPECT_EQ(e.message(), datastore::RestoreStamp::refusal());
    }
    EXPECT_EQ(count(u"CV"_s), 1);
    EXPECT_EQ(count(u"CV_Shadow"_s), 1);
    // The refused post leaves the append open; cancel closes it.
    owners.cancel();
}

// Each change runs while CV_Shadow is renamed away. The failed copy must undo the change itself,
// so CV still holds only the original owner and no copy exists.
TEST_P(AuditTest, AChangeWhoseHistoryCopyFailsIsNotStored)
{
    insert(u"CV"_s, {u"CD"_s, u"Vlastnik"_s}, {u"01"_s, u"Silnice a.s."_s});
    Dataset &owners = *module().CDTable;
    const auto insertOwner = [&] {
        owners.append();
        owners[u"CD"_s].setValue(u"02"_s);
        owners[u"Vlastnik"_s].setValue(u"Stavby s.r.o."_s);
        owners.post();
    };
    const auto editOwner = [&] {
        ASSERT_TRUE(owners.locate(u"CD"_s, u"01"_s));
        owners.edit();
        owners[u"Vlastnik"_s].setValue(u"Silnice s.r.o."_s);
        owners.post();
    };
    const auto deleteOwner = [&] {
        ASSERT_TRUE(owners.locate(u"CD"_s, u"01"_s));
        owners.remove();
    };
    const struct {
        const char *what;
        std::function<void()> change;
    } cases[] = {{"insert", insertOwner}, {"edit", editOwner}, {"delete", deleteOwner}};
    const auto ownersNow = [&] {
        QStringList names;
        for (const QVariant &name : column(u"SELECT Vlastnik FROM CV ORDER BY CD"_s))
            names << name.toString();
        return names.join(u", "_s);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The history table is out of reach: the change must not be stored without it.
        setup->exec(u"ALTER TABLE CV_Shadow RENAME TO CV_Shadow_away"_s);
        EXPECT_THROW(c.change(), dataset::Error);
        // The table is renamed back before the checks, so both the next case and the final insert
        // find the history table in place.
        setup->exec(u"ALTER TABLE CV_Shadow_away RENAME TO CV_Shadow"_s);
        EXPECT_EQ(ownersNow(), u"Silnice a.s."_s);
        EXPECT_EQ(count(u"CV_Shadow"_s), 0);
        // A refused insert or edit can leave the dataset editing; cancelling lets the next case
        // append or locate.
        if (owners.isEditing())
            owners.cancel();
    }

    // With the history table back, the same insert stores the row and its
    // copy, the row keeping the key of this write.
    insertOwner();
    EXPECT_EQ(ownersNow(), u"Silnice a.s., Stavby s.r.o."_s);
    ASSERT_EQ(count(u"CV_Shadow"_s), 1);
    // The copy's ID equals the ID the dataset holds after this post, not an ID from one of the
    // failed attempts.
    EXPECT_EQ(scalar(u"SELECT ID FROM CV_Shadow"_s).toLongLong(), owners[u"ID"_s].asInteger());
}

DENIK_ON_BOTH_ENGINES(AuditTest);

} // namespace
