/*
 * Turns template XML into a ReportTemplate in one pass of a QXmlStreamReader. read checks the root
 * element and calls readReport, which calls readPage for each page, readPage calls readBand and
 * readBand calls readObject. Each level reads its own attributes, then loops over its child
 * elements until its end tag. Anything unknown goes through skip, which records a warning.
 * Warnings and the error belong to the last read.
 */
#include "templatereader.h"

#include "objectattributes.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace reportengine {

namespace {

const QHash<QString, BandType> &bandTypes()
{
    // Element names of the bands read; every other child of a page is skipped with a warning.
    static const QHash<QString, BandType> types{
        {QStringLiteral("TfrxReportTitle"), BandType::ReportTitle},
        {QStringLiteral("TfrxPageHeader"), BandType::PageHeader},
        {QStringLiteral("TfrxHeader"), BandType::Header},
        {QStringLiteral("TfrxGroupHeader"), BandType::GroupHeader},
        {QStringLiteral("TfrxMasterData"), BandType::MasterData},
        {QStringLiteral("TfrxDetailData"), BandType::DetailData},
        {QStringLiteral("TfrxGroupFooter"), BandType::GroupFooter},
        {QStringLiteral("TfrxFooter"), BandType::Footer},
        {QStringLiteral("TfrxReportSummary"), BandType::ReportSummary},
        {QStringLiteral("TfrxPageFooter"), BandType::PageFooter},
    };
    return types;
}

const QHash<QString, ObjectKind> &objectKinds()
{
    static const QHash<QString, ObjectKind> kinds{
        {QStringLiteral("TfrxMemoView"), ObjectKind::Memo},
        {QStringLiteral("TfrxSysMemoView"), ObjectKind::SysMemo},
        {QStringLiteral("TfrxLineView"), ObjectKind::Line},
        {QStringLiteral("TfrxShapeView"), ObjectKind::Shape},
    };
    return kinds;
}

// Parts of the layout that carry nothing a prepared report needs.
bool isIgnoredSilently(QStringView element)
{
    static const QStringList names{QStringLiteral("Datasets"), QStringLiteral("Variables"),
                                   QStringLiteral("Styles"), QStringLiteral("Style"),
                                   QStringLiteral("TfrxDataPage")};
    return names.contains(element.toString());
}

bool flag(const QXmlStreamAttributes &a, const char *name, bool fallback)
{
    // An attribute that is missing or empty gives the fallback.
    const QString text = a.value(QLatin1String(name)).toString();
    if (text.isEmpty())
        return fallback;
    // "True" in any case or "1" is true; any other text, such as "False" or "yes", is false.
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

} // namespace

double TemplateReader::number(const QString &text, double fallback)
{
    QString t = text.trimmed();
    // Commas become points, so "18,89765" reads as 18.89765; text holding both, such as "1,234.5",
    // becomes "1.234.5", fails and gives the fallback.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? value : fallback;
}

std::optional<ReportTemplate> TemplateReader::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("Soubor šablony „%1“ nelze otevřít: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Only the file name, without its directory, names the template in messages and in
    // report.name.
    return read(file.readAll(), QFileInfo(path).fileName());
}

std::optional<ReportTemplate> TemplateReader::read(const QByteArray &xml, const QString &name)
{
    // Each read starts clean, so a reader can be used for several templates.
    warnings_.clear();
    error_.clear();
    name_ = name;
    QXmlStreamReader reader(xml);
    ReportTemplate report;
    report.name = name;
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("TfrxReport")) {
        error_ = QStringLiteral("Soubor „%1“ není šablona sestavy (chybí prvek TfrxReport).").arg(name);
        return std::nullopt;
    }
    readReport(reader, report);
    // A stream error found while reading the body discards the whole template, including the pages
    // already read.
    if (reader.hasError()) {
        error_ = QStringLiteral("Šablona „%1“ je poškozená (řádek %2): %3")
                     .arg(name)
                     .arg(reader.lineNumber())
                     .arg(reader.errorString());
        return std::nullopt;
    }
    return report;
}

void TemplateReader::skip(QXmlStreamReader &xml, bool warn)
{
    if (warn)
        warnings_ << QStringLiteral("Šablona „%1“: neznámý prvek „%2“ (řádek %3) byl vynechán.")
                         .arg(name_, xml.name().toString())
                         .arg(xml.lineNumber());
    // skipCurrentElement consumes the element and everything inside it, so the caller's loop
    // continues with its next sibling.
    xml.skipCurrentElement();
}

void TemplateReader::readReport(QXmlStreamReader &xml, ReportTemplate &report)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("TfrxReportPage"))
            report.pages << readPage(xml);
        else
            skip(xml, !isIgnoredSilently(xml.name()));
    }
}

PageDef TemplateReader::readPage(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes a = xml.attributes();
    PageDef page;
    page.name = a.value(QLatin1String("Name")).toString();
    page.width = number(a.value(QLatin1String("PaperWidth")).toString(), 210);
    page.height = number(a.value(QLatin1String("PaperHeight")).toString(), 297);
    page.leftMargin = number(a.value(QLatin1String("LeftMargin")).toString(), 10);
    page.rightMargin = number(a.value(QLatin1String("RightMargin")).toString(), 10);
    page.topMargin = number(a.value(QLatin1String("TopMargin")).toString(), 10);
    page.bottomMargin = number(a.value(QLatin1String("BottomMargin")).toString(), 10);
    // Only this exact value means landscape; any other orientation, or none, is portrait.
    page.landscape = a.value(QLatin1String("Orientation")) == QLatin1String("poLandscape");
    // The paper size is given as the portrait sheet; landscape turns it.
    if (page.landscape && page.width < page.height)
        std::swap(page.width, page.height);
    while (xml.readNextStartElement()) {
        const QString element = xml.name().toString();
        if (bandTypes().contains(element))
            page.bands << readBand(xml, bandTypes().value(element));
        else
            skip(xml, true);
    }
    // Stable, so bands with the same top keep their order in the file.
    std::stable_sort(page.bands.begin(), page.bands.end(),
                     [](const BandDef &x, const BandDef &y) { return x.top < y.top; });
    return page;
}

BandDef TemplateReader::readBand(QXmlStreamReader &xml, BandType type)
{
    const QXmlStreamAttributes a = xml.attributes();
    BandDef band;
    band.type = type;
    band.name = a.value(QLatin1String("Name")).toString();
    band.top = number(a.value(QLatin1String("Top")).toString());
    band.height = number(a.value(QLatin1String("Height")).toString());
    band.dataSource = a.value(QLatin1String("DataSetName")).toString();
    // DataSetName wins; DataSet is read only when it is missing or empty.
    if (band.dataSource.isEmpty())
        band.dataSource = a.value(QLatin1String("DataSet")).toString();
    band.condition = a.value(QLatin1String("Condition")).toString();
    band.startNewPage = flag(a, "StartNewPage", false);
    band.stretched = flag(a, "Stretched", false);
    band.reprintOnNewPage = flag(a, "ReprintOnNewPage", false);
    // Page header and footer print on the first and last page unless the template turns this off.
    band.printOnFirstPage = flag(a, "PrintOnFirstPage", true);
    band.printOnLastPage = flag(a, "PrintOnLastPage", true);
    band.visible = flag(a, "Visible", true);
    while (xml.readNextStartElement()) {
        const QString element = xml.name().toString();
        if (objectKinds().contains(element))
            band.objects << readObject(xml, objectKinds().value(element));
        else
            skip(xml, true);
    }
    return band;
}

ObjectDef TemplateReader::readObject(QXmlStreamReader &xml, ObjectKind kind)
{
    ObjectAttributes attributes(xml.attributes());
    // ObjectAttributes converts the attributes into the definition and lists the values it could
    // not read, each added to warnings.
    ObjectDef object = attributes.object(kind);
    warnings_ << attributes.problems(name_);
    // Objects hold no children we read; anything inside is skipped.
    while (xml.readNextStartElement())
        skip(xml, true);
    return object;
}

} // namespace reportengine
