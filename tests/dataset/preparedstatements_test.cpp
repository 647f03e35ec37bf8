// Statements with values are prepared once per connection where that saves
// round trips, and a kept statement never disturbs rows a caller still reads.

#include "dataset/connection.h"
#include "dataset/datetime.h"
#include "dataset/pgresult.h"
#include "dataset/pgstatements.h"
#include "fixtures.h"
#include "testdb.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using dataset::DateTime;
using dataset::Engine;
using dataset::PgStatements;
using dataset::SqlText;
using dataset::WriteFailure;
using testing_support::TestDatabase;

namespace {

class PreparedStatements : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<TestDatabase>(GetParam());
        // Skips before any table or connection exists, so an unavailable engine leaves nothing to
        // tear down; the table comes from the test database and its rows through the connection
        // under test.
        DENIK_SKIP_UNLESS_AVAILABLE(*db_);
        db_->execute({QStringLiteral("CREATE TABLE Silnice (ID INTEGER PRIMARY KEY, Nazev VARCHAR(20))")});
        connection_ = db_->connect();
        // Five rows, IDs 1 to 5 named I/1 to I/5; the counts the tests expect rest on these, e.g.
        // ID > 2 yields I/3, I/4 and I/5.
        for (int id = 1; id <= 5; ++id)
            testing_support::insertRow(*connection_, QStringLiteral("Silnice"), {QStringLiteral("ID"), QStringLiteral("Nazev")},
                                       {id, QStringLiteral("I/%1").arg(id)});
    }

    // Reads the query to its end and collects its first column, so no rows stay pending on the
    // connection afterwards.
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

// Rows after the given ID in ID order; run with 0 it gives all five names, with 3 only I/4 and
// I/5.
const QString above = QStringLiteral("SELECT Nazev FROM Silnice WHERE ID > ? ORDER BY ID");

} // namespace

TEST_P(PreparedStatements, ARepeatedStatementIsPreparedOnceOnTheServer)
{
    // Only the difference is checked, so statements prepared while filling the table in SetUp do
    // not count.
    const quint64 before = connection_->prepareCount();
    // Four runs with 0, 1, 2 and 3 return five, four, three and two names.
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
    // Reads with 0 and keeps the first three names: the two rows each update renamed, then the
    // untouched third, which shows each run of the kept update used its own values.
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
        // The query ends with this scope after one row of three; the next run of the same text
        // must still start fresh with its new value.
        QSqlQuery halfRead = connection_->exec(above, {2});
        ASSERT_TRUE(halfRead.next());
        EXPECT_EQ(halfRead.value(0).toString(), QStringLiteral("I/3"));
    }
    QSqlQuery again = connection_->exec(above, {3});
    EXPECT_EQ(names(again), (QStringList{QStringLiteral("I/4"), QStringLiteral("I/5")}));

    const QString insert = QStringLiteral("INSERT INTO Silnice (ID, Nazev) VALUES (?, ?)");
    // ID 1 already exists, so the primary key refuses this insert and exec throws; the same text
    // with ID 6 must then run normally.
    EXPECT_ANY_THROW(connection_->exec(insert, {1, QStringLiteral("dvakrát")}));
    connection_->exec(insert, {6, QStringLiteral("III/6")});
    QSqlQuery last = connection_->exec(above, {4});
    // With 4 only I/5 and the new III/6 come back: the refused insert left no row and the later
    // one was stored.
    EXPECT_EQ(names(last), (QStringList{QStringLiteral("I/5"), QStringLiteral("III/6")}));
}

// A dataset's writes go by the engine's own prepared statements where it has
// them: the row they return must read exactly as the driver reads it.
TEST_P(PreparedStatements, AWriteReturnsItsRowAsTheDriverReadsIt)
{
    const bool postgres = GetParam() == Engine::PostgreSQL;
    db_->execute({QStringLiteral("CREATE TABLE Hodnoty (ID INTEGER PRIMARY KEY, Cislo INTEGER, Velke BIGINT, "
                                 "Realne DOUBLE PRECISION, Text VARCHAR(40), Znacka VARCHAR(5), Pravda BOOLEAN, "
                                 "Den DATE, Cas TIMESTAMP(3))")});
    // The text's own "?" in quotes is not a place for a value.
    const QString insert = QStringLiteral("INSERT INTO Hodnoty (ID, Cislo, Velke, Realne, Text, Znacka, Pravda, Den, Cas) "
                                          "VALUES (?, ?, ?, ?, ?, '?''?', ?, ?, ?) RETURNING *");
    // Nulls that still carry a type, used for the null date and text columns of the third row.
    const QVariant noDate(QMetaType::fromType<QDate>());
    const QVariant noText(QMetaType::fromType<QString>());
    // Eight values per row, one per "?" outside the quotes: ordinary values, then zero, a negative
    // BIGINT, a tiny double, a null text, false and a 1899-12-30 date, then nulls of every
    // column's type; dates and times go in as text.
    const QVariantList rows[] = {
        {1, -42, qlonglong(1) << 40, 0.1, QStringLiteral("O'Brien ? Žďár \\ \"x\""), true,
         QStringLiteral("2026-01-15"), QStringLiteral("2026-01-15 06:30:00.500")},
        {2, 0, qlonglong(-7), 1e-7, QString(), false, QStringLiteral("1899-12-30"), QStringLiteral("1899-12-30 23:59:59.999")},
        {3, QVariant(QMetaType::fromType<int>()), QVariant(QMetaType::fromType<qlonglong>()),
         QVariant(QMetaType::fromType<double>()), noText, QVariant(QMetaType::fromType<bool>()), noText, noText},
    };
    for (const QVariantList &values : rows) {
        QSqlQuery written(connection_->database());
        ASSERT_TRUE(connection_->tryExecWrite(written, SqlText{insert, values}))
            << written.lastError().text().toStdString();
        if (postgres) { // by the protocol's own statement, not the driver's
            EXPECT_NE(dynamic_cast<const dataset::PgResult *>(written.result()), nullptr);
        }
        ASSERT_TRUE(written.next());
        // Read back by an ordinary statement, this is the row as the driver reads it, to compare
        // against what the write returned.
        QSqlQuery read = connection_->exec(QStringLiteral("SELECT * FROM Hodnoty WHERE ID = ?"), {values[0]});
        ASSERT_TRUE(read.next());
        // Read to the end: the next write finds the connection free.
        const auto readToTheEnd = qScopeGuard([&read] { EXPECT_FALSE(read.next()); });
        ASSERT_EQ(written.record().count(), read.record().count());
        for (int c = 0; c < read.record().count(); ++c) {
            const QString name = read.record().fieldName(c);
            EXPECT_EQ(written.record().fieldName(c), name);
            const QVariant byDriver = read.value(c);
            const QVariant byWrite = written.value(c);
            EXPECT_EQ(byWrite.isNull(), byDriver.isNull()) << name.toStdString();
            // The same types as the driver's, for the dataset's conversions
            // (the driver reads a positive BIGINT as unsigned).
            const auto kind = [](const QVariant &value) {
                return value.typeId() == QMetaType::ULongLong ? int(QMetaType::LongLong) : value.typeId();
            };
            // Types are compared only on PostgreSQL; values and nulls are compared on both
            // engines.
            if (postgres) {
                EXPECT_EQ(kind(byWrite), kind(byDriver)) << name.toStdString();
            }
            // Timestamps are compared after DateTime::naive on both sides, so only what naive
            // keeps must agree.
            if (byDriver.typeId() == QMetaType::QDateTime) {
                EXPECT_EQ(DateTime::naive(byWrite.toDateTime()), DateTime::naive(byDriver.toDateTime())) << name.toStdString();
            } else {
                EXPECT_EQ(byWrite, byDriver) << name.toStdString();
            }
        }
        // RETURNING gives exactly one row per insert.
        EXPECT_FALSE(written.next());
    }
    QSqlQuery mark = connection_->exec(QStringLiteral("SELECT Znacka, Text FROM Hodnoty WHERE ID = 1"));
    ASSERT_TRUE(mark.next());
    // The quoted literal '?''?' is stored as ?'?: its "?" marks were not numbered and the doubled
    // quote became one.
    EXPECT_EQ(mark.value(0).toString(), QStringLiteral("?'?"));
    EXPECT_EQ(mark.value(1).toString(), QStringLiteral("O'Brien ? Žďár \\ \"x\""));
    QSqlQuery when = connection_->exec(QStringLiteral("SELECT Cas FROM Hodnoty WHERE ID = 1"));
    ASSERT_TRUE(when.next());
    // The half second written as text survives the round trip to the same storage text.
    EXPECT_EQ(DateTime::toStorage(DateTime::naive(when.value(0).toDateTime())), QStringLiteral("2026-01-15 06:30:00.500"));
}

TEST_P(PreparedStatements, ARefusedWriteTellsWhyAndTheNextOneRuns)
{
    db_->execute({QStringLiteral("CREATE TABLE Povinne (ID INTEGER PRIMARY KEY, Nazev VARCHAR(20) NOT NULL)")});
    const QString insert = QStringLiteral("INSERT INTO Povinne (ID, Nazev) VALUES (?, ?)");
    // Each pair of values with the failure it must cause; Other stands for a write that succeeds.
    const struct {
        QVariantList values;
        WriteFailure failure;
    } cases[] = {
        {{1, QStringLiteral("první")}, WriteFailure::Other},
        {{1, QStringLiteral("dvakrát")}, WriteFailure::DuplicateKey},
        {{2, QVariant(QMetaType::fromType<QString>())}, WriteFailure::MissingValue},
        {{2, QStringLiteral("druhý")}, WriteFailure::Other},
    };
    // Order matters: the second case repeats ID 1 from the first, and the fourth reuses ID 2,
    // which runs only because the third, a null in a NOT NULL column, stored nothing.
    for (const auto &c : cases) {
        QSqlQuery query(connection_->database());
        const bool done = connection_->tryExecWrite(query, SqlText{insert, c.values});
        // A write reports success exactly for the cases expected to succeed.
        EXPECT_EQ(done, c.failure == WriteFailure::Other) << c.values[1].toString().toStdString();
        if (!done) {
            // The dialect sorts the driver's error into a failure kind, and the server's own text
            // must be present.
            EXPECT_EQ(connection_->dialect().classify(query.lastError()), c.failure);
            EXPECT_FALSE(query.lastError().databaseText().isEmpty());
        }
    }
    // A statement the server cannot run is an error, not a crash nor a success.
    QSqlQuery wrong(connection_->database());
    // Chybi is no column of Povinne, so the server refuses the statement.
    EXPECT_FALSE(connection_->tryExecWrite(wrong, SqlText{QStringLiteral("UPDATE Povinne SET Chybi = ? WHERE ID = ?"),
                                                          {1, 1}}));
    EXPECT_TRUE(connection_->dialect().namesNoColumn(wrong.lastError())) << wrong.lastError().text().toStdString();
    // Only the first and fourth cases stored rows.
    EXPECT_EQ(testing_support::column(*connection_, QStringLiteral("SELECT Nazev FROM Povinne ORDER BY ID")),
              (QVariantList{QStringLiteral("první"), QStringLiteral("druhý")}));
}

TEST_P(PreparedStatements, AWriteIsPreparedOnceAndAgainOnANewConnection)
{
    const QString rename = QStringLiteral("UPDATE Silnice SET Nazev = ? WHERE ID = ?");
    const quint64 before = connection_->prepareCount();
    for (int id = 1; id <= 3; ++id) {
        QSqlQuery query(connection_->database());
        ASSERT_TRUE(connection_->tryExecWrite(query, SqlText{rename, {QStringLiteral("nová %1").arg(id), id}}));
        EXPECT_EQ(query.numRowsAffected(), 1);
    }
    if (GetParam() == Engine::PostgreSQL) {
        // Three runs with different values are prepared once on PostgreSQL; on SQLite the count is
        // not checked.
        EXPECT_EQ(connection_->prepareCount() - before, 1u);
    }
    // After reopening, the write must succeed on the new session and not rely on a statement kept
    // from the old one.
    connection_->close();
    connection_->open();
    QSqlQuery again(connection_->database());
    ASSERT_TRUE(connection_->tryExecWrite(again, SqlText{rename, {QStringLiteral("znovu"), 4}}))
        << again.lastError().text().toStdString();
    // ID 4 took the write after reopening, and ID 5 keeps its first name.
    EXPECT_EQ(testing_support::column(*connection_, QStringLiteral("SELECT Nazev FROM Silnice ORDER BY ID")),
              (QVariantList{QStringLiteral("nová 1"), QStringLiteral("nová 2"), QStringLiteral("nová 3"),
                            QStringLiteral("znovu"), QStringLiteral("I/5")}));
}

// Past the bound of kept statements a write still runs, prepared for its run
// alone: a connection does not collect statements without end.
TEST_P(PreparedStatements, WritesPastTheBoundOfKeptStatementsStillRun)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "only PostgreSQL keeps the protocol's statements";
    // The number in each text makes all 205 statements distinct, so each needs its own
    // preparation.
    constexpr int Statements = 205;
    const auto text = [](int n) { return QStringLiteral("UPDATE Silnice SET Nazev = ? WHERE ID = ? AND %1 > 0").arg(n + 1); };
    const quint64 before = connection_->prepareCount();
    // IDs cycle through 1 to 5, so every update touches an existing row.
    for (int n = 0; n < Statements; ++n) {
        QSqlQuery query(connection_->database());
        ASSERT_TRUE(connection_->tryExecWrite(query, SqlText{text(n), {QStringLiteral("%1").arg(n), n % 5 + 1}}))
            << n << " " << query.lastError().text().toStdString();
    }
    // Each of the 205 distinct texts was prepared exactly once.
    EXPECT_EQ(connection_->prepareCount() - before, quint64(Statements));
    // A kept one runs without preparing, one past the bound is prepared again.
    for (const int n : {0, Statements - 1}) {
        const quint64 prepared = connection_->prepareCount();
        QSqlQuery query(connection_->database());
        ASSERT_TRUE(connection_->tryExecWrite(query, SqlText{text(n), {QStringLiteral("znovu %1").arg(n), 1}}));
        EXPECT_EQ(connection_->prepareCount() - prepared, n == 0 ? 0u : 1u) << n;
    }
    // The last write of the check loop went to ID 1, so it holds the value of statement 204.
    EXPECT_EQ(testing_support::column(*connection_, QStringLiteral("SELECT Nazev FROM Silnice WHERE ID = 1")),
              (QVariantList{QStringLiteral("znovu %1").arg(Statements - 1)}));
}

// A write after a read its caller left half-way: the rest of the read is
// dropped, as the driver's own next statement would drop it, and the write
// goes by its prepared statement all the same.
TEST_P(PreparedStatements, AWriteAfterAHalfReadStatementRunsByItsOwnStatement)
{
    // One row of five is read and the query stays alive while the write runs.
    QSqlQuery halfRead = connection_->exec(above, {0});
    ASSERT_TRUE(halfRead.next());
    QSqlQuery write(connection_->database());
    ASSERT_TRUE(connection_->tryExecWrite(write, SqlText{QStringLiteral("UPDATE Silnice SET Nazev = ? WHERE ID = ? RETURNING ID"),
                                                         {QStringLiteral("po čtení"), 5}}))
        << write.lastError().text().toStdString();
    if (GetParam() == Engine::PostgreSQL) {
        EXPECT_NE(dynamic_cast<const dataset::PgResult *>(write.result()), nullptr);
    }
    ASSERT_TRUE(write.next());
    EXPECT_EQ(write.value(0).toInt(), 5);
    // Reading after ID 3 shows I/4 and row 5 with its new name, so the write took effect despite
    // the pending read.
    EXPECT_EQ(testing_support::column(*connection_, above, {3}),
              (QVariantList{QStringLiteral("I/4"), QStringLiteral("po čtení")}));
}

DENIK_ON_BOTH_ENGINES(PreparedStatements);

// A "?" becomes $1, $2 and so on in order, except inside single-quoted text, including doubled
// quotes, or double-quoted names; a double quote inside single quotes starts no name, and
// non-ASCII text is kept as it is.
TEST(PgStatementText, NumbersThePlacesForValuesOutsideQuotes)
{
    const struct {
        const char *sql;
        const char *numbered;
        int count;
    } cases[] = {
        {"SELECT 1", "SELECT 1", 0},
        {"UPDATE t SET a = ?, b = ? WHERE c = ?", "UPDATE t SET a = $1, b = $2 WHERE c = $3", 3},
        {"SELECT '?', ? FROM t", "SELECT '?', $1 FROM t", 1},
        {"SELECT 'it''s ?', ?", "SELECT 'it''s ?', $1", 1},
        {"SELECT \"odd?name\" FROM t WHERE a = ?", "SELECT \"odd?name\" FROM t WHERE a = $1", 1},
        {"SELECT ?::text || '\"?' || ?", "SELECT $1::text || '\"?' || $2", 2},
        {"SELECT 'Žďár ?' WHERE x = ?", "SELECT 'Žďár ?' WHERE x = $1", 1},
    };
    for (const auto &c : cases) {
        // Starts at -1 so the check proves numberedMarkers sets the count, 0 included.
        int count = -1;
        EXPECT_EQ(PgStatements::numberedMarkers(QString::fromUtf8(c.sql), count), QByteArray(c.numbered)) << c.sql;
        EXPECT_EQ(count, c.count) << c.sql;
    }
}

// Every value gets its text as the server reads it, e.g. 1e-7 as "1e-07" and NaN as "NaN"; only
// the byte array, with its NUL byte, is sent as raw binary.
TEST(PgStatementText, SendsEveryValueAsTheServerReadsIt)
{
    const struct {
        QVariant value;
        QByteArray text;
        bool binary;
    } cases[] = {
        {true, "true", false},
        {false, "false", false},
        {-42, "-42", false},
        {qlonglong(1) << 40, "1099511627776", false},
        {0.1, "0.1", false},
        {1e-7, "1e-07", false},
        {std::numeric_limits<double>::quiet_NaN(), "NaN", false},
        {-std::numeric_limits<double>::infinity(), "-Infinity", false},
        {QStringLiteral("O'Brien ? Žďár"), QStringLiteral("O'Brien ? Žďár").toUtf8(), false},
        {QDate(2026, 1, 15), "2026-01-15", false},
        {QTime(6, 30, 0, 5), "06:30:00.005", false},
        {DateTime::make(QDate(2026, 1, 15), QTime(23, 59, 59, 999)), "2026-01-15 23:59:59.999", false},
        {QByteArray("\0\x01'", 3), QByteArray("\0\x01'", 3), true},
    };
    for (const auto &c : cases) {
        // Starts opposite to the expected flag, so the check proves valueText sets it for every
        // case.
        bool binary = !c.binary;
        EXPECT_EQ(PgStatements::valueText(c.value, binary), c.text) << c.value.toString().toStdString();
        EXPECT_EQ(binary, c.binary) << c.value.toString().toStdString();
    }
}
