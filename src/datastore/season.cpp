/*
 * Turns a year text into its season, e.g. "2008" into "2008/2009", empty outside 1900 to 9998.
 */
#include "season.h"

namespace datastore {

QString seasonText(const QString &year)
{
    bool ok = false;
    const int first = year.trimmed().toInt(&ok);
    if (!ok || first < 1900 || first > 9998)
        return {};
    return QStringLiteral("%1/%2").arg(first).arg(first + 1);
}

} // namespace datastore
