/*
 * Parses a digit-place pattern once into a prefix, a suffix, a minimum count of integer digits, a
 * decimal range and a grouping flag. format then writes doubles from those fields, with spaces
 * between thousands and a comma as the decimal sign. aligned copies a parsed format with its
 * decimals fixed, and spreadsheetFormat writes the same fields back in a spreadsheet's syntax. The
 * static helpers choose a default editor for a field type and turn any cell value into text, using
 * the pattern only for numbers.
 */
#include "displayformat.h"

#include "dataset/datetime.h"

#include <cmath>

namespace widgets {

namespace {

bool isDigitPlace(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0');
}

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A space goes before each digit whose count of digits up to the end, itself included, is
        // a multiple of three: "1234567" gives "1 234 567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits[i];
    }
    return out;
}

QString quoted(const QString &text)
{
    // Empty text yields nothing rather than an empty pair of quotes; quotes inside the text are
    // doubled.
    if (text.isEmpty())
        return {};
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

DisplayFormat::DisplayFormat(const QString &pattern) : pattern_(pattern)
{
    const auto first = std::find_if(pattern.begin(), pattern.end(), isDigitPlace);
    // A pattern without any '#' or '0' is all prefix, and the defaults stay: one integer digit and
    // no decimals.
    if (first == pattern.end()) {
        prefix_ = pattern;
        return;
    }
    const int start = int(first - pattern.begin());
    int end = start;
    // The number part runs from the first to the last digit place, so any '.' or space between
    // them belongs to it: "###0.## ks" gives an empty prefix, the number "###0.##" and the suffix
    // " ks".
    for (int i = start; i < pattern.size(); ++i)
        if (isDigitPlace(pattern[i]))
            end = i + 1;
    prefix_ = pattern.left(start);
    suffix_ = pattern.mid(end);
    const QString number = pattern.mid(start, end - start);
    const int point = int(number.indexOf(QLatin1Char('.')));
    const QString integer = point < 0 ? number : number.left(point);
    const QString decimals = point < 0 ? QString() : number.mid(point + 1);
    // At least one integer digit is always written, even when the integer part has no '0'.
    minIntegerDigits_ = std::max<int>(1, int(integer.count(QLatin1Char('0'))));
    // A space or comma anywhere in the integer part turns grouping on; groups are always of three,
    // wherever the separator sits.
    grouping_ = integer.contains(QLatin1Char(' ')) || integer.contains(QLatin1Char(','));
    minDecimals_ = int(decimals.count(QLatin1Char('0')));
    // For "0.0##" this gives 1 decimal at least and 3 at most.
    maxDecimals_ = minDecimals_ + int(decimals.count(QLatin1Char('#')));
}

QString DisplayFormat::format(double value) const
{
    // With an empty pattern the number is written with up to 15 significant digits, and only its
    // point is turned into a comma.
    if (pattern_.isEmpty()) {
        QString text = QString::number(value, 'g', 15);
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    const bool negative = value < 0;
    // Rounding to the most decimals happens here, on the absolute value; the sign is added back
    // only at the end.
    QString digits = QString::number(std::fabs(value), 'f', maxDecimals_);
    QString decimals;
    const int point = int(digits.indexOf(QLatin1Char('.')));
    if (point >= 0) {
        decimals = digits.mid(point + 1);
        digits = digits.left(point);
    }
    // Trailing zeros beyond the minimum are dropped: with "###0.0#", 2.5 is rounded to "2.50" and
    // then cut to "2,5".
    while (decimals.size() > minDecimals_ && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    while (digits.size() < minIntegerDigits_)
        digits.prepend(QLatin1Char('0'));
    QString text = grouping_ ? groupThousands(digits) : digits;
    if (!decimals.isEmpty())
        text += QLatin1Char(',') + decimals;
    // A value that rounds to all zeros gets no minus: -0.004 with "0.##" rounds to "0.00", the
    // decimals are dropped and the result is "0".
    const bool zero = digits.count(QLatin1Char('0')) == digits.size() && decimals.count(QLatin1Char('0')) == decimals.size();
    if (negative && !zero)
        text.prepend(QLatin1Char('-'));
    return prefix_ + text + suffix_;
}

DisplayFormat DisplayFormat::aligned(int decimals) const
{
    DisplayFormat fixed = *this;
    // An empty pattern is left as it is, since format then ignores the decimal counts.
    if (!pattern_.isEmpty())
        fixed.minDecimals_ = fixed.maxDecimals_ = decimals < 0 ? maxDecimals_ : decimals;
    return fixed;
}

QString DisplayFormat::spreadsheetFormat() const
{
    if (pattern_.isEmpty())
        return QStringLiteral("General");
    // Grouping is written as "#,##" before the required zeros: "### ##0.0#" becomes "#,##0.0#",
    // with the prefix and suffix added in quotes.
    QString number = grouping_ ? QStringLiteral("#,##") : QString();
    number += QString(minIntegerDigits_, QLatin1Char('0'));
    if (maxDecimals_ > 0)
        number += QLatin1Char('.') + QString(minDecimals_, QLatin1Char('0'))
                  + QString(maxDecimals_ - minDecimals_, QLatin1Char('#'));
    return quoted(prefix_) + number + quoted(suffix_);
}

EditorKind DisplayFormat::resolve(EditorKind kind, dataset::FieldType type)
{
    using dataset::FieldType;
    // A kind the column names itself wins; only Auto is mapped from the field type.
    if (kind != EditorKind::Auto)
        return kind;
    switch (type) {
    case FieldType::Boolean: return EditorKind::CheckBox;
    case FieldType::Time: return EditorKind::Time;
    case FieldType::DateTime: return EditorKind::Date;
    case FieldType::Memo: return EditorKind::Memo;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Decimal:
    case FieldType::Float:
    case FieldType::AutoInc: return EditorKind::Number;
    case FieldType::Text:
    case FieldType::FixedText: return EditorKind::Text;
    }
    // Any type not matched above falls back to the text editor.
    return EditorKind::Text;
}

QString DisplayFormat::cellText(const QVariant &value, EditorKind kind, const QString &pattern)
{
    // Null and invalid values show as empty text, whatever the kind.
    if (value.isNull() || !value.isValid())
        return {};
    using dataset::DateTime;
    switch (kind) {
    case EditorKind::Date: {
        const QDateTime dt = value.toDateTime();
        // A time of exactly 0:00 is taken as a plain date, so such a value shows no time.
        if (dt.time() == QTime(0, 0))
            return DateTime::shortDate(dt);
        return DateTime::shortDate(dt) + dt.toString(QStringLiteral(" H:mm"));
    }
    case EditorKind::Time:
        return value.toDateTime().toString(QStringLiteral("H:mm"));
    case EditorKind::Number: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A number uses the pattern with all its decimals so that a column lines up; a value that
        // cannot be read as a double shows its own text.
        return ok ? DisplayFormat(pattern).aligned().format(number) : value.toString();
    }
    case EditorKind::CheckBox:
        return value.toBool() ? QStringLiteral("Ano") : QStringLiteral("Ne");
    default:
        return value.toString();
    }
}

} // namespace widgets
