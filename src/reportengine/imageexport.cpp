/*
 * Renders each page of a prepared report to an image at Resolution dots per inch and writes it to
 * its own file. PNG and JPEG go through QImage and TIFF goes through TiffWriter, each by way of
 * ExportFile. A failure throws and ends the loop, and the pages already written stay.
 */
#include "imageexport.h"

#include "exportfile.h"
#include "pagepainter.h"
#include "tiffwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace reportengine {

QString ImageExport::pagePath(const QString &path, int pageIndex)
{
    if (pageIndex == 0)
        return path;
    const QFileInfo info(path);
    // With no suffix nothing is appended. completeBaseName keeps inner dots, so page index 2 of
    // 'a.b.png' becomes 'a.b_3.png', and index 0 keeps the path unchanged.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_%1").arg(pageIndex + 1) + suffix);
}

void ImageExport::save(const QImage &image, const QString &path, Kind kind)
{
    ExportFile file(path);
    // JPEG is saved at quality 90; -1 leaves PNG at the default.
    if (!image.save(&file.device(), kind == Kind::Png ? "PNG" : "JPEG", kind == Kind::Jpeg ? 90 : -1))
        ExportFile::fail(path, QStringLiteral("obrázek se nepodařilo uložit"));
    file.commit();
}

QStringList ImageExport::write(const PreparedReport &report, const QString &path, Kind kind,
                               const std::function<void(int)> &progress)
{
    QStringList written;
    for (int i = 0; i < report.pageCount(); ++i) {
        const QImage image = PagePainter::render(report.page(i), Resolution);
        const QString file = pagePath(path, i);
        if (kind == Kind::Tiff)
            ExportFile::write(file, TiffWriter::encode(image));
        else
            save(image, file, kind);
        written << file;
        if (progress)
            progress(i + 1);
    }
    return written;
}

} // namespace reportengine
