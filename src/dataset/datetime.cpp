/*
 * Converts the data layer's zone-less date-times between QDateTime, day serials counted from day
 * 0, the workstation's short text formats and the fixed storage text. Every valid date-time
 * returned here is in Qt::UTC, built by make or naive, so wall-clock values do not shift with the
 * local zone. Storage text is read by StorageScanner, a positional reader. Workstation text goes
 * through one cached regular expression: groups 1 to 6 hold a date with an optional time, and
 * groups 7 to 9 hold a time alone.
 */
#include "datetime.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace dataset {

namespace {

// Milliseconds in one day (86,400,000). This is the unit between a serial's fraction and the time
// of day.
constexpr qint64 MSecsPerDay = 24 * 60 * 60 * 1000;

// "d.M.yyyy" with an optional " H:mm[:ss]", or "H:mm[:ss]" alone.
const QRegularExpression &workstationPattern()
{
    // Built once on first use and then shared. Groups 1 to 3 are day, month and year, 4 to 6 the
    // optional time after a date, and 7 to 9 a time alone. The ^ and $ wrap both alternatives, so
    // any trailing text rejects the match.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:(\d{1,2})\.(\d{1,2})\.(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?)"
        R"(|(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)$)"));
    return pattern;
}

// Reads the storage format "yyyy-MM-dd[ HH:mm[:ss[.f...]]]" (' ' or 'T'
// before the time, 1 to 9 digits of a fraction) by position: every row of a
// season passes through here.
class StorageScanner {
public:
    // Holds a view, not a copy, so the scanned string must outlive the scanner; fromStorage reads
    // it within a single expression.
    explicit StorageScanner(QStringView text) : text_(text.trimmed()) {}

    std::optional<QDateTime> read()
    {
        const int year = digits(4);
        if (year < 0 || !literal(u'-'))
            return std::nullopt;
        const int month = digits(2);
        if (month < 0 || !literal(u'-'))
            return std::nullopt;
        const int day = digits(2);
        if (day < 0)
            return std::nullopt;
        int hour = 0, minute = 0, second = 0, msec = 0;
        // Any character after the day means a time follows. Once an hour is read, minutes are
        // required, while seconds and a fraction are optional. A one-digit hour such as " 7:30"
        // fails, because digits needs exactly two.
        if (!atEnd()) {
            if (!literal(u' ') && !literal(u'T'))
                return std::nullopt;
            hour = digits(2);
            if (hour < 0 || !literal(u':') || (minute = digits(2)) < 0)
                return std::nullopt;
            if (literal(u':')) {
                if ((second = digits(2)) < 0)
                    return std::nullopt;
                if (literal(u'.') && (msec = fraction()) < 0)
                    return std::nullopt;
            }
        }
        // Leftover characters reject the whole text, including a tenth fraction digit, since
        // fraction stops after nine.
        if (!atEnd())
            return std::nullopt;
        // The scanner only counts digits, so month 13 or hour 24 gets through to here and is
        // rejected by QDate/QTime validity.
        const QDate date(year, month, day);
        const QTime time(hour, minute, second, msec);
        if (!date.isValid() || !time.isValid())
            return std::nullopt;
        return DateTime::make(date, time);
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    bool isDigit() const { return !atEnd() && text_[pos_] >= u'0' && text_[pos_] <= u'9'; }

    bool literal(char16_t c)
    {
        if (atEnd() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }

    // Exactly `count` digits; -1 when they are not there.
    int digits(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i, ++pos_) {
            if (!isDigit())
                return -1;
            value = value * 10 + (text_[pos_].unicode() - u'0');
        }
        return value;
    }

    // 1 to 9 digits of a second; milliseconds ("5" is 500 ms), the digits
    // beyond the millisecond dropped. -1 when there is no digit.
    int fraction()
    {
        int msec = 0;
        int count = 0;
        // Reads at most nine digits but keeps only the first three. "5" gives 5, which is then
        // scaled to 500; "123456" gives 123, truncated rather than rounded.
        for (; isDigit() && count < 9; ++count, ++pos_)
            if (count < 3)
                msec = msec * 10 + (text_[pos_].unicode() - u'0');
        if (count == 0)
            return -1;
        for (int i = count; i < 3; ++i)
            msec *= 10;
        return msec;
    }

    QStringView text_;
    qsizetype pos_ = 0;
};

int capturedInt(const QRegularExpressionMatch &match, int group)
{
    // A group that took no part in the match counts as 0. A missing seconds group therefore gives
    // :00, and a date without a time gives midnight.
    return match.hasCaptured(group) ? match.captured(group).toInt() : 0;
}

std::optional<QTime> timeOf(const QRegularExpressionMatch &match, int hourGroup)
{
    const QTime time(capturedInt(match, hourGroup), capturedInt(match, hourGroup + 1),
                     capturedInt(match, hourGroup + 2));
    if (!time.isValid())
        return std::nullopt;
    return time;
}


} // namespace

// If either part is invalid, the whole result is an invalid QDateTime rather than one with a
// defaulted component.
QDateTime DateTime::make(QDate date, QTime time)
{
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QDateTime DateTime::naive(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    // Reinterprets the displayed date and time as UTC without any zone conversion.
    return QDateTime(value.date(), value.time(), Qt::UTC);
}

QDateTime DateTime::fromTime(QTime time)
{
    return make(dayZero(), time);
}

// An invalid date-time has no serial: NaN, which compares unequal to
// everything and turns back into an invalid date-time.
double DateTime::toSerial(const QDateTime &value)
{
    if (!value.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    // The serial comes from the wall-clock fields, so a value in any zone gives the serial of its
    // displayed date and time.
    const QDateTime wallClock = naive(value);
    // Whole days from day 0 plus the time as a fraction of a day. For example, 31.12.1899 06:00
    // gives 1 + 21,600,000 / 86,400,000 = 1.25.
    const double days = static_cast<double>(dayZero().daysTo(wallClock.date()));
    return days + static_cast<double>(wallClock.time().msecsSinceStartOfDay()) / MSecsPerDay;
}

QDateTime DateTime::fromSerial(double days)
{
    if (!std::isfinite(days))
        return {};
    // Rounding to whole milliseconds absorbs the binary error in the fraction, so 1.25 comes back
    // as exactly 06:00:00.000.
    const double msecs = std::round(days * MSecsPerDay);
    // Beyond what QDate can hold anyway; keeps the conversion below defined.
    if (std::abs(msecs) > 1e17)
        return {};
    const auto total = static_cast<qint64>(msecs);
    // Floor division keeps the time of day non-negative. For example, -1.25 gives total
    // -108,000,000, dayNumber -2 and msecOfDay 64,800,000, which is 18:00 two days before day 0.
    const qint64 dayNumber = total >= 0 ? total / MSecsPerDay : -((-total + MSecsPerDay - 1) / MSecsPerDay);
    const qint64 msecOfDay = total - dayNumber * MSecsPerDay;
    return make(dayZero().addDays(dayNumber), QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecOfDay)));
}

QString DateTime::shortDate(const QDateTime &value)
{
    return value.isValid() ? shortDate(value.date()) : QString();
}

QString DateTime::shortDate(QDate date)
{
    return date.isValid() ? date.toString(QLatin1String(ShortDateFormat)) : QString();
}

QString DateTime::longTime(const QDateTime &value)
{
    return value.isValid() ? longTime(value.time()) : QString();
}

QString DateTime::longTime(QTime time)
{
    return time.isValid() ? time.toString(QLatin1String(LongTimeFormat)) : QString();
}

std::optional<QDateTime> DateTime::parseWorkstation(const QString &text)
{
    const QRegularExpressionMatch match = workstationPattern().match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;

    // Only the time-alone alternative captures group 7, and such a time lands on day 0 through
    // fromTime.
    if (match.hasCaptured(7)) {
        const auto time = timeOf(match, 7);
        if (!time)
            return std::nullopt;
        return fromTime(*time);
    }

    // QDate takes year, month, day, but the text puts the day first, hence groups 3, 2, 1. An
    // impossible day such as 31.2 fails validity.
    const QDate date(capturedInt(match, 3), capturedInt(match, 2), capturedInt(match, 1));
    const auto time = timeOf(match, 4);
    if (!date.isValid() || !time)
        return std::nullopt;
    return make(date, *time);
}

QString DateTime::toStorage(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    // Written with every date-time bound to a statement: digit by digit,
    // not through the locale's formatter.
    int year = 0;
    int month = 0;
    int day = 0;
    value.date().getDate(&year, &month, &day);
    // Years outside 1 to 9999 do not fit four digits, so they go through Qt's formatter instead.
    if (year < 1 || year > 9999)
        return naive(value).toString(QLatin1String(StorageFormat));
    const QTime time = value.time();
    // The width is 4+1+2+1+2+1+2+1+2+1+2+1+3 = 23, and the put and sep calls below write every one
    // of these characters, so the uninitialized buffer ends up fully filled.
    QString text(23, Qt::Uninitialized);
    QChar *out = text.data();
    // Writes a number zero-padded to a fixed width, filling from the rightmost digit leftwards,
    // then advances past it. For example, 7 at width 2 gives "07".
    const auto put = [&out](int number, int digits) {
        for (int d = digits - 1; d >= 0; --d, number /= 10)
            out[d] = QChar(u'0' + number % 10);
        out += digits;
    };
    const auto sep = [&out](char16_t c) { *out++ = QChar(c); };
    put(year, 4);
    sep(u'-');
    put(month, 2);
    sep(u'-');
    put(day, 2);
    sep(u' ');
    put(time.hour(), 2);
    sep(u':');
    put(time.minute(), 2);
    sep(u':');
    put(time.second(), 2);
    sep(u'.');
    put(time.msec(), 3);
    return text;
}

std::optional<QDateTime> DateTime::fromStorage(const QString &text)
{
    return StorageScanner(text).read();
}

} // namespace dataset
