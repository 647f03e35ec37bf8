#include "fixtures.h"

#include "dataset/connection.h"
#include "dataset/dataset.h"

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
        db_->execute({QStringLiteral("CREATE TABLE DispKopie (ID INTEGER, Jmeno VARCHAR(20), Znacka VARCHAR(1))"),
                      QStringLiteral("CREATE TABLE Zamek (Stav VARCHAR(10))")});
        duty = table(QStringLiteral("Disp"), testing_support::dispFields());
        duty->open();
        const dataset::SqlDialect &sql = connection_->dialect();
        duty->events.foldIntoWrite.add([this, &sql](Dataset &, FoldedWrite &write) {
            write.copyRow({QStringLiteral("DispKopie"), {QStringLiteral("ID"), QStringLiteral("Jmeno")},
                           {QStringLiteral("Znacka")}, {marker}});
            write.require(unlocked(sql), refusal);
        });
        duty->events.inWriteTransaction.add([this, &sql](Dataset &ds) {
            folded << ds.writeFolded();
            if (ds.writeFolded())
                return;
            dataset::SqlText check;
            check.append(QStringLiteral("SELECT CASE WHEN ")).append(unlocked(sql)).append(QStringLiteral(" THEN 1 ELSE 0 END"));
            if (testing_support::scalar(*connection_, check.sql, check.params).toInt() != 1)
                throw dataset::Error(refusal);
            connection_->exec(QStringLiteral("INSERT INTO DispKopie (ID, Jmeno, Znacka) VALUES (?, ?, ?)"),
                              {ds.fieldByName(QStringLiteral("ID")).value(), ds.fieldByName(QStringLiteral("Jmeno")).value(),
                               marker});
        });
    }

    static dataset::SqlText unlocked(const dataset::SqlDialect &sql)
    {
        dataset::SqlText condition;
        condition.append(QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + sql.quoteIdentifier(QStringLiteral("Zamek"))
                         + QStringLiteral(" WHERE ") + sql.quoteIdentifier(QStringLiteral("Stav")) + QStringLiteral(" = "))
            .bind(QStringLiteral("zamčeno"));
        condition.append(QStringLiteral(")"));
        return condition;
    }

    QStringList copies() const
    {
        QStringList out;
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
    const QVariant id = duty->fieldByName(QStringLiteral("ID")).value();
    ASSERT_FALSE(id.isNull());
    marker = QStringLiteral("O");
    duty->edit();
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("Novák"));
    duty->post();

    EXPECT_EQ(copies(), (QStringList{QStringLiteral("Novák/O"), QStringLiteral("O'Brien/+")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DispKopie WHERE ID = ?"), {id}).toInt(), 2);
    const bool folds = connection_->dialect().foldsWrites();
    EXPECT_EQ(folded, (QList<bool>{folds, folds})) << "the steps see whether the write carried them";
}

TEST_P(FoldedWriteTest, AConditionThatFailsRefusesTheWriteAndItsCopy)
{
    insertRow(QStringLiteral("Zamek"), {QStringLiteral("Stav")}, {QStringLiteral("zamčeno")});
    duty->append();
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("Odmítnutý"));
    try {
        duty->post();
        ADD_FAILURE() << "the post went through";
    } catch (const dataset::Error &e) {
        EXPECT_EQ(e.message(), refusal);
    }
    EXPECT_EQ(duty->state(), DatasetState::Insert) << "the row stays for the operator";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Disp WHERE Jmeno = ?"), {QStringLiteral("Odmítnutý")}).toInt(), 0);
    EXPECT_TRUE(copies().isEmpty());

    // Unlocked again: the same row goes in, with one copy.
    db_->connect()->exec(QStringLiteral("DELETE FROM Zamek"));
    duty->post();
    EXPECT_EQ(copies(), QStringList{QStringLiteral("Odmítnutý/+")});
}

TEST_P(FoldedWriteTest, AnUpdateChangedElsewhereIsRefusedAsEverAndCopiesNothing)
{
    insertRow(QStringLiteral("Disp"), {QStringLiteral("Jmeno")}, {QStringLiteral("Svoboda")});
    duty->refresh();
    ASSERT_TRUE(duty->locate(QStringLiteral("Jmeno"), QStringLiteral("Svoboda")));
    duty->edit();
    db_->connect()->exec(QStringLiteral("UPDATE Disp SET Jmeno = ? WHERE Jmeno = ?"),
                         {QStringLiteral("Jinde"), QStringLiteral("Svoboda")});
    duty->fieldByName(QStringLiteral("Jmeno")).setValue(QStringLiteral("Zde"));
    QList<dataset::PostError> refused;
    duty->events.postError.add([&](Dataset &, const dataset::PostError &error, dataset::ErrorAction &) { refused << error; });
    EXPECT_THROW(duty->post(), dataset::Error);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().failure, dataset::WriteFailure::ChangedByOtherUser);
    EXPECT_TRUE(copies().isEmpty());
}

DENIK_ON_BOTH_ENGINES(FoldedWriteTest);

} // namespace
