#pragma once

#include "preparedreport.h"

namespace reportengine {

// The report as one HTML page: every page a sheet of its size with the
// texts, frames and lines at their places.
class HtmlExport {
public:
    static QString encode(const PreparedReport &report);
    static void write(const PreparedReport &report, const QString &path);
};

} // namespace reportengine
