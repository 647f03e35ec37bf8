/*
 * Holds the fixed table of export formats, with the caption and file extension the preview offers
 * for each, and looks an entry up by its enum value.
 */
#include "exportformat.h"

namespace reportengine {

const QList<ExportFormatInfo> &ExportFormatInfo::all()
{
    static const QList<ExportFormatInfo> formats{
        {ExportFormat::Pdf, QStringLiteral("PDF"), QStringLiteral("pdf")},
        {ExportFormat::Xlsx, QStringLiteral("Tabulka Excel (XLSX)"), QStringLiteral("xlsx")},
        {ExportFormat::Csv, QStringLiteral("CSV (oddělovač ;)"), QStringLiteral("csv")},
        {ExportFormat::Html, QStringLiteral("HTML"), QStringLiteral("html")},
        {ExportFormat::Text, QStringLiteral("Prostý text"), QStringLiteral("txt")},
        {ExportFormat::Png, QStringLiteral("Obrázek PNG"), QStringLiteral("png")},
        {ExportFormat::Jpeg, QStringLiteral("Obrázek JPEG"), QStringLiteral("jpg")},
        {ExportFormat::Tiff, QStringLiteral("Obrázek TIFF"), QStringLiteral("tif")},
    };
    return formats;
}

const ExportFormatInfo &ExportFormatInfo::of(ExportFormat format)
{
    for (const ExportFormatInfo &info : all())
        if (info.format == format)
            return info;
    // Every enumerator has an entry in the table, so only a value outside the enum reaches this
    // line, and it gets the PDF entry.
    return all().front();
}

} // namespace reportengine
