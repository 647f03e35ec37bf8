/*
 * Checks the diary calculations directly, without a database. The cases cover period lengths
 * across midnight, the hours and minutes of a time, and the day an entry falls on within a shift.
 * They also cover weekday names and ISO weeks, the day-of-month key, material kinds, spreading
 * rates in grams per square metre, sums that go empty on any empty term, loading split fields and
 * the end of a duty day. Most tests run a table of cases, with SCOPED_TRACE naming the one that
 * fails.
 */
#include "datastore/diarycalc.h"

#include "dataset/datetime.h"

#include <QString>
#include <gtest/gtest.h>

using dataset::DateTime;
using namespace datastore;
using namespace Qt::Literals::StringLiterals;

namespace {

// Wraps a time of day as a QVariant through DateTime::fromTime, the form the calculations take as
// input.
QVariant at(int h, int m, int s = 0)
{
    return DateTime::fromTime(QTime(h, m, s));
}

// An empty QVariant stands for an empty field; most calculations below are checked against it.
QVariant none()
{
    return {};
}

struct PeriodCase {
    const char *name;
    QVariant from, to;
    int hours, minutes;
    double lengthDays; // the length as a fraction of a day
};

TEST(PeriodLength, TimesOfDayWithMidnightCrossing)
{
    // When to is earlier than from, the period runs over midnight: 22:00 to 6:00 is 2 + 6 = 8 h.
    // Equal ends count as a full day, not zero. Hours and minutes drop seconds while the length
    // keeps them, so 8:00:00 to 8:10:59 is 0 h 10 min but 659 s of the day.
    const PeriodCase cases[] = {
        {"day duty", at(6, 0), at(14, 30), 8, 30, 8.5 / 24},
        {"night duty", at(22, 0), at(6, 0), 8, 0, 8.0 / 24},
        {"equal ends are a full day", at(7, 0), at(7, 0), 0, 0, 1.0},
        {"standby over midnight", at(16, 0), at(6, 0), 14, 0, 14.0 / 24},
        {"short second period", at(6, 0), at(7, 30), 1, 30, 1.5 / 24},
        {"report query standby", at(18, 0), at(6, 0), 12, 0, 0.5},
        {"seconds are dropped from minutes", at(8, 0, 0), at(8, 10, 59), 0, 10, (10 * 60 + 59) / 86400.0},
        // Only the time of day counts, whatever date the values carry.
        {"dated values", DateTime::make(QDate(2008, 1, 10), QTime(22, 0)),
         DateTime::make(QDate(2008, 1, 3), QTime(2, 15)), 4, 15, 4.25 / 24},
        {"ends one minute before start", at(0, 1), at(0, 0), 23, 59, 1.0 - 1.0 / 1440},
    };
    for (const PeriodCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto length = periodLength(c.from, c.to);
        ASSERT_TRUE(length.has_value());
        EXPECT_EQ(length->hours, c.hours);
        EXPECT_EQ(length->minutes, c.minutes);
        // The length is a time value whose serial is a fraction of a day, so it is compared with a
        // tolerance.
        EXPECT_NEAR(DateTime::toSerial(length->length), c.lengthDays, 1e-9);
    }
}

TEST(PeriodLength, AnEmptyEndLeavesTheLengthEmpty)
{
    // Either end empty, or both, gives no length rather than zero.
    EXPECT_FALSE(periodLength(none(), at(6, 0)));
    EXPECT_FALSE(periodLength(at(6, 0), none()));
    EXPECT_FALSE(periodLength(none(), none()));
}

TEST(HoursMinutes, OfATimeValue)
{
    EXPECT_FALSE(hoursMinutes(none()));
    const struct {
        QVariant time;
        int hours, minutes;
    } cases[] = {{at(0, 0), 0, 0}, {at(2, 45, 59), 2, 45}, {at(23, 59), 23, 59}};
    for (const auto &c : cases) {
        const auto parts = hoursMinutes(c.time);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->hours, c.hours);
        EXPECT_EQ(parts->minutes, c.minutes);
    }
}

TEST(EntryDate, FromTheTimeOfDayAndTheShiftStart)
{
    // zDne and nDne are the shift's first and next day; start carries the shift's start hour.
    const QVariant zDne = DateTime::fromDate(QDate(2008, 1, 10));
    const QVariant nDne = DateTime::fromDate(QDate(2008, 1, 11));
    // A time before the start hour belongs to the next day, and any time from the start hour on
    // belongs to the first day, so 0:00 under a 07:00 start lands on the next day. A date carried
    // by the time value itself is ignored.
    const struct {
        const char *name;
        QVariant time, start;
        QDate expected;
    } cases[] = {
        {"before the start hour", at(6, 59), at(7, 0), QDate(2008, 1, 11)},
        {"at the start hour", at(7, 0), at(7, 0), QDate(2008, 1, 10)},
        {"after the start hour", at(23, 0), at(7, 0), QDate(2008, 1, 10)},
        {"midnight under a 07:00 shift", at(0, 0), at(7, 0), QDate(2008, 1, 11)},
        {"time with a date of its own", DateTime::make(QDate(2007, 5, 5), QTime(8, 0)), at(7, 0), QDate(2008, 1, 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entryDate(c.time, c.start, zDne, nDne), c.expected);
    }
    EXPECT_FALSE(entryDate(none(), at(7, 0), zDne, nDne)) << "an empty time leaves Datum as it is";
}

TEST(CalendarFields, WeekdayIsoWeekAndDayOfMonthKey)
{
    EXPECT_EQ(czechWeekday(QDate(2008, 1, 1)), u"Úterý"_s);
    EXPECT_EQ(czechWeekday(QDate(2007, 12, 31)), u"Pondělí"_s);
    EXPECT_EQ(czechWeekday(QDate(2008, 1, 6)), u"Neděle"_s);
    EXPECT_EQ(czechWeekday(QDate(2008, 1, 5)), u"Sobota"_s);

    // ISO weeks: a late-December Monday can be week 1 of the following year, and an early-January
    // Sunday can be week 53 of the year before.
    const struct {
        QDate day;
        int week;
    } weeks[] = {{QDate(2007, 12, 31), 1}, {QDate(2008, 12, 28), 52}, {QDate(2008, 12, 29), 1},
                 {QDate(2010, 1, 3), 53}, {QDate(2010, 1, 4), 1}};
    for (const auto &w : weeks)
        EXPECT_EQ(isoWeek(w.day), w.week) << w.day.toString().toStdString();

    // The key keeps only the day of the month as a serial, dropping month, year and time: the 17th
    // at 15:30 gives 17.0. An empty value gives a null key.
    const QVariant key = dayOfMonthKey(DateTime::make(QDate(2008, 2, 17), QTime(15, 30)));
    EXPECT_DOUBLE_EQ(DateTime::toSerial(key.toDateTime()), 17.0);
    EXPECT_TRUE(dayOfMonthKey(none()).isNull());
}

TEST(MaterialKinds, InertAndChemicalCodes)
{
    // Codes 1, 2 and 7 are chemical and 3 to 6 inert; 0, 8, empty text and null are neither. The
    // integer 4 behaves like the text "4", so codes compare by value, not by type.
    const struct {
        QVariant code;
        bool inert, chemical;
    } cases[] = {
        {u"1"_s, false, true}, {u"2"_s, false, true}, {u"3"_s, true, false}, {u"4"_s, true, false},
        {u"5"_s, true, false}, {u"6"_s, true, false}, {u"7"_s, false, true}, {u"0"_s, false, false},
        {u"8"_s, false, false}, {none(), false, false}, {u""_s, false, false}, {4, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toString().toStdString());
        EXPECT_EQ(isInertMaterial(c.code), c.inert);
        EXPECT_EQ(isChemicalMaterial(c.code), c.chemical);
    }
}

struct RateCase {
    const char *name;
    Spreading row;
    std::optional<qint64> rate;
};

TEST(SpreadingRate, GramsPerSquareMetre)
{
    const QVariant zero = 0.0;
    // The rate is grams over area, cut to a whole number. 2 t = 2,000,000 g on 10 km × 7 m =
    // 70,000 m² is 28.57, giving 28. In the mixed row, 1,000,000 g of salt plus 110,000 g from 500
    // l of brine over (5 + 5) km × 6 m is 18.5, giving 18. Zero distance gives no rate at all,
    // while a missing or zero width, or an empty quantity or distance, gives 0.
    const RateCase cases[] = {
        {"salt 2.0 t on 10 km of a 7 m road", {10.0, zero, 2.0, u"1"_s, zero, u"0"_s, 7.0}, 28},
        {"brine 1000 l on 10 km of a 7 m road", {10.0, zero, 1000.0, u"2"_s, zero, u"0"_s, 7.0}, 3},
        {"salt 1.0 t and brine 500 l, 5 + 5 km, 6 m", {5.0, 5.0, 1.0, u"1"_s, 500.0, u"2"_s, 6.0}, 18},
        {"calcium chloride counts in litres", {10.0, zero, 1000.0, u"7"_s, zero, u"0"_s, 7.0}, 3},
        {"no distance at all", {zero, zero, 2.0, u"1"_s, zero, u"0"_s, 7.0}, std::nullopt},
        {"a circuit without width", {3.0, zero, 2.0, u"1"_s, zero, u"0"_s, none()}, 0},
        {"a circuit of width zero", {3.0, zero, 2.0, u"1"_s, zero, u"0"_s, zero}, 0},
        {"empty first quantity", {3.0, zero, none(), u"1"_s, zero, u"0"_s, 7.0}, 0},
        {"empty second quantity", {3.0, zero, 1.0, u"1"_s, none(), u"0"_s, 7.0}, 0},
        {"empty km with ploughing", {none(), 4.0, 1.0, u"1"_s, zero, u"0"_s, 7.0}, 0},
        {"empty PoPl with km zero", {zero, none(), 1.0, u"1"_s, zero, u"0"_s, 7.0}, 0},
        // 1.1 t on 0.1 km of 1.1 m: exactly 10000 g/m², 9999.999... in binary.
        {"a whole rate stays whole", {0.1, zero, 1.1, u"1"_s, zero, u"0"_s, 1.1}, 10000},
    };
    for (const RateCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spreadingRate(c.row), c.rate);
    }
}

TEST(SpreadingRate, GramsOfEachMaterial)
{
    // Tonnes count as 1,000,000 g each and brine as 220 g a litre (1000 l gives 220,000 g); the
    // mixed row adds both materials.
    EXPECT_DOUBLE_EQ(gramsSpread({10.0, 0.0, 2.0, u"1"_s, 0.0, u"0"_s, 7.0}), 2000000.0);
    EXPECT_NEAR(gramsSpread({10.0, 0.0, 1000.0, u"2"_s, 0.0, u"0"_s, 7.0}), 220000.0, 1e-6);
    EXPECT_NEAR(gramsSpread({5.0, 5.0, 1.0, u"1"_s, 500.0, u"2"_s, 6.0}), 1110000.0, 1e-6);
    // An empty quantity contributes no grams.
    EXPECT_DOUBLE_EQ(gramsOf(none(), u"1"_s), 0.0);
}

TEST(SumOfAll, EmptyWhenAnyTermIsEmpty)
{
    // Text terms are converted, so 1.5 + 2 + "3" is 6.5. One empty term empties the whole sum,
    // while an empty list sums to 0.
    EXPECT_EQ(sumOfAll({1.5, 2, u"3"_s}), 6.5);
    EXPECT_FALSE(sumOfAll({1.5, none(), 2}));
    EXPECT_EQ(sumOfAll({}), 0.0);
    // A time counts as its fraction of a day.
    EXPECT_DOUBLE_EQ(*sumOfAll({at(6, 0), 1.0}), 1.25);
}

TEST(LoadingSplit, OneKindPerMaterialCode)
{
    // Codes 1 to 7 each name their own loading column; other codes and null give an empty name.
    const struct {
        QVariant code;
        QString field;
    } cases[] = {{1, u"Sul"_s},   {2, u"Solanka"_s}, {3, u"Struska"_s}, {4, u"Skvara"_s}, {5, u"Drt"_s},
                 {6, u"Pisek"_s}, {7, u"CaCl2"_s},   {0, {}},           {8, {}},            {none(), {}}};
    for (const auto &c : cases)
        EXPECT_EQ(loadingSplitField(c.code), c.field) << c.code.toString().toStdString();
}

TEST(DutyDayEnd, OneMinuteBeforeTheDutyStart)
{
    // The end is one minute before the start and wraps past midnight: a 0:00 start ends at 23:59,
    // and a 0:01 start ends at 0:00.
    const struct {
        QVariant start;
        QTime end;
    } cases[] = {{at(6, 0), QTime(5, 59)}, {at(0, 0), QTime(23, 59)}, {at(0, 1), QTime(0, 0)},
                 {at(7, 30), QTime(7, 29)}};
    for (const auto &c : cases) {
        const QVariant end = dutyDayEnd(c.start);
        ASSERT_FALSE(end.isNull());
        EXPECT_EQ(end.toDateTime(), DateTime::fromTime(c.end)) << c.end.toString().toStdString();
    }
    EXPECT_TRUE(dutyDayEnd(none()).isNull());
}

} // namespace
