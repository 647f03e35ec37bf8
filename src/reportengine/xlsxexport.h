#pragma once

#include "preparedreport.h"

namespace reportengine {

// The report as a real .xlsx workbook: one sheet, the rows of every page
// one after another, texts in the columns of their left edges; single
// values that are numbers are written as numbers in their display format.
class XlsxExport {
public:
    static void write(const PreparedReport &report, const QString &path);
    // A display format as a spreadsheet number format ("%2.2n" -> "#,##0.00").
    static QString numberFormat(const DisplayFormatDef &format);
};

} // namespace reportengine
