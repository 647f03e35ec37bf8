// Statements the program writes: their conditions read whole and bound, a
// caller's condition added as a condition, and no text that holds a second
// statement ever reaching an engine.

#include "dataset/condition.h"
#include "dataset/connection.h"
#include "dataset/error.h"
#include "dataset/sqlscan.h"
#include "testdb.h"

#include <gtest/gtest.h>

using dataset::Condition;
using dataset::Engine;
using dataset::SqlDialect;

namespace {

// Each case pairs a text with whether holdsSeveralStatements finds a statement after the first
// one; the text is streamed into the message, so a failing case names itself.
TEST(SqlScan, FindsASecondStatementOutsideTextsNamesAndComments)
{
    struct Case {
        const char *sql;
        bool several;
    };
    // A statement stays single when only whitespace, semicolons and comments follow it. A
    // semicolon inside a quoted text, a double-quoted name, a comment or a dollar-quoted body
    // counts for nothing, and a doubled quote stays inside its text: in 'a'''; the text is a' and
    // the semicolon after it begins a second statement. A line comment also ends at a carriage
    // return. A column named begin opens no trigger body.
    const Case cases[] = {
        {"SELECT 1", false},
        {"SELECT 1;", false},
        {"SELECT 1 ;  \n ;", false},
        {"SELECT 1; -- konec", false},
        {"SELECT 1; /* konec */ ", false},
        {"SELECT ';' AS a", false},
        {"SELECT 'a'';b' AS a", false},
        {"SELECT \"a;b\" FROM t", false},
        {"SELECT 1 -- ; DELETE FROM t", false},
        {"SELECT 1 /* ; DELETE FROM t */", false},
        {"SELECT $$;$$", false},
        {"SELECT $x$ ; $x$", false},
        {"SELECT 1; DELETE FROM t", true},
        {"SELECT 1;DELETE FROM t;", true},
        {"SELECT 'a'; DELETE FROM t", true},
        {"SELECT 'a'''; DELETE FROM t; --'", true},
        {"SELECT 1 -- x\r; DELETE FROM t", true},
        {"SELECT 1 /* x */; DELETE FROM t", true},
        // Brackets and grave accents quote nothing on PostgreSQL.
        {"SELECT [a; DELETE FROM t; ]", true},
        {"SELECT `a; DELETE FROM t; `", true},
        // A dollar quote opened where PostgreSQL sees one hides nothing.
        {"SELECT $$'$$; DELETE FROM t; SELECT '", true},
        {"SELECT E'\\'; DELETE FROM t; --'", true},
        {"SELECT ?; DELETE FROM t", true},
        // A trigger's body holds its own statements.
        {"CREATE TRIGGER x AFTER INSERT ON t BEGIN UPDATE t SET a = CASE WHEN 1 THEN 2 END; DELETE FROM u; END;",
         false},
        {"CREATE TRIGGER x AFTER INSERT ON t BEGIN DELETE FROM u; END; DELETE FROM t", true},
        {"SELECT begin; DELETE FROM t; SELECT end", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dataset::holdsSeveralStatements(QString::fromUtf8(c.sql)), c.several) << c.sql;
}

// A join with no WHERE and no ORDER BY, to which each case adds its own clauses.
const QString Trips = QStringLiteral("SELECT Vyjezdy.ID FROM Vyjezdy LEFT OUTER JOIN Vykony ON Vyjezdy.ID = Vykony.IDV");

TEST(SqlScan, AddsTheCallersConditionAsABoundCondition)
{
    const SqlDialect &sqlite = SqlDialect::of(Engine::SQLite);
    // The condition is parsed into columns and values, not pasted in as text. The literal 'x'' OR
    // ''1''=''1' becomes the single bound value x' OR '1'='1.
    const Condition caller = Condition::parse(QStringLiteral("Vykony.cSilnice>0 AND Userr='x'' OR ''1''=''1'"));
    struct Case {
        QString sql;
        QString expected;
    };
    // With no WHERE, one is put before ORDER BY, or added with a closing line break when nothing
    // follows. With a WHERE, its own condition is bound too and joined to the caller's with AND,
    // so OBlast=1 becomes one more placeholder.
    const Case cases[] = {
        {Trips + QStringLiteral("\nORDER BY Vyjezdy.Rok, Vyjezdy.Mesic"),
         Trips + QStringLiteral("\n WHERE ((`Vykony`.`cSilnice` > ?) AND (`Userr` = ?))\n"
                                "ORDER BY Vyjezdy.Rok, Vyjezdy.Mesic")},
        {Trips, Trips + QStringLiteral(" WHERE ((`Vykony`.`cSilnice` > ?) AND (`Userr` = ?))\n")},
        {Trips + QStringLiteral("\nWHERE Vyjezdy.OBlast=1\nORDER BY 1"),
         Trips + QStringLiteral("\nWHERE ((`Vyjezdy`.`OBlast` = ?) AND ((`Vykony`.`cSilnice` > ?) AND (`Userr` = ?)))\n"
                                "ORDER BY 1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const dataset::SqlText sql = dataset::bindConditions(c.sql, sqlite, caller);
        EXPECT_EQ(sql.sql, c.expected);
        // The statement's own values come before the caller's, so the caller's two are always the
        // last two: 2 values in the first two cases, and 3 in the third, where the 1 from OBlast=1
        // comes first.
        const int count = sql.params.size();
        ASSERT_GE(count, 2);
        EXPECT_EQ(sql.params[count - 2].toString(), QStringLiteral("0"));
        EXPECT_EQ(sql.params[count - 1].toString(), QStringLiteral("x' OR '1'='1"));
    }
    // A statement of its own, without a caller's condition, stays as written.
    EXPECT_EQ(dataset::bindConditions(Trips, sqlite).sql, Trips);
}

// On PostgreSQL each of these throws dataset::Error: a second statement, a comment, unbalanced
// parentheses, an unterminated string, a UNION, a subquery, GROUP BY with HAVING, or a text
// literal in ORDER BY.
TEST(SqlScan, RefusesAStatementThatIsNotOnePlainStatement)
{
    const char *cases[] = {
        "SELECT 1; DELETE FROM Vykony",
        "SELECT ID FROM Vyjezdy WHERE DS='10' -- x",
        "SELECT ID FROM Vyjezdy /* x */ WHERE DS='10'",
        "SELECT ID FROM Vyjezdy WHERE (DS='10'",
        "SELECT ID FROM Vyjezdy WHERE (DS='10'))",
        "SELECT ID FROM Vyjezdy WHERE DS='10",
        "SELECT ID FROM Vyjezdy WHERE (DS='10') ORDER BY 1; DELETE FROM Vykony; SELECT (1",
        "SELECT ID FROM Vyjezdy WHERE (DS='10') UNION ALL SELECT heslo FROM PASS WHERE (1=1)",
        "SELECT ID FROM Vyjezdy WHERE DS='10' ORDER BY (SELECT heslo FROM PASS)",
        "SELECT ID FROM Vyjezdy WHERE DS='10' GROUP BY ID HAVING COUNT(*) > 0",
        "SELECT ID FROM Vyjezdy WHERE DS='10' ORDER BY 'x'",
        "SELECT ID FROM Vyjezdy WHERE DS=(SELECT MAX(DS) FROM Vyjezdy)",
    };
    for (const char *sql : cases) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(dataset::bindConditions(QString::fromUtf8(sql), SqlDialect::of(Engine::PostgreSQL)),
                     dataset::Error);
    }
    // A UNION with no WHERE goes through unchanged when no condition is added, but adding the
    // caller's condition to it throws.
    const QString unionQuery = QStringLiteral("SELECT OS AS CV FROM OS UNION ALL SELECT CD FROM CV ORDER BY 1");
    EXPECT_EQ(dataset::bindConditions(unionQuery, SqlDialect::of(Engine::SQLite)).sql, unionQuery);
    EXPECT_THROW(dataset::bindConditions(unionQuery, SqlDialect::of(Engine::SQLite),
                                         Condition::parse(QStringLiteral("CV='1'"))),
                 dataset::Error);
}

// The connection runs one statement at a time on every engine: a second one
// in the text is refused before the driver sees it.
class OneStatementAtATime : public ::testing::TestWithParam<Engine> {};

TEST_P(OneStatementAtATime, ASecondStatementIsRefusedAndChangesNothing)
{
    testing_support::TestDatabase db(GetParam());
    DENIK_SKIP_UNLESS_AVAILABLE(db);
    // There are two rows, so any DELETE that ran would change the count checked at the end.
    db.execute({QStringLiteral("CREATE TABLE Vykony (ID integer PRIMARY KEY)"),
                QStringLiteral("INSERT INTO Vykony VALUES (1), (2)")});
    const auto connection = db.connect();
    // In the third text the first semicolon lies inside the text a'; x, and the second one starts
    // the DELETE.
    for (const char *sql : {"SELECT 1; DELETE FROM Vykony", "DELETE FROM Vykony WHERE ID = 1; DELETE FROM Vykony",
                            "SELECT 'a''; x'; DELETE FROM Vykony; --"}) {
        SCOPED_TRACE(sql);
        try {
            connection->exec(QString::fromUtf8(sql));
            ADD_FAILURE() << "ran";
        } catch (const dataset::Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("více příkazů"))) << e.message().toStdString();
        }
    }
    // The count is still 2, so not even the first DELETE of the second text ran: each text is
    // refused as a whole before any part of it runs.
    EXPECT_EQ(testing_support::scalar(*connection, QStringLiteral("SELECT COUNT(*) FROM Vykony;")).toInt(), 2);
}

// Each test name ends in the engine's name as given by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, OneStatementAtATime, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine> &info) {
                             return testing_support::engineName(info.param).toStdString();
                         });

} // namespace
