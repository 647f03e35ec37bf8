#pragma once

#include "reporttemplate.h"

#include <QString>
#include <QVariant>

namespace reportengine {

// Values as a memo prints them. Without a display format: numbers plainly
// with a decimal comma, dates d.M.yyyy, times H:mm, date-times
// d.M.yyyy H:mm, Booleans Ano/Ne. With one: "%2.2n" (grouped thousands),
// "%.1f", "%d", "%g" or a picture "#,##0.00" for numbers; "dd.mm.yyyy",
// "hh:nn" and kin for dates; "Ne,Ano" for Booleans.
class ValueFormatter {
public:
    static QString format(const QVariant &value, const DisplayFormatDef &format = {});
    static QString formatNumber(double value, const DisplayFormatDef &format);
    static QString formatDateTime(const QDateTime &value, const QString &pattern);
    // A time of day is held on 30.12.1899.
    static bool isTimeOnly(const QDateTime &value);
    static bool isNumeric(const QVariant &value);
    static double toNumber(const QVariant &value);
};

} // namespace reportengine
