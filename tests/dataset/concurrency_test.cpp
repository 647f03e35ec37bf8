/*
 * Two datasets on separate connections open the same Sluzba row and race their edits against each
 * other. The tests check these outcomes: a second post of the same column is refused through the
 * postError event and an Abort exception; edits of different columns both stay; a post to a row
 * deleted meanwhile throws; and a second insert with the same key is refused while the first row
 * is kept. SetUp seeds the one row and opens both snapshots, so every test body starts with both
 * datasets positioned on it.
 */
#include "fixtures.h"

#include "dataset/connection.h"
#include "dataset/dataset.h"

#include <gtest/gtest.h>

using dataset::Abort;
using dataset::Dataset;
using dataset::DatasetState;
using dataset::ErrorAction;
using dataset::PostError;
using dataset::WriteFailure;
using testing_support::EngineTest;

namespace {

// Two workstations, each with its own connection and snapshot of one table.
class TwoWorkstationsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // When ready() is false, SetUp stops before seeding or connecting, so nothing below runs
        // against a missing engine.
        if (!ready())
            return;
        insertRow(QStringLiteral("Sluzba"), {QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("Poznamka")},
                  {QStringLiteral("10"), 1, QStringLiteral("původní")});
        // The second dataset gets a connection of its own from db_, so the two datasets never
        // share a connection or its snapshot.
        secondConnection = db_->connect();
        first = open(*connection_);
        second = open(*secondConnection);
    }

    // Field definitions from sluzbaFields are set before open(). The returned unique_ptr owns the
    // dataset, and the fixture keeps it alive for the whole test.
    std::unique_ptr<Dataset> open(dataset::Connection &connection)
    {
        auto ds = std::make_unique<Dataset>(connection, QStringLiteral("SluzbaTable"));
        ds->setTableName(QStringLiteral("Sluzba"));
        ds->setFieldDefs(testing_support::sluzbaFields());
        ds->open();
        return ds;
    }

    // Reads through scalar on the fixture's connection rather than through either dataset, so it
    // shows what the table holds and not a dataset's snapshot.
    QString stored() const
    {
        return scalar(QStringLiteral("SELECT Poznamka FROM Sluzba WHERE DS = '10' AND Zaznam = 1")).toString();
    }

    std::unique_ptr<dataset::Connection> secondConnection;
    std::unique_ptr<Dataset> first;
    std::unique_ptr<Dataset> second;
};

TEST_P(TwoWorkstationsTest, TheSecondEditOfOneRowIsRefusedNotOverwriting)
{
    QList<PostError> refused;
    // The handler records the error and chooses Abort, which is why the post below must throw
    // Abort instead of resolving the conflict.
    second->events.postError.add([&](Dataset &, const PostError &error, ErrorAction &action) {
        refused << error;
        action = ErrorAction::Abort;
    });
    first->edit();
    second->edit();
    first->fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("první"));
    second->fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("druhý"));
    // The first dataset posts first, so when the second one posts, the row no longer matches what
    // it read.
    first->post();
    EXPECT_THROW(second->post(), Abort);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().failure, WriteFailure::ChangedByOtherUser);
    EXPECT_FALSE(refused.first().message.isEmpty());
    // The refused post leaves the second dataset in Edit with its own value, while the table keeps
    // "první".
    EXPECT_EQ(second->state(), DatasetState::Edit);
    EXPECT_EQ(stored(), QStringLiteral("první"));

    // After re-reading, the second workstation sees the first one's value and
    // may change it knowingly.
    second->cancel();
    // cancel drops the pending edit and resyncAll re-reads the snapshot, so the next edit starts
    // from "první" and its post goes through.
    second->resyncAll();
    EXPECT_EQ(second->fieldByName(QStringLiteral("Poznamka")).asString(), QStringLiteral("první"));
    second->edit();
    second->fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("druhý"));
    second->post();
    EXPECT_EQ(stored(), QStringLiteral("druhý"));
}

TEST_P(TwoWorkstationsTest, EditsOfDifferentColumnsAndOfADeletedRow)
{
    // Different columns of one row: both changes stay.
    first->edit();
    second->edit();
    first->fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("text"));
    // This touches only Pocet while the first dataset changes Poznamka, so both posts must
    // succeed.
    second->fieldByName(QStringLiteral("Pocet")).setValue(4);
    first->post();
    second->post();
    EXPECT_EQ(stored(), QStringLiteral("text"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Pocet FROM Sluzba")).toInt(), 4);
    EXPECT_EQ(second->fieldByName(QStringLiteral("Poznamka")).asString(), QStringLiteral("text"))
        << "the post re-reads the written row";

    // The row deleted meanwhile: the edit is refused, nothing comes back.
    first->remove();
    second->edit();
    second->fieldByName(QStringLiteral("Pocet")).setValue(5);
    EXPECT_THROW(second->post(), dataset::Error);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sluzba")).toInt(), 0);
}

TEST_P(TwoWorkstationsTest, TwoNewRowsWithOneKeyEndWithOneStored)
{
    QList<PostError> refused;
    // No action is set here, so the handler only records the error. The post still has to fail
    // with dataset::Error.
    second->events.postError.add([&](Dataset &, const PostError &error, ErrorAction &) { refused << error; });
    for (Dataset *ds : {first.get(), second.get()}) {
        ds->append();
        ds->fieldByName(QStringLiteral("DS")).setValue(QStringLiteral("10"));
        ds->fieldByName(QStringLiteral("Zaznam")).setValue(2);
    }
    first->post();
    try {
        second->post();
        ADD_FAILURE() << "the second row with the same key was stored";
    } catch (const dataset::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Sluzba"))) << e.message().toStdString();
    }
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().failure, WriteFailure::DuplicateKey);
    // The failed insert leaves the second dataset in Insert, and only the first dataset's row with
    // Zaznam 2 is stored.
    EXPECT_EQ(second->state(), DatasetState::Insert);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sluzba WHERE Zaznam = 2")).toInt(), 1);
}

DENIK_ON_BOTH_ENGINES(TwoWorkstationsTest);

} // namespace
