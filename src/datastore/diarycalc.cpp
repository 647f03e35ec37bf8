/*
 * Turns raw field values into the diary's derived numbers, dates and codes, and keeps no state
 * between calls. Every public function first normalises its QVariant arguments through the local
 * helpers. isEmpty decides what counts as an empty field. dateTimeOf brings date-times, dates,
 * times, text and serial numbers to one zone-less QDateTime, and numberOf reads text with a
 * decimal comma, or a date-time as its serial, as a double. The public functions build periods,
 * entry dates, material classes, grams and spreading rates from those normalised values.
 */
#include "diarycalc.h"

#include "dataset/datetime.h"

#include <QStringList>
#include <cmath>

namespace datastore {

using dataset::DateTime;

namespace {

// 86 400 000 ms. It wraps a period across midnight and turns a length in milliseconds into a
// fraction of a day.
constexpr int MSecsPerDay = 24 * 60 * 60 * 1000;

// Empty means an invalid or null variant, an invalid date-time, or text that is blank after
// trimming. Any other value, the number 0 included, is not empty.
bool isEmpty(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.typeId() == QMetaType::QDateTime)
        return !value.toDateTime().isValid();
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    return false;
}

// A QDateTime loses its zone. A date or time goes to its day or day-0 form. Text is tried first as
// workstation input, then as storage text. Any other value that converts to a double is read as a
// serial day number, so 1.5 becomes 31.12.1899 12:00. Input that cannot be read gives nullopt,
// never an invalid date-time.
std::optional<QDateTime> dateTimeOf(const QVariant &value)
{
    if (isEmpty(value))
        return std::nullopt;
    QDateTime result;
    switch (value.typeId()) {
    case QMetaType::QDateTime: result = DateTime::naive(value.toDateTime()); break;
    case QMetaType::QDate: result = DateTime::fromDate(value.toDate()); break;
    case QMetaType::QTime: result = DateTime::fromTime(value.toTime()); break;
    case QMetaType::QString: {
        const QString text = value.toString();
        if (auto parsed = DateTime::parseWorkstation(text))
            result = *parsed;
        else if (auto stored = DateTime::fromStorage(text))
            result = *stored;
        break;
    }
    default: {
        bool ok = false;
        const double serial = value.toDouble(&ok);
        if (ok)
            result = DateTime::fromSerial(serial);
    }
    }
    if (!result.isValid())
        return std::nullopt;
    return result;
}

// Only the clock reading is kept, so a time stored with a full date compares like a bare time of
// day.
std::optional<QTime> timeOfDay(const QVariant &value)
{
    const auto moment = dateTimeOf(value);
    if (!moment)
        return std::nullopt;
    return moment->time();
}

std::optional<double> numberOf(const QVariant &value)
{
    if (isEmpty(value))
        return std::nullopt;
    // A date or time counts as its serial, so sumOfAll can add it to plain numbers.
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate
        || value.typeId() == QMetaType::QTime) {
        const auto moment = dateTimeOf(value);
        if (!moment)
            return std::nullopt;
        return DateTime::toSerial(*moment);
    }
    // Text accepts a decimal comma: " 2,5 " reads as 2.5. Text that still is not a number gives
    // nullopt.
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString
                              ? value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok)
                              : value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// Only a value that reads as the number 0 counts as zero. An empty field does not, which keeps the
// nullopt case of spreadingRate apart from its empty-field case.
bool holdsZero(const QVariant &value)
{
    const auto number = numberOf(value);
    return number && *number == 0.0;
}

} // namespace

std::optional<PeriodLength> periodLength(const QVariant &from, const QVariant &to)
{
    const auto start = timeOfDay(from);
    const auto end = timeOfDay(to);
    if (!start || !end)
        return std::nullopt;
    // Example: 22:00 to 06:00 gives -16 h, plus 24 h = 8 h. Equal ends give 0, which wraps to a
    // full 24 h; fromSerial(1.0) shows that as 31.12.1899 00:00, so 0 h 0 min.
    qint64 msecs = qint64(end->msecsSinceStartOfDay()) - start->msecsSinceStartOfDay();
    if (msecs <= 0)
        msecs += MSecsPerDay;
    PeriodLength result;
    // Hours and minutes are read from the day-0 clock of the length, so seconds are dropped.
    result.length = DateTime::fromSerial(double(msecs) / MSecsPerDay);
    result.hours = result.length.time().hour();
    result.minutes = result.length.time().minute();
    return result;
}

std::optional<HoursMinutes> hoursMinutes(const QVariant &time)
{
    const auto moment = dateTimeOf(time);
    if (!moment)
        return std::nullopt;
    return HoursMinutes{moment->time().hour(), moment->time().minute()};
}

std::optional<QDate> entryDate(const QVariant &time, const QVariant &shiftStart, const QVariant &zDne,
                               const QVariant &nDne)
{
    const auto entryTime = timeOfDay(time);
    if (!entryTime)
        return std::nullopt;
    const auto start = timeOfDay(shiftStart);
    // A shift without a start hour starts at midnight: every time is at or after it.
    const bool fromFirstDay = !start || *entryTime >= *start;
    // Example: with OdHod 18:00, an entry at 19:00 takes ZDne and one at 05:00 takes NDne. An
    // unreadable day gives nullopt.
    const auto day = dateTimeOf(fromFirstDay ? zDne : nDne);
    if (!day)
        return std::nullopt;
    return day->date();
}

QVariant dayOfMonthKey(const QVariant &date)
{
    const auto day = dateTimeOf(date);
    if (!day)
        return {};
    // Example: 17.12.2008 gives serial 17, the date-time 17 days after day 0.
    return DateTime::fromSerial(day->date().day());
}

QString czechWeekday(QDate date)
{
    static const QStringList names{QStringLiteral("Neděle"), QStringLiteral("Pondělí"), QStringLiteral("Úterý"),
                                   QStringLiteral("Středa"), QStringLiteral("Čtvrtek"), QStringLiteral("Pátek"),
                                   QStringLiteral("Sobota")};
    if (!date.isValid())
        return {};
    // % 7 maps Sunday (7) to index 0, matching the list, which starts with Sunday.
    return names.at(date.dayOfWeek() % 7); // Qt: Monday 1 .. Sunday 7
}

int isoWeek(QDate date)
{
    // An invalid date gives week 0.
    return date.isValid() ? date.weekNumber() : 0;
}

std::optional<int> materialCode(const QVariant &code)
{
    const auto number = numberOf(code);
    // A fractional value such as 2.5 is no code. The text "3" reads as 3.
    if (!number || *number != std::floor(*number))
        return std::nullopt;
    return int(*number);
}

bool isInertMaterial(const QVariant &code)
{
    const auto number = materialCode(code);
    return number && *number > 2 && *number < 7;
}

bool isChemicalMaterial(const QVariant &code)
{
    const auto number = materialCode(code);
    return number && (*number == 1 || *number == 2 || *number == 7);
}

double gramsOf(const QVariant &quantity, const QVariant &material)
{
    const auto amount = numberOf(quantity);
    if (!amount)
        return 0.0;
    const auto code = materialCode(material);
    // Example: 10 l of code 2 gives 10 × 1000 × 0.22 = 2200 g, and 2 t of code 3 gives 2 000 000
    // g. An empty or unknown material counts as tonnes.
    if (code && (*code == 2 || *code == 7))
        return *amount * 1000 * 0.22; // litres; a litre counts as 220 g of salt
    return *amount * 1000000;         // tonnes
}

double gramsSpread(const Spreading &row)
{
    return gramsOf(row.tuny, row.mat) + gramsOf(row.tuny2, row.mat2);
}

std::optional<qint64> spreadingRate(const Spreading &row)
{
    // Only two numeric zeros give nullopt. One zero with one empty field falls through to 0 below.
    if (holdsZero(row.km) && holdsZero(row.poPl))
        return std::nullopt;
    const auto km = numberOf(row.km);
    const auto poPl = numberOf(row.poPl);
    const auto width = numberOf(row.sirka);
    // Tuny and Tuny2 must both be filled, even when the second material is unused.
    if (!width || *width == 0.0 || !km || !poPl || isEmpty(row.tuny) || isEmpty(row.tuny2))
        return 0;
    // Example: km 2, PoPl 0.5 and width 4 give 2.5 × 1000 × 4 = 10 000 m². With 2 t of code 3 and
    // Tuny2 0 this is 2 000 000 / 10 000, a rate of 200 g/m².
    const double area = (*km + *poPl) * 1000 * *width;
    if (area == 0.0)
        return 0; // distances that cancel out: no area to spread on
    const double rate = gramsSpread(row) / area;
    // The quotient of decimal quantities is inexact in binary: a rate that
    // is a whole number must not lose one to a trailing ...9999.
    const double nudged = rate + (rate >= 0 ? 1e-9 : -1e-9) * std::max(1.0, std::abs(rate));
    return qint64(std::trunc(nudged));
}

std::optional<double> sumOfAll(const QVariantList &terms)
{
    double sum = 0.0;
    for (const QVariant &term : terms) {
        const auto number = numberOf(term);
        // A single empty or non-numeric term makes the whole sum nullopt, with no partial result.
        if (!number)
            return std::nullopt;
        sum += *number;
    }
    return sum;
}

QString loadingSplitField(const QVariant &material)
{
    static const QStringList fields{QStringLiteral("Sul"),    QStringLiteral("Solanka"), QStringLiteral("Struska"),
                                    QStringLiteral("Skvara"), QStringLiteral("Drt"),     QStringLiteral("Pisek"),
                                    QStringLiteral("CaCl2")};
    const auto code = materialCode(material);
    if (!code || *code < 1 || *code > 7)
        return {};
    // The index is the code minus one: code 1 gives "Sul" and code 7 gives "CaCl2".
    return fields.at(*code - 1);
}

QVariant dutyDayEnd(const QVariant &dutyStart)
{
    const auto start = dateTimeOf(dutyStart);
    if (!start)
        return {};
    const double serial = DateTime::toSerial(*start);
    const double oneMinute = 1.0 / (24 * 60);
    // Serial 0 is a bare 00:00 on day 0, where one minute earlier would fall before day 0. The
    // result is 1439/1440 of a day, 23:59 on day 0.
    if (serial == 0.0)
        return DateTime::fromSerial(serial + 23 * 60 * oneMinute + 59 * oneMinute);
    // Example: a start of 06:00 (serial 0.25) gives 05:59.
    return DateTime::fromSerial(serial - oneMinute);
}

} // namespace datastore
