/*
 * Sends a prepared report to the writer for the chosen format and opens saved files through a
 * replaceable opener. Image formats return whatever paths their writer gives back; every other
 * format returns the single given path. The opener is a function-local static that defaults to the
 * desktop's URL handler, and setOpener can replace it.
 */
#include "exporter.h"

#include "csvexport.h"
#include "htmlexport.h"
#include "imageexport.h"
#include "pdfexport.h"
#include "textexport.h"
#include "xlsxexport.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace reportengine {

namespace {

Exporter::Opener &opener()
{
    // Created on first use and shared by setOpener and open.
    static Exporter::Opener instance = [](const QString &path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return instance;
}

} // namespace

QStringList Exporter::write(ExportFormat format, const PreparedReport &report, const QString &path,
                            const Progress &progress)
{
    switch (format) {
    case ExportFormat::Pdf: PdfExport::write(report, path, progress); break;
    case ExportFormat::Xlsx: XlsxExport::write(report, path); break;
    case ExportFormat::Csv: CsvExport::write(report, path); break;
    case ExportFormat::Html: HtmlExport::write(report, path); break;
    case ExportFormat::Text: TextExport::write(report, path); break;
    case ExportFormat::Png: return ImageExport::write(report, path, ImageExport::Kind::Png, progress);
    case ExportFormat::Jpeg: return ImageExport::write(report, path, ImageExport::Kind::Jpeg, progress);
    case ExportFormat::Tiff: return ImageExport::write(report, path, ImageExport::Kind::Tiff, progress);
    }
    return {path};
}

void Exporter::setOpener(Opener newOpener)
{
    opener() = std::move(newOpener);
}

bool Exporter::open(const QString &path)
{
    // An empty opener counts as success, so nothing opens and no failure is reported.
    return !opener() || opener()(path);
}

QString Exporter::cannotOpen(const QString &path)
{
    // The path is shown with the platform's native separators.
    return QStringLiteral("Sestava byla uložena do souboru „%1“, ale v systému není program, který by jej otevřel. "
                          "Otevřete jej ručně.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace reportengine
