/*
 * Tests the DateTime helpers that carry one moment between four forms: a QDateTime, a day serial
 * counted from 30.12.1899 with the time of day as the fraction, workstation text of d.M.yyyy dates
 * and H:mm:ss times, and storage text of the form yyyy-MM-dd HH:mm:ss.zzz. Expected values come
 * from the at helper, which goes through DateTime::make, and most groups check both the value and
 * that the result is UTC. Case tables run in loops under SCOPED_TRACE so a failure names its
 * input. Round trips check that each form reads back what was written.
 */
#include "dataset/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using dataset::DateTime;

// gtest uses this to print a QDateTime in failed expectations: ISO text with milliseconds, or
// "(invalid)", so two differing moments can be read side by side.
static void PrintTo(const QDateTime &value, std::ostream *os)
{
    *os << (value.isValid() ? value.toString(Qt::ISODateWithMs).toStdString() : std::string("(invalid)"));
}

// Quotes the text so an empty or blank result stands out in a failure message.
static void PrintTo(const QString &value, std::ostream *os)
{
    *os << '"' << value.toStdString() << '"';
}

namespace {

// Parts left out default to zero, so at(2008, 12, 1) is midnight at the start of that day.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return DateTime::make(QDate(year, month, day), QTime(hour, minute, second, msec));
}

// ---------------------------------------------------------------------------
// Serial numbers: days since 30.12.1899, the time as the fraction.

struct SerialCase {
    double serial;
    QDateTime value;
};

TEST(DateTimeSerial, DaysSinceDayZeroWithTimeAsFraction)
{
    // Worked through: 39783 days after 30.12.1899 is 1.12.2008, and 0.25 of a day is 6:00. 5/24 +
    // 59/1440 is 5 hours 59 minutes, 86399.5/86400 is half a second before midnight, and -1.0 is
    // the day before day zero.
    const SerialCase cases[] = {
        {0.0, at(1899, 12, 30)},
        {0.25, at(1899, 12, 30, 6)},
        {1.5, at(1899, 12, 31, 12)},
        {-1.0, at(1899, 12, 29)},
        {39783.25, at(2008, 12, 1, 6)},
        {39783.0 + 5.0 / 24 + 59.0 / 1440, at(2008, 12, 1, 5, 59)},
        {39813.0 + 86399.5 / 86400, at(2008, 12, 31, 23, 59, 59, 500)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serial);
        const QDateTime value = DateTime::fromSerial(c.serial);
        EXPECT_EQ(value, c.value);
        // QDateTime equality compares the moment and not the time spec, so the UTC spec is checked
        // on its own.
        EXPECT_EQ(value.timeSpec(), Qt::UTC);
        // 1e-9 of a day is about 0.09 ms, tight enough to catch an error of one millisecond.
        EXPECT_NEAR(DateTime::toSerial(c.value), c.serial, 1e-9);
    }
}

TEST(DateTimeSerial, RoundsToTheMillisecond)
{
    // 0.9999999999 of a day is 86399999.99 ms: the next midnight.
    EXPECT_EQ(DateTime::fromSerial(39783.9999999999), at(2008, 12, 2));
    // 0.4/86400000 of a day is 0.4 ms and rounds down to midnight, while 0.6 ms rounds up to 1 ms.
    // Conversion therefore rounds to the nearest millisecond instead of truncating.
    EXPECT_EQ(DateTime::fromSerial(39783.0 + 0.4 / 86400000), at(2008, 12, 1));
    EXPECT_EQ(DateTime::fromSerial(39783.0 + 0.6 / 86400000), at(2008, 12, 1, 0, 0, 0, 1));

    // Whole-millisecond values must survive toSerial and back. This includes late on 1899-12-29,
    // whose serial is a tiny negative number.
    for (const QDateTime &value : {at(2008, 12, 1, 6, 0, 0, 123), at(2008, 12, 31, 23, 59, 59, 999),
                                   at(1899, 12, 30, 0, 0, 0, 1), at(1899, 12, 29, 23, 59, 59, 999),
                                   at(2100, 2, 28, 12, 34, 56, 789)}) {
        SCOPED_TRACE(value.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(DateTime::fromSerial(DateTime::toSerial(value)), value);
    }
}

TEST(DateTimeSerial, DifferenceOfTwoValuesIsDays)
{
    // "Do - Od + 1 day" of a shift from 6:00 to 5:59 the next morning.
    const double days = DateTime::toSerial(at(2008, 12, 2, 5, 59)) - DateTime::toSerial(at(2008, 12, 1, 6));
    // From 6:00 on one day to 5:59 the next is one day less one minute, 1 - 1/1440 days.
    EXPECT_NEAR(days, 1.0 - 1.0 / 1440, 1e-9);
    // fromTime puts the time on day zero, so the serial is the bare fraction: 18:00 is 0.75.
    EXPECT_NEAR(DateTime::toSerial(DateTime::fromTime(QTime(18, 0))), 0.75, 1e-12);
}

// The wall-clock reading is kept and the zone dropped, so both 6:00 values give 39783.25. naive
// turns the +1 h value into 6:00 UTC; converting it would give 5:00 UTC and fail the equality.
TEST(DateTimeSerial, ZoneOfTheValueIsIgnored)
{
    const QDateTime local(QDate(2008, 12, 1), QTime(6, 0), Qt::LocalTime);
    const QDateTime offset(QDate(2008, 12, 1), QTime(6, 0), Qt::OffsetFromUTC, 3600);
    EXPECT_NEAR(DateTime::toSerial(local), 39783.25, 1e-9);
    EXPECT_NEAR(DateTime::toSerial(offset), 39783.25, 1e-9);
    EXPECT_EQ(DateTime::naive(offset), at(2008, 12, 1, 6));
    EXPECT_EQ(DateTime::naive(offset).timeSpec(), Qt::UTC);
}

TEST(DateTimeSerial, InvalidValues)
{
    // An invalid QDateTime gives NaN, and NaN or infinity give an invalid QDateTime, so bad input
    // stays detectable in both directions. make also returns an invalid value for an impossible
    // date such as 30 February.
    EXPECT_TRUE(std::isnan(DateTime::toSerial(QDateTime())));
    EXPECT_FALSE(DateTime::fromSerial(std::nan("")).isValid());
    EXPECT_FALSE(DateTime::fromSerial(INFINITY).isValid());
    EXPECT_FALSE(DateTime::make(QDate(2008, 2, 30)).isValid());
    EXPECT_FALSE(DateTime::naive(QDateTime()).isValid());
}

// ---------------------------------------------------------------------------
// Workstation formats

TEST(DateTimeWorkstation, FormatsShortDateAndLongTime)
{
    // Day, month and hour have no leading zeros, while minutes and seconds keep two digits.
    const QDateTime value = at(2008, 1, 5, 6, 5, 7);
    EXPECT_EQ(DateTime::shortDate(value), QStringLiteral("5.1.2008"));
    EXPECT_EQ(DateTime::longTime(value), QStringLiteral("6:05:07"));
    EXPECT_EQ(DateTime::shortDate(QDate(2008, 12, 31)), QStringLiteral("31.12.2008"));
    EXPECT_EQ(DateTime::longTime(QTime(0, 0)), QStringLiteral("0:00:00"));
    EXPECT_EQ(DateTime::longTime(QTime(23, 59, 59)), QStringLiteral("23:59:59"));
    EXPECT_TRUE(DateTime::shortDate(QDateTime()).isEmpty());
    EXPECT_TRUE(DateTime::longTime(QTime()).isEmpty());
}

struct ParseCase {
    const char *text;
    QDateTime expected;
};

TEST(DateTimeWorkstation, ParsesDatesTimesAndBoth)
{
    // Leading zeros, seconds, and outer or repeated spaces are optional. A time alone lands on day
    // zero, 30.12.1899, the same day fromTime uses.
    const ParseCase cases[] = {
        {"1.12.2008", at(2008, 12, 1)},
        {"01.12.2008", at(2008, 12, 1)},
        {"1.1.2009", at(2009, 1, 1)},
        {"29.2.2008", at(2008, 2, 29)},
        {"1.12.2008 6:00", at(2008, 12, 1, 6)},
        {"1.12.2008 06:00:00", at(2008, 12, 1, 6)},
        {"2.12.2008 5:59:00", at(2008, 12, 2, 5, 59)},
        {"31.12.2008 23:59:59", at(2008, 12, 31, 23, 59, 59)},
        {"  1.12.2008   6:00:30  ", at(2008, 12, 1, 6, 0, 30)},
        {"6:00", at(1899, 12, 30, 6)},
        {"6:00:00", at(1899, 12, 30, 6)},
        {"23:59:59", at(1899, 12, 30, 23, 59, 59)},
        {"0:00", at(1899, 12, 30)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DateTime::parseWorkstation(QString::fromUtf8(c.text));
        // ASSERT ends the whole test on a failed parse, before *parsed would read an empty
        // optional.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
        EXPECT_EQ(parsed->timeSpec(), Qt::UTC);
    }
}

TEST(DateTimeWorkstation, RejectsWhatIsNotADateOrTime)
{
    // The rejected inputs include impossible dates (29.2.2009 is not in a leap year), short or
    // missing years, the storage form, hour 24, an hour without minutes, fractional seconds, other
    // separators, trailing words and a sign.
    for (const char *text : {"", "   ", "abc", "31.2.2008", "29.2.2009", "1.13.2008", "0.12.2008",
                             "1.12.08", "1.12", "2008-12-01", "1.12.2008 24:00", "1.12.2008 6",
                             "1.12.2008T6:00", "6:60", "25:00", "6:00:60", "1.12.2008 6:00:00.5",
                             "1,12,2008", "1.12.2008 6:00 x", "-1.12.2008"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateTime::parseWorkstation(QString::fromUtf8(text)).has_value());
    }
}

TEST(DateTimeWorkstation, FormattedTextReadsBack)
{
    // These values carry no milliseconds because longTime does not write them. The date text alone
    // must read as midnight, and the time text alone as that time on day zero.
    for (const QDateTime &value : {at(2008, 12, 1, 6), at(2009, 1, 9, 0, 0, 1), at(2008, 12, 31, 23, 59, 59)}) {
        const QString text = DateTime::shortDate(value) + QLatin1Char(' ') + DateTime::longTime(value);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(DateTime::parseWorkstation(text), value);
        EXPECT_EQ(DateTime::parseWorkstation(DateTime::shortDate(value)), DateTime::fromDate(value.date()));
        EXPECT_EQ(DateTime::parseWorkstation(DateTime::longTime(value)), DateTime::fromTime(value.time()));
    }
}

// ---------------------------------------------------------------------------
// Storage format

TEST(DateTimeStorage, WritesIsoTextWithMilliseconds)
{
    // Fields are zero-padded, a space joins date and time, and milliseconds always take three
    // digits. A time alone is written on day zero.
    EXPECT_EQ(DateTime::toStorage(at(2008, 12, 1, 6, 0, 0, 500)), QStringLiteral("2008-12-01 06:00:00.500"));
    EXPECT_EQ(DateTime::toStorage(DateTime::fromTime(QTime(5, 59))), QStringLiteral("1899-12-30 05:59:00.000"));
    const QDateTime local(QDate(2008, 12, 1), QTime(6, 0), Qt::LocalTime);
    // A local-time value is written by its wall clock, without conversion.
    EXPECT_EQ(DateTime::toStorage(local), QStringLiteral("2008-12-01 06:00:00.000"));
    EXPECT_TRUE(DateTime::toStorage(QDateTime()).isEmpty());
    // Every field keeps its width, the first and last moments of a day too.
    EXPECT_EQ(DateTime::toStorage(at(999, 1, 2, 3, 4, 5, 6)), QStringLiteral("0999-01-02 03:04:05.006"));
    EXPECT_EQ(DateTime::toStorage(at(2026, 12, 31, 23, 59, 59, 999)), QStringLiteral("2026-12-31 23:59:59.999"));
    EXPECT_EQ(DateTime::toStorage(at(2027, 1, 1)), QStringLiteral("2027-01-01 00:00:00.000"));
}

TEST(DateTimeStorage, ReadsTheVariantsEnginesReturn)
{
    // Either a space or T may separate date and time, and seconds or fraction may be absent. The
    // fraction is read as a decimal, so ".5" is 500 ms and ".123456" comes down to 123 ms.
    const ParseCase cases[] = {
        {"2008-12-01 06:00:00.500", at(2008, 12, 1, 6, 0, 0, 500)},
        {"2008-12-01T06:00:00.500", at(2008, 12, 1, 6, 0, 0, 500)},
        {"2008-12-01 06:00:00", at(2008, 12, 1, 6)},
        {"2008-12-01T06:00:00", at(2008, 12, 1, 6)},
        {"2008-12-01 06:00", at(2008, 12, 1, 6)},
        {"2008-12-01", at(2008, 12, 1)},
        {"2008-12-01 06:00:00.5", at(2008, 12, 1, 6, 0, 0, 500)},
        {"2008-12-01 06:00:00.123456", at(2008, 12, 1, 6, 0, 0, 123)},
        {"1899-12-30 05:59:00.000", at(1899, 12, 30, 5, 59)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = DateTime::fromStorage(QString::fromUtf8(c.text));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.expected);
        EXPECT_EQ(read->timeSpec(), Qt::UTC);
    }
}

TEST(DateTimeStorage, RoundTrip)
{
    for (const QDateTime &value : {at(2008, 12, 1, 6), at(2008, 12, 31, 23, 59, 59, 999), at(1899, 12, 30),
                                   at(1899, 12, 29, 12), at(2009, 2, 28, 0, 0, 0, 1)}) {
        SCOPED_TRACE(value.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(DateTime::fromStorage(DateTime::toStorage(value)), value);
    }
}

TEST(DateTimeStorage, RejectsInvalidText)
{
    // Workstation text, impossible dates and times, unpadded fields, other separators, a dot
    // without digits and a zone offset are all refused.
    for (const char *text : {"", "1.12.2008", "2008-02-30", "2008-13-01", "2008-12-01 24:00:00",
                             "2008-12-1", "2008-12-01 6:00:00", "2008-12-01X06:00:00", "2008-12-01 06:00:00.",
                             "2008-12-01 06:00:00+01", "garbage"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateTime::fromStorage(QString::fromUtf8(text)).has_value());
    }
}

} // namespace
