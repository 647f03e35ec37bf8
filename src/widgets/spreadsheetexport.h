#pragma once

#include <QString>
#include <functional>

namespace widgets {

class DataGrid;

// Writes a grid as shown to a real .xlsx workbook: the visible columns with
// their captions, every row (groups expanded, with group rows and footers),
// numbers, dates and times as spreadsheet values in the grid's formats.
class SpreadsheetExport {
public:
    // False when the file could not be opened.
    using Opener = std::function<bool(const QString &path)>;
    static inline const QString DialogTitle = QStringLiteral("Uložit jako - export");
    static inline const QString Extension = QStringLiteral("xlsx");

    // Throws dataset::Error when the file cannot be written.
    static void write(const DataGrid &grid, const QString &path);
    // The export command: the save dialog with the default name, the
    // workbook, then the file opened by the opener. Errors go to the error
    // box. False when cancelled or failed.
    static bool run(const DataGrid &grid, const QString &defaultName);

    // Opens a written file; by default with the desktop's associated
    // program. Where there is none, a message names the file that was written.
    static void setOpener(Opener opener);
    static void open(const QString &path);
    static QString cannotOpen(const QString &path);
};

} // namespace widgets
