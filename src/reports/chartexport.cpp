/*
 * Writes a chart widget as a PNG picture or as a single landscape A4 PDF page, and writes a
 * QTableWidget as an .xlsx sheet through libxlsxwriter. All three go through ExportFile: png hands
 * it finished bytes, pdf paints into its device and then commits, and workbook lets libxlsxwriter
 * write to the temporary name that ExportFile supplies.
 */
#include "chartexport.h"

#include "reportengine/exportfile.h"

#include <QBuffer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTableWidget>
#include <QWidget>
#include <xlsxwriter.h>

namespace reports {

using reportengine::ExportFile;
using namespace Qt::Literals::StringLiterals;

void ChartExport::png(QWidget &chart, const QString &path)
{
    const QImage image = chart.grab().toImage();
    // Encodes into memory first, so a null grab or a failed encoding is reported through
    // ExportFile::fail with the path before ExportFile::write is reached.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        ExportFile::fail(path, u"obrázek grafu se nepodařilo vytvořit"_s);
    ExportFile::write(path, bytes);
}

void ChartExport::pdf(QWidget &chart, const QString &title, const QString &path)
{
    ExportFile file(path);
    {
        QPdfWriter writer(&file.device());
        writer.setTitle(title);
        writer.setCreator(u"Deník zimní údržby"_s);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        const QRect page = painter.viewport();
        // One factor keeps the chart's proportions; a 500 x 500 chart in a 1000 x 700 viewport is
        // scaled by 1.4.
        const double scale = std::min(double(page.width()) / chart.width(), double(page.height()) / chart.height());
        painter.scale(scale, scale);
        chart.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    file.commit();
}

void ChartExport::workbook(const QTableWidget &table, const QString &sheet, const QString &path)
{
    ExportFile::writeByName(path, [&](const QString &temporary) {
        lxw_workbook *book = workbook_new(QFile::encodeName(temporary).constData());
        if (!book)
            return ExportFile::WriteFailed;
        // The sheet name is cut to the 31 characters an .xlsx sheet name may have.
        lxw_worksheet *ws = workbook_add_worksheet(book, sheet.left(31).toUtf8().constData());
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        const QLocale czech(QLocale::Czech);
        for (int c = 0; c < table.columnCount(); ++c) {
            const QTableWidgetItem *header = table.horizontalHeaderItem(c);
            // Row 0 holds the header captions in bold, and a missing header item gives an empty
            // cell; each column is set to a width of 14.
            worksheet_write_string(ws, 0, lxw_col_t(c), (header ? header->text() : QString()).toUtf8().constData(),
                                   bold);
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 14, nullptr);
        }
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < table.columnCount(); ++c) {
                const QTableWidgetItem *item = table.item(r, c);
                if (!item)
                    continue;
                // A value stored under Qt::UserRole is written as a number; otherwise the cell's
                // text is written, and cells without an item stay blank. Data rows sit one row
                // lower to leave room for the header.
                const QVariant number = item->data(Qt::UserRole);
                if (number.isValid())
                    worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), number.toDouble(), nullptr);
                else
                    worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), item->text().toUtf8().constData(),
                                           nullptr);
            }
        // The result of workbook_close decides the outcome; an empty string tells writeByName the
        // write succeeded.
        return workbook_close(book) == LXW_NO_ERROR ? QString() : ExportFile::WriteFailed;
    });
}

} // namespace reports
