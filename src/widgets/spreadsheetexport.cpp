/*
 * Writes the grid as it is shown into an .xlsx workbook through libxlsxwriter, and runs the export
 * command that asks for the path, writes the file and hands it to an opener. The command's write
 * hands WorkbookWriter a temporary path from reportengine::ExportFile::writeByName and passes back
 * its error text. WorkbookWriter's steps must run in this order: start fixes the sheet columns and
 * writes the captions in row 0, writeChildren walks the grid model's tree from row 1, and
 * writeFooter appends the totals. The opener lives in one function-local static, so setOpener
 * affects every later open.
 */
#include "spreadsheetexport.h"

#include "datagrid.h"
#include "datasetmodel.h"
#include "gridmodel.h"
#include "gridview.h"
#include "displayformat.h"
#include "guard.h"
#include "messages.h"

#include "reportengine/exportfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QDesktopServices>
#include <QHeaderView>
#include <QUrl>
#include <xlsxwriter.h>

#include <map>

namespace widgets {

namespace {

// A function-local static, so the default is built on first use and setOpener replaces it for all
// later calls.
SpreadsheetExport::Opener &opener()
{
    static SpreadsheetExport::Opener open = [](const QString &path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return open;
}

// One workbook being written.
class WorkbookWriter {
public:
    WorkbookWriter(const DataGrid &grid, const QString &path)
        : grid_(grid), model_(grid.gridModel()), source_(grid.datasetModel()),
          workbook_(workbook_new(QFile::encodeName(path).constData()))
    {
    }

    // Closes the workbook only when write never got that far; write clears workbook_ after
    // closing, so the handle is not closed twice.
    ~WorkbookWriter()
    {
        if (workbook_)
            workbook_close(workbook_);
    }
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    // The reason (Czech) why the workbook could not be written, or empty.
    QString write()
    {
        // libxlsxwriter's workbook_new gives null when it cannot create the workbook, and nothing
        // else is attempted then.
        if (!workbook_)
            return QStringLiteral("sešit nelze vytvořit");
        start();
        writeChildren({});
        writeFooter();
        // The file is actually written when the workbook is closed, so only this result decides
        // success.
        const lxw_error result = workbook_close(workbook_);
        workbook_ = nullptr;
        return result == LXW_NO_ERROR ? QString() : reportengine::ExportFile::WriteFailed;
    }

private:
    // The sheet, the visible columns in their order and the captions.
    void start()
    {
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
        bold_ = workbook_add_format(workbook_);
        format_set_bold(bold_);
        const QHeaderView *header = grid_.view().header();
        // Walks the header in visual order but stores logical indexes, so columns_[c] maps sheet
        // column c to the model column, skipping hidden ones: with logical 0, 1, 2 shown as 2, 0
        // and 1 hidden, columns_ is {2, 0}.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            if (!header->isSectionHidden(column))
                columns_ << column;
        }
        for (int c = 0; c < columns_.size(); ++c) {
            writeText(0, c, source_.caption(columns_[c]), bold_);
            // The sheet width is the grid's pixel width divided by 7: 140 pixels give 20.
            worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), grid_.view().columnWidth(columns_[c]) / 7.0,
                                 nullptr);
        }
    }

    void writeFooter()
    {
        bool footer = false;
        // Totals of all sheet columns share the row after the last written one.
        for (int c = 0; c < columns_.size(); ++c)
            if (const std::optional<double> value = model_.footerValue(columns_[c])) {
                writeSummary(row_, c, *value, source_.column(columns_[c]).footer);
                footer = true;
            }
        // The row advances only when some column had a total, so no empty row is left.
        if (footer)
            ++row_;
    }

    void writeChildren(const QModelIndex &parent)
    {
        // Reads the model rather than the view, so the rows of groups collapsed on screen are
        // written too.
        for (int r = 0; r < model_.rowCount(parent); ++r) {
            const QModelIndex index = model_.index(r, 0, parent);
            switch (model_.kind(index)) {
            // Skipped: this row kind is not written to the sheet.
            case GridModel::NodeKind::NewItem:
                continue;
            case GridModel::NodeKind::Group:
                // Group caption in bold in sheet column 0, indented two spaces per group level:
                // level 2 gives four spaces.
                writeText(row_++, 0, QString(model_.groupLevel(index) * 2, QLatin1Char(' '))
                                         + model_.data(index).toString(), bold_);
                // The group's children follow right after its caption, depth first.
                writeChildren(index);
                break;
            case GridModel::NodeKind::GroupFooter:
                // Each shown column's group total goes into the same sheet row.
                for (int c = 0; c < columns_.size(); ++c)
                    if (const std::optional<double> value =
                            model_.groupFooterValue(model_.index(r, columns_[c], parent)))
                        writeSummary(row_, c, *value, source_.column(columns_[c]).groupFooter);
                // Unlike the grid footer, a group footer always takes a row, even with no totals.
                ++row_;
                break;
            case GridModel::NodeKind::Row:
                // positionOf turns the tree index into the dataset position that shownValue and
                // displayText read.
                writeRow(model_.positionOf(index));
                break;
            }
        }
    }

    void writeRow(int position)
    {
        for (int c = 0; c < columns_.size(); ++c)
            writeCell(position, c, columns_[c]);
        ++row_;
    }

    void writeCell(int position, int sheetColumn, int column)
    {
        const QVariant value = source_.shownValue(position, column);
        const EditorKind kind = source_.editorKind(column);
        // An empty cell stays blank, except a check box, which writes false so the column holds
        // booleans throughout.
        if (value.isNull() || !value.isValid()) {
            if (kind == EditorKind::CheckBox)
                worksheet_write_boolean(sheet_, lxw_row_t(row_), lxw_col_t(sheetColumn), 0, nullptr);
            return;
        }
        switch (kind) {
        case EditorKind::Number: {
            bool ok = false;
            const double number = value.toDouble(&ok);
            // A value that does not convert to a number falls through to the shown text below.
            if (ok) {
                worksheet_write_number(sheet_, lxw_row_t(row_), lxw_col_t(sheetColumn), number,
                                       numberFormat(source_.column(column).displayFormat));
                return;
            }
            break;
        }
        case EditorKind::Date:
        case EditorKind::Time: {
            const QDateTime dt = value.toDateTime();
            // Zero-initialised, so a Time keeps year, month and day at 0 and only the clock is
            // set.
            lxw_datetime when{};
            if (kind == EditorKind::Date) {
                when.year = dt.date().year();
                when.month = dt.date().month();
                when.day = dt.date().day();
            }
            when.hour = dt.time().hour();
            when.min = dt.time().minute();
            when.sec = dt.time().second();
            // A Time gets "h:mm"; a Date at midnight, such as 1.12.2008 0:00, gets "d.m.yyyy"; any
            // other time of day, such as 7:45, adds "h:mm". Seconds are stored but not shown by
            // any of the patterns.
            const char *pattern = kind == EditorKind::Time ? "h:mm"
                                  : dt.time() == QTime(0, 0) ? "d.m.yyyy"
                                                             : "d.m.yyyy h:mm";
            worksheet_write_datetime(sheet_, lxw_row_t(row_), lxw_col_t(sheetColumn), &when, format(pattern));
            return;
        }
        case EditorKind::CheckBox:
            worksheet_write_boolean(sheet_, lxw_row_t(row_), lxw_col_t(sheetColumn), value.toBool() ? 1 : 0,
                                    nullptr);
            return;
        default:
            break;
        }
        // Text, unknown kinds and unreadable numbers are written as the grid displays them.
        writeText(row_, sheetColumn, source_.displayText(position, column), nullptr);
    }

    // A count or sum as a number in bold, in the summary's format.
    void writeSummary(int row, int column, double value, const SummarySpec &summary)
    {
        worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value, summaryFormat(summary.format));
    }

    void writeText(int row, int column, const QString &text, lxw_format *cellFormat)
    {
        // Writing nothing leaves the cell blank, as it is for a missing value.
        if (text.isEmpty())
            return;
        worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), cellFormat);
    }

    lxw_format *numberFormat(const QString &pattern)
    {
        // No display format means no cell format, that is, the sheet's default.
        return pattern.isEmpty() ? nullptr : format(DisplayFormat(pattern).spreadsheetFormat().toUtf8());
    }

    lxw_format *summaryFormat(const QString &pattern)
    {
        // An empty pattern still needs a bold format, so it uses "General" as its number format.
        const QByteArray numberFormat =
            pattern.isEmpty() ? QByteArray("General") : DisplayFormat(pattern).spreadsheetFormat().toUtf8();
        // Cached apart from formats_ because these formats are also bold; each distinct format
        // string creates one workbook format.
        auto found = summaryFormats_.find(numberFormat);
        if (found != summaryFormats_.end())
            return found->second;
        lxw_format *created = workbook_add_format(workbook_);
        format_set_bold(created);
        format_set_num_format(created, numberFormat.constData());
        summaryFormats_[numberFormat] = created;
        return created;
    }

    lxw_format *format(const QByteArray &numberFormat)
    {
        // One workbook format per distinct number-format string, however many cells use it.
        auto found = formats_.find(numberFormat);
        if (found != formats_.end())
            return found->second;
        lxw_format *created = workbook_add_format(workbook_);
        format_set_num_format(created, numberFormat.constData());
        formats_[numberFormat] = created;
        return created;
    }

    const DataGrid &grid_;
    const GridModel &model_;
    const DatasetModel &source_;
    lxw_workbook *workbook_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *bold_ = nullptr;
    QList<int> columns_;
    std::map<QByteArray, lxw_format *> formats_;
    std::map<QByteArray, lxw_format *> summaryFormats_;
    // Starts at 1 because start writes the captions into row 0.
    int row_ = 1;
};

} // namespace

void SpreadsheetExport::write(const DataGrid &grid, const QString &path)
{
    // The writer is a temporary made per call, so its destructor closes the workbook even if write
    // throws.
    reportengine::ExportFile::writeByName(path, [&grid](const QString &temporary) {
        return WorkbookWriter(grid, temporary).write();
    });
}

bool SpreadsheetExport::run(const DataGrid &grid, const QString &defaultName)
{
    const QString path = Messages::current().saveFileName(DialogTitle, defaultName, Extension);
    // A cancelled dialog gives an empty path: nothing is written or opened.
    if (path.isEmpty())
        return false;
    return runGuarded([&] {
        write(grid, path);
        // Follows write inside the same lambda, so a write that throws never opens the file.
        open(path);
    });
}

void SpreadsheetExport::setOpener(Opener open)
{
    opener() = std::move(open);
}

void SpreadsheetExport::open(const QString &path)
{
    // With no opener set, as after setOpener(nullptr), nothing is opened and no message appears;
    // the message only follows an opener that returns false.
    if (opener() && !opener()(path))
        Messages::current().information(cannotOpen(path));
}

QString SpreadsheetExport::cannotOpen(const QString &path)
{
    return QStringLiteral("Sešit byl uložen do souboru „%1“, ale v systému není program, který by jej otevřel. "
                          "Otevřete jej ručně.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace widgets
