/*
 * Turns a QVariant into the text a memo prints. format() tries the display format first, but only
 * when its kind fits the value: numbers or numeric strings, date-times, or Booleans. Anything else
 * falls back to fixed defaults for its type. Numbers go through formatNumber(), which takes
 * printf-style patterns (any '%') or picture patterns; both paths end in fixed(), which rounds,
 * groups thousands with a space and puts in the decimal separator. formatDateTime() reads date
 * pictures token by token and serves both the defaults and explicit formats.
 */
#include "valueformatter.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace reportengine {

namespace {

// Puts the separator before each digit whose count of remaining digits is a multiple of three, so
// "1234567" (n=7) gets it before i=1 and i=4: "1 234 567". It expects bare digits, with no sign or
// point.
QString groupThousands(const QString &digits, QChar separator)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

// value with fixed decimals, optional grouping, the given decimal separator
QString fixed(double value, int decimals, bool grouping, QChar decimalSeparator)
{
    // The absolute value is formatted so the sign never reaches the digit grouping; the sign is
    // added back at the end.
    QString text = QString::number(std::fabs(value), 'f', decimals);
    QString integer = text.section(QLatin1Char('.'), 0, 0);
    const QString fraction = text.section(QLatin1Char('.'), 1);
    if (grouping)
        integer = groupThousands(integer, u' ');
    QString out = integer;
    if (!fraction.isEmpty())
        out += decimalSeparator + fraction;
    // The minus sign is kept only when a nonzero digit survives the rounding, so -0.004 at two
    // decimals prints "0,00" rather than "-0,00".
    const bool negative = value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? QLatin1Char('-') + out : out;
}

QString plainNumber(double value, QChar decimalSeparator)
{
    // Values within 1e-9 of a whole number below 1e15 print as integers (2.9999999999 -> "3"). Any
    // other value gets six decimals with the trailing zeros chopped (2.5 -> "2.500000" -> "2.5")
    // and the point replaced by the separator.
    if (std::fabs(value - std::round(value)) < 1e-9 && std::fabs(value) < 1e15)
        return QString::number(qint64(std::llround(value)));
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

QString printfNumber(double value, const QString &pattern, QChar separator)
{
    // The groups are: 1 the text before '%', 2 the precision, 3 the conversion letter, 4 the text
    // after it; width and '-' are matched and ignored. With "%2.2n Kč" the decimals are 2 and the
    // kind is n, so the output is grouped fixed text followed by " Kč". A missing precision means
    // 2 decimals. A pattern with '%' but no known letter prints the plain number.
    static const QRegularExpression re(QStringLiteral("^(.*)%-?\\d*(?:\\.(\\d+))?([nfdgem])(.*)$"));
    const QRegularExpressionMatch m = re.match(pattern);
    if (!m.hasMatch())
        return plainNumber(value, separator);
    const QString kind = m.captured(3);
    const int decimals = m.captured(2).isEmpty() ? 2 : m.captured(2).toInt();
    QString body;
    if (kind == QLatin1String("d"))
        body = QString::number(qint64(std::llround(value)));
    else if (kind == QLatin1String("g") || kind == QLatin1String("e"))
        body = plainNumber(value, separator);
    else
        body = fixed(value, decimals, kind == QLatin1String("n"), separator);
    return m.captured(1) + body + m.captured(4);
}

// FormatFloat pictures: "0", "0.0", "#,##0.00", "# ##0.0 km".
QString pictureNumber(double value, const QString &pattern, QChar separator)
{
    // Everything before the first 0/# is a prefix and everything after the last is a suffix. After
    // the point, each '0' is a required decimal and each character counts toward the maximum. A
    // ',' or ' ' before the point turns on grouping. For example, "#,##0.0#" with 1234.5 is
    // formatted to 2 decimals, "1 234,50", and then trimmed to 1 decimal, "1 234,5". A pattern
    // with no 0 or # is returned unchanged.
    const int first = int(pattern.indexOf(QRegularExpression(QStringLiteral("[0#]"))));
    if (first < 0)
        return pattern;
    int last = int(pattern.lastIndexOf(QRegularExpression(QStringLiteral("[0#]"))));
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last + 1);
    const QString body = pattern.mid(first, last - first + 1);
    const int point = int(body.indexOf(QLatin1Char('.')));
    const QString fraction = point >= 0 ? body.mid(point + 1) : QString();
    const int minDecimals = int(fraction.count(QLatin1Char('0')));
    const int maxDecimals = int(fraction.size());
    const bool grouping = body.left(point >= 0 ? point : body.size()).contains(QRegularExpression(QStringLiteral("[, ]")));
    QString text = fixed(value, maxDecimals, grouping, separator);
    if (maxDecimals > minDecimals) {
        while (text.endsWith(QLatin1Char('0')) && text.size() - text.indexOf(separator) - 1 > minDecimals)
            text.chop(1);
        // When every optional decimal was trimmed, the separator left hanging is removed: "0.##"
        // with 3 goes "3,00" -> "3," -> "3".
        if (text.endsWith(separator))
            text.chop(1);
    }
    return prefix + text + suffix;
}

} // namespace

bool ValueFormatter::isTimeOnly(const QDateTime &value)
{
    // 30.12.1899 is the day that holds time-only values, so every date-time on that day counts as
    // a time, midnight included.
    return value.date() == QDate(1899, 12, 30);
}

bool ValueFormatter::isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

// Strings are trimmed and may use a decimal comma (" 12,5 " -> 12.5); a string that does not parse
// gives 0.
double ValueFormatter::toNumber(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        QString t = value.toString().trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return t.toDouble();
    }
    return value.toDouble();
}

QString ValueFormatter::formatNumber(double value, const DisplayFormatDef &format)
{
    // Any '%' anywhere in the pattern selects the printf route; everything else is read as a
    // picture.
    if (format.pattern.startsWith(QLatin1Char('%')) || format.pattern.contains(QLatin1Char('%')))
        return printfNumber(value, format.pattern, format.decimalSeparator);
    return pictureNumber(value, format.pattern, format.decimalSeparator);
}

QString ValueFormatter::formatDateTime(const QDateTime &value, const QString &pattern)
{
    // Delphi date pictures: d dd m mm yyyy yy h hh n nn s ss; "mm" right
    // after an hour means minutes.
    QString out;
    // afterHour turns an "m" run into minutes when it comes right after an "h" run. ':' is not a
    // letter, so "hh:mm" keeps the flag and prints minutes, while any other letter clears it, so
    // "dd.mm" prints the month. Runs are matched case-insensitively: one letter prints without a
    // leading zero, two or more with one, and the full year needs four y's. Any other characters
    // are copied as they are.
    bool afterHour = false;
    int i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i).toLower();
        int run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == c)
            ++run;
        const bool two = run >= 2;
        if (c == u'd')
            out += two ? value.toString(QStringLiteral("dd")) : QString::number(value.date().day());
        else if (c == u'y')
            out += run >= 4 ? QString::number(value.date().year()) : value.toString(QStringLiteral("yy"));
        else if (c == u'h')
            out += two ? value.toString(QStringLiteral("HH")) : QString::number(value.time().hour());
        else if (c == u'n' || (c == u'm' && afterHour))
            out += two ? value.toString(QStringLiteral("mm")) : QString::number(value.time().minute());
        else if (c == u'm')
            out += two ? value.toString(QStringLiteral("MM")) : QString::number(value.date().month());
        else if (c == u's')
            out += two ? value.toString(QStringLiteral("ss")) : QString::number(value.time().second());
        else
            out += pattern.mid(i, run);
        if (c == u'h')
            afterHour = true;
        else if (c.isLetter())
            afterHour = false;
        i += run;
    }
    return out;
}

QString ValueFormatter::format(const QVariant &value, const DisplayFormatDef &format)
{
    // An invalid or null value prints as empty text whatever the format.
    if (!value.isValid() || value.isNull())
        return {};
    if (format.isSet()) {
        // A numeric format applies to numeric types and to strings that parse once a comma becomes
        // a point. Other strings skip the format and print as they are.
        if (format.kind == DisplayFormatDef::Kind::Numeric
            && (isNumeric(value) || value.typeId() == QMetaType::QString)) {
            bool ok = isNumeric(value);
            if (!ok) {
                QString t = value.toString().trimmed();
                t.replace(QLatin1Char(','), QLatin1Char('.'));
                t.toDouble(&ok);
            }
            if (ok)
                return formatNumber(toNumber(value), format);
        }
        if (format.kind == DisplayFormatDef::Kind::DateTime && value.typeId() == QMetaType::QDateTime)
            return formatDateTime(value.toDateTime(), format.pattern);
        if (format.kind == DisplayFormatDef::Kind::Boolean && value.typeId() == QMetaType::Bool)
            return format.pattern.section(QLatin1Char(','), value.toBool() ? 1 : 0, value.toBool() ? 1 : 0);
    }
    // Defaults: a date-time on the time-only day prints as "h:nn", one at midnight prints the date
    // only, and any other prints both.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Ano") : QStringLiteral("Ne");
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (isTimeOnly(dt))
            return formatDateTime(dt, QStringLiteral("h:nn"));
        if (dt.time() == QTime(0, 0))
            return formatDateTime(dt, QStringLiteral("d.m.yyyy"));
        return formatDateTime(dt, QStringLiteral("d.m.yyyy h:nn"));
    }
    case QMetaType::QDate:
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), QStringLiteral("d.m.yyyy"));
    default:
        break;
    }
    // Numbers with no format that fits still use the format's decimal separator.
    if (isNumeric(value))
        return plainNumber(value.toDouble(), format.decimalSeparator);
    return value.toString();
}

} // namespace reportengine
