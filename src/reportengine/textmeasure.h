#pragma once

#include <QFont>
#include <QString>

namespace reportengine {

// Text measured as the pages are drawn: pixels at 96 per inch.
class TextMeasure {
public:
    // The space a memo keeps between its frame and its text.
    static constexpr double GapX = 2.0;
    static constexpr double GapY = 1.0;

    // The font a memo is set in: families the machine lacks become DejaVu
    // Sans, which has every Czech letter.
    static QFont resolve(const QFont &font);
    // Height of the text set in width (wrapped at words when wordWrap).
    static double height(const QString &text, const QFont &font, double width, bool wordWrap);
};

} // namespace reportengine
