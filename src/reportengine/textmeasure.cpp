/*
 * Measures memo text on a fixed 96 per inch image, so heights do not depend on the screen, and
 * replaces font families that are not installed.
 */
#include "textmeasure.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

namespace reportengine {

namespace {

const QImage &screenDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780); // 96 per inch
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return device;
}

} // namespace

QFont TextMeasure::resolve(const QFont &font)
{
    // Each family is looked up in the font database once and the answer kept for later calls.
    static QHash<QString, bool> known;
    const QString family = font.family();
    auto it = known.find(family);
    if (it == known.end())
        it = known.insert(family, QFontDatabase::hasFamily(family));
    if (it.value())
        return font;
    QFont out = font;
    out.setFamily(QStringLiteral("DejaVu Sans"));
    return out;
}

double TextMeasure::height(const QString &text, const QFont &font, double width, bool wordWrap)
{
    const QFontMetricsF metrics(font, &screenDevice());
    // Empty text still takes the height of one line.
    if (text.isEmpty())
        return metrics.height();
    const int flags = wordWrap ? Qt::TextWordWrap : 0;
    // The rectangle is at least 1 wide and 1e6 high, so the text is never cut off and the bounding
    // box gives its full height.
    return metrics.boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), flags, text).height();
}

} // namespace reportengine
