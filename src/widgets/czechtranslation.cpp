/*
 * Switches the program to Czech: the default locale becomes Czech, then Qt's qtbase translation
 * for it is loaded from Qt's translations folder and installed.
 */
#include "czechtranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace widgets {

QString CzechTranslation::folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool CzechTranslation::install(QCoreApplication &app)
{
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    QLocale::setDefault(czech);
    auto *translator = new QTranslator(&app);
    if (!translator->load(czech, QStringLiteral("qtbase"), QStringLiteral("_"), folder())) {
        // On failure only the translator goes; the default locale stays Czech.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace widgets
