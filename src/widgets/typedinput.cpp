/*
 * Reads typed text for time, date and number editors into a Result that holds either the value or
 * a Czech refusal naming the text and showing an example. Blank text gives an ok Result with a
 * null value. read dispatches on the editor kind; a date typed without its year is placed by
 * nearestYear around a reference day, which referenceDay derives from the stored value, the season
 * set by setSeason, or today. showRefusal both shows a refusal and records it on the editor as a
 * property.
 */
#include "typedinput.h"

#include "dataset/datetime.h"

#include <QRegularExpression>
#include <QTime>
#include <QToolTip>
#include <QWidget>

namespace widgets {

namespace {

TypedInput::Result refused(const QString &what, const QString &typed, const QString &hint)
{
    // The value stays null, so ok() depends on the message alone.
    return {{}, QStringLiteral("%1 „%2“ — %3").arg(what, typed, hint)};
}

TypedInput::Result badTime(const QString &typed)
{
    return refused(QStringLiteral("Neplatný čas"), typed, QStringLiteral("zadejte hodiny a minuty, např. 7:45"));
}

TypedInput::Result badDate(const QString &typed)
{
    return refused(QStringLiteral("Neplatné datum"), typed,
                   QStringLiteral("zadejte den, měsíc a rok, např. 1.12.2008 nebo 1.12."));
}

// The year of a day and month typed without one: the one nearest the
// reference day.
int nearestYear(int day, int month, const QDate &reference)
{
    // Tries the reference year and the years on either side of it and keeps the date with the
    // fewest days to the reference day. With reference 1.1.2009, "15.12." gives 2008, 17 days
    // away, rather than 2009, 348 days away. On a tie the strict < keeps the earlier year. When no
    // year makes a valid date, as with 31.2., the reference year is returned and date() then
    // refuses it.
    int best = reference.year();
    qint64 bestDistance = -1;
    for (int year = reference.year() - 1; year <= reference.year() + 1; ++year) {
        const QDate candidate(year, month, day);
        if (!candidate.isValid())
            continue;
        const qint64 distance = qAbs(candidate.daysTo(reference));
        if (bestDistance < 0 || distance < bestDistance) {
            best = year;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

TypedInput::Result TypedInput::time(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})[:.,](\\d{2})$"));
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    int hours = -1;
    int minutes = -1;
    if (const auto m = separated.match(text); m.hasMatch()) {
        hours = m.captured(1).toInt();
        minutes = m.captured(2).toInt();
    } else if (digits.match(text).hasMatch()) {
        // "7" is 7:00, "745" is 7:45, "1930" is 19:30.
        const int n = text.toInt();
        // Up to two digits are hours only; three or four are HHMM. "75" gives 75 hours and "1960"
        // gives 60 minutes, so both are refused below.
        hours = text.size() <= 2 ? n : n / 100;
        minutes = text.size() <= 2 ? 0 : n % 100;
    }
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return badTime(text);
    return {QTime(hours, minutes), {}};
}

TypedInput::Result TypedInput::date(const QString &typed, const QDate &reference)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})\\.\\s*(\\d{1,2})(?:\\.\\s*(\\d{4}|\\d{2})?)?$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return badDate(text);
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = 0;
    // "1.12." and "1.12" leave group 3 uncaptured and take their year from nearestYear.
    if (!m.hasCaptured(3)) {
        year = nearestYear(day, month, reference.isValid() ? reference : QDate::currentDate());
    } else {
        year = m.captured(3).toInt();
        // Two digits: this century (the diary keeps no seasons before 2000).
        if (m.captured(3).size() == 2)
            year += 2000;
    }
    const QDate date(year, month, day);
    // Catches a day or month out of range, such as 31.4. or 13.1.
    if (!date.isValid())
        return badDate(text);
    return {date, {}};
}

TypedInput::Result TypedInput::number(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    QString plain = text;
    // "1 234,5" becomes "1234.5"; the pattern then accepts forms such as "12." and ".5". A refusal
    // quotes the trimmed text as typed.
    plain.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!pattern.match(plain).hasMatch())
        return refused(QStringLiteral("Neplatné číslo"), text, QStringLiteral("zadejte číslo, např. 12,5"));
    return {plain.toDouble(), {}};
}

namespace {
// A process-wide setting, read by referenceDay.
int seasonFirstYear = 0;
}

void TypedInput::setSeason(int firstYear)
{
    seasonFirstYear = firstYear;
}

QDate TypedInput::referenceDay(const QVariant &stored)
{
    // Time-only values sit on the day 30.12.1899: they name no season.
    if (stored.canConvert<QDateTime>() && stored.toDateTime().isValid() && stored.toDateTime().date().year() > 1899)
        return stored.toDateTime().date();
    if (seasonFirstYear > 0)
        return QDate(seasonFirstYear + 1, 1, 1);
    return QDate::currentDate();
}

TypedInput::Result TypedInput::read(EditorKind kind, const QString &typed, const QDate &reference)
{
    switch (kind) {
    case EditorKind::Time:
        return time(typed);
    case EditorKind::Number:
        return number(typed);
    case EditorKind::Date: {
        Result day = date(typed, reference);
        if (day.ok())
            return day;
        // A date with its time of day, as the grid shows a date-time.
        if (const auto moment = dataset::DateTime::parseWorkstation(typed); moment && moment->date().isValid()
                                                                            && moment->date().year() > 1899)
            return {moment->date(), {}};
        // When both readings fail, the refusal from date() is returned, with its Czech hint.
        return day;
    }
    default:
        // The text is passed on unchanged as a QString value.
        return {typed, {}};
    }
}

void TypedInput::showRefusal(QWidget *editor, const QString &message)
{
    editor->setProperty(RefusalProperty, message);
    // The tooltip opens at the editor's bottom-left corner, mapped to screen coordinates.
    QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), message, editor);
}

} // namespace widgets
