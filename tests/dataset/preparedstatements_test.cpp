// Statements with values are prepared once per connection where that saves
// round trips, and a kept statement never disturbs rows a caller still reads.

#include "dataset/connection.h"
#include "fixtures.h"
#include "testdb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using dataset::Engine;
using testing_support::TestDatabase;

namespace {

class PreparedStatements : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<TestDatabase>(GetParam());
        DENIK_SKIP_UNLESS_AVAILABLE(*db_);
        db_->execute({QStringLiteral("CREATE TABLE Silnice (ID INTEGER PRIMARY KEY, Nazev VARCHAR(20))")});
        connection_ = db_->connect();
        for (int id = 1; id <= 5; ++id)
            testing_support::insertRow(*connection_, QStringLiteral("Silnice"), {QStringLiteral("ID"), QStringLiteral("Nazev")},
                                       {id, QStringLiteral("I/%1").arg(id)});
    }

    QStringList names(QSqlQuery &query)
    {
        QStringList out;
        while (query.next())
            out << query.value(0).toString();
        return out;
    }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<dataset::Connection> connection_;
};

const QString above = QStringLiteral("SELECT Nazev FROM Silnice WHERE ID > ? ORDER BY ID");

} // namespace

TEST_P(PreparedStatements, ARepeatedStatementIsPreparedOnceOnTheServer)
{
    const quint64 before = connection_->prepareCount();
    for (int from = 0; from < 4; ++from) {
        QSqlQuery query = connection_->exec(above, {from});
        EXPECT_EQ(names(query).size(), 5 - from);
    }
    const quint64 prepared = connection_->prepareCount() - before;
    if (GetParam() == Engine::PostgreSQL)
        EXPECT_EQ(prepared, 1u);
    else
        EXPECT_EQ(prepared, 4u) << "a kept SQLite statement would hold a read transaction open";
    // A write with values runs again through its kept statement too.
    for (int id = 1; id <= 2; ++id)
        connection_->exec(QStringLiteral("UPDATE Silnice SET Nazev = ? WHERE ID = ?"), {QStringLiteral("II/%1").arg(id), id});
    EXPECT_EQ(testing_support::column(*connection_, above, {0}).mid(0, 3),
              (QVariantList{QStringLiteral("II/1"), QStringLiteral("II/2"), QStringLiteral("I/3")}));
}

// A caller that stopped reading half-way, or whose statement was refused,
// leaves nothing behind for the next run of the same statement. (A second
// statement while rows are still being read is not done on PostgreSQL at
// all: its driver streams the rows and would drop the rest.)
TEST_P(PreparedStatements, AHalfReadOrRefusedStatementRunsAgainWithItsNewValues)
{
    {
        QSqlQuery halfRead = connection_->exec(above, {2});
        ASSERT_TRUE(halfRead.next());
        EXPECT_EQ(halfRead.value(0).toString(), QStringLiteral("I/3"));
    }
    QSqlQuery again = connection_->exec(above, {3});
    EXPECT_EQ(names(again), (QStringList{QStringLiteral("I/4"), QStringLiteral("I/5")}));

    const QString insert = QStringLiteral("INSERT INTO Silnice (ID, Nazev) VALUES (?, ?)");
    EXPECT_ANY_THROW(connection_->exec(insert, {1, QStringLiteral("dvakrát")}));
    connection_->exec(insert, {6, QStringLiteral("III/6")});
    QSqlQuery last = connection_->exec(above, {4});
    EXPECT_EQ(names(last), (QStringList{QStringLiteral("I/5"), QStringLiteral("III/6")}));
}

DENIK_ON_BOTH_ENGINES(PreparedStatements);
