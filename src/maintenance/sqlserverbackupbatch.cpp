/*
 * Builds the T-SQL batch for a full server-side backup, line by line. target() embeds the path as
 * a literal with doubled apostrophes, while shownTarget() gives the unescaped line for display
 * only.
 */
#include "sqlserverbackupbatch.h"

namespace maintenance {

QString SqlServerBackupBatch::target(const QString &path)
{
    QString literal = path;
    // D:\zal'oha.bak becomes the literal 'D:\zal''oha.bak'.
    literal.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral("\tTO  DISK = '") + literal + QLatin1Char('\'');
}

QString SqlServerBackupBatch::shownTarget(const QString &path)
{
    return QStringLiteral("\tTO  DISK = '") + path + QLatin1Char('\'');
}

QStringList SqlServerBackupBatch::lines(const QString &path)
{
    // The name is quoted as an identifier because it contains a hyphen.
    const QString name = QLatin1Char('"') + QLatin1String(DatabaseName) + QLatin1Char('"');
    return {QStringLiteral("USE ") + name,
            QStringLiteral("BACKUP DATABASE ") + name,
            target(path),
            QStringLiteral("WITH"),
            QStringLiteral("\tNOFORMAT,"),
            QStringLiteral("\tINIT,"),
            QStringLiteral("\tNAME = N'<Database_Name, sysname, Database_Name>-Full Database Backup',"),
            QStringLiteral("\tSKIP,"),
            QStringLiteral("\tSTATS = 10")};
}

} // namespace maintenance
