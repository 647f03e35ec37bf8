#pragma once

#include <QByteArray>
#include <QImage>

namespace reportengine {

// A baseline TIFF file of an image: 8-bit RGB, uncompressed, one strip,
// with its resolution.
class TiffWriter {
public:
    static QByteArray encode(const QImage &image);
};

} // namespace reportengine
