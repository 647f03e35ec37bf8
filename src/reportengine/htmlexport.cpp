/*
 * Turns a prepared report into one HTML document. Each page becomes a relatively positioned div of
 * its pixel size, and each item becomes an absolutely positioned div placed by its rectangle. Text
 * items get inline font, colour, alignment, wrapping and fill styles, frames become CSS borders on
 * the sides set in frameSides, and lines become a single border. The result is written as UTF-8
 * through ExportFile, so a failed write leaves the earlier file in place.
 */
#include "htmlexport.h"

#include "exportfile.h"

namespace reportengine {

namespace {

// One decimal place: 12.345 becomes '12.3px'.
QString px(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral("px");
}

QString border(const PreparedItem &item, int side, const char *css)
{
    // Each side is tested separately against frameSides. A width below half a pixel, including 0,
    // is drawn 0.5px wide so that the frame stays visible.
    if (!(item.frameSides & side))
        return {};
    return QStringLiteral("border-%1:%2 solid %3;")
        .arg(QLatin1String(css), px(std::max(item.frameWidth, 0.5)), item.frameColor.name());
}

QString textStyle(const PreparedItem &item)
{
    // The font size stays in points while positions use px.
    QString style = QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;")
                        .arg(item.font.family())
                        .arg(item.font.pointSizeF())
                        .arg(item.textColor.name());
    if (item.font.bold())
        style += QStringLiteral("font-weight:bold;");
    if (item.font.italic())
        style += QStringLiteral("font-style:italic;");
    // Right alignment wins when both horizontal flags are set; left needs no rule because it is
    // the CSS default.
    if (item.alignment & Qt::AlignRight)
        style += QStringLiteral("text-align:right;");
    else if (item.alignment & Qt::AlignHCenter)
        style += QStringLiteral("text-align:center;");
    if (!item.wordWrap)
        style += QStringLiteral("white-space:nowrap;");
    // An invalid fill colour means no background rule, which leaves the page's white showing.
    if (item.fill.isValid())
        style += QStringLiteral("background:%1;").arg(item.fill.name());
    return style;
}

QString itemHtml(const PreparedItem &item)
{
    const QRectF r = item.rect;
    QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                        .arg(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
    if (item.kind == PreparedItem::Kind::Line) {
        // A line becomes the top border of its box when the box is at least as wide as it is tall,
        // and the left border otherwise, so a slanted line is drawn straight.
        const QString edge = r.width() >= r.height() ? QStringLiteral("border-top") : QStringLiteral("border-left");
        return QStringLiteral("<div class=\"o\" style=\"%1%2:%3 solid %4\"></div>\n")
            .arg(style, edge, px(std::max(item.frameWidth, 0.5)), item.frameColor.name());
    }
    style += border(item, FrameLeft, "left") + border(item, FrameRight, "right") + border(item, FrameTop, "top")
             + border(item, FrameBottom, "bottom");
    if (item.kind == PreparedItem::Kind::Text)
        style += textStyle(item);
    // Escaping comes before the <br> replacement so the inserted tags stay unescaped; \r\n is
    // replaced first so no stray carriage return is left behind.
    QString text = item.text.toHtmlEscaped();
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral("<div class=\"o\" style=\"%1\">%2</div>\n").arg(style, text);
}

} // namespace

QString HtmlExport::encode(const PreparedReport &report)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\"><head><meta charset=\"utf-8\">\n<title>%1</title>\n"
                                 "<style>.p{position:relative;margin:8px auto;background:#fff;box-shadow:0 0 4px #888;"
                                 "overflow:hidden}.o{position:absolute;box-sizing:border-box;padding:1px 2px;"
                                 "overflow:hidden}body{background:#ddd}</style></head><body>\n")
                      .arg(report.title().toHtmlEscaped());
    for (int i = 0; i < report.pageCount(); ++i) {
        const PreparedPage page = report.page(i);
        const QSizeF size = page.sizePixels();
        out += QStringLiteral("<div class=\"p\" style=\"width:%1;height:%2\">\n").arg(px(size.width()), px(size.height()));
        for (const PreparedItem &item : page.items)
            out += itemHtml(item);
        out += QStringLiteral("</div>\n");
    }
    return out + QStringLiteral("</body></html>\n");
}

void HtmlExport::write(const PreparedReport &report, const QString &path)
{
    ExportFile::write(path, encode(report).toUtf8());
}

} // namespace reportengine
