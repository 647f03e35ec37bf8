#pragma once

#include "exportformat.h"
#include "preparedreport.h"

#include <QStringList>
#include <functional>

namespace reportengine {

// Writes a prepared report to a file in one of the export formats. An
// existing file is replaced without a question, through a temporary file
// and only when the new one is complete. Throws dataset::Error with a Czech
// message naming the file when it cannot be written; the earlier file stays.
class Exporter {
public:
    using Progress = std::function<void(int page)>;

    // The files written: one, or one per page for the image formats (the
    // first at path, the next ones with "_2", "_3", ... before the extension).
    static QStringList write(ExportFormat format, const PreparedReport &report, const QString &path,
                             const Progress &progress = {});

    // Opens an exported PDF; by default with the desktop's associated
    // program. The opener answers false when nothing could open the file.
    using Opener = std::function<bool(const QString &path)>;
    static void setOpener(Opener opener);
    // False when the file was written but no program opened it.
    static bool open(const QString &path);
    // The Czech message for that case, naming the file.
    static QString cannotOpen(const QString &path);
};

} // namespace reportengine
