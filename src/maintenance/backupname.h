#pragma once

#include <QDateTime>
#include <QString>

namespace maintenance {

// The name the archive window proposes for a backup file, made from the
// moment it is asked for, every number without leading zeros.
class BackupName {
public:
    // "Ledan-2007-2008_2_5-7_3" for 5 February 2008, 7:03.
    static QString proposed(const QDateTime &now);
    // The proposal with the extension the save dialog adds.
    static QString withExtension(const QDateTime &now);
    static constexpr const char *Extension = "bak";
};

} // namespace maintenance
