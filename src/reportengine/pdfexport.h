#pragma once

#include "preparedreport.h"

#include <functional>

class QPdfWriter;

namespace reportengine {

// The report as a PDF document, each page in its own size, texts embedded
// with their fonts (DejaVu for families the machine lacks).
class PdfExport {
public:
    static constexpr int Resolution = 600;
    static void write(const PreparedReport &report, const QString &path,
                      const std::function<void(int)> &progress = {});
    // The document in memory; an XMP metadata packet, when given, replaces
    // the default one. Throws dataset::Error when the pages cannot be drawn.
    static QByteArray bytes(const PreparedReport &report, const QByteArray &xmpMetadata = {});

private:
    // False when the painter could not start or finish.
    static bool paint(QPdfWriter &writer, const PreparedReport &report, const std::function<void(int)> &progress);
};

} // namespace reportengine
