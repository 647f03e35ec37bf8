/*
 * Writes the rows a new database needs, one RowInserter per table: the settings row with the
 * season year and a 6:00 duty start, the organisation name, the administrator's account and the
 * fixed material codes. insert runs the four steps in a fixed order. Each step builds its own
 * inserter, so the steps share only the connection, and any step's dataset::Error stops the rest.
 */
#include "seed.h"

#include "password.h"
#include "rowinserter.h"

#include "dataset/datetime.h"

#include <QTime>

namespace datastore {

namespace {

// One Material row as compile-time data; name is UTF-8 text and is converted only when it is
// inserted.
struct MaterialRow {
    int code;
    const char *name;
    const char *kind;   // C chemical, I inert
    double percentage;  // share of the active substance (brine and CaCl2 solution)
};

// Codes 1-7 have a fixed meaning in every calculation of quantities.
constexpr MaterialRow Materials[] = {
    {1, "Sůl", "C", 1.00},     {2, "Solanka", "C", 0.22}, {3, "Struska", "I", 1.00}, {4, "Škvára", "I", 1.00},
    {5, "Drť", "I", 1.00},     {6, "Písek", "I", 1.00},   {7, "CaCl2", "C", 0.22},
};

} // namespace

Seed::Seed(const dataset::Connection &connection) : connection_(connection) {}

// Months July to December belong to the season that began that year, January to June to the one
// before: 15 January 2009 gives 2008, and 1 November 2008 also gives 2008.
int Seed::seasonYear(QDate day)
{
    return day.month() >= 7 ? day.year() : day.year() - 1;
}

void Seed::insert(int seasonYear) const
{
    insertSettings(seasonYear);
    insertOrganisation();
    insertAdministrator();
    insertMaterials();
}

void Seed::insertSettings(int seasonYear) const
{
    RowInserter settings(connection_, QStringLiteral("Nastav"),
                         {QStringLiteral("VyberDS"), QStringLiteral("ExDS"), QStringLiteral("Rok"),
                          QStringLiteral("PocDS"), QStringLiteral("xShadow"), QStringLiteral("xInternet")},
                         QStringLiteral("ID"));
    // The values follow the column list: Rok is the year as decimal text, and PocDS is a time-only
    // value.
    settings.insert({false, false, QString::number(seasonYear), dataset::DateTime::fromTime(QTime(6, 0)), true,
                     false});
}

void Seed::insertOrganisation() const
{
    RowInserter organisation(connection_, QStringLiteral("Podnik"), {QStringLiteral("Podnik")}, QStringLiteral("ID"));
    organisation.insert({QStringLiteral("Správa a údržba silnic")});
}

void Seed::insertAdministrator() const
{
    RowInserter accounts(connection_, QStringLiteral("PASS"),
                         {QStringLiteral("userr"), QStringLiteral("kod"), QStringLiteral("heslo"),
                          QStringLiteral("JenDS"), QStringLiteral("DatumB"), QStringLiteral("DSXB"),
                          QStringLiteral("DSB"), QStringLiteral("OBB"), QStringLiteral("Popis")},
                         QStringLiteral("ID"));
    // The password goes through PasswordHash::hash, so the plain default never reaches the table;
    // AdminLevel is written as kod.
    accounts.insert({QLatin1String(AdminName), AdminLevel, PasswordHash::hash(QLatin1String(DefaultPassword)), false,
                     true, false, false, false, QStringLiteral("Správce systému")});
}

void Seed::insertMaterials() const
{
    // MAT is filled from each array entry, so every material keeps the code that calculations
    // depend on.
    RowInserter materials(connection_, QStringLiteral("Material"),
                          {QStringLiteral("MAT"), QStringLiteral("Material"), QStringLiteral("D"),
                           QStringLiteral("Procento"), QStringLiteral("AK")});
    // Each of the seven rows is written with AK set to true.
    for (const MaterialRow &m : Materials)
        materials.insert({m.code, QString::fromUtf8(m.name), QLatin1String(m.kind), m.percentage, true});
}

} // namespace datastore
