#include "fixtures.h"

#include "dataset/connection.h"
#include "dataset/dataset.h"
#include "dataset/transaction.h"

#include <gtest/gtest.h>

using dataset::Abort;
using dataset::Dataset;
using dataset::DatasetState;
using dataset::ErrorAction;
using dataset::FieldDef;
using dataset::PostError;
using dataset::WriteFailure;
using testing_support::EngineTest;

namespace {

// The row version the diary's entry tables carry, set by the engine on every
// insert and update: on SQLite a number growing over all the tables, on
// PostgreSQL the id of the writing transaction.
QStringList rowVersionSchema(dataset::Engine engine, const QStringList &tables)
{
    QStringList out;
    if (engine == dataset::Engine::SQLite) {
        out << QStringLiteral("CREATE TABLE RowVersionCounter (Value INTEGER NOT NULL)")
            << QStringLiteral("INSERT INTO RowVersionCounter (Value) VALUES (0)");
        for (const QString &table : tables) {
            const QString bump = QStringLiteral(" BEGIN UPDATE RowVersionCounter SET Value = Value + 1; UPDATE %1 "
                                                "SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID; END")
                                     .arg(table);
            out << QStringLiteral("ALTER TABLE %1 ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0").arg(table)
                << QStringLiteral("CREATE TRIGGER %1_RowVer_Insert AFTER INSERT ON %1").arg(table) + bump
                << QStringLiteral("CREATE TRIGGER %1_RowVer_Update AFTER UPDATE ON %1 WHEN NEW.RowVer = OLD.RowVer")
                           .arg(table)
                       + bump;
        }
        return out;
    }
    out << QStringLiteral("CREATE FUNCTION next_rowversion() RETURNS trigger AS $$ BEGIN "
                          "NEW.rowver := pg_current_xact_id()::text::bigint; RETURN NEW; END $$ LANGUAGE plpgsql");
    for (const QString &table : tables)
        out << QStringLiteral("ALTER TABLE %1 ADD COLUMN rowver bigint NOT NULL DEFAULT 0").arg(table)
            << QStringLiteral("CREATE TRIGGER %1_rowver BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW "
                              "EXECUTE FUNCTION next_rowversion()")
                   .arg(table);
    return out;
}

// A shift list and the duty entries of its shifts in tables with row
// versions; another workstation writes on a connection of its own.
class RowVersionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (!ready())
            return;
        db_->execute(rowVersionSchema(GetParam(), {QStringLiteral("Sluzba"), QStringLiteral("Disp")}));
        other = db_->connect();
        for (int zaznam : {1, 2})
            insertRow(QStringLiteral("Sluzba"), {QStringLiteral("DS"), QStringLiteral("Zaznam")},
                      {QStringLiteral("10"), zaznam});
        shifts = table(QStringLiteral("Sluzba"), testing_support::sluzbaFields());
        shifts->open();
    }

    // Adds entries named prefix1..prefixN to the shift with the record number.
    void addEntries(int zaznam, const QString &prefix, int count) const
    {
        const QVariant idz = testing_support::scalar(*other, QStringLiteral("SELECT ID FROM Sluzba WHERE Zaznam = ?"),
                                                     {zaznam});
        for (int n = 1; n <= count; ++n)
            testing_support::insertRow(*other, QStringLiteral("Disp"),
                                       {QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ"),
                                        QStringLiteral("Jmeno")},
                                       {QStringLiteral("10"), zaznam, idz, prefix + QString::number(n)});
    }

    // The duty entries of the current shift, counting the rows they read.
    std::unique_ptr<Dataset> openDuty()
    {
        auto ds = table(QStringLiteral("Disp"), testing_support::dispFields());
        ds->setMasterSource(shifts.get());
        ds->setMasterFields(QStringLiteral("DS;Zaznam;ID"));
        ds->setIndexFieldNames(QStringLiteral("DS;Zaznam;IDZ"));
        ds->events.calcFields.add([this](Dataset &) { ++rowsRead; });
        ds->open();
        return ds;
    }

    void rename(const QString &from, const QString &to) const
    {
        other->exec(QStringLiteral("UPDATE Disp SET Jmeno = ? WHERE Jmeno = ?"), {to, from});
    }

    static QStringList names(Dataset &ds) { return testing_support::sortedTexts(ds, QStringLiteral("Jmeno")); }

    // An edit of the current row's name, posted and followed by the
    // re-read of the other rows, as the diary's rules do.
    static void postName(Dataset &ds, const QString &name)
    {
        ds.edit();
        ds.fieldByName(QStringLiteral("Jmeno")).setValue(name);
        ds.post();
        ds.resyncAll();
    }

    struct Cost {
        quint64 statements = 0;
        int rows = 0;
        bool operator==(const Cost &) const = default;
    };

    Cost costOf(const std::function<void()> &operation)
    {
        const quint64 statements = connection_->statementCount();
        const int rows = rowsRead;
        operation();
        return {connection_->statementCount() - statements, rowsRead - rows};
    }

    std::unique_ptr<dataset::Connection> other;
    std::unique_ptr<Dataset> shifts;
    int rowsRead = 0;
};

TEST_P(RowVersionTest, APostShowsAnotherWorkstationsChangeToADifferentRowReadingOnlyWhatChanged)
{
    addEntries(1, QStringLiteral("N"), 30);
    auto duty = openDuty();
    ASSERT_TRUE(duty->locate(QStringLiteral("Jmeno"), QStringLiteral("N1")));
    postName(*duty, QStringLiteral("N1 opraveno")); // the first re-read learns the versions

    rename(QStringLiteral("N7"), QStringLiteral("N7 jinde"));
    const Cost cost = costOf([&] { postName(*duty, QStringLiteral("N1 znovu")); });
    EXPECT_TRUE(names(*duty).contains(QStringLiteral("N7 jinde"))) << names(*duty).join(u',').toStdString();
    EXPECT_EQ(duty->fieldByName(QStringLiteral("Jmeno")).asString(), QStringLiteral("N1 znovu"));
    EXPECT_EQ(duty->recordCount(), 30);
    // The post re-reads its row; the re-read after it the posted row and the
    // one changed elsewhere, not the shift.
    EXPECT_LE(cost.rows, 4) << "rows read by the post and the re-read after it";

    // The re-read values are what the row was read with: editing the row
    // changed elsewhere is no conflict.
    ASSERT_TRUE(duty->locate(QStringLiteral("Jmeno"), QStringLiteral("N7 jinde")));
    postName(*duty, QStringLiteral("N7 zde"));
    EXPECT_EQ(testing_support::scalar(*other, QStringLiteral("SELECT COUNT(*) FROM Disp WHERE Jmeno = ?"),
                                      {QStringLiteral("N7 zde")})
                  .toInt(),
              1);
}

TEST_P(RowVersionTest, AChangeElsewhereToTheRowBeingEditedIsStillRefused)
{
    addEntries(1, QStringLiteral("N"), 3);
    auto duty = openDuty();
    duty->resyncAll();
    QList<PostError> refused;
    duty->events.postError.add([&](Dataset &, const PostError &error, ErrorAction &action) {
        refused << error;
        action = ErrorAction::Abort;
    });
    ASSERT_TRUE(duty->locate(QStringLiteral("Jmeno"), QStringLiteral("N2")));
    duty->edit();
    rename(QStringLiteral("N2"), QStringLiteral("N2 jinde"));
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("N2 zde"));
    EXPECT_THROW(duty->post(), Abort);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().failure, WriteFailure::ChangedByOtherUser);
    EXPECT_EQ(duty->state(), DatasetState::Edit);

    duty->cancel();
    duty->resyncAll();
    EXPECT_EQ(duty->fieldByName(QStringLiteral("Jmeno")).asString(), QStringLiteral("N2 jinde"));
}

TEST_P(RowVersionTest, RowsDeletedElsewhereDisappearAndRowsAddedElsewhereStayOut)
{
    addEntries(1, QStringLiteral("N"), 4);
    addEntries(2, QStringLiteral("Jiná"), 2);
    auto duty = openDuty();
    duty->resyncAll();
    other->exec(QStringLiteral("DELETE FROM Disp WHERE Jmeno = ?"), {QStringLiteral("N2")});
    duty->resyncAll();
    EXPECT_EQ(names(*duty), (QStringList{QStringLiteral("N1"), QStringLiteral("N3"), QStringLiteral("N4")}));

    // One deleted and one added: the count of the shift alone would not tell.
    other->exec(QStringLiteral("DELETE FROM Disp WHERE Jmeno = ?"), {QStringLiteral("N3")});
    addEntries(1, QStringLiteral("Nový"), 1);
    duty->resyncAll();
    EXPECT_EQ(names(*duty), (QStringList{QStringLiteral("N1"), QStringLiteral("N4")}));

    // A row moved to another shift leaves this one.
    other->exec(QStringLiteral("UPDATE Disp SET Zaznam = 2 WHERE Jmeno = ?"), {QStringLiteral("N4")});
    duty->resyncAll();
    EXPECT_EQ(names(*duty), QStringList{QStringLiteral("N1")});

    // Once known, the rows left out cost no further statement.
    const Cost quiet = costOf([&] { duty->resyncAll(); });
    EXPECT_EQ(quiet.statements, 1u);
    duty->requery();
    EXPECT_EQ(names(*duty), (QStringList{QStringLiteral("N1"), QStringLiteral("Nový1")}));
}

TEST_P(RowVersionTest, StatementsAndRowsOfAPostDoNotGrowWithTheShift)
{
    // A detail by its link and a whole table, each small and large (more
    // rows than one statement would name by their keys).
    const auto costs = [&](int rows) {
        std::pair<Cost, Cost> out;
        addEntries(1, QStringLiteral("S%1-").arg(rows), rows);
        auto duty = openDuty();
        postName(*duty, QStringLiteral("první"));
        out.first = costOf([&] { postName(*duty, QStringLiteral("druhý")); });
        auto all = table(QStringLiteral("Disp"), testing_support::dispFields());
        all->events.calcFields.add([this](Dataset &) { ++rowsRead; });
        all->open();
        postName(*all, QStringLiteral("třetí"));
        out.second = costOf([&] { postName(*all, QStringLiteral("čtvrtý")); });
        other->exec(QStringLiteral("DELETE FROM Disp"));
        return out;
    };
    const auto small = costs(3);
    const auto large = costs(450);
    EXPECT_EQ(small.first, large.first) << "detail: " << large.first.statements << " statements, "
                                        << large.first.rows << " rows";
    EXPECT_EQ(small.second, large.second) << "table: " << large.second.statements << " statements, "
                                          << large.second.rows << " rows";
}

// The diary re-reads the shift's rows after every post (in the post's
// afterPost step); on PostgreSQL the write's own statement reads them.
TEST_P(RowVersionTest, ThePostOfANewRowShowsWhatOtherWorkstationsDidToTheShiftMeanwhile)
{
    const QString mine = QStringLiteral("Moje");
    const auto postMine = [&](Dataset &duty) {
        duty.append();
        duty.fieldByName(QStringLiteral("Jmeno")).setValue(mine);
        return costOf([&] { duty.post(); });
    };
    const struct {
        const char *what;
        std::function<void()> elsewhere;
        QStringList expected;
    } cases[] = {
        {"changed", [this] { rename(QStringLiteral("N3"), QStringLiteral("N3 jinde")); },
         {mine, QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3 jinde")}},
        {"deleted", [this] { other->exec(QStringLiteral("DELETE FROM Disp WHERE Jmeno = 'N2'")); },
         {mine, QStringLiteral("N1"), QStringLiteral("N3")}},
        {"moved to another shift", [this] { other->exec(QStringLiteral("UPDATE Disp SET Zaznam = 2 WHERE Jmeno = 'N1'")); },
         {mine, QStringLiteral("N2"), QStringLiteral("N3")}},
        {"added (stays out until a requery)", [this] { addEntries(1, QStringLiteral("Cizí"), 1); },
         {mine, QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3")}},
    };
    // Re-read once before (the versions known), or the post is the first
    // write after opening (the whole set is read with it).
    for (const bool reReadBefore : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reReadBefore ? ", re-read before" : ", first write after opening"));
            other->exec(QStringLiteral("DELETE FROM Disp"));
            addEntries(1, QStringLiteral("N"), 3);
            auto duty = openDuty();
            duty->events.afterPost.add([](Dataset &ds) { ds.resyncAll(); });
            if (reReadBefore)
                duty->resyncAll();
            c.elsewhere();
            const Cost cost = postMine(*duty);
            EXPECT_EQ(names(*duty), c.expected);
            EXPECT_EQ(duty->fieldByName(QStringLiteral("Jmeno")).asString(), mine) << "the posted row stays current";
            if (reReadBefore && GetParam() == dataset::Engine::PostgreSQL && c.expected.size() == 4) {
                EXPECT_EQ(cost.statements, 1u) << "the write and its re-read in one statement, no BEGIN and COMMIT";
            }

            // What the post read is not read again.
            const Cost quiet = costOf([&] { duty->resyncAll(); });
            EXPECT_LE(quiet.rows, 2) << "rows read by the next re-read";
            duty->requery();
            EXPECT_EQ(names(*duty).contains(QStringLiteral("Cizí1")), QString::fromLatin1(c.what).startsWith(u"added"));
        }
    }

    // A shift that had no rows when it was read: the post reads its whole
    // set, and what others add meanwhile stays out as before.
    auto empty = openDuty();
    ASSERT_TRUE(shifts->locate(QStringLiteral("Zaznam"), 2));
    empty->events.afterPost.add([](Dataset &ds) { ds.resyncAll(); });
    ASSERT_EQ(empty->recordCount(), 0);
    addEntries(2, QStringLiteral("Cizí"), 1);
    postMine(*empty);
    EXPECT_EQ(names(*empty), QStringList{mine});
    rename(QStringLiteral("Cizí1"), QStringLiteral("Cizí1 znovu"));
    empty->edit();
    empty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("Moje 2"));
    empty->post();
    EXPECT_EQ(names(*empty), QStringList{QStringLiteral("Moje 2")});
    empty->requery();
    EXPECT_EQ(names(*empty), (QStringList{QStringLiteral("Cizí1 znovu"), QStringLiteral("Moje 2")}));
}

// PostgreSQL numbers a write by its transaction when it happens: a write
// still open during another workstation's read, committed after a newer
// write that read saw, is re-read all the same.
TEST_P(RowVersionTest, AWriteCommittedAfterAnotherWorkstationsReadIsSeenByItsNextReRead)
{
    if (GetParam() == dataset::Engine::SQLite)
        GTEST_SKIP() << "SQLite lets one writer at a time: no newer write commits while one is open";
    addEntries(1, QStringLiteral("N"), 5);
    auto duty = openDuty();
    duty->resyncAll(); // the first re-read learns the versions
    const auto third = db_->connect();
    {
        dataset::Transaction slow(*other);
        rename(QStringLiteral("N3"), QStringLiteral("N3 pozdě"));
        third->exec(QStringLiteral("UPDATE Disp SET Jmeno = ? WHERE Jmeno = ?"),
                    {QStringLiteral("N5 hned"), QStringLiteral("N5")});
        duty->resyncAll();
        EXPECT_EQ(names(*duty), (QStringList{QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"),
                                             QStringLiteral("N4"), QStringLiteral("N5 hned")}));
        // A write of the same transaction after the read.
        rename(QStringLiteral("N1"), QStringLiteral("N1 pozdě"));
        slow.commit();
    }
    duty->resyncAll();
    EXPECT_EQ(names(*duty), (QStringList{QStringLiteral("N1 pozdě"), QStringLiteral("N2"), QStringLiteral("N3 pozdě"),
                                         QStringLiteral("N4"), QStringLiteral("N5 hned")}));
    // Once seen, the rows cost nothing more: the next re-read finds none.
    const Cost quiet = costOf([&] { duty->resyncAll(); });
    EXPECT_EQ(quiet, (Cost{1, 1})) << quiet.statements << " statements, " << quiet.rows << " rows";
}

// A re-read inside a transaction of its own that goes on writing: what the
// transaction writes after the read is re-read the next time.
TEST_P(RowVersionTest, WritesOfTheReadersOwnTransactionAfterItsReadAreReReadLater)
{
    addEntries(1, QStringLiteral("N"), 4);
    auto duty = openDuty();
    duty->resyncAll();
    const auto renameHere = [this](const QString &from, const QString &to) {
        connection_->exec(QStringLiteral("UPDATE Disp SET Jmeno = ? WHERE Jmeno = ?"), {to, from});
    };
    {
        dataset::Transaction own(*connection_);
        renameHere(QStringLiteral("N2"), QStringLiteral("N2 před"));
        // Another workstation's write that ends before the read.
        if (GetParam() != dataset::Engine::SQLite)
            rename(QStringLiteral("N3"), QStringLiteral("N3 jinde"));
        duty->resyncAll();
        renameHere(QStringLiteral("N4"), QStringLiteral("N4 po"));
        own.commit();
    }
    duty->resyncAll();
    const QString third = GetParam() == dataset::Engine::SQLite ? QStringLiteral("N3") : QStringLiteral("N3 jinde");
    EXPECT_EQ(names(*duty),
              (QStringList{QStringLiteral("N1"), QStringLiteral("N2 před"), third, QStringLiteral("N4 po")}));
}

INSTANTIATE_TEST_SUITE_P(Engines, RowVersionTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
