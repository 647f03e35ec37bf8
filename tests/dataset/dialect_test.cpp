// The SQL of the three dialects, and the connection running it on the
// engines this machine has (SQLite always, PostgreSQL when configured).

#include "dataset/connection.h"
#include "dataset/datetime.h"
#include "dataset/error.h"
#include "dataset/sqldialect.h"
#include "testdb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using dataset::Connection;
using dataset::ConnectionInfo;
using dataset::DateTime;
using dataset::Engine;
using dataset::SqlDialect;
using dataset::SqlText;
using dataset::WriteFailure;
using testing_support::TestDatabase;

namespace {

// These are the dialects SqlDialect::of gives for each engine. NamesTheEngines checks that a
// second lookup returns the same object.
const SqlDialect &sqlite = SqlDialect::of(Engine::SQLite);
const SqlDialect &postgres = SqlDialect::of(Engine::PostgreSQL);
const SqlDialect &sqlServer = SqlDialect::of(Engine::SqlServer);

// A column list reused by the insert text tests.
const QStringList tripColumns{QStringLiteral("DS"), QStringLiteral("Od"), QStringLiteral("Do")};

} // namespace

// --- the SQL text ------------------------------------------------------------

TEST(SqlDialectText, QuotesIdentifiersPerEngine)
{
    // Each row gives a name as written in a condition and its quoted form per engine. SQLite keeps
    // the case and doubles an inner grave accent, PostgreSQL folds to lower case and doubles an
    // inner double quote, and SQL Server doubles an inner closing bracket. Names already quoted in
    // any of the three styles are unwrapped and requoted, a dot splits table from column, and *
    // stays bare.
    const struct {
        const char *name;
        const char *sqlite;
        const char *postgres;
        const char *sqlServer;
    } cases[] = {
        // SQLite quotes with grave accents: a double-quoted name that names
        // no column would read there as a text.
        {"Vyjezdy.DS", "`Vyjezdy`.`DS`", "\"vyjezdy\".\"ds\"", "[Vyjezdy].[DS]"},
        {"[Datum]", "`Datum`", "\"datum\"", "[Datum]"},
        {"\"Do\"", "`Do`", "\"do\"", "[Do]"},
        {"`Do`", "`Do`", "\"do\"", "[Do]"},
        {"[Vyjezdy].\"Od\"", "`Vyjezdy`.`Od`", "\"vyjezdy\".\"od\"", "[Vyjezdy].[Od]"},
        {"odd]na\"me", "`odd]na\"me`", "\"odd]na\"\"me\"", "[odd]]na\"me]"},
        {"odd`name", "`odd``name`", "\"odd`name\"", "[odd`name]"},
        {"*", "*", "*", "*"},
        {"Vyjezdy.*", "`Vyjezdy`.*", "\"vyjezdy\".*", "[Vyjezdy].*"},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(sqlite.quoteIdentifier(name), QString::fromUtf8(c.sqlite)) << c.name;
        EXPECT_EQ(postgres.quoteIdentifier(name), QString::fromUtf8(c.postgres)) << c.name;
        EXPECT_EQ(sqlServer.quoteIdentifier(name), QString::fromUtf8(c.sqlServer)) << c.name;
    }
}

TEST(SqlDialectText, NamesTheEngines)
{
    EXPECT_EQ(sqlite.name(), QStringLiteral("SQLite"));
    EXPECT_EQ(postgres.name(), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(sqlServer.name(), QStringLiteral("SQL Server"));
    EXPECT_EQ(&SqlDialect::of(Engine::SqlServer), &sqlServer);
}

// SQL Server returns the new key with OUTPUT INSERTED placed before VALUES, while SQLite and
// PostgreSQL append RETURNING. An empty column list becomes DEFAULT VALUES, and each value is a
// positional ? placeholder.
TEST(SqlDialectText, InsertsWithAndWithoutReturnedKey)
{
    const QString vyjezdy = QStringLiteral("Vyjezdy");
    const QString id = QStringLiteral("ID");

    EXPECT_EQ(sqlServer.insertReturning(vyjezdy, tripColumns, id),
              QStringLiteral("INSERT INTO [Vyjezdy] ([DS], [Od], [Do]) OUTPUT INSERTED.[ID] VALUES (?, ?, ?)"));
    EXPECT_EQ(sqlServer.insertReturning(vyjezdy, {}, id),
              QStringLiteral("INSERT INTO [Vyjezdy] OUTPUT INSERTED.[ID] DEFAULT VALUES"));
    EXPECT_EQ(sqlServer.insert(QStringLiteral("Material"), {QStringLiteral("MAT"), QStringLiteral("Nazev")}),
              QStringLiteral("INSERT INTO [Material] ([MAT], [Nazev]) VALUES (?, ?)"));
    EXPECT_EQ(sqlServer.insert(QStringLiteral("Nastav"), {}), QStringLiteral("INSERT INTO [Nastav] DEFAULT VALUES"));

    EXPECT_EQ(sqlite.insertReturning(vyjezdy, tripColumns, id),
              QStringLiteral("INSERT INTO `Vyjezdy` (`DS`, `Od`, `Do`) VALUES (?, ?, ?) RETURNING `ID`"));
    EXPECT_EQ(postgres.insertReturning(vyjezdy, {}, id),
              QStringLiteral("INSERT INTO \"vyjezdy\" DEFAULT VALUES RETURNING \"id\""));
    EXPECT_EQ(postgres.insert(QStringLiteral("Material"), {QStringLiteral("MAT")}),
              QStringLiteral("INSERT INTO \"material\" (\"mat\") VALUES (?)"));
}

// The column text is taken as already quoted and only gets a collation appended. SQLite gets no
// collation and returns it unchanged.
TEST(SqlDialectText, OrdersTextTheCzechWayWhereTheEngineCan)
{
    const QString column = QStringLiteral("[Jmeno]");
    EXPECT_EQ(sqlServer.orderByText(column), QStringLiteral("[Jmeno] COLLATE Czech_CI_AS"));
    EXPECT_EQ(postgres.orderByText(QStringLiteral("\"jmeno\"")), QStringLiteral("\"jmeno\" COLLATE \"cs-x-icu\""));
    EXPECT_EQ(sqlite.orderByText(QStringLiteral("\"Jmeno\"")), QStringLiteral("\"Jmeno\""));
}

// The table name is bound as a value, not quoted as an identifier. It is therefore unwrapped and,
// on PostgreSQL, folded to lower case to match how that catalog stores unquoted names.
TEST(SqlDialectText, AsksForGeneratedColumns)
{
    const SqlText server = sqlServer.generatedColumns(QStringLiteral("Vykony"));
    EXPECT_EQ(server.sql, QStringLiteral("SELECT name FROM sys.columns WHERE object_id = OBJECT_ID(?) AND is_computed = 1"));
    EXPECT_EQ(server.params, QVariantList{QStringLiteral("Vykony")});
    EXPECT_EQ(postgres.generatedColumns(QStringLiteral("Vykony")).params, QVariantList{QStringLiteral("vykony")});
    EXPECT_EQ(sqlite.generatedColumns(QStringLiteral("[Vykony]")).params, QVariantList{QStringLiteral("Vykony")});
}

// append adds text and values in order and returns the same SqlText, so calls chain. Appending
// plain text adds no value, and bind adds a value with no text.
TEST(SqlDialectText, AppendsTextWithItsValues)
{
    SqlText where{QStringLiteral("DS = ?"), {QStringLiteral("10")}};
    SqlText condition{QStringLiteral(" AND Od >= ?"), {42}};
    where.append(condition).append(QStringLiteral(" AND ")).bind(true);
    EXPECT_EQ(where.sql, QStringLiteral("DS = ? AND Od >= ? AND ?"));
    EXPECT_EQ(where.params, (QVariantList{QStringLiteral("10"), 42, true}));
}

// Date-times go to SQLite and PostgreSQL as storage text and to SQL Server as QDateTime. A date
// alone becomes midnight, a time alone sits on day zero, and SQLite receives booleans as the
// integers 1 and 0. Text and numbers pass unchanged.
TEST(SqlDialectValues, BindsValuesAsEachEngineReadsThem)
{
    const QDateTime trip = DateTime::make(QDate(2024, 1, 15), QTime(6, 30, 5, 250));
    const QString tripText = QStringLiteral("2024-01-15 06:30:05.250");
    const struct {
        const char *title;
        QVariant value;
        QVariant sqlite;
        QVariant postgres;
        QVariant sqlServer;
    } cases[] = {
        {"date-time", trip, tripText, tripText, trip},
        {"date alone", QDate(2024, 1, 15), QStringLiteral("2024-01-15 00:00:00.000"),
         QStringLiteral("2024-01-15 00:00:00.000"), DateTime::make(QDate(2024, 1, 15))},
        {"time of day on day 0", QTime(6, 30), QStringLiteral("1899-12-30 06:30:00.000"),
         QStringLiteral("1899-12-30 06:30:00.000"), DateTime::fromTime(QTime(6, 30))},
        {"Boolean", true, 1, true, true},
        {"false", false, 0, false, false},
        {"text", QStringLiteral("O'Brien"), QStringLiteral("O'Brien"), QStringLiteral("O'Brien"),
         QStringLiteral("O'Brien")},
        {"number", 12.5, 12.5, 12.5, 12.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // QVariant equality converts between types; the bound type matters as well.
        const auto expectBound = [&](const SqlDialect &dialect, const QVariant &expected) {
            const QVariant bound = dialect.toParam(c.value);
            EXPECT_EQ(bound, expected) << dialect.name().toStdString();
            EXPECT_EQ(bound.typeId(), expected.typeId()) << dialect.name().toStdString();
        };
        expectBound(sqlite, c.sqlite);
        expectBound(postgres, c.postgres);
        expectBound(sqlServer, c.sqlServer);
    }
}

TEST(SqlDialectValues, NullsStayNull)
{
    // Untyped nulls, typed nulls and an invalid QDateTime all bind as null on every engine. An
    // invalid date-time has no storage text, so it becomes null instead.
    const QVariant nulls[] = {QVariant(), QVariant(QMetaType::fromType<QDateTime>()),
                              QVariant(QMetaType::fromType<bool>()), QVariant(QDateTime())};
    for (const SqlDialect *dialect : {&sqlite, &postgres, &sqlServer})
        for (const QVariant &value : nulls)
            EXPECT_TRUE(dialect->toParam(value).isNull()) << dialect->name().toStdString() << ' ' << value.typeName();
}

TEST(SqlDialectValues, BindsWrittenNumbersForTextAndNumberColumns)
{
    // A number written in a condition stays text on SQLite and PostgreSQL. SQL Server gets a
    // LongLong for a whole number and a Double once a fraction appears.
    EXPECT_EQ(sqlite.numberParam(QStringLiteral("10")), QVariant(QStringLiteral("10")));
    EXPECT_EQ(postgres.numberParam(QStringLiteral("2.5")), QVariant(QStringLiteral("2.5")));

    const QVariant whole = sqlServer.numberParam(QStringLiteral("10"));
    EXPECT_EQ(whole.typeId(), QMetaType::LongLong);
    EXPECT_EQ(whole.toLongLong(), 10);
    const QVariant fraction = sqlServer.numberParam(QStringLiteral("2.5"));
    EXPECT_EQ(fraction.typeId(), QMetaType::Double);
    EXPECT_EQ(fraction.toDouble(), 2.5);
}

TEST(SqlDialectValues, ClassifiesSqlServerRefusalsByErrorNumber)
{
    // Only the native code is read. When several codes are joined by semicolons the later ones
    // count too, so 3621 before 2627 still gives DuplicateKey, while 547 and the empty code fall
    // to Other.
    const struct {
        const char *nativeCode;
        WriteFailure expected;
    } cases[] = {
        {"2627", WriteFailure::DuplicateKey},    // PRIMARY KEY / UNIQUE constraint
        {"2601", WriteFailure::DuplicateKey},    // unique index
        {"515", WriteFailure::MissingValue},     // NULL into NOT NULL
        {"3621;2627", WriteFailure::DuplicateKey}, // several diagnostics, "statement terminated" first
        {"547", WriteFailure::Other},            // foreign key
        {"", WriteFailure::Other},
    };
    for (const auto &c : cases) {
        const QSqlError error(QStringLiteral("QODBC: Unable to execute statement"), QStringLiteral("refused"),
                              QSqlError::StatementError, QString::fromLatin1(c.nativeCode));
        EXPECT_EQ(sqlServer.classify(error), c.expected) << c.nativeCode;
    }
}

// --- on real engines -----------------------------------------------------------

namespace {

// Each test runs on one engine at a time. The TestDatabase member is built from GetParam when the
// fixture is constructed, and SetUp opens connection_ on it. Tests create their tables through db_
// and read and write through connection_ and its dialect.
class ConnectionOnEngine : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // A required engine that is unreachable has failed already; a failed
        // test does not count as skipped, so stop before the body runs.
        ASSERT_FALSE(HasFailure()) << db_.skipReason().toStdString();
        DENIK_SKIP_UNLESS_AVAILABLE(db_);
        connection_ = db_.connect();
    }

    // Names are written unquoted in the schema, as ours is; "Do" is quoted
    // because it is a keyword on both engines.
    void createTrips()
    {
        // SQLite gets AUTOINCREMENT and PostgreSQL SERIAL, so keys grow with each insert. The NOT
        // NULL on DS and the UNIQUE pair supply the refusals ClassifiesRealRefusals needs. On
        // PostgreSQL "do" is written in lower case to match the lower-cased quoted name that
        // dialect produces.
        if (GetParam() == Engine::SQLite)
            db_.execute({QStringLiteral("CREATE TABLE Vyjezdy (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                        "DS VARCHAR(2) NOT NULL, Jmeno VARCHAR(40), Od DATETIME, \"Do\" DATETIME, "
                                        "Aktivni BOOLEAN, UNIQUE (DS, Jmeno))")});
        else
            db_.execute({QStringLiteral("CREATE TABLE Vyjezdy (ID SERIAL PRIMARY KEY, "
                                        "DS VARCHAR(2) NOT NULL, Jmeno VARCHAR(40), Od TIMESTAMP, \"do\" TIMESTAMP, "
                                        "Aktivni BOOLEAN, UNIQUE (DS, Jmeno))")});
    }

    // Taken from the open connection, so quoting and binding follow the engine under test.
    const SqlDialect &dialect() const { return connection_->dialect(); }

    // Values must come in the order DS, Jmeno, Od, Do, Aktivni, and each goes through toParam. The
    // ID is read from the row that RETURNING or OUTPUT yields. A missing row is only an EXPECT
    // failure because gtest's ASSERT needs a void function; value(0) then gives 0, which the
    // positive-key check in BoundValuesRoundTrip catches.
    qlonglong insertTrip(const QVariantList &values) const
    {
        SqlText insert{dialect().insertReturning(QStringLiteral("Vyjezdy"),
                                                 {QStringLiteral("DS"), QStringLiteral("Jmeno"), QStringLiteral("Od"),
                                                  QStringLiteral("Do"), QStringLiteral("Aktivni")},
                                                 QStringLiteral("ID")),
                       {}};
        for (const QVariant &value : values)
            insert.params << dialect().toParam(value);
        QSqlQuery query = connection_->exec(insert);
        EXPECT_TRUE(query.next());
        return query.value(0).toLongLong();
    }

    // Date-times come back as storage text from SQLite and as QDateTime from PostgreSQL.
    static QDateTime dateTimeOf(const QVariant &value)
    {
        // Unreadable text yields an invalid QDateTime, which fails the caller's equality check
        // instead of throwing. naive relabels a driver value as UTC so it compares with values
        // from make by wall clock.
        if (value.typeId() == QMetaType::QString)
            return DateTime::fromStorage(value.toString()).value_or(QDateTime());
        return DateTime::naive(value.toDateTime());
    }

    // db_ is declared before connection_, so connection_ is destroyed first, while its database
    // still exists.
    TestDatabase db_{GetParam()};
    std::unique_ptr<Connection> connection_;
};

// Names each instantiation after its engine, so test names show the engine instead of an index.
std::string engineLabel(const ::testing::TestParamInfo<Engine> &info)
{
    return testing_support::engineName(info.param).toStdString();
}

} // namespace

TEST_P(ConnectionOnEngine, BoundValuesRoundTrip)
{
    createTrips();
    const QDateTime od = DateTime::make(QDate(2024, 1, 15), QTime(6, 30, 5, 250));
    const QDateTime shiftEnd = DateTime::make(QDate(2024, 1, 16), QTime(6, 0));
    // The first row fills every column. The second leaves both date-times null and stores false,
    // so a stored false can be told from a null.
    const qlonglong first = insertTrip({QStringLiteral("10"), QStringLiteral("O'Brien"), od, shiftEnd, true});
    const qlonglong second = insertTrip({QStringLiteral("10"), QStringLiteral("Žluťoučký kůň"), QVariant(),
                                         QVariant(), false});
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);

    // Found by the bound text, which an apostrophe pasted into SQL would break.
    const QString select = QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %2 = ?")
                               .arg(dialect().quoteIdentifier(QStringLiteral("ID")),
                                    dialect().quoteIdentifier(QStringLiteral("Jmeno")),
                                    dialect().quoteIdentifier(QStringLiteral("Od")),
                                    dialect().quoteIdentifier(QStringLiteral("Do")),
                                    dialect().quoteIdentifier(QStringLiteral("Aktivni")),
                                    dialect().quoteIdentifier(QStringLiteral("Vyjezdy")));
    QSqlQuery obrien = connection_->exec(select, {QStringLiteral("O'Brien")});
    ASSERT_TRUE(obrien.next());
    EXPECT_EQ(obrien.value(0).toLongLong(), first);
    EXPECT_EQ(dateTimeOf(obrien.value(2)), od);
    EXPECT_EQ(dateTimeOf(obrien.value(3)), shiftEnd);
    EXPECT_TRUE(obrien.value(4).toBool());
    EXPECT_FALSE(obrien.next());

    QSqlQuery horse = connection_->exec(select, {QStringLiteral("Žluťoučký kůň")});
    ASSERT_TRUE(horse.next());
    EXPECT_EQ(horse.value(0).toLongLong(), second);
    EXPECT_EQ(horse.value(1).toString(), QStringLiteral("Žluťoučký kůň"));
    EXPECT_TRUE(horse.value(2).isNull());
    EXPECT_FALSE(horse.value(4).toBool());
    EXPECT_FALSE(horse.value(4).isNull());

    // Date-times compare as date-times on the server: only the first trip started before 7:00.
    QSqlQuery early = connection_->exec(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 < ?")
            .arg(dialect().quoteIdentifier(QStringLiteral("Vyjezdy")), dialect().quoteIdentifier(QStringLiteral("Od"))),
        {dialect().toParam(DateTime::make(QDate(2024, 1, 15), QTime(7, 0)))});
    ASSERT_TRUE(early.next());
    // Only the first row counts: 6:30:05.250 is before 7:00, and the second row's null Od never
    // compares true. On SQLite both sides are storage text, and its fixed field widths make text
    // order follow time order.
    EXPECT_EQ(early.value(0).toInt(), 1);
}

TEST_P(ConnectionOnEngine, WrittenNumbersCompareWithTextAndNumberColumns)
{
    // The count of 1 for ID > 1 holds because the fresh table hands out keys 1 and 2. Only the
    // first row has DS "10".
    createTrips();
    insertTrip({QStringLiteral("10"), QStringLiteral("A"), QVariant(), QVariant(), true});
    insertTrip({QStringLiteral("20"), QStringLiteral("B"), QVariant(), QVariant(), true});
    const QString ds = dialect().quoteIdentifier(QStringLiteral("DS"));
    const QString id = dialect().quoteIdentifier(QStringLiteral("ID"));
    const QString table = dialect().quoteIdentifier(QStringLiteral("Vyjezdy"));

    // "DS=10": the text column against a number written in a condition.
    QSqlQuery text = connection_->exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, ds),
                                       {dialect().numberParam(QStringLiteral("10"))});
    ASSERT_TRUE(text.next());
    EXPECT_EQ(text.value(0).toInt(), 1);

    // "ID>1": the integer column compares as a number, not as text.
    QSqlQuery number = connection_->exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 > ?").arg(table, id),
                                         {dialect().numberParam(QStringLiteral("1"))});
    ASSERT_TRUE(number.next());
    EXPECT_EQ(number.value(0).toInt(), 1);
}

TEST_P(ConnectionOnEngine, ClassifiesRealRefusals)
{
    createTrips();
    const qlonglong novak = insertTrip({QStringLiteral("10"), QStringLiteral("Novák"), QVariant(), QVariant(), true});
    const QString insert = dialect().insert(QStringLiteral("Vyjezdy"), {QStringLiteral("DS"), QStringLiteral("Jmeno")});
    const QString insertWithKey = dialect().insert(
        QStringLiteral("Vyjezdy"), {QStringLiteral("ID"), QStringLiteral("DS"), QStringLiteral("Jmeno")});

    // Each statement breaks one rule of the table createTrips builds: a reused unique pair, a
    // reused key of the row just inserted, a NULL DS, and a table that does not exist. tryExec
    // reports failure by returning false instead of throwing, which leaves the refusal in
    // lastError for classify.
    const struct {
        const char *title;
        SqlText statement;
        WriteFailure expected;
    } cases[] = {
        {"duplicate unique key", {insert, {QStringLiteral("10"), QStringLiteral("Novák")}}, WriteFailure::DuplicateKey},
        {"duplicate primary key", {insertWithKey, {novak, QStringLiteral("20"), QStringLiteral("Svoboda")}},
         WriteFailure::DuplicateKey},
        {"missing value", {insert, {QVariant(), QStringLiteral("Dvořák")}}, WriteFailure::MissingValue},
        {"unknown table", {QStringLiteral("INSERT INTO nikde (a) VALUES (?)"), {1}}, WriteFailure::Other},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh query for each case, so lastError belongs to this statement alone.
        QSqlQuery query(connection_->database());
        ASSERT_FALSE(connection_->tryExec(query, c.statement));
        EXPECT_EQ(dialect().classify(query.lastError()), c.expected)
            << "native code " << query.lastError().nativeErrorCode().toStdString() << ": "
            << query.lastError().text().toStdString();
    }
}

TEST_P(ConnectionOnEngine, FindsGeneratedColumns)
{
    // On SQLite both the VIRTUAL and the STORED generated columns must be reported. PostgreSQL has
    // only a stored one here; Dvakrat, commented 'computed', must count as generated, while
    // Poznamka, with another comment, must not.
    if (GetParam() == Engine::SQLite)
        db_.execute({QStringLiteral("CREATE TABLE Vykony (ID INTEGER PRIMARY KEY, a INTEGER, "
                                    "Ujeto INTEGER GENERATED ALWAYS AS (a+1) VIRTUAL, "
                                    "Dvakrat INTEGER GENERATED ALWAYS AS (a*2) STORED)")});
    else // a column the table's trigger fills is named so by its comment
        db_.execute({QStringLiteral("CREATE TABLE Vykony (ID SERIAL PRIMARY KEY, a INTEGER, "
                                    "Ujeto INTEGER GENERATED ALWAYS AS (a+1) STORED, "
                                    "Dvakrat INTEGER, Poznamka TEXT)"),
                     QStringLiteral("COMMENT ON COLUMN Vykony.Dvakrat IS 'computed'"),
                     QStringLiteral("COMMENT ON COLUMN Vykony.Poznamka IS 'jen poznámka'")});
    // Another table's generated column must not show.
    db_.execute({QStringLiteral("CREATE TABLE Jine (a INTEGER, b INTEGER GENERATED ALWAYS AS (a) STORED)")});

    // Names are lowered before comparing because PostgreSQL reports unquoted names folded. They
    // are sorted because the query sets no order.
    QSqlQuery query = connection_->exec(dialect().generatedColumns(QStringLiteral("Vykony")));
    QStringList names;
    while (query.next())
        names << query.value(0).toString().toLower();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("dvakrat"), QStringLiteral("ujeto")}));
}

TEST_P(ConnectionOnEngine, TellsWhetherATableHasAColumn)
{
    db_.execute({QStringLiteral("CREATE TABLE Vyjezdy (ID INTEGER PRIMARY KEY, RowVer INTEGER, Stary INTEGER)"),
                 QStringLiteral("CREATE TABLE Jine (Navic INTEGER)")});
    if (GetParam() != Engine::SQLite) // a dropped column is gone for good
        db_.execute({QStringLiteral("ALTER TABLE Vyjezdy DROP COLUMN Stary")});
    const struct {
        const char *table;
        const char *column;
        bool present;
    } cases[] = {
        {"Vyjezdy", "RowVer", true}, {"vyjezdy", "rowver", true},  {"Vyjezdy", "Navic", false},
        {"Jine", "RowVer", false},   {"Chybi", "RowVer", false},   {"Vyjezdy", "Vyjezdy", false},
    };
    for (const auto &c : cases) {
        // A returned row means the column exists, and names match regardless of case. A column of
        // another table, a missing table, and the table's own name all give no row.
        QSqlQuery query = connection_->exec(dialect().columnExists(QString::fromUtf8(c.table), QString::fromUtf8(c.column)));
        EXPECT_EQ(query.next(), c.present) << c.table << "." << c.column;
    }
    // On PostgreSQL, Stary must not be reported after its drop, even though the table once had it.
    if (GetParam() != Engine::SQLite) {
        QSqlQuery query = connection_->exec(dialect().columnExists(QStringLiteral("Vyjezdy"), QStringLiteral("Stary")));
        EXPECT_FALSE(query.next());
    }
}

TEST_P(ConnectionOnEngine, FailedStatementCarriesTheProviderTextAndTheStatement)
{
    const QString statement = QStringLiteral("SELECT * FROM chybejici_tabulka WHERE a = ?");
    // exec throws dataset::Error on failure. Its message must carry the statement text together
    // with the engine's own wording.
    try {
        connection_->exec(statement, {1});
        FAIL() << "the statement ran";
    } catch (const dataset::Error &e) {
        EXPECT_TRUE(e.message().contains(statement)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(GetParam() == Engine::SQLite ? QStringLiteral("no such table")
                                                                      : QStringLiteral("does not exist")))
            << e.message().toStdString();
    }
}

TEST_P(ConnectionOnEngine, TransactionsCommitAndRollBack)
{
    createTrips();
    const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(dialect().quoteIdentifier(QStringLiteral("Vyjezdy")));
    // Returns -1 when the count gives no row, so a broken query cannot pass as an empty table.
    const auto rows = [&] {
        QSqlQuery query = connection_->exec(count);
        return query.next() ? query.value(0).toInt() : -1;
    };

    connection_->begin();
    insertTrip({QStringLiteral("10"), QStringLiteral("A"), QVariant(), QVariant(), true});
    connection_->rollback();
    EXPECT_EQ(rows(), 0);

    connection_->begin();
    insertTrip({QStringLiteral("10"), QStringLiteral("B"), QVariant(), QVariant(), true});
    connection_->commit();
    EXPECT_EQ(rows(), 1);

    // A second workstation sees the committed row.
    auto other = db_.connect();
    QSqlQuery seen = other->exec(count);
    ASSERT_TRUE(seen.next());
    EXPECT_EQ(seen.value(0).toInt(), 1);
}

TEST_P(ConnectionOnEngine, EachConnectionHasItsOwnNameAndRemovesIt)
{
    // Each Connection registers its QSqlDatabase under a name of its own, and leaving the inner
    // scope removes that name. close and open then act on the same object, and exec on a closed
    // connection throws dataset::Error.
    const QString mine = connection_->database().connectionName();
    QString other;
    {
        auto second = db_.connect();
        other = second->database().connectionName();
        EXPECT_NE(other, mine);
        EXPECT_TRUE(QSqlDatabase::contains(other));
    }
    EXPECT_FALSE(QSqlDatabase::contains(other));
    EXPECT_TRUE(connection_->isOpen());
    EXPECT_TRUE(connection_->exec(QStringLiteral("SELECT 1")).next());

    connection_->close();
    EXPECT_FALSE(connection_->isOpen());
    EXPECT_THROW(connection_->exec(QStringLiteral("SELECT 1")), dataset::Error);
    connection_->open();
    EXPECT_TRUE(connection_->exec(QStringLiteral("SELECT 1")).next());
}

// Only SQLite and PostgreSQL run these tests; SQL Server is checked through the text tests above.
INSTANTIATE_TEST_SUITE_P(Engines, ConnectionOnEngine, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineLabel);

TEST(SqliteConnection, OpensInWalModeWithForeignKeys)
{
    TestDatabase db(Engine::SQLite);
    auto connection = db.connect();
    QSqlQuery journal = connection->exec(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(journal.next());
    EXPECT_EQ(journal.value(0).toString(), QStringLiteral("wal"));
    QSqlQuery foreignKeys = connection->exec(QStringLiteral("PRAGMA foreign_keys"));
    ASSERT_TRUE(foreignKeys.next());
    EXPECT_EQ(foreignKeys.value(0).toInt(), 1);
    QSqlQuery synchronous = connection->exec(QStringLiteral("PRAGMA synchronous"));
    ASSERT_TRUE(synchronous.next());
    EXPECT_EQ(synchronous.value(0).toInt(), 1); // NORMAL
}

TEST(SqliteConnection, UnopenableFileNamesTheEngineAndTheReason)
{
    ConnectionInfo info;
    info.engine = Engine::SQLite;
    info.dataSource = QStringLiteral("/nonexistent-folder/denik.sqlite");
    info.createIfMissing = true; // even so: the folder is not there
    Connection connection(info);
    try {
        // The message must start with a fixed prefix naming the engine, followed by SQLite's own
        // text, and the connection must stay closed.
        connection.open();
        FAIL() << "opened";
    } catch (const dataset::Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nelze se připojit k databázi (SQLite): "))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("unable to open database file"))) << e.message().toStdString();
    }
    EXPECT_FALSE(connection.isOpen());
}

TEST(PostgresConnection, ClosedPortFailsWithTheProviderText)
{
    ConnectionInfo info;
    info.engine = Engine::PostgreSQL;
    info.dataSource = QStringLiteral("127.0.0.1");
    info.port = 1; // nothing listens there
    info.database = QStringLiteral("denik");
    info.user = QStringLiteral("postgres");
    Connection connection(info);
    try {
        // The same prefix, now naming PostgreSQL, must precede the driver's own "Connection
        // refused" text.
        connection.open();
        FAIL() << "connected to a closed port";
    } catch (const dataset::Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nelze se připojit k databázi (PostgreSQL): ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Connection refused"))) << e.message().toStdString();
    }
}
