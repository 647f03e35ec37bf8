/*
 * Writes a prepared report as PDF, either to a file or to memory. Both paths create a QPdfWriter
 * and let paint() set it up and draw each page through PagePainter.
 */
#include "pdfexport.h"

#include "exportfile.h"
#include "pagepainter.h"

#include "dataset/error.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace reportengine {

void PdfExport::write(const PreparedReport &report, const QString &path, const std::function<void(int)> &progress)
{
    ExportFile file(path);
    bool painted = false;
    {
        QPdfWriter writer(&file.device());
        painted = paint(writer, report, progress);
    }
    if (!painted)
        ExportFile::fail(path, QStringLiteral("stránky PDF se nepodařilo vykreslit"));
    file.commit();
}

QByteArray PdfExport::bytes(const PreparedReport &report, const QByteArray &xmpMetadata)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter writer(&buffer);
        if (!xmpMetadata.isEmpty())
            writer.setDocumentXmpMetadata(xmpMetadata);
        painted = paint(writer, report, {});
    }
    if (!painted)
        throw dataset::Error(QStringLiteral("Stránky PDF se nepodařilo vykreslit."));
    return buffer.data();
}

bool PdfExport::paint(QPdfWriter &writer, const PreparedReport &report, const std::function<void(int)> &progress)
{
    writer.setResolution(Resolution);
    writer.setCreator(QStringLiteral("Deník zimní údržby"));
    writer.setTitle(report.title());
    // Zero margins put the painter's origin at the paper's corner, matching page-pixel
    // coordinates.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const auto pageSize = [](const PreparedPage &page) {
        return QPageSize(page.sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    // The first page's size is set before begin(), which starts that page; later pages set their
    // size and then call newPage().
    if (!report.isEmpty())
        writer.setPageSize(pageSize(report.page(0)));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // At 600 dpi one page pixel is 6.25 device dots.
    const double scale = Resolution / 96.0;
    for (int i = 0; i < report.pageCount(); ++i) {
        const PreparedPage page = report.page(i);
        if (i > 0) {
            writer.setPageSize(pageSize(page));
            writer.newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        PagePainter::paint(painter, page);
        painter.restore();
        // progress receives the number of pages drawn so far, starting at 1.
        if (progress)
            progress(i + 1);
    }
    // An empty report still begins and ends the painter without drawing any page.
    return painter.end();
}

} // namespace reportengine
