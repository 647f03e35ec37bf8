/*
 * Reads the workstation facts and the lock-key states from the running system, and builds the
 * environment of the running program. PcFacts::read resolves the local host name to its addresses
 * and takes the user name from the password database, then from the USER variable, then falls back
 * to NoUser. LockKeys::read asks the X server through XKB only when built with X11 support and a
 * display is open; otherwise both keys stay empty. Environment::now falls back to the system
 * clock, and besideExecutable joins a file name to the executable's folder.
 */
#include "environment.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#ifdef DENIK_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace shell {

PcFacts PcFacts::read()
{
    PcFacts facts;
    const QString host = QHostInfo::localHostName();
    if (!host.isEmpty()) {
        // The lookup waits for the resolver; if the host has no IPv4 address, ipAddress stays
        // empty.
        const QHostInfo info = QHostInfo::fromName(host);
        for (const QHostAddress &address : info.addresses())
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                facts.ipAddress = address.toString(); // the last one wins
    }
    facts.computerName = QSysInfo::machineHostName();
    // The effective user id is used, so a program run under another account reports that account.
    if (const passwd *entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        facts.userName = QString::fromLocal8Bit(entry->pw_name);
    else if (const QString user = qEnvironmentVariable("USER"); !user.isEmpty())
        facts.userName = user;
    else
        facts.userName = NoUser;
    return facts;
}

LockKeys LockKeys::read()
{
    LockKeys keys;
#ifdef DENIK_HAVE_X11
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (Display *display = x11 ? x11->display() : nullptr) {
        const auto indicator = [display](const char *name) -> std::optional<bool> {
            Bool on = False;
            // True asks only for an atom that already exists: a name the server never interned
            // gives None, and the key is then reported as unknown rather than off.
            const Atom atom = XInternAtom(display, name, True);
            if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
                return std::nullopt;
            return on != False;
        };
        keys.caps = indicator("Caps Lock");
        keys.num = indicator("Num Lock");
    }
#endif
    return keys;
}

Environment Environment::forApplication()
{
    Environment env;
    env.executableFolder = QCoreApplication::applicationDirPath();
    env.executablePath = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    env.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return env;
}

QDateTime Environment::now() const
{
    static const datastore::SystemClock system;
    // A clock set in the environment, as in tests, wins; the static system clock is built once, on
    // first use.
    return (clock ? *clock : static_cast<const datastore::Clock &>(system)).now();
}

QString Environment::besideExecutable(const QString &fileName) const
{
    QString folder = executableFolder;
    // Example: "/opt/app" becomes "/opt/app/" and then "/opt/app/Plan.xls"; a folder that already
    // ends in a separator is left as it is.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QLatin1Char('/');
    return folder + fileName;
}

} // namespace shell
