/*
 * Tests for dataset::Condition, the filter language: parsing a text, evaluating it against a row,
 * comparing values across types, refusing anything outside the grammar with a Czech message, and
 * rendering it to SQL per dialect with literals bound as parameters. Evaluation tests use a Row
 * whose reader matches field names case-insensitively and throws on an unknown name. Rendering
 * tests compare the SQL text with a typed description of each parameter. The last suite runs a
 * shared list of hostile conditions through each dataset path that takes a condition, on SQLite
 * and PostgreSQL. It checks that table counts stay the same and that no shown row holds the PASS
 * table's value.
 */
#include "dataset/condition.h"
#include "dataset/dataset.h"
#include "dataset/datetime.h"
#include "dataset/error.h"
#include "hostileconditions.h"
#include "testdb.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QPoint>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

using dataset::Condition;
using dataset::DateTime;
using dataset::Engine;
using dataset::SqlDialect;

// These overloads give gtest readable failure output: a QString prints in quotes and a QStringList
// prints as a bracketed, comma-joined list.
static void PrintTo(const QString &value, std::ostream *os)
{
    *os << '"' << value.toStdString() << '"';
}

static void PrintTo(const QStringList &value, std::ostream *os)
{
    *os << '[' << value.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

// Builds the value through DateTime::make. Omitted parts default to zero, so at(2008, 12, 1) is
// midnight of that day.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return DateTime::make(QDate(year, month, day), QTime(hour, minute, second, msec));
}

// ---------------------------------------------------------------------------
// Evaluation against a row

using Values = std::vector<std::pair<QString, QVariant>>;

// A row of the shift book: the fields the program's filters read.
class Row {
public:
    // Starts from a fixed row and applies the changes on top. Keys are lower-cased here and in
    // reader, so "DS" and "ds" name one field and a change replaces its default.
    explicit Row(const Values &changes = {})
    {
        values_ = {
            {QStringLiteral("id"), 17},
            {QStringLiteral("ds"), QStringLiteral("10")},
            {QStringLiteral("dsp"), QStringLiteral("10")},
            {QStringLiteral("disp"), true},
            {QStringLiteral("datum"), at(2008, 12, 1, 6)},
            {QStringLiteral("userr"), QStringLiteral("O'Brien")},
            {QStringLiteral("zaznam"), qlonglong(5)},
            {QStringLiteral("csilnice"), 3},
            {QStringLiteral("oblast"), 1},
            {QStringLiteral("vv"), 3},
            {QStringLiteral("mesic"), 12},
            {QStringLiteral("oscislo"), QStringLiteral("0042")},
            {QStringLiteral("poznámka"), QStringLiteral("č")},
        };
        for (const auto &[name, value] : changes)
            values_.insert(name.toLower(), value);
    }

    // The lambda captures this, so the Row must outlive every call of the reader. checkEvaluation
    // keeps it alive for the whole matches call.
    Condition::FieldReader reader() const
    {
        return [this](const QString &name) {
            const auto it = values_.constFind(name.toLower());
            // An unknown name throws dataset::Error; UnknownFieldFailsOnEveryRow relies on this.
            if (it == values_.constEnd())
                throw dataset::Error(QStringLiteral("Neznámé pole %1").arg(name));
            return *it;
        };
    }

private:
    QHash<QString, QVariant> values_;
};

// A typed null: isNull() is true but its type is QString. ThreeValuedLogicAndNull checks that it
// and an untyped QVariant() both count as NULL.
const QVariant Null = QVariant(QMetaType::fromType<QString>());

struct EvalCase {
    const char *text;
    Values changes;
    bool expected;
};

void checkEvaluation(const std::vector<EvalCase> &cases)
{
    for (const auto &c : cases) {
        const Row row(c.changes);
        QStringList changed;
        // The trace lists each change, with "null" for null values (e.g. "DS=null"), so a failing
        // case names the row it ran on.
        for (const auto &[name, value] : c.changes)
            changed << name + QLatin1Char('=') + (value.isNull() ? QStringLiteral("null") : value.toString());
        SCOPED_TRACE(std::string(c.text) + "  with " + changed.join(QStringLiteral(", ")).toStdString());
        EXPECT_EQ(Condition::parse(QString::fromUtf8(c.text)).matches(row.reader()), c.expected);
    }
}

// A comparison with a NULL field is never true, so DS='10' fails when DS is Null. ID=17 matches
// 17.0 numerically but not 170. A bare date such as '1.12.2008' means midnight, so 23:59:59.999 of
// the day before falls outside. Qualifiers such as Vyjezdy. are ignored when the row is read.
TEST(ConditionEvaluation, FiltersTheProgramBuilds)
{
    checkEvaluation({
        {"DS='10'", {}, true},
        {"DS='10'", {{"DS", "05"}}, false},
        {"DS='10'", {{"DS", Null}}, false},
        {"DISP=True and DS='05'", {{"DS", "05"}}, true},
        {"DISP=True and DS='05'", {{"DS", "05"}, {"DISP", false}}, false},
        {"DISP=True and DS='05'", {{"DS", "05"}, {"DISP", QVariant(QMetaType::fromType<bool>())}}, false},
        {"ID=17", {}, true},
        {"ID=17", {{"ID", 17.0}}, true},
        {"ID=17", {{"ID", 170}}, false},
        {"Userr='O''Brien'", {}, true},
        {"Userr='O''Brien'", {{"Userr", "O''Brien"}}, false},
        {"Userr='o''brien'", {}, false},
        {"Datum>='1.12.2008'", {{"Datum", at(2008, 12, 1)}}, true},
        {"Datum>='1.12.2008'", {{"Datum", at(2008, 11, 30, 23, 59, 59, 999)}}, false},
        {"(Datum>='1.12.2008 6:00:00') AND (DS<>10)", {{"DS", "05"}}, true},
        {"(Datum>='1.12.2008 6:00:00') AND (DS<>10)", {{"DS", "05"}, {"Datum", at(2008, 12, 1, 5, 59)}}, false},
        {"(Datum>='1.12.2008 6:00:00') AND (DS<>10)", {{"DS", Null}}, false},
        {"(Datum>='1.12.2008 6:00:00') AND (Datum<='2.12.2008 5:59:00') AND (DS=10)",
         {{"Datum", at(2008, 12, 2, 5, 59)}}, true},
        {"(Datum>='1.12.2008 6:00:00') AND (Datum<='2.12.2008 5:59:00') AND (DS=10)",
         {{"Datum", at(2008, 12, 2, 5, 59, 1)}}, false},
        {"((Vyjezdy.zaznam=5) AND (Vyjezdy.DS=10) AND (  Vykony.cSilnice>0) )", {}, true},
        {"((Vyjezdy.zaznam=5) AND (Vyjezdy.DS=10) AND (  Vykony.cSilnice>0) )", {{"cSilnice", 0}}, false},
        {"(Datum>='1.12.2008' AND Datum<='31.12.2008') and DS=10", {{"Datum", at(2008, 12, 31)}}, true},
        {"(Datum>='1.12.2008' AND Datum<='31.12.2008') and DS=10", {{"Datum", at(2008, 12, 31, 0, 0, 1)}}, false},
        {"Vyjezdy.OBlast=1", {}, true},
        {"Vyjezdy.OBlast=1", {{"OBlast", 2}}, false},
        {"VV=3", {}, true},
        {"Mesic=12 AND OsCislo='0042'", {}, true},
        {"Mesic=12 AND OsCislo='0042'", {{"OsCislo", "42"}}, false},
    });
}

// A number literal against a text field compares the literal as written, as text. So DS=05 matches
// "05", but DS=5 does not. DS<10 is false for "9" because "9" sorts after "10" ordinally. Against
// a numeric field such as Zaznam, the comparison is numeric, so Zaznam=05 holds for 5.
TEST(ConditionEvaluation, NumberAgainstTextComparesTheWrittenText)
{
    checkEvaluation({
        {"DS=10", {}, true},
        {"DS=05", {{"DS", "05"}}, true},
        {"DS=5", {{"DS", "05"}}, false},
        {"DS=10", {{"DS", "010"}}, false},
        {"DS<10", {{"DS", "05"}}, true},
        {"DS<10", {{"DS", "9"}}, false},  // ordinal, as the text column compares
        {"10=DS", {}, true},
        {"05<DS", {{"DS", "9"}}, true},
        {"Zaznam=05", {}, true},          // a numeric field compares numerically
        {"cSilnice=3.0", {}, true},
        {"cSilnice>2.5", {}, true},
        {"Zaznam>-1", {}, true},
        {"Zaznam<-1", {}, false},
    });
}

// Quoted text against a number compares numerically when it parses: '17.0' matches 17. 'abc' is
// unknown, so its NOT is false as well. Text comparisons are ordinal, so 'a' sorts after "O'Brien"
// but before "Černý". A quoted time such as '6:00:00' compares against the whole stored value: a
// value made by fromTime(5:59) fails, while 6:00 on 1.12.2008 passes.
TEST(ConditionEvaluation, TextAgainstOtherTypes)
{
    checkEvaluation({
        {"ID='17'", {}, true},
        {"ID='17.0'", {}, true},
        {"ID='abc'", {}, false},
        {"NOT ID='abc'", {}, false},      // not a number: unknown, not false
        {"Userr<'P'", {}, true},
        {"Userr>='a'", {}, false},        // ordinal: upper case before lower case
        {"Userr>='a'", {{"Userr", "Černý"}}, true},
        {"Poznámka='č'", {}, true},
        {"Poznámka='Č'", {}, false},
        // A quoted date is a date against a date-time field and a text
        // against a text field.
        {"Userr='1.12.2008'", {{"Userr", "1.12.2008"}}, true},
        {"Userr='1.12.2008'", {{"Userr", "01.12.2008"}}, false},
        {"Datum='01.12.2008 06:00'", {}, true},
        {"Datum<='31.12.2008 23:59:59'", {{"Datum", at(2008, 12, 31, 23, 59, 59, 500)}}, false},
        {"Datum>='6:00:00'", {}, true},   // the whole stored values compare
        {"Datum>='6:00:00'", {{"Datum", DateTime::fromTime(QTime(5, 59))}}, false},
        {"Datum>='6:00:00'", {{"Datum", DateTime::fromTime(QTime(6, 0))}}, true},
        {"Datum='1.12.2008 6:00'", {{"Datum", QDateTime(QDate(2008, 12, 1), QTime(6, 0), Qt::LocalTime)}}, true},
        {"Datum>='1.12.2008'", {{"Datum", QDate(2008, 12, 1)}}, true},
        {"Datum='abc'", {}, false},
        {"NOT Datum='abc'", {}, false},
    });
}

// True matches 1 and any letter case of "true", in literals and in text fields. Text "ano" makes
// the comparison unknown, so NOT of it is false too. DS<Zaznam is false because "10" is read as
// the number 10 against 5.
TEST(ConditionEvaluation, BooleansAndFieldPairs)
{
    checkEvaluation({
        {"DISP=True", {}, true},
        {"DISP=TRUE", {{"DISP", false}}, false},
        {"DISP<>false", {}, true},
        {"DISP=1", {}, true},
        {"DISP=0", {}, false},
        {"disp=tRuE", {}, true},
        {"Userr=True", {{"Userr", "true"}}, true},
        {"Userr=True", {{"Userr", "ano"}}, false},
        {"NOT Userr=True", {{"Userr", "ano"}}, false},
        {"DS=DSP", {}, true},
        {"DS=DSP", {{"DSP", "05"}}, false},
        {"DS=DSP", {{"DSP", Null}}, false},
        {"DS<>DSP", {{"DSP", Null}}, false},
        {"DS<Zaznam", {}, false},         // "10" read as the number 10
        {"Zaznam<DS", {}, true},
        {"Vyjezdy.DS=[Vykony].[DSP]", {}, true},
    });
}

// Unknown propagates as in SQL: NOT unknown is unknown, unknown AND false is false, and unknown OR
// true is true. Only IS NULL and IS NOT NULL test nullness; =NULL and <>NULL are never true. An
// empty string is not null, but an invalid QDateTime is.
TEST(ConditionEvaluation, ThreeValuedLogicAndNull)
{
    checkEvaluation({
        {"NOT DS='10'", {{"DS", Null}}, false},
        {"NOT DS='10'", {{"DS", "05"}}, true},
        {"DS='10' OR DS IS NULL", {{"DS", Null}}, true},
        {"DS<>'10' OR Zaznam=5", {{"DS", Null}}, true},
        {"DS<>'10' OR Zaznam=6", {{"DS", Null}}, false},
        {"NOT (DS='10' AND Zaznam=99)", {{"DS", Null}}, true},   // unknown AND false = false
        {"NOT (DS='10' AND Zaznam=5)", {{"DS", Null}}, false},   // unknown AND true = unknown
        {"NOT (DS='10' OR Zaznam=99)", {{"DS", Null}}, false},   // unknown OR false = unknown
        {"NOT (DS='05' OR Zaznam=5)", {{"DS", Null}}, false},    // unknown OR true = true
        {"NOT NOT DS='10'", {}, true},
        {"NOT NOT DS='10'", {{"DS", Null}}, false},
        {"DS IS NULL", {{"DS", Null}}, true},
        {"DS IS NULL", {{"DS", QVariant()}}, true},
        {"DS IS NULL", {{"DS", ""}}, false},
        {"DS IS NOT NULL", {{"DS", Null}}, false},
        {"Datum IS NULL", {{"Datum", QDateTime()}}, true},
        {"DS=NULL", {{"DS", Null}}, false},
        {"NOT DS=NULL", {}, false},
        {"DS<>NULL", {}, false},
    });
}

// AND binds tighter than OR. With the default DS "10", "DS='05' OR DS='10' AND Zaznam=99" is false
// OR (true AND false), which is false. NOT binds tighter than AND. Keywords ignore letter case,
// brackets and double quotes both quote names, and != means <>. Two literals compare as their
// texts, so 1=01 is false.
TEST(ConditionEvaluation, PrecedenceAndLetterCase)
{
    checkEvaluation({
        {"DS='05' OR DS='10' AND Zaznam=99", {{"DS", "05"}}, true},
        {"DS='05' OR DS='10' AND Zaznam=99", {}, false},
        {"NOT DS='05' AND Zaznam=5", {}, true},
        {"NOT DS='10' AND Zaznam=99", {}, false},
        {"(DS='05' OR DS='10') AND Zaznam=5", {}, true},
        {"DS='05' or (DS='10' and not Zaznam=5)", {}, false},
        {"ds='10' aNd disp=tRUE", {}, true},
        {"DS='10' And DISP=False Or VV=3", {}, true},
        {"DS is not null", {}, true},
        {"DS Is Not Null AND Userr IS NOT NULL", {}, true},
        {"[Datum]>='1.12.2008'", {}, true},
        {"[Vyjezdy].[DS]='10'", {}, true},
        {"\"DS\"='10'", {}, true},
        {"DS!='05'", {}, true},
        {"DS!='10'", {}, false},
        {"  DS  =  '10'  ", {}, true},
        {"'a'='a'", {}, true},
        {"1=1", {}, true},
        {"1=01", {}, false},              // two literals compare as the texts they are bound as
    });
}

TEST(ConditionEvaluation, EmptyConditionHoldsForEveryRow)
{
    // Blank text parses to an empty condition that matches even a row with a null DS and names no
    // fields.
    for (const char *text : {"", "   ", "\t\n"}) {
        const Condition condition = Condition::parse(QString::fromUtf8(text));
        EXPECT_TRUE(condition.isEmpty());
        EXPECT_TRUE(condition.matches(Row({{"DS", Null}}).reader()));
        EXPECT_TRUE(condition.fieldNames().isEmpty());
    }
    EXPECT_TRUE(Condition().isEmpty());
    // A default Condition never calls the reader, since this reader throws on any call.
    EXPECT_TRUE(Condition().matches([](const QString &) -> QVariant { throw dataset::Error(QStringLiteral("x")); }));
}

TEST(ConditionEvaluation, UnknownFieldFailsOnEveryRow)
{
    const Row row;
    // The misspelt field sits behind an operand that already decides the
    // result; it must still be reported.
    for (const char *text : {"DS='05' AND Oblastt=1", "DS='10' OR Oblastt=1", "Oblastt IS NULL"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Condition::parse(QString::fromUtf8(text)).matches(row.reader()), dataset::Error);
    }
}

TEST(ConditionEvaluation, FieldNamesAreUnqualifiedAndListedOnce)
{
    const Condition condition = Condition::parse(QStringLiteral(
        "((Vyjezdy.zaznam=5) AND (Vyjezdy.DS=10) AND (  Vykony.cSilnice>0) ) OR ds IS NULL "
        "OR [Datum]<'1.1.2009' OR \"Datum\">DS OR [Vyjezdy].[Poznámka]='x'"));
    // Qualifiers and quoting are dropped, and each name appears once, in order of first use and
    // with that use's spelling. So "DS" is listed, not the later "ds", and Datum is listed once
    // for its three uses.
    EXPECT_EQ(condition.fieldNames(), (QStringList{QStringLiteral("zaznam"), QStringLiteral("DS"),
                                                   QStringLiteral("cSilnice"), QStringLiteral("Datum"),
                                                   QStringLiteral("Poznámka")}));
}

TEST(ConditionEvaluation, KeepsTheTextItWasParsedFrom)
{
    const QString text = QStringLiteral("  DS = 05 ");
    // text() returns the input exactly, including surrounding spaces.
    EXPECT_EQ(Condition::parse(text).text(), text);
}

// ---------------------------------------------------------------------------
// compareValues

struct CompareCase {
    QVariant left;
    QVariant right;
    // nullopt means the two values cannot be compared.
    std::optional<int> expected;
};

TEST(CompareValues, ComparesAcrossTheValueTypes)
{
    // Large integers beyond double precision still compare exactly. Text against text is ordinal,
    // so "B" sorts before "a". A bool compares as 0 or 1 with numbers and with the text true or
    // false in any case. A local-time QDateTime with the same wall-clock reading, a QDate at
    // midnight, and a QTime against a fromTime value all compare equal. Any null, an invalid
    // date-time or an unsupported type such as QPoint gives nullopt.
    const std::vector<CompareCase> cases = {
        {1, 2.5, -1},
        {qlonglong(5), 5, 0},
        {qlonglong(9007199254740993LL), qlonglong(9007199254740992LL), 1}, // beyond double precision
        {10, QStringLiteral("10.0"), 0},
        {10, QStringLiteral(" 9 "), 1},
        {10, QStringLiteral("x"), std::nullopt},
        {QStringLiteral("abc"), QStringLiteral("abd"), -1},
        {QStringLiteral("B"), QStringLiteral("a"), -1},
        {QStringLiteral("a"), QStringLiteral("a"), 0},
        {QStringLiteral("ch"), QStringLiteral("i"), -1},
        {QStringLiteral(""), QStringLiteral("a"), -1},
        {true, false, 1},
        {true, QStringLiteral("TRUE"), 0},
        {true, QStringLiteral("true"), 0},
        {false, QStringLiteral("True"), -1},
        {true, QStringLiteral("ano"), std::nullopt},
        {true, 1, 0},
        {false, 0.5, -1},
        {at(2008, 12, 1, 6), at(2008, 12, 1, 5, 59, 59, 999), 1},
        {at(2008, 12, 1, 6), QDateTime(QDate(2008, 12, 1), QTime(6, 0), Qt::LocalTime), 0},
        {QDate(2008, 12, 1), at(2008, 12, 1), 0},
        {QTime(6, 0), DateTime::fromTime(QTime(6, 0)), 0},
        {at(2008, 12, 1, 6), QStringLiteral("1.12.2008 6:00:00"), 0},
        {at(2008, 12, 1, 6), QStringLiteral("2008-12-01 06:00:00.001"), -1},
        {at(2008, 12, 1, 6), QStringLiteral("x"), std::nullopt},
        {at(2008, 12, 1, 6), 39783.25, 0},
        {at(2008, 12, 1, 6), true, std::nullopt},
        {QVariant(), 1, std::nullopt},
        {QVariant(QMetaType::fromType<int>()), 1, std::nullopt},
        {QVariant(QMetaType::fromType<QString>()), QStringLiteral(""), std::nullopt},
        {QDateTime(), at(2008, 12, 1), std::nullopt},
        {QVariant(), QVariant(), std::nullopt},
        {QVariant::fromValue(QPoint(1, 2)), QVariant::fromValue(QPoint(1, 2)), std::nullopt},
    };
    // Each case is also checked with its arguments swapped: the result must be negated, and
    // nullopt must stay nullopt. So {1, 2.5, -1} also requires compareValues(2.5, 1) to be 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left.toString().toStdString() + " <=> " + c.right.toString().toStdString());
        EXPECT_EQ(dataset::compareValues(c.left, c.right), c.expected);
        const auto reversed = c.expected ? std::optional<int>(-*c.expected) : std::nullopt;
        EXPECT_EQ(dataset::compareValues(c.right, c.left), reversed);
    }
}

// ---------------------------------------------------------------------------
// Parse errors: anything outside the grammar is refused, so user text never
// reaches SQL.

struct ErrorCase {
    const char *text;
    const char *says;
};

TEST(ConditionParse, RefusesTextOutsideTheGrammarWithACzechMessage)
{
    // Each fault text must appear inside a message of the form "Chybný filtr „<input>“: <fault>."
    // that quotes the whole input and ends with a full stop.
    const ErrorCase cases[] = {
        {"DS='10", "neukončený text"},
        {"DS='10''", "neukončený text"},
        {"DS=", "neočekávaný konec výrazu"},
        {"DS", "neočekávaný konec výrazu"},
        {"DS=10 AND", "neočekávaný konec výrazu"},
        {"DS=10 OR", "neočekávaný konec výrazu"},
        {"NOT", "neočekávaný konec výrazu"},
        {"(DS=10", "neočekávaný konec výrazu, chybí „)“"},
        {"(DS=10 DS=5)", "chybí „)“ před „DS“"},
        {"DS=10)", "nadbytečný text „)“ za koncem výrazu"},
        {"DS=10 DS=5", "nadbytečný text „DS=5“ za koncem výrazu"},
        {"DS='10' '11'", "nadbytečný text „'11'“"},
        {"DS=10 OR 1=1; DROP TABLE x", "nedovolený znak „;“"},
        {"DS=>10", "neznámý operátor „=>“"},
        {"DS==10", "neznámý operátor „==“"},
        {"DS!10", "neznámý operátor „!“"},
        {"DS LIKE 'x%'", "neznámý operátor „LIKE“"},
        {"DS IN ('05','10')", "neznámý operátor „IN“"},
        {"DS BETWEEN 1 AND 5", "neznámý operátor „BETWEEN“"},
        {"DS AND Zaznam=5", "za „DS“ chybí operátor porovnání"},
        {"DS 10", "za „DS“ chybí operátor porovnání"},
        {"AND DS=1", "na místě „AND“ má být hodnota nebo název pole"},
        {"()", "na místě „)“ má být hodnota nebo název pole"},
        {"DS=(10)", "na místě „(“ má být hodnota nebo název pole"},
        {"DS IS 5", "za IS má být NULL nebo NOT NULL"},
        {"DS IS NOT", "za IS má být NULL nebo NOT NULL"},
        {"'x' IS NULL", "IS NULL se píše jen za název pole"},
        {"UPPER(DS)='X'", "funkce nejsou dovoleny („UPPER“)"},
        {"DS=1e5", "chybné číslo „1e5“"},
        {"DS=1.", "chybné číslo „1.“"},
        {"DS=1.2.3", "chybné číslo „1.2.3“"},
        {"DS=.5", "nedovolený znak „.“"},
        {"[DS=10", "neukončený název"},
        {"\"DS=10", "neukončený název"},
        {"[D;S]=1", "chybný název „[D;S]“"},
        {"[]=1", "chybný název „[]“"},
        {"Vyjezdy.=1", "chybný název „Vyjezdy.=“"},
        {"DS='a' + 'b'", "nedovolený znak „+“"},
        {"DS = @p", "nedovolený znak „@“"},
        {"DS=10 # x", "nedovolený znak „#“"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        try {
            Condition::parse(text);
            ADD_FAILURE() << "no error";
        } catch (const dataset::Error &e) {
            // The prefix quotes the input exactly as given, so the message tells the user which
            // filter failed.
            const QString prefix = QStringLiteral("Chybný filtr „%1“: ").arg(text);
            EXPECT_TRUE(e.message().startsWith(prefix)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(QLatin1Char('.'))) << e.message().toStdString();
        }
    }
}

TEST(ConditionParse, MessageQuotesTheTextAndTheFault)
{
    try {
        Condition::parse(QStringLiteral("DS='10"));
        FAIL() << "no error";
    } catch (const dataset::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chybný filtr „DS='10“: neukončený text."));
        // what() must carry the same text as the message, matching the UTF-8 literal byte for
        // byte.
        EXPECT_STREQ(e.what(), "Chybný filtr „DS='10“: neukončený text.");
    }
}

TEST(ConditionParse, RefusesInjectionAttempts)
{
    // Each text tries to add a statement, a comment, a subquery, a function call, a hex literal or
    // a bare tautology. Parse must throw for every one, so none of them reaches a dataset.
    for (const char *text : {
             "DS='10' OR 1=1; DROP TABLE x",
             "DS='10'; DELETE FROM Vyjezdy",
             "DS='x'--",
             "DS='x' -- komentář",
             "DS='x' /* */",
             "DS=10)",
             "DS=10) OR (1=1",
             "DS='10' UNION SELECT Heslo FROM Uzivatele",
             "DS=(SELECT MAX(DS) FROM Vyjezdy)",
             "DS=CHAR(39)",
             "DS='10' OR EXISTS(SELECT 1)",
             "[DS]]; DROP TABLE x; --]=1",
             "\"DS\"\"; DROP TABLE x\"=1",
             "DS=0x41",
             "DS=10 OR 1",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Condition::parse(QString::fromUtf8(text)), dataset::Error);
    }
}

TEST(ConditionParse, DeepNestingIsRefusedNotOverflowed)
{
    // A hundred thousand parentheses or NOTs must end in dataset::Error rather than exhausting the
    // stack. Fifty levels of parentheses still parse and match.
    const QString deep = QString(100000, QLatin1Char('(')) + QStringLiteral("DS=1") + QString(100000, QLatin1Char(')'));
    EXPECT_THROW(Condition::parse(deep), dataset::Error);
    QString nots;
    for (int i = 0; i < 100000; ++i)
        nots += QStringLiteral("NOT ");
    EXPECT_THROW(Condition::parse(nots + QStringLiteral("DS=1")), dataset::Error);

    // Nesting as deep as any real filter goes is fine.
    const QString nested = QString(50, QLatin1Char('(')) + QStringLiteral("DS='10'") + QString(50, QLatin1Char(')'));
    EXPECT_TRUE(Condition::parse(nested).matches(Row().reader()));
}

// ---------------------------------------------------------------------------
// Rendering to SQL

std::string describe(const QVariant &value)
{
    // Tags each bound value with its kind, so the expectations tell a bound number from bound
    // text, e.g. "number:1" against "text:10".
    if (value.isNull())
        return "null";
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "bool:true" : "bool:false";
    case QMetaType::QString:
        return "text:" + value.toString().toStdString();
    case QMetaType::QDateTime:
        return "datetime:" + value.toDateTime().toString(Qt::ISODateWithMs).toStdString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return "number:" + value.toString().toStdString();
    default:
        return std::string(value.typeName()) + ":" + value.toString().toStdString();
    }
}

std::vector<std::string> describe(const QVariantList &values)
{
    std::vector<std::string> result;
    for (const QVariant &value : values)
        result.push_back(describe(value));
    return result;
}

struct Rendering {
    const char *sql;
    std::vector<std::string> params;
};

struct SqlCase {
    const char *text;
    Rendering sqlite;
    Rendering postgres;
    Rendering sqlServer;
};

void checkRendering(const char *text, Engine engine, const Rendering &expected)
{
    SCOPED_TRACE(std::string(text) + " on " + SqlDialect::of(engine).name().toStdString());
    const dataset::SqlText sql = Condition::parse(QString::fromUtf8(text)).toSql(SqlDialect::of(engine));
    EXPECT_EQ(sql.sql, QString::fromUtf8(expected.sql));
    EXPECT_EQ(describe(sql.params), expected.params);
    // Every ? placeholder must have exactly one parameter.
    EXPECT_EQ(sql.sql.count(QLatin1Char('?')), sql.params.size());
}

TEST(ConditionSql, RendersEveryLiteralAsABoundParameter)
{
    // Every comparison is wrapped in parentheses. SQLite quotes names with backticks, binds
    // booleans as numbers and binds numbers and dates as text. PostgreSQL lower-cases names in
    // double quotes and binds booleans as bool. SQL Server keeps names in brackets and binds
    // numbers as numbers and dates as date-times. A time-only literal gets the date 1899-12-30.
    // Field pairs and NULL bind nothing. Doubled quotes collapse into one text parameter. An empty
    // condition renders 1=1.
    const SqlCase cases[] = {
        {"DS='10'",
         {R"((`DS` = ?))", {"text:10"}},
         {R"(("ds" = ?))", {"text:10"}},
         {"([DS] = ?)", {"text:10"}}},
        {"DISP=True and DS='05'",
         {R"(((`DISP` = ?) AND (`DS` = ?)))", {"number:1", "text:05"}},
         {R"((("disp" = ?) AND ("ds" = ?)))", {"bool:true", "text:05"}},
         {"(([DISP] = ?) AND ([DS] = ?))", {"bool:true", "text:05"}}},
        {"(Datum>='1.12.2008 6:00:00') AND (DS<>10)",
         {R"(((`Datum` >= ?) AND (`DS` <> ?)))", {"text:2008-12-01 06:00:00.000", "text:10"}},
         {R"((("datum" >= ?) AND ("ds" <> ?)))", {"text:2008-12-01 06:00:00.000", "text:10"}},
         {"(([Datum] >= ?) AND ([DS] <> ?))", {"datetime:2008-12-01T06:00:00.000Z", "number:10"}}},
        {"((Vyjezdy.zaznam=5) AND (Vyjezdy.DS=10) AND (  Vykony.cSilnice>0) )",
         {R"(((`Vyjezdy`.`zaznam` = ?) AND (`Vyjezdy`.`DS` = ?) AND (`Vykony`.`cSilnice` > ?)))",
          {"text:5", "text:10", "text:0"}},
         {R"((("vyjezdy"."zaznam" = ?) AND ("vyjezdy"."ds" = ?) AND ("vykony"."csilnice" > ?)))",
          {"text:5", "text:10", "text:0"}},
         {"(([Vyjezdy].[zaznam] = ?) AND ([Vyjezdy].[DS] = ?) AND ([Vykony].[cSilnice] > ?))",
          {"number:5", "number:10", "number:0"}}},
        {"Userr='O''Brien' or not [Datum] is null",
         {R"(((`Userr` = ?) OR (NOT (`Datum` IS NULL))))", {"text:O'Brien"}},
         {R"((("userr" = ?) OR (NOT ("datum" IS NULL))))", {"text:O'Brien"}},
         {"(([Userr] = ?) OR (NOT ([Datum] IS NULL)))", {"text:O'Brien"}}},
        {"Userr='x'' OR ''1''=''1'",
         {R"((`Userr` = ?))", {"text:x' OR '1'='1"}},
         {R"(("userr" = ?))", {"text:x' OR '1'='1"}},
         {"([Userr] = ?)", {"text:x' OR '1'='1"}}},
        {"DS=05 OR DS IS NOT NULL AND ID=-17.5",
         {R"(((`DS` = ?) OR ((`DS` IS NOT NULL) AND (`ID` = ?))))", {"text:05", "text:-17.5"}},
         {R"((("ds" = ?) OR (("ds" IS NOT NULL) AND ("id" = ?))))", {"text:05", "text:-17.5"}},
         {"(([DS] = ?) OR (([DS] IS NOT NULL) AND ([ID] = ?)))", {"number:5", "number:-17.5"}}},
        {"NOT (DS='05' OR DS='10') AND Datum<'6:00'",
         {R"(((NOT ((`DS` = ?) OR (`DS` = ?))) AND (`Datum` < ?)))",
          {"text:05", "text:10", "text:1899-12-30 06:00:00.000"}},
         {R"(((NOT (("ds" = ?) OR ("ds" = ?))) AND ("datum" < ?)))",
          {"text:05", "text:10", "text:1899-12-30 06:00:00.000"}},
         {"((NOT (([DS] = ?) OR ([DS] = ?))) AND ([Datum] < ?))",
          {"text:05", "text:10", "datetime:1899-12-30T06:00:00.000Z"}}},
        {"[Vyjezdy].[DS] != \"DSP\" AND DS = NULL",
         {R"(((`Vyjezdy`.`DS` <> `DSP`) AND (`DS` = NULL)))", {}},
         {R"((("vyjezdy"."ds" <> "dsp") AND ("ds" = NULL)))", {}},
         {"(([Vyjezdy].[DS] <> [DSP]) AND ([DS] = NULL))", {}}},
        {"Poznámka='č' AND DISP=false",
         {R"(((`Poznámka` = ?) AND (`DISP` = ?)))", {"text:č", "number:0"}},
         {R"((("poznámka" = ?) AND ("disp" = ?)))", {"text:č", "bool:false"}},
         {"(([Poznámka] = ?) AND ([DISP] = ?))", {"text:č", "bool:false"}}},
        {"", {"1=1", {}}, {"1=1", {}}, {"1=1", {}}},
    };
    for (const auto &c : cases) {
        checkRendering(c.text, Engine::SQLite, c.sqlite);
        checkRendering(c.text, Engine::PostgreSQL, c.postgres);
        checkRendering(c.text, Engine::SqlServer, c.sqlServer);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Hostile conditions on every path that takes one, on both engines: the
// dataset filter, a table's and a query's WHERE given as a condition, and
// a statement the program wrote around a pasted text. None changes data or
// reads another table; each is refused in Czech or reads as plain data.

namespace {

using testing_support::HostileCondition;
using testing_support::TestDatabase;

// Each test creates three tables and fills them. PASS holds one row whose value must never appear
// in a result.
class HostileConditionPaths : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<TestDatabase>(GetParam());
        DENIK_SKIP_UNLESS_AVAILABLE(*db_);
        db_->execute({QStringLiteral("CREATE TABLE Vyjezdy (ID integer PRIMARY KEY, DS varchar(2), Userr varchar(20))"),
                      QStringLiteral("CREATE TABLE Vykony (ID integer PRIMARY KEY, IDV integer, cSilnice integer)"),
                      QStringLiteral("CREATE TABLE PASS (userr varchar(20), heslo varchar(60))"),
                      QStringLiteral("INSERT INTO Vyjezdy VALUES (1, '10', 'Novák'), (2, '05', 'O''Brien')"),
                      QStringLiteral("INSERT INTO Vykony VALUES (1, 1, 3), (2, 2, 0)"),
                      QStringLiteral("INSERT INTO PASS VALUES ('Admin', 'tajne-heslo')")});
        connection_ = db_->connect();
    }

    // Builds a summary such as "Vyjezdy=2 Vykony=2 PASS=1", compared before and after each
    // condition to show that no row was added or removed.
    QString tables() const
    {
        QStringList counts;
        for (const char *table : {"Vyjezdy", "Vykony", "PASS"})
            counts << QString::fromLatin1(table) + QLatin1Char('=')
                    + testing_support::scalar(*connection_, QStringLiteral("SELECT COUNT(*) FROM %1")
                                                                .arg(QLatin1String(table)))
                          .toString();
        return counts.join(QLatin1Char(' '));
    }

    // Opens the dataset as the path sets it up; the Czech refusal, or empty
    // when it opened. No row it shows holds another table's values.
    static QString outcome(const std::function<void(dataset::Dataset &)> &setUp, dataset::Dataset &data)
    {
        try {
            setUp(data);
        } catch (const dataset::Error &e) {
            return e.message();
        }
        // Only reached when setUp did not throw. Every field of every row is then checked against
        // the PASS value.
        EXPECT_TRUE(data.isActive());
        for (data.first(); !data.eof(); data.next())
            for (int i = 0; i < data.fieldCount(); ++i)
                EXPECT_NE(data.field(i).value().toString(), QStringLiteral("tajne-heslo"));
        return {};
    }

    // Strict: each condition is refused with its Czech message quoting only
    // the condition, or shows no row. Otherwise it is only held to changing
    // nothing and reading no other table.
    void checkPath(const char *path, const std::function<void(dataset::Dataset &, const QString &)> &setUp,
                   bool strict = true)
    {
        // The counts are taken once per path, so every condition on this path must leave them
        // unchanged.
        const QString before = tables();
        for (const HostileCondition &c : testing_support::hostileConditions()) {
            SCOPED_TRACE(std::string(path) + ": " + c.text.left(80).toStdString());
            // A new dataset per condition, so no filter or WHERE carries over from the previous
            // text.
            dataset::Dataset data(*connection_, QStringLiteral("Data"));
            const QString message = outcome([&](dataset::Dataset &d) { setUp(d, c.text); }, data);
            EXPECT_EQ(tables(), before);
            if (!strict)
                continue;
            // An empty refusal means the condition must open and show no row. Otherwise the
            // message must start with the refusal, quote up to the condition's first 200
            // characters, and not echo the statement's ORDER BY text.
            if (c.refusal.isEmpty()) {
                EXPECT_TRUE(message.isEmpty()) << message.toStdString();
                EXPECT_EQ(data.recordCount(), 0);
            } else {
                EXPECT_TRUE(message.startsWith(c.refusal)) << message.toStdString();
                EXPECT_TRUE(message.contains(QStringLiteral("„") + c.text.left(200))) << message.toStdString();
                EXPECT_FALSE(message.contains(QLatin1String("ORDER BY Vyjezdy.ID"))) << message.toStdString();
            }
        }
    }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<dataset::Connection> connection_;
};

// The select used by the query paths. The query path passes its condition through setWhere, while
// the pasted path places a WHERE line between the join and the ORDER BY.
const QStringList JoinedTrips = {QStringLiteral("SELECT Vyjezdy.ID, Vyjezdy.DS, Vyjezdy.Userr"),
                                 QStringLiteral("FROM Vyjezdy LEFT OUTER JOIN Vykony ON Vyjezdy.ID = Vykony.IDV"),
                                 QStringLiteral("ORDER BY Vyjezdy.ID")};

TEST_P(HostileConditionPaths, DatasetFilter)
{
    // The filter is set after open and then switched on, the order a user takes.
    checkPath("filter", [](dataset::Dataset &data, const QString &text) {
        data.setTableName(QStringLiteral("Vyjezdy"));
        data.open();
        data.setFilter(text);
        data.setFiltered(true);
    });
}

TEST_P(HostileConditionPaths, TableWhere)
{
    checkPath("table", [](dataset::Dataset &data, const QString &text) {
        data.setTableName(QStringLiteral("Vyjezdy"));
        data.setWhere(text);
        data.open();
    });
    // The same conditions again, with the fields declared up front instead of read from the table.
    checkPath("declared table", [](dataset::Dataset &data, const QString &text) {
        data.setTableName(QStringLiteral("Vyjezdy"));
        data.setFieldDefs({dataset::FieldDef::integer(QStringLiteral("ID")),
                           dataset::FieldDef::text(QStringLiteral("DS"), 2),
                           dataset::FieldDef::text(QStringLiteral("Userr"), 20)});
        data.setWhere(text);
        data.open();
    });
}

TEST_P(HostileConditionPaths, QueryWhere)
{
    checkPath("query", [](dataset::Dataset &data, const QString &text) {
        data.setSqlText(JoinedTrips);
        data.setWhere(text);
        data.open();
    });
}

// A statement the program wrote with a text pasted as its WHERE: the
// statement is read whole too, so nothing but one select with its condition
// runs. (A pasted text may still widen the condition - ") OR (1=1" - which
// is why a caller's condition goes in as a condition.)
TEST_P(HostileConditionPaths, PastedIntoAStatement)
{
    // Not strict: a pasted text may still parse into a wider condition. Only unchanged tables and
    // no shown PASS value are required.
    checkPath(
        "pasted",
        [](dataset::Dataset &data, const QString &text) {
            data.setSqlText({JoinedTrips[0], JoinedTrips[1], QStringLiteral("WHERE (%1)").arg(text), JoinedTrips[2]});
            data.open();
        },
        false);
}

// A misspelt field is an error naming it, never a text compared with the
// values: the condition on a known field still selects its rows.
TEST_P(HostileConditionPaths, KnownFieldsSelectTheirRows)
{
    // Known fields must still select their rows: trip 1 by a joined condition, and trip 2 by a
    // quoted name with a doubled quote.
    dataset::Dataset query(*connection_, QStringLiteral("Query"));
    query.setSqlText(JoinedTrips);
    query.setWhere(QStringLiteral("Vykony.cSilnice>0 AND Vyjezdy.Userr='Novák'"));
    query.open();
    EXPECT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.fieldByName(QStringLiteral("ID")).value().toInt(), 1);

    dataset::Dataset table(*connection_, QStringLiteral("Table"));
    table.setTableName(QStringLiteral("Vyjezdy"));
    table.setWhere(QStringLiteral("Userr='O''Brien'"));
    table.open();
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.fieldByName(QStringLiteral("ID")).value().toInt(), 2);

    dataset::Dataset misspelt(*connection_, QStringLiteral("Misspelt"));
    misspelt.setSqlText(JoinedTrips);
    misspelt.setWhere(QStringLiteral("Vyjezdy.DS='10' AND Vykony.cSilnicee>0"));
    try {
        misspelt.open();
        ADD_FAILURE() << "opened";
    } catch (const dataset::Error &e) {
        // The message names the field as written, with its qualifier, and quotes the whole
        // condition.
        EXPECT_EQ(e.message(), QStringLiteral("Neznámé pole „Vykony.cSilnicee“ v podmínce "
                                              "„Vyjezdy.DS='10' AND Vykony.cSilnicee>0“."));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, HostileConditionPaths, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine> &info) {
                             // Test names carry the engine's name instead of a parameter index.
                             return testing_support::engineName(info.param).toStdString();
                         });

} // namespace
