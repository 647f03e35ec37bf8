// denik: the winter-maintenance diary. The login window is the main window
// of the application; when it closes, the program ends.
#include "shell/environment.h"
#include "shell/hlavniform.h"
#include "shell/vstup1.h"

#include "widgets/guard.h"

#include <QApplication>
#include <memory>

#include "screenshots.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledan-2007/2008"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ledan-2007/2008"));

    shell::Environment env = shell::Environment::forApplication();
    std::unique_ptr<shell::Vstup1> login;
    if (!widgets::runGuarded([&] { login = std::make_unique<shell::Vstup1>(env); }))
        return 1;
    login->show();
    login->activateWindow();
    const QString screenshots = qEnvironmentVariable("DENIK_SCREENSHOTS");
    if (!screenshots.isEmpty())
        scheduleScreenshots(*login, screenshots);
    return QApplication::exec();
}
