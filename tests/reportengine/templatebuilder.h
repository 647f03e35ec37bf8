/*
 * Builds small .fr3-style report XML as plain strings, composed from the inside out: memo makes
 * one text object, band wraps objects in a band element, and report puts the bands on one A4
 * portrait page with 10 mm margins and returns UTF-8 bytes. Only a memo's text is escaped;
 * attributes and extra markup are inserted exactly as given.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small templates in the .fr3 layout, written in a test as the designer
// would save them.
namespace template_builder {

inline QString escaped(QString text)
{
    // The ampersand is replaced first, so the entities made by the later replacements are not
    // escaped again: "<" becomes "&lt;", not "&amp;lt;".
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

inline QString memo(const QString &text, double left = 0, double width = 200, double height = 18,
                    const QString &extra = {})
{
    // Every memo gets the name "M" and Top 0.
    return QStringLiteral("<TfrxMemoView Name=\"M\" Left=\"%1\" Top=\"0\" Width=\"%2\" Height=\"%3\" "
                          "Font.Name=\"Arial\" Font.Height=\"-13\" Text=\"%4\" %5/>")
        .arg(left)
        .arg(width)
        .arg(height)
        .arg(escaped(text), extra);
}

inline QString band(const QString &element, const QString &name, double top, double height,
                    const QStringList &objects, const QString &attributes = {})
{
    // After the two-argument arg fills %1 and %2, each single arg fills the lowest placeholder
    // still left, so top goes to %3 and height to %4. %1 appears twice, so the closing tag matches
    // the element.
    return QStringLiteral("<%1 Name=\"%2\" Top=\"%3\" Height=\"%4\" %5>%6</%1>")
        .arg(element, name)
        .arg(top)
        .arg(height)
        .arg(attributes, objects.join(QString()));
}

inline QByteArray report(const QStringList &bands, const QString &pageAttributes = {})
{
    // pageAttributes follow the margins, so a test can add settings such as
    // Orientation="poLandscape".
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"4.9\">"
                          "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" "
                          "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\" %1>%2"
                          "</TfrxReportPage></TfrxReport>")
        .arg(pageAttributes, bands.join(QLatin1Char('\n')))
        .toUtf8();
}

} // namespace template_builder
