#pragma once

#include "reporttemplate.h"

#include <QStringList>
#include <optional>

namespace reportengine {

// How a template reads one data source: the fields its groups break on
// (outermost first) and, when its data band prints nothing of a row and
// every row is only added up, what the database can add up instead - one
// row per group with the fields the template prints as they are (keys)
// and the sums of the fields it adds up.
struct TotalsPlan {
    QStringList groups; // the group fields, outermost first
    QStringList keys;   // the group fields, then any other field printed as it is
    QStringList sums;   // fields the template adds up with SUM

    // The fields the groups of the template break on when each group
    // condition is a field of the source; nullopt when one is not.
    static std::optional<QStringList> groupFields(const ReportTemplate &report, const QString &source);
    // nullopt when the template prints the rows themselves, counts or adds
    // them up otherwise than COUNT and SUM of a field, or reads the source
    // in a way one row per group would change (details, line numbers).
    static std::optional<TotalsPlan> of(const ReportTemplate &report, const QString &source);
};

} // namespace reportengine
