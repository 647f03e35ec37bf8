#pragma once

#include <QList>
#include <QString>

namespace reportengine {

enum class ExportFormat { Pdf, Xlsx, Csv, Html, Text, Png, Jpeg, Tiff };

// What the preview offers for each export: its caption and file extension.
struct ExportFormatInfo {
    ExportFormat format;
    QString caption;
    QString extension;

    static const QList<ExportFormatInfo> &all();
    static const ExportFormatInfo &of(ExportFormat format);
};

} // namespace reportengine
