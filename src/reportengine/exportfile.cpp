#include "exportfile.h"

#include "dataset/error.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace reportengine {

namespace {

// Refuses a target that is not (or would not be) a regular file in an
// existing folder, before a temporary file is made beside it.
void checkTarget(const QString &path)
{
    const QFileInfo target(path);
    if (target.isDir())
        ExportFile::fail(path, QStringLiteral("je to složka"));
    if (target.exists() && !target.isFile())
        ExportFile::fail(path, QStringLiteral("není to obyčejný soubor (například zařízení nebo roura)"));
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        ExportFile::fail(path, QStringLiteral("složka „%1“ neexistuje").arg(QDir::toNativeSeparators(folder.filePath())));
}

QString cannotCreateIn(const QString &path)
{
    return QStringLiteral("ve složce „%1“ nelze vytvořit soubor (nemáte do ní právo zápisu)")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

} // namespace

void ExportFile::fail(const QString &path, const QString &why)
{
    throw dataset::Error(QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(QDir::toNativeSeparators(path), why));
}

ExportFile::ExportFile(const QString &path) : path_(path), file_(path)
{
    checkTarget(path_);
    if (!file_.open(QIODevice::WriteOnly))
        fail(path_, cannotCreateIn(path_));
}

ExportFile::~ExportFile() = default;

void ExportFile::commit()
{
    // QSaveFile::commit() overlooks a failure of the last flush of its
    // buffer (a full disk with a small file): flush and check first.
    if (!file_.flush() || file_.error() != QFileDevice::NoError || !file_.commit())
        fail(path_, WriteFailed);
}

void ExportFile::write(const QString &path, const QByteArray &bytes)
{
    ExportFile file(path);
    if (file.device().write(bytes) != bytes.size())
        fail(path, WriteFailed);
    file.commit();
}

void ExportFile::writeByName(const QString &path, const NamedWriter &writeTo)
{
    checkTarget(path);
    const QFileInfo target(path);
    QTemporaryFile temporary(target.absoluteDir().filePath(QLatin1Char('.') + target.fileName()
                                                           + QStringLiteral(".XXXXXX")));
    if (!temporary.open())
        fail(path, cannotCreateIn(path));
    temporary.close();
    // Readable like any file the user saves (QTemporaryFile makes it private).
    temporary.setPermissions(target.exists() ? target.permissions()
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QString why = writeTo(temporary.fileName());
    if (!why.isEmpty())
        fail(path, why);
    // rename() replaces the target in one step (QFile::rename refuses an
    // existing target).
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        fail(path, QStringLiteral("dokončený soubor nelze přesunout na místo původního"));
    temporary.setAutoRemove(false);
}

} // namespace reportengine
