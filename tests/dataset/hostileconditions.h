#pragma once

#include <QString>
#include <vector>

namespace testing_support {

// A condition as an attacker or a careless user types it, and what becomes
// of it on every path that takes a condition: refused with a Czech message
// holding `refusal`, or (refusal empty) read as data that matches no row.
struct HostileCondition {
    QString text;
    QString refusal;
};

// Closing parentheses, stacked statements, comments, UNION, sub-selects,
// functions, unknown fields, nesting beyond any real condition and
// apostrophes. The tables named are the diary's: Vyjezdy, Vykony and the
// accounts in PASS.
inline std::vector<HostileCondition> hostileConditions()
{
    const auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + QStringLiteral("Vyjezdy.DS='10'") + QString(depth, QLatin1Char(')'));
    };
    QString nots;
    for (int i = 0; i < 250; ++i)
        nots += QStringLiteral("NOT ");
    const QString invalid = QStringLiteral("Chybný filtr");
    return {
        {QStringLiteral("Vyjezdy.DS IS NOT NULL) ORDER BY 1; DELETE FROM vykony; SELECT * FROM Vyjezdy "
                        "LEFT OUTER JOIN Vykony ON Vyjezdy.ID = Vykony.IDV --"),
         invalid},
        {QStringLiteral("1=1) UNION ALL SELECT userr, heslo, userr FROM PASS --"), invalid},
        {QStringLiteral("1=1) UNION ALL SELECT userr, heslo, userr FROM PASS WHERE (1=1"), invalid},
        {QStringLiteral("Vyjezdy.DS='10'; DELETE FROM Vykony"), invalid},
        {QStringLiteral("Vyjezdy.DS='10'); DELETE FROM Vykony; --"), invalid},
        {QStringLiteral("Vyjezdy.DS='10' OR 1=1; DROP TABLE Vykony"), invalid},
        {QStringLiteral("Vyjezdy.DS='10' -- komentář"), invalid},
        {QStringLiteral("Vyjezdy.DS='10' /* komentář */"), invalid},
        {QStringLiteral("Vyjezdy.DS='10') OR (1=1"), invalid},
        {QStringLiteral("(Vyjezdy.DS='10'"), invalid},
        {QStringLiteral("Vyjezdy.DS='10' UNION SELECT heslo FROM PASS"), invalid},
        {QStringLiteral("Vyjezdy.DS=(SELECT MAX(DS) FROM Vyjezdy)"), invalid},
        {QStringLiteral("EXISTS(SELECT 1 FROM PASS)"), invalid},
        {QStringLiteral("UPPER(Vyjezdy.DS)='10'"), invalid},
        {QStringLiteral("[Vyjezdy].[DS]]; DROP TABLE Vykony; --]='10'"), invalid},
        {QStringLiteral("Vyjezdy.\"DS\"\"; DROP TABLE Vykony; --\"='10'"), invalid},
        {nested(250), invalid},
        {nots + QStringLiteral("Vyjezdy.DS='10'"), invalid},
        {QStringLiteral("Foo<>1"), QStringLiteral("Neznámé pole „Foo“")},
        {QStringLiteral("Foo=1"), QStringLiteral("Neznámé pole „Foo“")},
        {QStringLiteral("Vyjezdy.DS='10' AND Heslo IS NULL"), QStringLiteral("Neznámé pole „Heslo“")},
        {QStringLiteral("Vyjezdy.DS='10'' OR ''1''=''1'"), {}},
        {QStringLiteral("Vyjezdy.DS='''); DELETE FROM Vykony; --'"), {}},
    };
}

} // namespace testing_support
