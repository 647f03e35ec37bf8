// denik: the winter-maintenance diary. The login window is the main window
// of the application; when it closes, the program ends.
#include "shell/environment.h"
#include "shell/hlavniform.h"
#include "shell/vstup1.h"

#include "dataset/failuretext.h"
#include "dataset/localzone.h"
#include "dataset/runtimefolder.h"
#include "widgets/czechtranslation.h"
#include "widgets/focusframes.h"
#include "widgets/guard.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>
#include <memory>

#include "screenshots.h"

namespace {

int run(QApplication &app)
{
    shell::Environment env = shell::Environment::forApplication();
    std::unique_ptr<shell::Vstup1> login;
    if (!widgets::runGuarded([&] { login = std::make_unique<shell::Vstup1>(env); }))
        return 1;
    login->show();
    login->activateWindow();
    const QString screenshots = qEnvironmentVariable("DENIK_SCREENSHOTS");
    if (!screenshots.isEmpty())
        scheduleScreenshots(*login, screenshots);
    return app.exec();
}

// The last word of a program that failed beyond every window's own
// handling: a message box while the application can show one, the error
// output otherwise.
void reportFailure(const QString &text, bool withApplication)
{
    QTextStream(stderr) << QStringLiteral("Chyba: %1\n").arg(text);
    const QString platform = withApplication ? QGuiApplication::platformName() : QString();
    const bool withWindows = !platform.isEmpty() && platform != QLatin1String("offscreen")
        && platform != QLatin1String("minimal");
    if (withWindows)
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(),
                              QStringLiteral("%1\n\nProgram bude ukončen.").arg(text));
}

} // namespace

int main(int argc, char **argv)
{
    std::unique_ptr<QApplication> app;
    try {
        dataset::RuntimeFolder::ensure();
        dataset::LocalZone::pin();
        app = std::make_unique<QApplication>(argc, argv);
        widgets::CzechTranslation::install(*app);
        widgets::FocusFrames::install(*app);
        QApplication::setApplicationName(QStringLiteral("Ledan-2007/2008"));
        // The season joins the shown name once the data names it (main window).
        QApplication::setApplicationDisplayName(QStringLiteral("Deník zimní údržby"));
        return run(*app);
    } catch (...) {
        const QString text = dataset::failureText(std::current_exception());
        try {
            reportFailure(text, app != nullptr);
        } catch (...) {
            // nothing more can be shown
        }
        return 1;
    }
}
