/*
 * Builds a little-endian TIFF in memory: the 8-byte header, one directory of twelve tags, the data
 * those tags point to, then the pixels. Offsets are worked out before writing, so the order of the
 * writes below must match them.
 */
#include "tiffwriter.h"

#include <QDataStream>
#include <QIODevice>

namespace reportengine {

namespace {

enum TagType : quint16 { Short = 3, Long = 4, Rational = 5 };

struct Tag {
    quint16 id;
    quint16 type;
    quint32 count;
    quint32 value;
};

} // namespace

QByteArray TiffWriter::encode(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const quint32 width = quint32(image.width());
    const quint32 height = quint32(image.height());
    const quint32 stripBytes = width * height * 3;
    // Dots per metre become dots per inch: 3780 times 0.0254 rounds to 96. An image with no
    // resolution gets 96.
    const quint32 dpi = quint32(qRound(image.dotsPerMeterX() * 0.0254)) > 0
                            ? quint32(qRound(image.dotsPerMeterX() * 0.0254))
                            : 96;

    constexpr quint32 headerSize = 8;
    const QList<quint16> tagIds{256, 257, 258, 259, 262, 273, 277, 278, 279, 282, 283, 296};
    // Entry count, twelve 12-byte entries and the next-directory offset: 2 + 144 + 4 = 150, so
    // bitsOffset is 158, xResOffset 164, yResOffset 172 and dataOffset 180.
    const quint32 ifdSize = 2 + quint32(tagIds.size()) * 12 + 4;
    const quint32 bitsOffset = headerSize + ifdSize;  // 3 shorts
    const quint32 xResOffset = bitsOffset + 6;        // 2 longs
    const quint32 yResOffset = xResOffset + 8;
    const quint32 dataOffset = yResOffset + 8;

    // TIFF requires directory entries in ascending tag order.
    const QList<Tag> tags{
        {256, Long, 1, width},        {257, Long, 1, height},     {258, Short, 3, bitsOffset},
        {259, Short, 1, 1},           {262, Short, 1, 2},         {273, Long, 1, dataOffset},
        {277, Short, 1, 3},           {278, Long, 1, height},     {279, Long, 1, stripBytes},
        {282, Rational, 1, xResOffset}, {283, Rational, 1, yResOffset}, {296, Short, 1, 2},
    };

    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("II", 2);
    s << quint16(42) << quint32(headerSize);
    s << quint16(tags.size());
    for (const Tag &t : tags) {
        s << t.id << t.type << t.count;
        // A single short sits in the first two bytes of the 4-byte value field, followed by two
        // bytes of padding.
        if (t.type == Short && t.count == 1)
            s << quint16(t.value) << quint16(0);
        else
            s << t.value;
    }
    s << quint32(0); // no further directory
    // These three shorts and the two rationals after them fill exactly the bytes between the
    // directory and dataOffset.
    s << quint16(8) << quint16(8) << quint16(8);
    s << dpi << quint32(1) << dpi << quint32(1);
    for (int y = 0; y < image.height(); ++y)
        s.writeRawData(reinterpret_cast<const char *>(image.constScanLine(y)), int(width * 3));
    return out;
}

} // namespace reportengine
