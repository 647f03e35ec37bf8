/*
 * Tests a step attached to every write of the Disp dataset: a copy of the row into DispKopie
 * carrying the current marker, and a requirement that Zamek holds no "zamčeno" row. The
 * foldIntoWrite handler hands the step to the write as FoldedWrite parts; the inWriteTransaction
 * handler records whether the write carried them and, when it did not, runs the same check and
 * insert as separate statements, so each test expects one outcome on engines that fold and on
 * those that do not. The tests cover an insert and an update, a refusal by the lock, a conflict
 * with another workstation's change, and the order of bound values in the folded statement text
 * built for PostgreSQL.
 */
#include "fixtures.h"

#include "dataset/connection.h"
#include "dataset/dataset.h"
#include "dataset/pgstatements.h"

#include <gtest/gtest.h>

using dataset::Dataset;
using dataset::DatasetState;
using dataset::FoldedWrite;
using testing_support::EngineTest;

namespace {

// A step that goes with every write, as the data module's history copy and
// restore check do: carried in the write's own statement where the engine
// folds writes, run as statements of their own after the write elsewhere.
// The outcome must be the same either way.
class FoldedWriteTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (!ready())
            return;
        // Tables only these tests use: the target of the copies and the lock flag the requirement
        // looks at.
        db_->execute({QStringLiteral("CREATE TABLE DispKopie (ID INTEGER, Jmeno VARCHAR(20), Znacka VARCHAR(1))"),
                      QStringLiteral("CREATE TABLE Zamek (Stav VARCHAR(10))")});
        duty = table(QStringLiteral("Disp"), testing_support::dispFields());
        duty->open();
        const dataset::SqlDialect &sql = connection_->dialect();
        // The copy takes ID and Jmeno from the row and sets Znacka to marker; marker is read at
        // each write, so changing it between posts gives each copy its own mark, "+" and then "O"
        // in the first test.
        duty->events.foldIntoWrite.add([this, &sql](Dataset &, FoldedWrite &write) {
            write.copyRow({QStringLiteral("DispKopie"), {QStringLiteral("ID"), QStringLiteral("Jmeno")},
                           {QStringLiteral("Znacka")}, {marker}});
            // The refusal text given with the requirement is the message the failed post throws,
            // as the second test checks.
            write.require(unlocked(sql), refusal);
        });
        duty->events.inWriteTransaction.add([this, &sql](Dataset &ds) {
            // One entry per write lets a test count the writes and see which path each took.
            folded << ds.writeFolded();
            if (ds.writeFolded())
                return;
            dataset::SqlText check;
            // The same condition as the folded path, wrapped as a SELECT that yields 1 or 0, with
            // "zamčeno" still bound rather than inlined.
            check.append(QStringLiteral("SELECT CASE WHEN ")).append(unlocked(sql)).append(QStringLiteral(" THEN 1 ELSE 0 END"));
            if (testing_support::scalar(*connection_, check.sql, check.params).toInt() != 1)
                throw dataset::Error(refusal);
            // The copy reads ID from the dataset after the insert, so it carries the value the
            // database assigned.
            connection_->exec(QStringLiteral("INSERT INTO DispKopie (ID, Jmeno, Znacka) VALUES (?, ?, ?)"),
                              {ds.fieldByName(QStringLiteral("ID")).value(), ds.fieldByName(QStringLiteral("Jmeno")).value(),
                               marker});
        });
    }

    static dataset::SqlText unlocked(const dataset::SqlDialect &sql)
    {
        dataset::SqlText condition;
        // Table and column names go through the dialect's quoting and the lock state is a bound
        // value, so the one condition serves both engines.
        condition.append(QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + sql.quoteIdentifier(QStringLiteral("Zamek"))
                         + QStringLiteral(" WHERE ") + sql.quoteIdentifier(QStringLiteral("Stav")) + QStringLiteral(" = "))
            .bind(QStringLiteral("zamčeno"));
        condition.append(QStringLiteral(")"));
        return condition;
    }

    QStringList copies() const
    {
        QStringList out;
        // Read on a separate connection, so only committed copies count; each is "Jmeno/Znacka",
        // sorted by name.
        for (const QVariant &row : testing_support::column(*db_->connect(),
                                                           QStringLiteral("SELECT Jmeno || '/' || Znacka FROM DispKopie ORDER BY Jmeno")))
            out << row.toString();
        return out;
    }

    std::unique_ptr<Dataset> duty;
    QString marker = QStringLiteral("+");
    const QString refusal = QStringLiteral("Zápis je zamčen.");
    QList<bool> folded;
};

TEST_P(FoldedWriteTest, EveryWriteCarriesItsCopyWithTheRowAsStored)
{
    duty->append();
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("O'Brien"));
    duty->post();
    // A non-null ID shows the database-assigned key was read back after the insert.
    const QVariant id = duty->fieldByName(QStringLiteral("ID")).value();
    ASSERT_FALSE(id.isNull());
    marker = QStringLiteral("O");
    duty->edit();
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("Novák"));
    duty->post();

    // One row posted twice gives two copies with the same ID, each with the name and marker of its
    // own write: O'Brien with "+", Novák with "O".
    EXPECT_EQ(copies(), (QStringList{QStringLiteral("Novák/O"), QStringLiteral("O'Brien/+")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DispKopie WHERE ID = ?"), {id}).toInt(), 2);
    const bool folds = connection_->dialect().foldsWrites();
    // Both writes take the same path, the one this engine's dialect reports.
    EXPECT_EQ(folded, (QList<bool>{folds, folds})) << "the steps see whether the write carried them";
}

TEST_P(FoldedWriteTest, AConditionThatFailsRefusesTheWriteAndItsCopy)
{
    // The lock is set from another connection before the post, so the requirement fails.
    insertRow(QStringLiteral("Zamek"), {QStringLiteral("Stav")}, {QStringLiteral("zamčeno")});
    duty->append();
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("Odmítnutý"));
    try {
        duty->post();
        ADD_FAILURE() << "the post went through";
    } catch (const dataset::Error &e) {
        EXPECT_EQ(e.message(), refusal);
    }
    // The failed post leaves the row in Insert so the operator can post it again.
    EXPECT_EQ(duty->state(), DatasetState::Insert) << "the row stays for the operator";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Disp WHERE Jmeno = ?"), {QStringLiteral("Odmítnutý")}).toInt(), 0);
    EXPECT_TRUE(copies().isEmpty());

    // Unlocked again: the same row goes in, with one copy.
    db_->connect()->exec(QStringLiteral("DELETE FROM Zamek"));
    // With the lock gone the same pending row is posted, and only one copy appears.
    duty->post();
    EXPECT_EQ(copies(), QStringList{QStringLiteral("Odmítnutý/+")});
}

TEST_P(FoldedWriteTest, AnUpdateChangedElsewhereIsRefusedAsEverAndCopiesNothing)
{
    insertRow(QStringLiteral("Disp"), {QStringLiteral("Jmeno")}, {QStringLiteral("Svoboda")});
    // Refresh brings the row inserted elsewhere into the dataset before it is edited.
    duty->refresh();
    ASSERT_TRUE(duty->locate(QStringLiteral("Jmeno"), QStringLiteral("Svoboda")));
    duty->edit();
    // Another connection renames the row after edit began, so the update no longer matches the row
    // as read.
    db_->connect()->exec(QStringLiteral("UPDATE Disp SET Jmeno = ? WHERE Jmeno = ?"),
                         {QStringLiteral("Jinde"), QStringLiteral("Svoboda")});
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("Zde"));
    QList<dataset::PostError> refused;
    // The postError handler records the refusal, and the post still throws, as shown below.
    duty->events.postError.add([&](Dataset &, const dataset::PostError &error, dataset::ErrorAction &) { refused << error; });
    EXPECT_THROW(duty->post(), dataset::Error);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().failure, dataset::WriteFailure::ChangedByOtherUser);
    EXPECT_TRUE(copies().isEmpty());
}

DENIK_ON_BOTH_ENGINES(FoldedWriteTest);

} // namespace

// Posts of the same shape share the text of their statement; the values
// always come from the post itself, one for every place in the text.
TEST(FoldedWriteText, TheSameShapeGetsTheSameTextWithItsOwnValues)
{
    // The statement is built from the PostgreSQL dialect alone, with no connection.
    const dataset::SqlDialect &sql = dataset::SqlDialect::of(dataset::Engine::PostgreSQL);
    // Each call builds a write of the same shape with its own values; only lastColumn changes the
    // shape.
    const auto fold = [&sql](const QString &marker, int id, const QString &lastColumn) {
        FoldedWrite write;
        write.copyRow({QStringLiteral("DispKopie"), {QStringLiteral("ID"), lastColumn}, {QStringLiteral("Znacka")}, {marker}});
        write.require(dataset::SqlText{QStringLiteral("(SELECT COUNT(*) FROM Zamek WHERE Stav = ?) = 0"), {marker}},
                      QStringLiteral("zamčeno"));
        write.alsoWrite(dataset::SqlText{QStringLiteral("UPDATE Disp SET N = N + 1 WHERE ID = ? RETURNING N"), {id}},
                        QStringLiteral("N_zapis"));
        FoldedWrite::CatchUp catchUp;
        catchUp.table = QStringLiteral("Disp");
        catchUp.columns = QStringLiteral("ID, Jmeno");
        catchUp.set = dataset::SqlText{QStringLiteral("DS = ?"), {marker + marker}};
        catchUp.unseen = dataset::SqlText{QStringLiteral("RowVer >= ?"), {id * 10}};
        catchUp.mark = QStringLiteral("SELECT 1");
        catchUp.markAs = QStringLiteral("Znamka");
        catchUp.countAs = QStringLiteral("Pocet");
        write.catchUp(catchUp);
        return write.statement(sql, dataset::SqlText{QStringLiteral("INSERT INTO Disp (ID, Jmeno) VALUES (?, ?) RETURNING *"),
                                                     {id, marker}});
    };
    const auto places = [](const dataset::SqlText &statement) {
        int count = 0;
        // count is set by the call to the number of places found in the text.
        dataset::PgStatements::numberedMarkers(statement.sql, count);
        return count;
    };
    const dataset::SqlText first = fold(QStringLiteral("+"), 1, QStringLiteral("Jmeno"));
    const dataset::SqlText second = fold(QStringLiteral("O"), 2, QStringLiteral("Jmeno"));
    const dataset::SqlText other = fold(QStringLiteral("O"), 2, QStringLiteral("Znacka"));
    EXPECT_EQ(second.sql, first.sql);
    EXPECT_NE(other.sql, first.sql);
    // The copy's columns appear quoted in lower case, and the marker stands as a place, not as
    // inlined text.
    EXPECT_TRUE(other.sql.contains(QStringLiteral("SELECT \"id\", \"znacka\", ?"))) << other.sql.toStdString();
    for (const dataset::SqlText *statement : {&first, &second, &other})
        EXPECT_EQ(places(*statement), statement->params.size()) << statement->sql.toStdString();
    // In the order of their places: the write, the copy, the further write,
    // the requirement, the count's set twice, then the set and what is unseen.
    const QVariantList expected{2, QStringLiteral("O"), QStringLiteral("O"), 2, QStringLiteral("O"),
                                QStringLiteral("OO"), QStringLiteral("OO"), QStringLiteral("OO"), 20};
    // Traced for id 2 and marker "O": 2 and "O" for the insert, "O" for the copy, 2 for the
    // further write, "O" for the requirement, "OO" twice for the count's set, "OO" for the set,
    // and 20 = 2 * 10 for what is unseen.
    EXPECT_EQ(second.params, expected);
    // The third write differs from the second only in a column name, so its values are the same.
    EXPECT_EQ(other.params, expected);
}
