#pragma once

#include "datastore/clock.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace shell {

// The facts about the workstation that the login and the main window show.
struct PcFacts {
    QString ipAddress;    // the last IPv4 address of the host name; empty when it can't be resolved
    QString computerName; // empty when it can't be read
    QString userName;     // the PC user; "Žádný" when it can't be read

    static inline const QString NoUser = QStringLiteral("Žádný");
    // Read fresh from the system.
    static PcFacts read();
};

// Caps Lock and Num Lock as the X server reports them; empty where they
// can't be read (no X server).
struct LockKeys {
    std::optional<bool> caps;
    std::optional<bool> num;

    static LockKeys read();
};

// Everything the shell takes from its surroundings, replaceable in tests:
// the folder of the executable (where Ledan2008.UDL and Plan.xls are looked
// for), the PC facts, the lock keys, "now" and the desktop's opener of files.
struct Environment {
    QString executableFolder;
    QString executablePath;
    std::function<PcFacts()> pcFacts = &PcFacts::read;
    std::function<LockKeys()> lockKeys = &LockKeys::read;
    const datastore::Clock *clock = nullptr; // nullptr: the system clock
    // Opens a file or address with the program the desktop associates with it.
    std::function<bool(const QUrl &)> openUrl;
    // The folder of the help document; empty: beside the executable.
    QString helpFolder;

    // The running program's environment.
    static Environment forApplication();

    QDateTime now() const;
    // A file beside the executable: the folder with one separator, then the name.
    QString besideExecutable(const QString &fileName) const;
};

} // namespace shell
