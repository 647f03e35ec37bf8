#include "admintool.h"

#include "reports/reportcommand.h"

#include "dataset/failuretext.h"
#include "dataset/localzone.h"
#include "dataset/runtimefolder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

bool isReportCommand(int argc, char *argv[])
{
    return argc > 1 && QByteArray(argv[1]) == "report";
}

int run(int argc, char *argv[])
{
    // Printing lays out text with fonts, which needs a GUI application; on a
    // machine without a screen it runs offscreen.
    dataset::RuntimeFolder::ensure();
    dataset::LocalZone::pin();
    std::unique_ptr<QCoreApplication> app;
    if (isReportCommand(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("denik-admin"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const int code = isReportCommand(argc, argv) ? reports::runReportCommand(arguments, out, err)
                                                 : AdminTool(out, err).run(arguments);
    out.flush();
    err.flush();
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    // Whatever escapes a command ends the program with a Czech message and
    // a failure code, never with an abort.
    try {
        return run(argc, argv);
    } catch (...) {
        QTextStream err(stderr);
        err << QStringLiteral("Chyba: %1\n").arg(dataset::failureText(std::current_exception()));
        return AdminTool::Failure;
    }
}
