// The client-side filter and the engine's WHERE read a condition alike: for
// every filter text, the rows the evaluation selects are the rows the
// rendered SQL selects, on SQLite and on PostgreSQL.

#include "dataset/condition.h"
#include "dataset/connection.h"
#include "dataset/datetime.h"
#include "dataset/error.h"
#include "testdb.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSqlRecord>
#include <set>
#include <vector>

using dataset::Condition;
using dataset::DateTime;
using dataset::Engine;
using testing_support::TestDatabase;

namespace {

using Ids = std::set<int>;
using Row = QHash<QString, QVariant>; // lower-case field name -> value

// Builds a date-time from calendar parts through DateTime::make, with the time parts defaulting to
// zero, so at(2008, 12, 1) is midnight and at(2008, 12, 1, 6) is 6:00:00.000.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return DateTime::make(QDate(year, month, day), QTime(hour, minute, second, msec));
}

// The same declarations on both engines: SQLite keeps Datum as storage text
// and DISP as 0/1 under them, PostgreSQL as timestamp and boolean.
const QStringList Schema = {
    QStringLiteral("CREATE TABLE Vyjezdy (ID integer PRIMARY KEY, DS varchar(2), DSP varchar(2), "
                   "Zaznam integer, DISP boolean, Datum timestamp, Userr varchar(20), OBlast integer, "
                   "VV integer, Mesic integer, OsCislo varchar(4))"),
    QStringLiteral("CREATE TABLE Vykony (VyjezdID integer, cSilnice integer)"),
};

// The order here is the order of each Shift::values list. It drives both the INSERT column list
// and the SELECT list in readRows, so a column added here needs a value in every shift at the same
// position.
const QStringList Columns = {
    QStringLiteral("ID"),     QStringLiteral("DS"), QStringLiteral("DSP"),   QStringLiteral("Zaznam"),
    QStringLiteral("DISP"),   QStringLiteral("Datum"), QStringLiteral("Userr"), QStringLiteral("OBlast"),
    QStringLiteral("VV"),     QStringLiteral("Mesic"), QStringLiteral("OsCislo"),
};

// A default QVariant reports isNull(), so it is bound as SQL NULL, and the client evaluation sees
// it as a null field.
const QVariant Null;

// One Vyjezdy row plus at most one matching Vykony row, so the LEFT JOIN in from() never yields
// more than one row per shift.
struct Shift {
    // The first element is the ID; tests take it with values.front() to name rows in the expected
    // sets.
    QVariantList values; // in the order of Columns
    // Leaving it null means no Vykony row is written, so the LEFT JOIN gives a null cSilnice;
    // shift 4 is the only such row, which is why "cSilnice IS NULL" selects {4}.
    QVariant cSilnice;   // no Vykony row when null
};

// Rows on the edges the filters test: 6:00 against 5:59, "05"/"5"/"9"/"10"
// as codes, nulls, milliseconds, apostrophes and a name that reads as SQL.
std::vector<Shift> shifts()
{
    // Codes kept as text, so "05", "5", "9" and "10" stay distinct and sort as strings. "9" sorts
    // after "10", while "5" matches no stored DS.
    const QString s[] = {QStringLiteral("10"), QStringLiteral("05"), QStringLiteral("9"), QStringLiteral("01"),
                         QStringLiteral("1")};
    // Most shifts store "0042", but shift 2 stores "42", so comparing OsCislo with 42 as text
    // selects only shift 2.
    const QString code42 = QStringLiteral("0042");
    return {
        {{1, s[0], s[0], 5, true, at(2008, 12, 1, 6), QStringLiteral("Novák"), 1, 3, 12, code42}, 2},
        {{2, s[0], s[1], 5, false, at(2008, 12, 1, 5, 59), QStringLiteral("O'Brien"), 2, 1, 12,
          QStringLiteral("42")}, 0},
        {{3, s[1], s[1], 3, true, at(2008, 12, 2, 5, 59), QStringLiteral("novák"), 1, 3, 12, code42}, 1},
        {{4, s[1], Null, 5, Null, at(2008, 12, 2, 6), QStringLiteral("x' OR '1'='1"), Null, 3, 12, code42}, Null},
        {{5, s[2], s[0], 7, false, at(2008, 11, 30, 23, 59, 59), QStringLiteral("Černý"), 1, 2, 11,
          QStringLiteral("0007")}, 4},
        {{6, Null, s[0], 5, true, at(2008, 12, 31), QStringLiteral("Dvořák"), 1, 3, 12, Null}, 3},
        {{7, s[0], s[0], Null, true, at(2008, 12, 31, 23, 59, 59, 500), Null, 1, Null, 12, code42}, 5},
        {{8, s[0], s[0], 5, true, Null, QStringLiteral("Ševčík"), 3, 3, Null, code42}, 0},
        {{9, s[3], s[3], 1, false, at(2009, 1, 1), QStringLiteral("O'Brien"), 1, 3, 1, code42}, 1},
        {{10, s[0], s[4], 5, false, at(2008, 12, 1), QStringLiteral("a"), 1, 3, 12, code42}, 2},
    };
}

// The expected set lists the shift IDs, taken from the first value of each Shift, that both
// evaluations must return.
struct FilterCase {
    const char *text;
    Ids expected;
};

const std::vector<FilterCase> &filters()
{
    // Built once and shared by every engine instance. Each expected set follows from the rows in
    // shifts(). For example, "DS<10" compares as text: "05" (shifts 3, 4) and "01" (shift 9) sort
    // before "10", while "9" (shift 5) sorts after it, and null DS (shift 6) is unknown, giving
    // {3, 4, 9}.
    static const std::vector<FilterCase> cases = {
        // Filters as the program builds them.
        {"DS='10'", {1, 2, 7, 8, 10}},
        {"DISP=True and DS='05'", {3}},
        {"ID=7", {7}},
        {"ID=17", {}},
        {"Userr='O''Brien'", {2, 9}},
        {"Datum>='1.12.2008'", {1, 2, 3, 4, 6, 7, 9, 10}},
        {"(Datum>='1.12.2008 6:00:00') AND (DS<>10)", {3, 4, 9}},
        {"(Datum>='1.12.2008 6:00:00') AND (Datum<='2.12.2008 5:59:00') AND (DS=10)", {1}},
        {"((Vyjezdy.zaznam=5) AND (Vyjezdy.DS=10) AND (  Vykony.cSilnice>0) )", {1, 10}},
        {"(Datum>='1.12.2008' AND Datum<='31.12.2008') and DS=10", {1, 2, 10}},
        {"Vyjezdy.OBlast=1", {1, 3, 5, 6, 7, 9, 10}},
        {"VV=3", {1, 3, 4, 6, 8, 9, 10}},
        {"Mesic=12 AND OsCislo='0042'", {1, 3, 4, 7, 10}},
        // An unquoted code compares as the text column it is.
        {"DS=10", {1, 2, 7, 8, 10}},
        {"10=DS", {1, 2, 7, 8, 10}},
        {"DS=05", {3, 4}},
        {"DS=5", {}},
        {"DS<10", {3, 4, 9}},
        {"OsCislo=42", {2}},
        // Dates and times against the stored date-times.
        {"Datum<='31.12.2008 23:59:59'", {1, 2, 3, 4, 5, 6, 10}},
        {"Datum>='6:00:00'", {1, 2, 3, 4, 5, 6, 7, 9, 10}},
        {"'1.12.2008 6:00'<=Datum", {1, 3, 4, 6, 7, 9}},
        {"Datum IS NULL OR Datum<'1.12.2008'", {5, 8}},
        {"[Datum]='2.12.2008 6:00:00'", {4}},
        // Three-valued logic.
        {"NOT DS='10'", {3, 4, 5, 9}},
        {"DS='10' OR DS IS NULL", {1, 2, 6, 7, 8, 10}},
        {"NOT (DS='10' AND Zaznam=99)", {1, 2, 3, 4, 5, 6, 8, 9, 10}},
        {"NOT (DS='10' OR Zaznam=99)", {3, 4, 5, 9}},
        {"DS<>'10' OR Zaznam=5", {1, 2, 3, 4, 5, 6, 8, 9, 10}},
        {"DS IS NOT NULL and DISP is null", {4}},
        {"cSilnice IS NULL", {4}},
        {"DS = NULL", {}},
        {"NOT DS = NULL", {}},
        {"DS=DSP", {1, 3, 7, 8, 9}},
        {"DS<>DSP", {2, 5, 10}},
        // Precedence and letter case.
        {"DS='05' OR DS='10' AND Zaznam=3", {3, 4}},
        {"NOT DS='05' AND Zaznam=5", {1, 2, 8, 10}},
        {"NOT NOT DS='05'", {3, 4}},
        {"ds='10' aNd disp=tRUE", {1, 7, 8}},
        {"NOT DISP=False", {1, 3, 6, 7, 8}},
        {"DISP=1", {1, 3, 6, 7, 8}},
        {"[Vyjezdy].[DS]='10' AND \"Zaznam\"=5", {1, 2, 8, 10}},
        {"cSilnice>=1 AND cSilnice<=2", {1, 3, 9, 10}},
        {"Zaznam>-1 AND Zaznam<=5", {1, 2, 3, 4, 6, 8, 9, 10}},
        {"ID='7'", {7}},
        // Texts: ordinal, case-sensitive; apostrophes and SQL inside quotes are data.
        {"Userr>='a'", {3, 4, 5, 8, 10}},
        {"Userr='novák'", {3}},
        {"Userr='Ševčík' OR Userr='Černý'", {5, 8}},
        {"Userr='x'' OR ''1''=''1'", {4}},
        {"Userr='O''Brien'' OR ''1''=''1'", {}},
        {"Userr='''; DROP TABLE Vyjezdy; --'", {}},
        {"DS=''' OR 1=1 --'", {}},
        // Literals on both sides.
        {"1=1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"'a'='b'", {}},
    };
    return cases;
}

// Parameterised by engine; SetUp gives each test its own TestDatabase with the schema and the ten
// shifts loaded.
class FilterEngines : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<TestDatabase>(GetParam());
        DENIK_SKIP_UNLESS_AVAILABLE(*db_);
        // The tables must exist before connect() and insertShifts(), which writes through
        // connection_ and so needs it set first.
        db_->execute(Schema);
        connection_ = db_->connect();
        insertShifts();
    }

    // One "?" per entry in Columns keeps the placeholders aligned with each values list. Vyjezdy
    // values pass through the dialect's toParam before binding. The Vykony values, the shift ID
    // and cSilnice, are bound as they are.
    void insertShifts() const
    {
        const auto &dialect = connection_->dialect();
        QStringList marks;
        for (qsizetype i = 0; i < Columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insertShift = QStringLiteral("INSERT INTO Vyjezdy (%1) VALUES (%2)")
                                        .arg(Columns.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        const QString insertWork = QStringLiteral("INSERT INTO Vykony (VyjezdID, cSilnice) VALUES (?, ?)");
        for (const Shift &shift : shifts()) {
            QVariantList params;
            for (const QVariant &value : shift.values)
                params << dialect.toParam(value);
            connection_->exec(insertShift, params);
            if (!shift.cSilnice.isNull())
                connection_->exec(insertWork, {shift.values.front(), shift.cSilnice});
        }
    }

    // Shared by readRows and selectedByEngine, so the client and the engine see the same joined
    // rows, including shifts without a Vykony row.
    QString from() const
    {
        return QStringLiteral(" FROM Vyjezdy LEFT JOIN Vykony ON Vykony.VyjezdID = Vyjezdy.ID");
    }

    // Every row with its values as the data layer hands them out.
    std::vector<std::pair<int, Row>> readRows() const
    {
        // The date-time as storage text on both engines, so the reading
        // does not depend on the driver's idea of time zones.
        const QString datum = GetParam() == Engine::PostgreSQL
            ? QStringLiteral("to_char(Datum, 'YYYY-MM-DD HH24:MI:SS.MS') AS Datum")
            : QStringLiteral("Datum");
        // Every Columns entry is qualified with Vyjezdy except Datum, which is replaced by the
        // engine-specific expression above; cSilnice comes from the join.
        QStringList select;
        for (const QString &column : Columns)
            select << (column == QLatin1String("Datum") ? datum : QStringLiteral("Vyjezdy.") + column);
        select << QStringLiteral("cSilnice");
        QSqlQuery query = connection_->exec(QStringLiteral("SELECT ") + select.join(QLatin1String(", ")) + from());
        std::vector<std::pair<int, Row>> rows;
        while (query.next()) {
            const QSqlRecord record = query.record();
            Row row;
            // Keys are lower-cased so lookups do not depend on how each engine reports column-name
            // case; the field accessor lower-cases the asked name to match.
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i).toLower(), record.value(i));
            convert(row);
            rows.emplace_back(row.value(QStringLiteral("id")).toInt(), row);
        }
        return rows;
    }

    // Gives both engines the same value types. Datum text is parsed by DateTime::fromStorage, and
    // text it cannot parse becomes an invalid QDateTime. A null Datum becomes a null QVariant
    // typed as QDateTime. A non-null DISP, which may be 0/1 on SQLite, becomes a bool, and a null
    // DISP stays null.
    static void convert(Row &row)
    {
        QVariant &datum = row[QStringLiteral("datum")];
        datum = datum.isNull() ? QVariant(QMetaType::fromType<QDateTime>())
                               : QVariant(DateTime::fromStorage(datum.toString()).value_or(QDateTime()));
        QVariant &disp = row[QStringLiteral("disp")];
        if (!disp.isNull())
            disp = disp.toBool();
    }

    // Evaluates the condition row by row in process. The accessor throws dataset::Error for a name
    // missing from the row, so a filter naming an unknown field fails the test instead of silently
    // matching nothing.
    Ids selectedByClient(const Condition &condition) const
    {
        Ids ids;
        for (const auto &[id, row] : readRows()) {
            const auto field = [&row = row](const QString &name) {
                const auto it = row.constFind(name.toLower());
                if (it == row.constEnd())
                    throw dataset::Error(QStringLiteral("Neznámé pole %1").arg(name));
                return *it;
            };
            if (condition.matches(field))
                ids.insert(id);
        }
        return ids;
    }

    Ids selectedByEngine(const Condition &condition) const
    {
        // The rendered text goes after WHERE, and its params are handed to exec alongside the
        // query, so the engine gets the same condition the client evaluated.
        const dataset::SqlText where = condition.toSql(connection_->dialect());
        QSqlQuery query = connection_->exec(QStringLiteral("SELECT Vyjezdy.ID") + from()
                                                + QStringLiteral(" WHERE ") + where.sql,
                                            where.params);
        Ids ids;
        // A std::set collapses any repeated IDs, so the comparison is on which rows were selected,
        // not how often.
        while (query.next())
            ids.insert(query.value(0).toInt());
        return ids;
    }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<dataset::Connection> connection_;
};

TEST_P(FilterEngines, ClientAndEngineSelectTheSameRows)
{
    // Confirms the join neither drops nor duplicates shifts before any filter is compared; ASSERT
    // stops the test if the row set itself is off.
    ASSERT_EQ(readRows().size(), shifts().size());
    for (const auto &filter : filters()) {
        // Labels every failure below with the filter text, since one test runs all cases.
        SCOPED_TRACE(filter.text);
        const Condition condition = Condition::parse(QString::fromUtf8(filter.text));
        EXPECT_EQ(selectedByClient(condition), filter.expected);
        EXPECT_EQ(selectedByEngine(condition), filter.expected);
    }
}

// Reading the rows afterwards, and still counting ten, shows the quoted DELETE was treated as a
// text value and not run.
TEST_P(FilterEngines, InjectionInsideQuotesLeavesTheTableIntact)
{
    const Condition condition = Condition::parse(QStringLiteral("Userr='''; DELETE FROM Vyjezdy; --'"));
    EXPECT_TRUE(selectedByEngine(condition).empty());
    EXPECT_EQ(readRows().size(), shifts().size());
}

// The expected set is built from the shift IDs. The engine path uses a default Condition, the
// client path a blank parse, and both must select all ten shifts.
TEST_P(FilterEngines, EmptyConditionSelectsEveryRow)
{
    Ids all;
    for (const Shift &shift : shifts())
        all.insert(shift.values.front().toInt());
    EXPECT_EQ(selectedByEngine(Condition()), all);
    EXPECT_EQ(selectedByClient(Condition::parse(QStringLiteral(" "))), all);
}

// Runs every test once per engine; the name generator puts the engine name into each test name so
// failures show which engine diverged.
INSTANTIATE_TEST_SUITE_P(Engines, FilterEngines, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine> &info) {
                             return testing_support::engineName(info.param).toStdString();
                         });

} // namespace
