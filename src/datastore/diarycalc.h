#pragma once

// Pure calculations of the diary, shared by the record rules of shifts,
// entries, trips, standby and the report queries. No dataset, no database:
// every function takes field values as they are read (a null QVariant is an
// empty field; date-times are zone-less QDateTime values, a time of day lies
// on day 0 = 30.12.1899) and returns plain values.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace datastore {

// The length of a period: `length` is a date-time on day 0 (or 31.12.1899
// 00:00 for a full day), hours and minutes are of its time.
struct PeriodLength {
    QDateTime length;
    int hours = 0;
    int minutes = 0;
};

struct HoursMinutes {
    int hours = 0;
    int minutes = 0;
};

// The fields of a work row that the spreading rate reads.
struct Spreading {
    QVariant km, poPl, tuny, mat, tuny2, mat2, sirka;
};

// T1/PHod/PMin of a period Od..Do: times of day only; an end at or before
// the start adds one day (equal ends: one full day, 0 h 0 min). Either end
// empty: nullopt.
std::optional<PeriodLength> periodLength(const QVariant &from, const QVariant &to);
// Whole hours and remaining whole minutes of a time (seconds dropped).
std::optional<HoursMinutes> hoursMinutes(const QVariant &time);
// The date of an entry from its time of day: ZDne when the time of day is at
// or after the shift's start hour OdHod, else NDne; nullopt when the time is
// empty (Datum keeps its value).
std::optional<QDate> entryDate(const QVariant &time, const QVariant &shiftStart, const QVariant &zDne,
                               const QVariant &nDne);
// DatumP: the day of the month as a date-time whose serial day number is
// that day; null for an empty date.
QVariant dayOfMonthKey(const QVariant &date);
// "Neděle", "Pondělí", ... "Sobota".
QString czechWeekday(QDate date);
// The ISO 8601 week number.
int isoWeek(QDate date);

// The number of a material code; nullopt when empty or not a number.
std::optional<int> materialCode(const QVariant &code);
// Codes 3, 4, 5, 6.
bool isInertMaterial(const QVariant &code);
// Codes 1, 2, 7.
bool isChemicalMaterial(const QVariant &code);
// Grams of one material: litres of brine or CaCl2 ("2", "7") x 1000 x 0.22,
// tonnes of anything else x 1 000 000; 0 for an empty quantity.
double gramsOf(const QVariant &quantity, const QVariant &material);
// Grams of both materials of a work row.
double gramsSpread(const Spreading &row);
// Gramaz in g/m²: nullopt when km and PoPl both hold zero; 0 when the width
// is empty or zero or any of km, PoPl, Tuny, Tuny2 is empty; else the whole
// part of grams / ((km + PoPl) x 1000 x Sirka).
std::optional<qint64> spreadingRate(const Spreading &row);
// The sum, nullopt when any term is empty (UjetoP, NS1721); a date-time term
// counts as its serial (fraction of a day for a time).
std::optional<double> sumOfAll(const QVariantList &terms);
// The one of "Sul", "Solanka", "Struska", "Skvara", "Drt", "Pisek", "CaCl2"
// that receives the quantity of a loading of material 1..7; empty for any
// other code.
QString loadingSplitField(const QVariant &material);

// KonDS: null for a null start; 23:59 for a start at midnight; else the
// start minus one minute (a time of day on day 0).
QVariant dutyDayEnd(const QVariant &dutyStart);

} // namespace datastore
