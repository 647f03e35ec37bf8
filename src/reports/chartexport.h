#pragma once

#include <QString>

class QTableWidget;
class QWidget;

namespace reports {

// Writes what a dashboard tab shows: the chart as a PNG picture or a PDF
// page, its numbers as an .xlsx workbook. Each file goes to a temporary
// file first and replaces the target only when complete; a failure throws
// dataset::Error with a Czech text naming the file.
class ChartExport {
public:
    static void png(QWidget &chart, const QString &path);
    static void pdf(QWidget &chart, const QString &title, const QString &path);
    // Captions from the header, then every row; cells that hold numbers
    // are written as numbers.
    static void workbook(const QTableWidget &table, const QString &sheet, const QString &path);
};

} // namespace reports
