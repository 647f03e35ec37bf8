// Every computed column of every table by what it means: one table of
// meanings; the expression of each engine's schema script read back to its
// meaning and compared with that table; and one dated row per table, whose
// computed values each engine we run must give as the meanings say.
#include "schema_fixture.h"

#include "dataset/fixtures.h"
#include "datastore/schemascript.h"

#include <QRegularExpression>

using dataset::Engine;
using datastore::ColumnDef;
using datastore::Schema;
using datastore::TableDef;
using schema_testing::at;
using schema_testing::storageText;
using schema_testing::timeOfDay;

namespace {

// What each computed column holds, per table "column=meaning; ...":
//   month(c), year(c), day(c), isoweek(c)  parts of the date in column c
//   first(c)               the first character of c (the region of a centre)
//   nextday(d, t)          the shift's next day: d + 1 day, d itself when t is midnight
//   minutebefore(t)        t less one minute
//   dateandtime(d, t)      the date of d at the time of day of t
//   tons(n)                Tuny and Tuny2 of the rows whose material is n; empty for no such material
//   sum(a + b + ...)       the sum, an empty term counting as 0
//   roadclass(c, x, y)     x when c is a whole number above zero, else y
const std::pair<const char *, const char *> Meanings[] = {
    {"Okruhy", "Oblast=first(DS)"},
    {"MzdyKmen", "Oblast=first(DS)"},
    {"Ciselnik", "Oblast=first(DS)"},
    {"Sluzba", "NDne=nextday(ZDne, OdHod); DoHod=minutebefore(OdHod); Mesic=month(ZDne); Rok=year(ZDne); "
               "Oblast=first(DS); xx=dateandtime(ZDne, OdHod)"},
    {"Disp", "Mesic=month(Datum); Rok=year(Datum); Oblast=first(DS)"},
    {"ExDisp", "Mesic=month(Datum); Rok=year(Datum); Oblast=first(DS); OblastDSP=first(DSP)"},
    {"Pocasi", "Mesic=month(Datum); Rok=year(Datum); Oblast=first(DS); OblastDSP=first(DSP)"},
    {"Prubeh", "Mesic=month(Datum); Rok=year(Datum); Oblast=first(DS); OblastDSP=first(DSP)"},
    {"Vyjezdy", "Mesic=month(Datum); Rok=year(Datum); Den=day(Datum); Oblast=first(DS); OblastDSP=first(DSP)"},
    {"Vykony", "Ujeto=sum(km + PoPl + PluzeniKM + JineKM + Prejezd + SipKM); "
               "Trida=roadclass(cSilnice, 'I.', 'II.-III.'); TridaC=roadclass(cSilnice, 1, 2); "
               "Sul=tons(1); Solanka=tons(2); Struska=tons(3); Skvara=tons(4); Drt=tons(5); Pisek=tons(6); "
               "CaCl2=tons(7)"},
    {"Nakladka", "Mesic=month(Datum); Rok=year(Datum); Oblast=first(DS)"},
    {"Pohot", "Mesic=month(Datum); Rok=year(Datum); Oblast=first(DS); OblastDSP=first(DSP)"},
    {"Sjizdnost", "Mesic=month(Datum); Rok=year(Datum); Oblast=first(DS)"},
    {"Dilny", "Mesic=month(Datum); Rok=year(Datum); Oblast=first(DS); OblastDSP=first(DSP)"},
    {"PohotH", "Mesic=month(Datum); Rok=year(Datum); Tyden=isoweek(Datum); Oblast=first(DS); OblastDSP=first(DSP)"},
};

// "table.column" -> meaning, both in lower case.
QMap<QString, QString> expectedMeanings()
{
    QMap<QString, QString> result;
    for (const auto &[table, columns] : Meanings)
        for (const QString &entry : QString::fromUtf8(columns).split(QStringLiteral("; "))) {
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            result.insert((QString::fromUtf8(table) + QLatin1Char('.') + entry.left(equals)).toLower(),
                          entry.mid(equals + 1).toLower());
        }
    return result;
}

// An expression form of one engine and the meaning it has; %1, %2, ... are
// the captured names and values.
struct Form {
    const char *pattern;
    const char *meaning;
};

// Material n of a work row, as every engine writes it (names in any case).
#define DENIK_TONS                                                                                                     \
    "CASE WHEN (?i:mat) = '(\\d)' OR (?i:mat2) = '\\1' THEN CASE WHEN (?i:mat) = '\\1' THEN COALESCE\\((?i:tuny), 0\\) " \
    "ELSE 0 END \\+ CASE WHEN (?i:mat2) = '\\1' THEN COALESCE\\((?i:tuny2), 0\\) ELSE 0 END END"
#define DENIK_SUM "((?:COALESCE\\(\\w+, 0\\)(?: \\+ )?)+)"
#define DENIK_VALUE "('[^']*'|\\d+)"

const Form SqliteForms[] = {
    {R"(CAST\(strftime\('%m', (\w+)\) AS INTEGER\))", "month(%1)"},
    {R"(CAST\(strftime\('%Y', (\w+)\) AS INTEGER\))", "year(%1)"},
    {R"(CAST\(strftime\('%d', (\w+)\) AS INTEGER\))", "day(%1)"},
    {R"(\(CAST\(strftime\('%j', date\((\w+), 'weekday 0', '-3 days'\)\) AS INTEGER\) - 1\) / 7 \+ 1)", "isoweek(%1)"},
    {R"(substr\((\w+), 1, 1\))", "first(%1)"},
    {R"(CASE WHEN strftime\('%H:%M', (\w+)\) = '00:00' THEN strftime\('%Y-%m-%d %H:%M:%f', (\w+)\) )"
     R"(ELSE strftime\('%Y-%m-%d %H:%M:%f', \2, '\+1 day'\) END)",
     "nextday(%2, %1)"},
    {R"(strftime\('%Y-%m-%d %H:%M:%f', (\w+), '-1 minute'\))", "minutebefore(%1)"},
    {R"(strftime\('%Y-%m-%d ', (\w+)\) \|\| strftime\('%H:%M:%f', (\w+)\))", "dateandtime(%1, %2)"},
    {"round\\(" DENIK_TONS ", 1\\)", "tons(%1)"},
    {"round\\(" DENIK_SUM ", 1\\)", "sum(%1)"},
    {R"(CASE WHEN \(trim\((\w+)\) GLOB '\[0-9\]\*' OR trim\(\1\) GLOB '\+\[0-9\]\*'\) )"
     R"(AND substr\(trim\(\1\), 2\) NOT GLOB '\*\[\^0-9\]\*' AND CAST\(trim\(\1\) AS INTEGER\) > 0 )"
     "THEN " DENIK_VALUE " ELSE " DENIK_VALUE " END",
     "roadclass(%1, %2, %3)"},
};

const Form PostgresqlForms[] = {
    {R"(CAST\(EXTRACT\(MONTH FROM (\w+)\) AS integer\))", "month(%1)"},
    {R"(CAST\(EXTRACT\(YEAR FROM (\w+)\) AS integer\))", "year(%1)"},
    {R"(CAST\(EXTRACT\(DAY FROM (\w+)\) AS integer\))", "day(%1)"},
    {R"(CAST\(EXTRACT\(WEEK FROM (\w+)\) AS integer\))", "isoweek(%1)"}, // WEEK is the ISO week
    {R"(CAST\(substr\((\w+), 1, 1\) AS varchar\(1\)\))", "first(%1)"},
    {R"(CASE WHEN EXTRACT\(HOUR FROM (\w+)\) = 0 AND EXTRACT\(MINUTE FROM \1\) = 0 THEN (\w+) )"
     R"(ELSE \2 \+ INTERVAL '1 day' END)",
     "nextday(%2, %1)"},
    {R"((\w+) - INTERVAL '1 minute')", "minutebefore(%1)"},
    {R"(CAST\((\w+) AS date\) \+ CAST\((\w+) AS time\(3\)\))", "dateandtime(%1, %2)"},
    {"CAST\\(" DENIK_TONS " AS numeric\\(7,1\\)\\)", "tons(%1)"},
    {"CAST\\(" DENIK_SUM " AS numeric\\(10,1\\)\\)", "sum(%1)"},
    {R"((?:CAST\()?CASE WHEN (\w+) ~ '\^ \*\[\+\]\?\[0-9\]\{1,9\} \*\$' THEN CASE WHEN CAST\(trim\(\1\) AS integer\) > 0 )"
     "THEN " DENIK_VALUE " ELSE " DENIK_VALUE R"( END ELSE \3 END(?: AS varchar\(8\)\))?)",
     "roadclass(%1, %2, %3)"},
};

// Names without their brackets and texts without their N prefix.
const Form SqlServerForms[] = {
    {R"(MONTH\((\w+)\))", "month(%1)"},
    {R"(YEAR\((\w+)\))", "year(%1)"},
    {R"(DAY\((\w+)\))", "day(%1)"},
    {R"(DATEPART\(ISO_WEEK, (\w+)\))", "isoweek(%1)"},
    {R"(CONVERT\(nvarchar\(1\), LEFT\((\w+), 1\)\))", "first(%1)"},
    {R"(CASE WHEN DATEPART\(HOUR, (\w+)\) = 0 AND DATEPART\(MINUTE, \1\) = 0 THEN (\w+) )"
     R"(ELSE DATEADD\(DAY, 1, \2\) END)",
     "nextday(%2, %1)"},
    {R"(DATEADD\(MINUTE, -1, (\w+)\))", "minutebefore(%1)"},
    {R"(DATEADD\(MINUTE, DATEPART\(HOUR, (\w+)\) \* 60 \+ DATEPART\(MINUTE, \1\), )"
     R"(CONVERT\(datetime, CONVERT\(date, (\w+)\)\)\))",
     "dateandtime(%2, %1)"},
    {"CONVERT\\(decimal\\(7,1\\), " DENIK_TONS "\\)", "tons(%1)"},
    {"CONVERT\\(decimal\\(10,1\\), " DENIK_SUM "\\)", "sum(%1)"},
    {"(?:CONVERT\\(nvarchar\\(8\\), )?CASE WHEN TRY_CONVERT\\(int, (\\w+)\\) > 0 THEN " DENIK_VALUE
     " ELSE " DENIK_VALUE " END\\)?",
     "roadclass(%1, %2, %3)"},
};

#undef DENIK_TONS
#undef DENIK_SUM
#undef DENIK_VALUE

template <std::size_t N>
QString meaningByForms(const QString &expression, const Form (&forms)[N])
{
    for (const Form &form : forms) {
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromUtf8(form.pattern)));
        const QRegularExpressionMatch m = pattern.match(expression);
        if (!m.hasMatch())
            continue;
        QString meaning = QString::fromUtf8(form.meaning);
        for (int i = 1; i <= pattern.captureCount(); ++i)
            meaning = meaning.arg(m.captured(i));
        static const QRegularExpression orZero(QStringLiteral(R"(COALESCE\((\w+), 0\))"),
                                               QRegularExpression::CaseInsensitiveOption);
        return meaning.replace(orZero, QStringLiteral("\\1")).toLower();
    }
    return QStringLiteral("(no known form) ") + expression;
}

// The meaning of a computed column's expression as one engine writes it.
QString meaningOf(Engine engine, QString expression)
{
    static const QRegularExpression bracketed(QStringLiteral(R"(\[(\w+)\])"));
    static const QRegularExpression quoted(QStringLiteral(R"re("(\w+)")re"));
    static const QRegularExpression unicodeText(QStringLiteral(R"(\bN')"));
    expression.replace(bracketed, QStringLiteral("\\1"))
        .replace(quoted, QStringLiteral("\\1"))
        .replace(unicodeText, QStringLiteral("'"));
    switch (engine) {
    case Engine::SQLite: return meaningByForms(expression, SqliteForms);
    case Engine::PostgreSQL: return meaningByForms(expression, PostgresqlForms);
    case Engine::SqlServer: return meaningByForms(expression, SqlServerForms);
    }
    return {};
}

} // namespace

TEST(ComputedColumnsTest, EveryEngineScriptComputesWhatEachColumnMeans)
{
    const QMap<QString, QString> expected = expectedMeanings();
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL, Engine::SqlServer}) {
        SCOPED_TRACE(testing_support::engineName(engine).toStdString());
        QMap<QString, QString> found;
        for (const TableDef &table : Schema::tables(engine))
            for (const ColumnDef &column : table.columns)
                if (column.computed)
                    found.insert((table.name + QLatin1Char('.') + column.name).toLower(),
                                 meaningOf(engine, column.expression));
        EXPECT_EQ(found.keys(), expected.keys()) << "every computed column has its meaning above";
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            EXPECT_EQ(it.value(), expected.value(it.key())) << qPrintable(it.key());
    }
}

namespace {

// One row per table, the same inputs wherever a table has the column:
// Monday 23 November 2009 (ISO week 48), shift 1 from 7:00, centre "31"
// reporting to "12", road 38 with salt and cinder.
const QList<std::pair<QString, QVariant>> &rowInputs()
{
    static const QList<std::pair<QString, QVariant>> inputs{
        {QStringLiteral("DS"), QStringLiteral("31")},
        {QStringLiteral("DSP"), QStringLiteral("12")},
        {QStringLiteral("Zaznam"), 1},
        {QStringLiteral("Datum"), at(2009, 11, 23)},
        {QStringLiteral("ZDne"), at(2009, 11, 23)},
        {QStringLiteral("OdHod"), timeOfDay(7, 0)},
        {QStringLiteral("cSilnice"), QStringLiteral("38")},
        {QStringLiteral("Mat"), QStringLiteral("1")},
        {QStringLiteral("Tuny"), 2.5},
        {QStringLiteral("Mat2"), QStringLiteral("4")},
        {QStringLiteral("Tuny2"), 1.0},
        {QStringLiteral("km"), 10},
        {QStringLiteral("PoPl"), 3},
        {QStringLiteral("PluzeniKM"), 2},
        {QStringLiteral("JineKM"), 1.5},
        {QStringLiteral("Prejezd"), 0.5},
        {QStringLiteral("SipKM"), 0.25},
    };
    return inputs;
}

// What each meaning gives for that row ("NULL" for an empty value).
const QMap<QString, QString> &rowValues()
{
    static const QMap<QString, QString> values{
        {QStringLiteral("month(datum)"), QStringLiteral("11")},
        {QStringLiteral("month(zdne)"), QStringLiteral("11")},
        {QStringLiteral("year(datum)"), QStringLiteral("2009")},
        {QStringLiteral("year(zdne)"), QStringLiteral("2009")},
        {QStringLiteral("day(datum)"), QStringLiteral("23")},
        {QStringLiteral("isoweek(datum)"), QStringLiteral("48")},
        {QStringLiteral("first(ds)"), QStringLiteral("3")},
        {QStringLiteral("first(dsp)"), QStringLiteral("1")},
        {QStringLiteral("nextday(zdne, odhod)"), QStringLiteral("2009-11-24 00:00:00.000")},
        {QStringLiteral("minutebefore(odhod)"), QStringLiteral("1899-12-30 06:59:00.000")},
        {QStringLiteral("dateandtime(zdne, odhod)"), QStringLiteral("2009-11-23 07:00:00.000")},
        {QStringLiteral("sum(km + popl + pluzenikm + jinekm + prejezd + sipkm)"), QStringLiteral("17.3")},
        {QStringLiteral("roadclass(csilnice, 'i.', 'ii.-iii.')"), QStringLiteral("I.")},
        {QStringLiteral("roadclass(csilnice, 1, 2)"), QStringLiteral("1")},
        {QStringLiteral("tons(1)"), QStringLiteral("2.5")},
        {QStringLiteral("tons(2)"), QStringLiteral("NULL")},
        {QStringLiteral("tons(3)"), QStringLiteral("NULL")},
        {QStringLiteral("tons(4)"), QStringLiteral("1")},
        {QStringLiteral("tons(5)"), QStringLiteral("NULL")},
        {QStringLiteral("tons(6)"), QStringLiteral("NULL")},
        {QStringLiteral("tons(7)"), QStringLiteral("NULL")},
    };
    return values;
}

// A value read back, written as rowValues() writes it.
QString shown(const QVariant &value, const QString &expected)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    if (expected.size() > 10 && expected.contains(QLatin1Char('-')))
        return storageText(value);
    if (expected.at(0).isDigit())
        return QString::number(value.toDouble());
    return value.toString().trimmed();
}

using ComputedColumnsOnEngineTest = schema_testing::SchemaTest;

} // namespace

TEST_P(ComputedColumnsOnEngineTest, OneDatedRowPerTableGetsEveryComputedValueItsMeaningSays)
{
    const QMap<QString, QString> meanings = expectedMeanings();
    for (const TableDef &table : Schema::tables(GetParam())) {
        QStringList columns;
        QVariantList values;
        QString key;
        QList<const ColumnDef *> computed;
        for (const ColumnDef &column : table.columns) {
            if (column.computed)
                computed << &column;
            else if (column.definition.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive))
                key = column.name;
        }
        if (computed.isEmpty())
            continue;
        SCOPED_TRACE(table.name.toStdString());
        for (const auto &[name, value] : rowInputs())
            if (const ColumnDef *column = table.column(name); column && !column->computed) {
                columns << column->name;
                values << value;
            }
        ASSERT_FALSE(key.isEmpty());
        const QVariant id = insert(table.name, columns, values, key);
        for (const ColumnDef *column : computed) {
            const QString meaning = meanings.value((table.name + QLatin1Char('.') + column->name).toLower());
            ASSERT_TRUE(rowValues().contains(meaning)) << qPrintable(column->name) << " means " << qPrintable(meaning);
            const QString expected = rowValues().value(meaning);
            EXPECT_EQ(shown(value(table.name, column->name, id, key), expected), expected)
                << qPrintable(table.name + QLatin1Char('.') + column->name) << " = " << qPrintable(meaning);
        }
    }
}

DENIK_ON_BOTH_ENGINES(ComputedColumnsOnEngineTest);
