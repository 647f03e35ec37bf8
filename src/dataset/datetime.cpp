#include "datetime.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace dataset {

namespace {

constexpr qint64 MSecsPerDay = 24 * 60 * 60 * 1000;

// "d.M.yyyy" with an optional " H:mm[:ss]", or "H:mm[:ss]" alone.
const QRegularExpression &workstationPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:(\d{1,2})\.(\d{1,2})\.(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?)"
        R"(|(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)$)"));
    return pattern;
}

// "yyyy-MM-dd[ HH:mm[:ss[.zzz...]]]" with ' ' or 'T' before the time.
const QRegularExpression &storagePattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?)?$)"));
    return pattern;
}

int capturedInt(const QRegularExpressionMatch &match, int group)
{
    return match.hasCaptured(group) ? match.captured(group).toInt() : 0;
}

std::optional<QTime> timeOf(const QRegularExpressionMatch &match, int hourGroup, int msec = 0)
{
    const QTime time(capturedInt(match, hourGroup), capturedInt(match, hourGroup + 1),
                     capturedInt(match, hourGroup + 2), msec);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// Milliseconds from a fraction of a second written with 1 to 9 digits
// ("5" is 500 ms); digits beyond the millisecond are dropped.
int millisecondsOf(const QString &fraction)
{
    if (fraction.isEmpty())
        return 0;
    return fraction.left(3).leftJustified(3, QLatin1Char('0')).toInt();
}

} // namespace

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
    const QDateTime wallClock = naive(value);
    const double days = static_cast<double>(dayZero().daysTo(wallClock.date()));
    return days + static_cast<double>(wallClock.time().msecsSinceStartOfDay()) / MSecsPerDay;
}

QDateTime DateTime::fromSerial(double days)
{
    if (!std::isfinite(days))
        return {};
    const double msecs = std::round(days * MSecsPerDay);
    // Beyond what QDate can hold anyway; keeps the conversion below defined.
    if (std::abs(msecs) > 1e17)
        return {};
    const auto total = static_cast<qint64>(msecs);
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

    if (match.hasCaptured(7)) {
        const auto time = timeOf(match, 7);
        if (!time)
            return std::nullopt;
        return fromTime(*time);
    }

    const QDate date(capturedInt(match, 3), capturedInt(match, 2), capturedInt(match, 1));
    const auto time = timeOf(match, 4);
    if (!date.isValid() || !time)
        return std::nullopt;
    return make(date, *time);
}

QString DateTime::toStorage(const QDateTime &value)
{
    return value.isValid() ? naive(value).toString(QLatin1String(StorageFormat)) : QString();
}

std::optional<QDateTime> DateTime::fromStorage(const QString &text)
{
    const QRegularExpressionMatch match = storagePattern().match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;

    const QDate date(capturedInt(match, 1), capturedInt(match, 2), capturedInt(match, 3));
    const auto time = timeOf(match, 4, millisecondsOf(match.captured(7)));
    if (!date.isValid() || !time)
        return std::nullopt;
    return make(date, *time);
}

} // namespace dataset
