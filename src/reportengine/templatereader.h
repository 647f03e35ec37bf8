#pragma once

#include "reporttemplate.h"

#include <QStringList>
#include <QXmlStreamAttributes>
#include <optional>

class QXmlStreamReader;

namespace reportengine {

// Reads a band report template (".fr3"): root TfrxReport, pages
// TfrxReportPage, their bands and the memo, line and shape objects in them.
// Numbers are read with a decimal point or a decimal comma. Elements it does
// not know are skipped with a warning.
class TemplateReader {
public:
    std::optional<ReportTemplate> readFile(const QString &path);
    std::optional<ReportTemplate> read(const QByteArray &xml, const QString &name = {});

    // Czech texts, one per skipped element or unreadable value.
    const QStringList &warnings() const { return warnings_; }
    // Why the last read failed.
    const QString &errorString() const { return error_; }

    // "18.9", "18,89765", "-13": the number, or fallback.
    static double number(const QString &text, double fallback = 0);

private:
    void readReport(QXmlStreamReader &xml, ReportTemplate &report);
    PageDef readPage(QXmlStreamReader &xml);
    BandDef readBand(QXmlStreamReader &xml, BandType type);
    ObjectDef readObject(QXmlStreamReader &xml, ObjectKind kind);
    void skip(QXmlStreamReader &xml, bool warn);

    QStringList warnings_;
    QString error_;
    QString name_;
};

} // namespace reportengine
