/*
 * Reads one template object's XML attributes into an ObjectDef. object() records the object's name
 * and then calls the private readers for font, alignment, frame, colours and display format. Each
 * reader gets its attributes through text(), and number() stores a warning naming the object for
 * any value that is not a number. problems() later prefixes those warnings with the template name.
 */
#include "objectattributes.h"

#include "templatereader.h"

#include <QHash>

namespace reportengine {

namespace {

constexpr qint64 NoColour = 0x1FFFFFFF; // clNone

const QHash<QString, QColor> &namedColours()
{
    // Built on first use; names not listed here are read as integers in color().
    static const QHash<QString, QColor> colours{
        {QStringLiteral("clBlack"), Qt::black},     {QStringLiteral("clWhite"), Qt::white},
        {QStringLiteral("clRed"), Qt::red},         {QStringLiteral("clGreen"), QColor(0, 128, 0)},
        {QStringLiteral("clBlue"), Qt::blue},       {QStringLiteral("clGray"), QColor(128, 128, 128)},
        {QStringLiteral("clSilver"), QColor(192, 192, 192)}, {QStringLiteral("clYellow"), Qt::yellow},
        {QStringLiteral("clNavy"), QColor(0, 0, 128)}, {QStringLiteral("clMaroon"), QColor(128, 0, 0)},
    };
    return colours;
}

} // namespace

QColor ObjectAttributes::color(const QString &text)
{
    const QString t = text.trimmed();
    // Empty text and clNone both mean no colour, returned as an invalid QColor.
    if (t.isEmpty() || t == QLatin1String("clNone"))
        return {};
    if (namedColours().contains(t))
        return namedColours().value(t);
    bool ok = false;
    const qint64 value = t.toLongLong(&ok);
    // Non-numeric, negative and wider than 24-bit values also give no colour.
    if (!ok || value < 0 || value == NoColour || value > 0xFFFFFF)
        return {};
    // The integer is BGR with red in the low byte, so 255 is pure red and 16711680 (0xFF0000) is
    // pure blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

double ObjectAttributes::number(const char *name, double fallback) const
{
    const QString t = text(name);
    if (t.isEmpty())
        return fallback;
    const double value = TemplateReader::number(t, qQNaN());
    if (qIsNaN(value)) {
        // number() is const but still records the problem; objectName_ is set by object() before
        // any reader runs, so the warning names the object.
        const_cast<ObjectAttributes *>(this)->problems_
            << QStringLiteral("%1: hodnota %2=„%3“ není číslo").arg(objectName_, QLatin1String(name), t);
        return fallback;
    }
    return value;
}

QFont ObjectAttributes::font() const
{
    QFont f(text("Font.Name").isEmpty() ? QStringLiteral("Arial") : text("Font.Name"));
    double points = 10;
    // Font.Size in points wins over Font.Height, which is in pixels at 96 per inch and may be
    // negative: a height of -13 gives 13 × 72 / 96 = 9.75 points.
    if (!text("Font.Size").isEmpty())
        points = number("Font.Size", 10);
    else if (!text("Font.Height").isEmpty())
        points = std::abs(number("Font.Height", -13)) * 72.0 / 96.0;
    // A zero or negative size falls back to 10 points.
    f.setPointSizeF(points > 0 ? points : 10);
    const QString style = text("Font.Style");
    // Font.Style is either a bit set (1 bold, 2 italic, 4 underline, 8 strike-out, so 3 is bold
    // italic) or a list of fs names. toInt gives 0 for the names, so only the text checks apply to
    // them.
    const int bits = style.toInt();
    f.setBold((bits & 1) || style.contains(QLatin1String("fsBold")));
    f.setItalic((bits & 2) || style.contains(QLatin1String("fsItalic")));
    f.setUnderline((bits & 4) || style.contains(QLatin1String("fsUnderline")));
    f.setStrikeOut((bits & 8) || style.contains(QLatin1String("fsStrikeOut")));
    return f;
}

Qt::Alignment ObjectAttributes::alignment() const
{
    // A missing or unknown HAlign means left and VAlign means top, so the result always has one
    // horizontal and one vertical flag.
    Qt::Alignment out;
    const QString h = text("HAlign");
    if (h == QLatin1String("haRight"))
        out |= Qt::AlignRight;
    else if (h == QLatin1String("haCenter"))
        out |= Qt::AlignHCenter;
    else if (h == QLatin1String("haBlock"))
        out |= Qt::AlignJustify;
    else
        out |= Qt::AlignLeft;
    const QString v = text("VAlign");
    if (v == QLatin1String("vaBottom"))
        out |= Qt::AlignBottom;
    else if (v == QLatin1String("vaCenter"))
        out |= Qt::AlignVCenter;
    else
        out |= Qt::AlignTop;
    return out;
}

int ObjectAttributes::frameSides() const
{
    const QString t = text("Frame.Typ");
    bool ok = false;
    const int bits = t.toInt(&ok);
    // A numeric Frame.Typ keeps only its low four bits, so 17 gives 1; otherwise the ft names are
    // looked for anywhere in the text.
    if (ok)
        return bits & 15;
    int sides = 0;
    if (t.contains(QLatin1String("ftLeft")))
        sides |= FrameLeft;
    if (t.contains(QLatin1String("ftRight")))
        sides |= FrameRight;
    if (t.contains(QLatin1String("ftTop")))
        sides |= FrameTop;
    if (t.contains(QLatin1String("ftBottom")))
        sides |= FrameBottom;
    return sides;
}

DisplayFormatDef ObjectAttributes::displayFormat() const
{
    DisplayFormatDef format;
    format.pattern = text("DisplayFormat.FormatStr");
    const QString kind = text("DisplayFormat.Kind");
    // A format string with no kind at all is read as numeric; an unknown kind leaves whatever kind
    // DisplayFormatDef starts with.
    if (kind == QLatin1String("fkNumeric"))
        format.kind = DisplayFormatDef::Kind::Numeric;
    else if (kind == QLatin1String("fkDateTime"))
        format.kind = DisplayFormatDef::Kind::DateTime;
    else if (kind == QLatin1String("fkBoolean"))
        format.kind = DisplayFormatDef::Kind::Boolean;
    else if (!format.pattern.isEmpty() && kind.isEmpty())
        format.kind = DisplayFormatDef::Kind::Numeric; // the default kind of the layout
    const QString separator = text("DisplayFormat.DecimalSeparator");
    if (!separator.isEmpty())
        format.decimalSeparator = separator.at(0);
    return format;
}

ObjectDef ObjectAttributes::object(ObjectKind kind)
{
    // Set before the first number() call so every warning from this object carries its name.
    objectName_ = text("Name");
    ObjectDef o;
    o.kind = kind;
    o.name = objectName_;
    o.rect = QRectF(number("Left"), number("Top"), number("Width"), number("Height"));
    o.text = text("Text");
    o.font = font();
    const QColor fontColour = color(text("Font.Color"));
    o.textColor = fontColour.isValid() ? fontColour : QColor(Qt::black);
    o.alignment = alignment();
    // WordWrap and Visible are on unless the attribute reads False in any letter case, so a
    // missing attribute means true.
    o.wordWrap = text("WordWrap").compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
    o.frameSides = frameSides();
    o.frameWidth = number("Frame.Width", 1);
    const QColor frameColour = color(text("Frame.Color"));
    o.frameColor = frameColour.isValid() ? frameColour : QColor(Qt::black);
    // The fill stays an invalid colour when Color is missing or clNone.
    o.fill = color(text("Color"));
    o.format = displayFormat();
    const QString stretch = text("StretchMode");
    o.stretch = stretch == QLatin1String("smActualHeight") ? StretchMode::ActualHeight
                : stretch == QLatin1String("smMaxHeight")  ? StretchMode::MaxHeight
                                                           : StretchMode::None;
    const QString shape = text("Shape");
    o.shape = shape == QLatin1String("skEllipse")          ? ShapeKind::Ellipse
              : shape == QLatin1String("skRoundRectangle") ? ShapeKind::RoundRectangle
                                                           : ShapeKind::Rectangle;
    o.visible = text("Visible").compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
    // A line is its frame; shapes are drawn with theirs.
    if (kind == ObjectKind::Line || kind == ObjectKind::Shape)
        o.frameSides = FrameLeft | FrameRight | FrameTop | FrameBottom;
    return o;
}

QStringList ObjectAttributes::problems(const QString &templateName) const
{
    QStringList out;
    for (const QString &p : problems_)
        out << QStringLiteral("Šablona „%1“: %2").arg(templateName, p);
    return out;
}

} // namespace reportengine
