#pragma once

#include "preparedreport.h"

namespace reportengine {

// The report as CSV with ";" between the fields: one line per row of
// texts, the texts of a row in their columns (UTF-8 with a byte-order mark,
// so spreadsheet programs read the Czech letters).
class CsvExport {
public:
    static QByteArray encode(const PreparedReport &report);
    static void write(const PreparedReport &report, const QString &path);
};

} // namespace reportengine
