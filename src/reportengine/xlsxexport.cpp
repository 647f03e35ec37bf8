/*
 * Writes a prepared report as a one-sheet .xlsx through libxlsxwriter. write() hands ExportFile a
 * callback that builds the workbook at the path it is given. fill() lays the PageGrid rows of
 * every page one after another. Numeric values become numeric cells with a spreadsheet format from
 * numberFormat(); all other values become their printed text, bold when the item's font is bold.
 * Workbook owns the library handle and caches formats, so each pattern or bold style is added
 * once.
 */
#include "xlsxexport.h"

#include "exportfile.h"
#include "pagegrid.h"
#include "valueformatter.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <xlsxwriter.h>

namespace reportengine {

namespace {

// Owns the lxw_workbook. The destructor closes it only when close() has not already done so, since
// close() clears the handle. Copies are forbidden because two copies would close the same handle.
class Workbook {
public:
    explicit Workbook(const QString &path) : book_(workbook_new(QFile::encodeName(path).constData())) {}
    ~Workbook()
    {
        if (book_)
            workbook_close(book_);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_workbook *get() const { return book_; }
    lxw_format *numberFormat(const QString &pattern)
    {
        // Formats belong to the workbook, so cells sharing a pattern share one cached format.
        auto it = formats_.find(pattern);
        if (it != formats_.end())
            return it.value();
        lxw_format *format = workbook_add_format(book_);
        format_set_num_format(format, pattern.toUtf8().constData());
        return formats_.insert(pattern, format).value();
    }
    lxw_format *bold()
    {
        if (!bold_) {
            bold_ = workbook_add_format(book_);
            format_set_bold(bold_);
        }
        return bold_;
    }
    // False when the workbook could not be written completely.
    bool close()
    {
        const lxw_error result = workbook_close(book_);
        book_ = nullptr;
        return result == LXW_NO_ERROR;
    }

private:
    lxw_workbook *book_;
    QHash<QString, lxw_format *> formats_;
    lxw_format *bold_ = nullptr;
};

// The rows of every page one after another, texts in their columns.
void fill(Workbook &book, const PreparedReport &report)
{
    lxw_worksheet *sheet = workbook_add_worksheet(book.get(), "Sestava");
    const PageGrid grid(report);
    for (int c = 0; c < grid.columnCount(); ++c) {
        // A column is as wide as the gap to the next column's left edge, and the last column is
        // taken as 80 wide. The width is divided by 7 and kept at least 4, so left edges 0 and 140
        // give a width of 20.
        const double right = c + 1 < grid.columnCount() ? grid.columnLeft(c + 1) : grid.columnLeft(c) + 80;
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(4.0, (right - grid.columnLeft(c)) / 7.0),
                             nullptr);
    }
    lxw_row_t row = 0;
    for (int p = 0; p < report.pageCount(); ++p) {
        for (const PageGrid::Row &cells : grid.rows(p)) {
            for (const PageGrid::Cell &cell : cells) {
                const PreparedItem &item = *cell.item;
                const auto column = lxw_col_t(cell.column);
                // The test looks at the raw value rather than the printed text, so the cell keeps
                // the full number and the spreadsheet applies the display format.
                if (ValueFormatter::isNumeric(item.value)) {
                    worksheet_write_number(sheet, row, column, item.value.toDouble(),
                                           book.numberFormat(XlsxExport::numberFormat(item.format)));
                } else {
                    worksheet_write_string(sheet, row, column, item.text.toUtf8().constData(),
                                           item.font.bold() ? book.bold() : nullptr);
                }
            }
            ++row;
        }
    }
}

} // namespace

QString XlsxExport::numberFormat(const DisplayFormatDef &format)
{
    // A non-numeric or empty format gives "General". For printf patterns, "%.1f" becomes "0.0",
    // "%2.2n" becomes "#,##0.00", "%d" becomes "0" and "%.0n" becomes "#,##0". A missing precision
    // means 2 decimals.
    if (format.kind != DisplayFormatDef::Kind::Numeric || format.pattern.isEmpty())
        return QStringLiteral("General");
    static const QRegularExpression printf(QStringLiteral("%-?\\d*(?:\\.(\\d+))?([nfdg])"));
    const QRegularExpressionMatch m = printf.match(format.pattern);
    if (m.hasMatch()) {
        const int decimals = m.captured(1).isEmpty() ? 2 : m.captured(1).toInt();
        if (m.captured(2) == QLatin1String("d"))
            return QStringLiteral("0");
        if (m.captured(2) == QLatin1String("g"))
            return QStringLiteral("General");
        const QString base = m.captured(2) == QLatin1String("n") ? QStringLiteral("#,##0") : QStringLiteral("0");
        return decimals > 0 ? base + QLatin1Char('.') + QString(decimals, QLatin1Char('0')) : base;
    }
    QString picture = format.pattern;
    // Every space in a picture becomes a comma, so the space-grouped "# ##0.00" becomes
    // "#,##0.00".
    picture.replace(QLatin1Char(' '), QLatin1Char(','));
    return picture;
}

void XlsxExport::write(const PreparedReport &report, const QString &path)
{
    // The callback writes to the path it receives and returns empty text when the workbook was
    // written completely, otherwise a message.
    ExportFile::writeByName(path, [&report](const QString &temporary) {
        Workbook book(temporary);
        if (!book.get())
            return QStringLiteral("sešit nelze vytvořit");
        fill(book, report);
        // close() is called explicitly because it is the only way to learn the result; the
        // destructor's close throws that result away.
        return book.close() ? QString() : ExportFile::WriteFailed;
    });
}

} // namespace reportengine
