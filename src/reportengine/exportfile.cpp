#include "exportfile.h"

#include "dataset/error.h"

#include <QSaveFile>

namespace reportengine {

void ExportFile::fail(const QString &path, const QString &why)
{
    throw dataset::Error(QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(path, why));
}

void ExportFile::write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    file.write(bytes);
    if (!file.commit())
        fail(path, file.errorString());
}

} // namespace reportengine
