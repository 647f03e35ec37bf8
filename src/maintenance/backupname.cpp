/*
 * Builds backup file names from a moment; QString::arg on integers adds no padding, so no number
 * has leading zeros.
 */
#include "backupname.h"

namespace maintenance {

QString BackupName::proposed(const QDateTime &now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    return QStringLiteral("Ledan-2007-%1_%2_%3-%4_%5")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute());
}

QString BackupName::withExtension(const QDateTime &now)
{
    // For example, "Ledan-2007-2008_2_5-7_3.bak".
    return proposed(now) + QLatin1Char('.') + QLatin1String(Extension);
}

} // namespace maintenance
