#pragma once

#include "preparedreport.h"

#include <QStringList>
#include <functional>

class QImage;

namespace reportengine {

// Every page as a picture (150 dots per inch): the first page at the path
// chosen, the next ones with "_2", "_3", ... before the extension.
class ImageExport {
public:
    enum class Kind { Png, Jpeg, Tiff };
    static constexpr double Resolution = 150;

    static QStringList write(const PreparedReport &report, const QString &path, Kind kind,
                             const std::function<void(int)> &progress = {});
    static QString pagePath(const QString &path, int pageIndex);

private:
    static void save(const QImage &image, const QString &path, Kind kind);
};

} // namespace reportengine
