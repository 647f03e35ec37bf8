#pragma once

#include "preparedreport.h"

class QPainter;

namespace reportengine {

// Draws a prepared page. The painter's coordinates must be page pixels
// (96 per inch): scale it by the device's resolution / 96 (or the zoom).
class PagePainter {
public:
    static void paint(QPainter &painter, const PreparedPage &page);
    // A page drawn into an image of the given resolution, white paper.
    static QImage render(const PreparedPage &page, double dotsPerInch);

private:
    static void paintText(QPainter &painter, const PreparedItem &item);
    static void paintFrame(QPainter &painter, const PreparedItem &item);
    static void paintShape(QPainter &painter, const PreparedItem &item);
};

} // namespace reportengine
