/*
 * Keeps prepared pages in a temporary file with QDataStream and reads them back by index. write()
 * appends a page at the end of the file and records its start offset; read() seeks to that offset
 * and decodes the page. The item operators define the record layout, so each field must be read in
 * the order and type in which it is written.
 */
#include "pagespool.h"

#include "dataset/error.h"

#include <QDataStream>
#include <QDir>

namespace reportengine {

namespace {

// Reads and writes share this one stream version so fonts, colours and variants decode as they
// were encoded.
constexpr int StreamVersion = QDataStream::Qt_6_4;

QDataStream &operator<<(QDataStream &out, const DisplayFormatDef &format)
{
    return out << int(format.kind) << format.pattern << format.decimalSeparator;
}

QDataStream &operator>>(QDataStream &in, DisplayFormatDef &format)
{
    int kind = 0;
    in >> kind >> format.pattern >> format.decimalSeparator;
    format.kind = DisplayFormatDef::Kind(kind);
    return in;
}

QDataStream &operator<<(QDataStream &out, const PreparedItem &item)
{
    return out << int(item.kind) << item.rect << item.text << item.value << item.format << item.font
               << item.textColor << int(item.alignment) << item.wordWrap << item.frameSides << item.frameWidth
               << item.frameColor << item.fill << int(item.shape);
}

QDataStream &operator>>(QDataStream &in, PreparedItem &item)
{
    int kind = 0;
    int alignment = 0;
    int shape = 0;
    in >> kind >> item.rect >> item.text >> item.value >> item.format >> item.font >> item.textColor >> alignment
        >> item.wordWrap >> item.frameSides >> item.frameWidth >> item.frameColor >> item.fill >> shape;
    item.kind = PreparedItem::Kind(kind);
    item.alignment = Qt::Alignment(alignment);
    item.shape = ShapeKind(shape);
    return in;
}

} // namespace

PageSpool::PageSpool() : file_(QDir::tempPath() + QStringLiteral("/denik-stranky-XXXXXX")) {}

void PageSpool::open()
{
    if (file_.isOpen())
        return;
    // The file is created on the first write; its name is not known yet, so the message shows the
    // template.
    if (!file_.open())
        throw dataset::Error(QStringLiteral("Stránky sestavy nelze odložit do dočasného souboru %1: %2")
                                 .arg(QDir::toNativeSeparators(file_.fileTemplate()), file_.errorString()));
}

void PageSpool::write(const PreparedPage &page)
{
    open();
    // read() moves the shared file position, so each write seeks back to the end first.
    file_.seek(file_.size());
    const qint64 offset = file_.pos();
    QDataStream out(&file_);
    out.setVersion(StreamVersion);
    out << page.sizeMm << page.landscape << qint32(page.items.size());
    for (const PreparedItem &item : page.items)
        out << item;
    if (out.status() != QDataStream::Ok)
        throw dataset::Error(QStringLiteral("Stránky sestavy nelze zapsat do dočasného souboru %1: %2")
                                 .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString()));
    // The offset is kept only after the page was written without error, so a failed page is not
    // counted.
    offsets_.push_back(offset);
}

PreparedPage PageSpool::read(int index) const
{
    PreparedPage page;
    // An out-of-range index or a failed seek gives an empty page.
    if (index < 0 || index >= count() || !file_.seek(offsets_.at(size_t(index))))
        return page;
    QDataStream in(&file_);
    in.setVersion(StreamVersion);
    qint32 items = 0;
    in >> page.sizeMm >> page.landscape >> items;
    page.items.reserve(items);
    // Decoding stops at the first stream error and keeps the items read so far.
    for (qint32 i = 0; i < items && in.status() == QDataStream::Ok; ++i) {
        PreparedItem item;
        in >> item;
        page.items << item;
    }
    return page;
}

} // namespace reportengine
