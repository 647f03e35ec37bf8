/*
 * Starts the gallery application: it installs the Czech translation and the focus frames, reads an
 * optional --screenshot option, builds the window under the guard and shows it. With the option, a
 * timer later grabs the window into the named file and ends the event loop with the outcome of the
 * save.
 */
#include "gallerywindow.h"

#include "widgets/czechtranslation.h"
#include "widgets/focusframes.h"
#include "widgets/guard.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

// widgets-gallery [--screenshot FILE]: shows the gallery; with --screenshot
// it saves a picture of the window once it is shown and quits.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    widgets::CzechTranslation::install(app);
    widgets::FocusFrames::install(app);
    QApplication::setApplicationName(QStringLiteral("Deník zimní údržby"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save a picture and quit."),
                                        QStringLiteral("file"));
    parser.addOption(screenshot);
    parser.process(app);

    std::unique_ptr<GalleryWindow> window;
    // When building the window fails under the guard, the program returns 1 before the window is
    // shown or the event loop starts.
    if (!widgets::runGuarded([&] { window = std::make_unique<GalleryWindow>(); }))
        return 1;
    window->show();
    if (parser.isSet(screenshot)) {
        const QString path = parser.value(screenshot);
        // The window is captured by reference; it lives in main until exec returns, so it is still
        // there when the timer fires 800 ms later.
        QTimer::singleShot(800, &app, [&window, path] {
            const bool saved = window->grab().save(path);
            // The exit code is 0 when the picture was written and 2 when saving failed.
            QApplication::exit(saved ? 0 : 2);
        });
    }
    return QApplication::exec();
}
