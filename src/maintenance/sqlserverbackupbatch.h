#pragma once

#include <QStringList>

namespace maintenance {

// The batch that makes the SQL Server write a full backup of the diary
// database into a file on its side. The path is a text literal of the
// batch with its apostrophes doubled, so no path is ever read as SQL.
class SqlServerBackupBatch {
public:
    static constexpr const char *DatabaseName = "ledan-2008";

    // The nine lines in their order.
    static QStringList lines(const QString &path);
    // Line 3 of the batch, the path quoted.
    static QString target(const QString &path);
    // What the operator is shown before the server starts: line 3 with the
    // path exactly as typed.
    static QString shownTarget(const QString &path);
    static QString text(const QString &path) { return lines(path).join(QLatin1Char('\n')); }
};

} // namespace maintenance
