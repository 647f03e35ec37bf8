#pragma once

#include "preparedreport.h"

#include <functional>

namespace reportengine {

// The report as a PDF document, each page in its own size, texts embedded
// with their fonts (DejaVu for families the machine lacks).
class PdfExport {
public:
    static constexpr int Resolution = 600;
    static void write(const PreparedReport &report, const QString &path,
                      const std::function<void(int)> &progress = {});
};

} // namespace reportengine
