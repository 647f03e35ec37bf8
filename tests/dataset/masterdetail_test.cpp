/*
 * Tests datasets linked as master and detail: the Disp dataset follows the current Sluzba row by
 * matching the master's DS, Zaznam and ID to its DS, Zaznam and IDZ. SetUp inserts three shifts,
 * keeps their IDs in read order, and adds entries including two decoys that share the first
 * shift's IDZ but differ in Zaznam or DS, so a link that ignored either field would show them. The
 * tests cover re-reading a detail's rows, a filter inside a shift, the link values a new detail
 * row gets, posting a pending detail edit when the master moves, three linked levels, relinking
 * only while closed, skipping the read under a newly numbered master, a refused master write, and
 * closing the master.
 */
#include "fixtures.h"

#include "dataset/connection.h"
#include "dataset/dataset.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using dataset::Abort;
using dataset::Dataset;
using dataset::DatasetState;
using dataset::FieldDef;
using testing_support::EngineTest;

namespace {

// Two centres with shifts numbered alike, so that a detail row whose IDZ
// matches but whose Zaznam or DS differs would show if the link ignored it.
class MasterDetailTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (!ready())
            return;
        const QStringList shift{QStringLiteral("DS"), QStringLiteral("Zaznam")};
        insertRow(QStringLiteral("Sluzba"), shift, {QStringLiteral("10"), 1});
        insertRow(QStringLiteral("Sluzba"), shift, {QStringLiteral("10"), 2});
        insertRow(QStringLiteral("Sluzba"), shift, {QStringLiteral("20"), 1});
        // The shifts are opened before the entries exist, because the entries need the IDs the
        // database gave the shifts.
        shifts = table(QStringLiteral("Sluzba"), testing_support::sluzbaFields());
        shifts->open();
        ids.clear();
        // ids[i] is the ID of the i-th shift as read; the entries below take ids[0] for shift 10/1
        // and ids[1] for 10/2.
        for (shifts->first(); !shifts->eof(); shifts->next())
            ids << shifts->fieldByName(QStringLiteral("ID")).value().toInt();
        // Back on the first shift, so the detail opened below starts with its two entries, Novák
        // and Dvořák.
        shifts->first();

        const QStringList entry{QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ"),
                                QStringLiteral("Jmeno")};
        insertRow(QStringLiteral("Disp"), entry, {QStringLiteral("10"), 1, ids[0], QStringLiteral("Novák")});
        insertRow(QStringLiteral("Disp"), entry, {QStringLiteral("10"), 1, ids[0], QStringLiteral("Dvořák")});
        insertRow(QStringLiteral("Disp"), entry, {QStringLiteral("10"), 2, ids[1], QStringLiteral("Svoboda")});
        // Same IDZ as the first shift, other record number: not its entry.
        insertRow(QStringLiteral("Disp"), entry, {QStringLiteral("10"), 7, ids[0], QStringLiteral("Cizí")});
        // Same IDZ, other centre.
        insertRow(QStringLiteral("Disp"), entry, {QStringLiteral("20"), 1, ids[0], QStringLiteral("Jiný")});

        duty = detail(QStringLiteral("Disp"), testing_support::dispFields());
        duty->open();
    }

    std::unique_ptr<Dataset> detail(const QString &name, const QList<FieldDef> &fields)
    {
        auto ds = table(name, fields);
        ds->setMasterSource(shifts.get());
        // Master fields pair with index fields by position: DS with DS, Zaznam with Zaznam, ID
        // with IDZ.
        ds->setMasterFields(QStringLiteral("DS;Zaznam;ID"));
        ds->setIndexFieldNames(QStringLiteral("DS;Zaznam;IDZ"));
        return ds;
    }

    QStringList names(Dataset &ds)
    {
        QStringList out;
        const int field = ds.fieldIndex(QStringLiteral("Jmeno"));
        // Same reading as sortedTexts, fixed to the Jmeno field.
        for (int p = 0; p < ds.recordCount(); ++p)
            out << ds.valueAt(p, field).toString();
        out.sort();
        return out;
    }

    std::unique_ptr<Dataset> shifts;
    std::unique_ptr<Dataset> duty;
    QList<int> ids;
};

TEST_P(MasterDetailTest, ResyncOfADetailTakesOtherWorkstationsChangesToItsOwnRowsOnly)
{
    // Another workstation renames one entry of the shown shift, one of the
    // other shift and one with the same IDZ in another centre, and adds one.
    auto other = db_->connect();
    const auto rename = [&](const QString &from, const QString &to) {
        // The renames go through another connection, so duty still holds the old names until it
        // reads again.
        other->exec(QStringLiteral("UPDATE Disp SET Jmeno = ? WHERE Jmeno = ?"), {to, from});
    };
    rename(QStringLiteral("Dvořák"), QStringLiteral("Dvořáková"));
    rename(QStringLiteral("Svoboda"), QStringLiteral("Svobodová"));
    rename(QStringLiteral("Jiný"), QStringLiteral("Jiná"));
    insertRow(QStringLiteral("Disp"), {QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ"),
                                       QStringLiteral("Jmeno")},
              {QStringLiteral("10"), 1, ids[0], QStringLiteral("Nový")});

    // resyncAll re-reads the rows duty holds: Dvořák becomes Dvořáková, while Svobodová (other
    // shift), Jiná (other centre) and the added Nový stay out.
    duty->resyncAll();
    EXPECT_EQ(names(*duty), (QStringList{QStringLiteral("Dvořáková"), QStringLiteral("Novák")}))
        << "the changed row is read again, a row added meanwhile is not";
    // The re-read values are what the row was read with: editing them is no conflict.
    ASSERT_TRUE(duty->locate(QStringLiteral("Jmeno"), QVariantList{QStringLiteral("Dvořáková")}));
    duty->edit();
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("Dvořáková Jana"));
    // The post goes through, so the update's check compared against the re-read name, not the
    // first one.
    duty->post();
    QSqlQuery stored = other->exec(QStringLiteral("SELECT COUNT(*) FROM Disp WHERE Jmeno = ?"),
                                   {QStringLiteral("Dvořáková Jana")});
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toInt(), 1);

    // Moving to the second shift reads its entries afresh, so the rename made elsewhere shows
    // there.
    shifts->next();
    EXPECT_EQ(names(*duty), QStringList{QStringLiteral("Svobodová")});
}

TEST_P(MasterDetailTest, DetailShowsOnlyTheEntriesOfTheCurrentShift)
{
    EXPECT_EQ(names(*duty), (QStringList{QStringLiteral("Dvořák"), QStringLiteral("Novák")}));
    shifts->next();
    EXPECT_EQ(names(*duty), QStringList{QStringLiteral("Svoboda")});
    shifts->next();
    // The third shift, 20/1, has no entry: Jiný carries its DS and Zaznam but the first shift's
    // IDZ.
    EXPECT_TRUE(duty->isEmpty());
    shifts->first();
    EXPECT_EQ(duty->recordCount(), 2);

    // A filter on the detail narrows within the shift.
    duty->setFilter(QStringLiteral("Jmeno='Novák'"));
    duty->setFiltered(true);
    EXPECT_EQ(names(*duty), QStringList{QStringLiteral("Novák")});
    shifts->next();
    EXPECT_TRUE(duty->isEmpty());
}

TEST_P(MasterDetailTest, NewDetailRowGetsTheLinkValues)
{
    shifts->next();
    duty->append();
    // Append copies the current master's DS, Zaznam and ID into DS, Zaznam and IDZ: "10", 2 and
    // ids[1].
    EXPECT_EQ(duty->fieldByName(QStringLiteral("DS")).asString(), QStringLiteral("10"));
    EXPECT_EQ(duty->fieldByName(QStringLiteral("Zaznam")).asInteger(), 2);
    EXPECT_EQ(duty->fieldByName(QStringLiteral("IDZ")).asInteger(), ids[1]);
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("Procházka"));
    duty->post();
    // Moving away and back reads the shift again, so the new row shows as stored, with Svoboda.
    shifts->first();
    shifts->next();
    EXPECT_EQ(names(*duty), (QStringList{QStringLiteral("Procházka"), QStringLiteral("Svoboda")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IDZ FROM Disp WHERE Jmeno = ?"), {QStringLiteral("Procházka")}).toInt(), ids[1]);
}

TEST_P(MasterDetailTest, NewShiftHasNoEntriesUntilPostedThenKeepsItsOwn)
{
    shifts->append();
    // An appended shift has no ID yet, so nothing can match its link.
    EXPECT_TRUE(duty->isEmpty()) << "a shift without its key has no entries";
    shifts->fieldByName(QStringLiteral("DS")).setValue(QStringLiteral("10"));
    shifts->fieldByName(QStringLiteral("Zaznam")).setValue(3);
    shifts->post();
    EXPECT_TRUE(duty->isEmpty());
    duty->append();
    // After the post the master's ID is the one the database gave it, and a new detail row takes
    // it as IDZ.
    EXPECT_EQ(duty->fieldByName(QStringLiteral("IDZ")).value(), shifts->fieldByName(QStringLiteral("ID")).value());
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("Nový"));
    duty->post();
    EXPECT_EQ(names(*duty), QStringList{QStringLiteral("Nový")});
}

TEST_P(MasterDetailTest, MovingTheMasterPostsThePendingDetailEditFirst)
{
    duty->first();
    duty->edit();
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("Opraveno"));
    // Moving the master posts the detail's pending edit first, leaving it in Browse with the
    // change stored.
    shifts->next();
    EXPECT_EQ(duty->state(), DatasetState::Browse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Disp WHERE Jmeno = ?"), {QStringLiteral("Opraveno")}).toInt(), 1);

    // A rule that refuses the detail's post keeps the master where it was.
    duty->events.beforePost.add([](Dataset &) { throw Abort{}; });
    duty->first();
    duty->edit();
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("Odmítnuto"));
    const QVariant shiftBefore = shifts->fieldByName(QStringLiteral("ID")).value();
    EXPECT_THROW(shifts->next(), Abort);
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("ID")).value(), shiftBefore);
    EXPECT_EQ(duty->state(), DatasetState::Edit);
    // Cancel discards the refused edit so the detail leaves Edit.
    duty->cancel();
}

TEST_P(MasterDetailTest, ThreeLevelsAndARelinkWhileClosed)
{
    const QStringList trip{QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ"), QStringLiteral("SPZ")};
    insertRow(QStringLiteral("Vyjezdy"), trip, {QStringLiteral("10"), 1, ids[0], QStringLiteral("1A1")});
    insertRow(QStringLiteral("Vyjezdy"), trip, {QStringLiteral("10"), 1, ids[0], QStringLiteral("2B2")});
    auto trips = detail(QStringLiteral("Vyjezdy"),
                        {FieldDef::autoInc(QStringLiteral("ID")), FieldDef::text(QStringLiteral("DS"), 2),
                         FieldDef::integer(QStringLiteral("Zaznam")), FieldDef::integer(QStringLiteral("IDZ")),
                         FieldDef::text(QStringLiteral("SPZ"), 10)});
    // SPZ is added after the link fields, so the two trips under the first shift are read in SPZ
    // order.
    trips->setIndexFieldNames(QStringLiteral("DS;Zaznam;IDZ;SPZ"));
    trips->open();
    ASSERT_EQ(trips->recordCount(), 2);
    const int firstTrip = trips->fieldByName(QStringLiteral("ID")).value().toInt();
    trips->last();
    const int secondTrip = trips->fieldByName(QStringLiteral("ID")).value().toInt();

    const QStringList work{QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ"),
                           QStringLiteral("IDV"), QStringLiteral("cSilnice")};
    insertRow(QStringLiteral("Vykony"), work, {QStringLiteral("10"), 1, ids[0], firstTrip, 35});
    insertRow(QStringLiteral("Vykony"), work, {QStringLiteral("10"), 1, ids[0], secondTrip, 37});
    insertRow(QStringLiteral("Vykony"), work, {QStringLiteral("10"), 1, ids[0], secondTrip, 17});

    // A third level: work rows match the trip's DS, Zaznam, IDZ and ID to their DS, Zaznam, IDZ
    // and IDV; declared after trips, it is destroyed first.
    Dataset workRows(*connection_, QStringLiteral("VykonyTable"));
    workRows.setTableName(QStringLiteral("Vykony"));
    workRows.setMasterSource(trips.get());
    workRows.setMasterFields(QStringLiteral("DS;Zaznam;IDZ;ID"));
    workRows.setIndexFieldNames(QStringLiteral("DS;Zaznam;IDZ;IDV"));
    workRows.open();
    // last() made the second trip current, and it has two work rows, 37 and 17.
    EXPECT_EQ(workRows.recordCount(), 2) << "the second trip is current";
    trips->first();
    EXPECT_EQ(workRows.recordCount(), 1);
    EXPECT_EQ(workRows.fieldByName(QStringLiteral("cSilnice")).asInteger(), 35);
    // The second shift has no trips, so the empty middle level empties the work rows as well.
    shifts->next();
    EXPECT_TRUE(trips->isEmpty());
    EXPECT_TRUE(workRows.isEmpty());
    shifts->first();
    EXPECT_EQ(trips->recordCount(), 2);

    // The course entries hang under the shift, and at times under the trips.
    const QStringList course{QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ"),
                             QStringLiteral("IDV"), QStringLiteral("Text")};
    insertRow(QStringLiteral("Prubeh"), course, {QStringLiteral("10"), 1, ids[0], firstTrip, QStringLiteral("k první")});
    insertRow(QStringLiteral("Prubeh"), course, {QStringLiteral("10"), 1, ids[0], QVariant(), QStringLiteral("ke směně")});
    // Linked by detail() under the shift, so both course rows show, the one for a trip and the one
    // with IDV null.
    auto courses = detail(QStringLiteral("Prubeh"), {});
    courses->open();
    EXPECT_EQ(courses->recordCount(), 2);
    // Changing the master source of an open dataset throws; it must be closed first.
    EXPECT_THROW(courses->setMasterSource(trips.get()), dataset::Error);
    courses->close();
    courses->setMasterSource(trips.get());
    courses->setMasterFields(QStringLiteral("DS;Zaznam;IDZ;ID"));
    courses->setIndexFieldNames(QStringLiteral("DS;Zaznam;IDZ;IDV"));
    courses->open();
    trips->first();
    // Under the trips only the row whose IDV is the first trip's ID shows; the shift-level row
    // with null IDV drops out.
    ASSERT_EQ(courses->recordCount(), 1);
    EXPECT_EQ(courses->fieldByName(QStringLiteral("Text")).asString(), QStringLiteral("k první"));
    courses->append();
    // A new course row takes IDV from the current trip's ID.
    EXPECT_EQ(courses->fieldByName(QStringLiteral("IDV")).asInteger(), firstTrip);
    courses->cancel();
}

// A shift the database just numbered has no entries anywhere: its details
// follow it without a read. A link without that number is read as ever: a
// new shift may take the number of one whose entries are still stored.
TEST_P(MasterDetailTest, ANewMasterIsReadUnderItsDetailOnlyWhenTheLinkLacksTheKeyTheDatabaseGaveIt)
{
    auto byNumber = table(QStringLiteral("Disp"), testing_support::dispFields());
    byNumber->setMasterSource(shifts.get());
    // This detail links by DS and Zaznam only, without the ID the database gives a new shift.
    byNumber->setMasterFields(QStringLiteral("DS;Zaznam"));
    byNumber->setIndexFieldNames(QStringLiteral("DS;Zaznam"));
    byNumber->open();

    const auto postNewShift = [&](int number) {
        shifts->append();
        shifts->fieldByName(QStringLiteral("DS")).setValue(QStringLiteral("10"));
        shifts->fieldByName(QStringLiteral("Zaznam")).setValue(number);
        shifts->post();
    };
    // The statements of the post itself, measured with the details closed.
    duty->close();
    byNumber->close();
    // A first post absorbs what a first write asks only once, so the next count measures an
    // ordinary post.
    postNewShift(11); // whatever a first write asks once
    quint64 before = connection_->statementCount();
    postNewShift(8);
    const quint64 alone = connection_->statementCount() - before;

    duty->open();
    before = connection_->statementCount();
    postNewShift(9);
    // A detail linked through the fresh ID adds no statements to the post, since a just-numbered
    // shift can have no entries.
    EXPECT_EQ(connection_->statementCount() - before, alone) << "the detail linked by the new key read nothing";
    EXPECT_TRUE(duty->isEmpty());

    duty->close();
    byNumber->open();
    // Without the ID in its link, byNumber must read: the new shift 10/7 matches the stored entry
    // Cizí (DS 10, Zaznam 7).
    postNewShift(7); // the number of the stored entry "Cizí"
    EXPECT_EQ(names(*byNumber), QStringList{QStringLiteral("Cizí")});
}

TEST_P(MasterDetailTest, AWriteRefusedAfterTheInsertLeavesTheDetailsReadingAsEver)
{
    // The handler throws inside the write transaction, after the insert, so the new shift is
    // refused.
    shifts->events.inWriteTransaction.add([](Dataset &) { throw dataset::Error(QStringLiteral("odmítnuto")); });
    shifts->append();
    shifts->fieldByName(QStringLiteral("DS")).setValue(QStringLiteral("10"));
    shifts->fieldByName(QStringLiteral("Zaznam")).setValue(8);
    EXPECT_THROW(shifts->post(), dataset::Error);
    shifts->cancel();
    shifts->first();
    // After the refusal and cancel, each existing shift still reads its own entries.
    EXPECT_EQ(names(*duty), (QStringList{QStringLiteral("Dvořák"), QStringLiteral("Novák")}));
    shifts->next();
    EXPECT_EQ(names(*duty), QStringList{QStringLiteral("Svoboda")});
}

TEST_P(MasterDetailTest, ClosingTheMasterEmptiesTheDetail)
{
    shifts->close();
    // The detail stays active but shows nothing while its master is closed; reopening the master
    // brings back the first shift's two entries.
    EXPECT_TRUE(duty->isActive());
    EXPECT_TRUE(duty->isEmpty());
    shifts->open();
    EXPECT_EQ(duty->recordCount(), 2);
}

DENIK_ON_BOTH_ENGINES(MasterDetailTest);

} // namespace
