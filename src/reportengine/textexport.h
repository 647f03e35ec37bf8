#pragma once

#include "preparedreport.h"

namespace reportengine {

// The report as plain UTF-8 text: each row of texts on one line, every
// text starting at the character column nearest its place on the page;
// pages separated by a form feed.
class TextExport {
public:
    static constexpr double PixelsPerCharacter = 7.0;
    static QString encode(const PreparedReport &report);
    static void write(const PreparedReport &report, const QString &path);
};

} // namespace reportengine
