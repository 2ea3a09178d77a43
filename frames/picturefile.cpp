#include "frames/picturefile.h"

#include "frames/frame.h"
#include "frames/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <optional>

using namespace FrameGeometry;

namespace {

const QByteArray BmpFormat = QByteArrayLiteral("BMP");
const QByteArray PngFormat = QByteArrayLiteral("PNG");
const QByteArray JpegFormat = QByteArrayLiteral("JPEG");
const QByteArray PngSignature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");

// Bounds-checked reads of the fixed-width numbers in the file headers. Every reader answers
// only for ranges that holds() has accepted.
bool holds(const QByteArray &data, qint64 at, qint64 length)
{
    return at >= 0 && length >= 0 && at <= data.size() && length <= data.size() - at;
}

const uchar *bytesAt(const QByteArray &data, qint64 at)
{
    return reinterpret_cast<const uchar *>(data.constData()) + at;
}

quint16 le16(const QByteArray &data, qint64 at)
{
    return qFromLittleEndian<quint16>(bytesAt(data, at));
}

quint32 le32(const QByteArray &data, qint64 at)
{
    return qFromLittleEndian<quint32>(bytesAt(data, at));
}

qint32 le32Signed(const QByteArray &data, qint64 at)
{
    return qFromLittleEndian<qint32>(bytesAt(data, at));
}

quint32 be32(const QByteArray &data, qint64 at)
{
    return qFromBigEndian<quint32>(bytesAt(data, at));
}

// The decoder reserves memory for a chunk's declared length before it reads the chunk, so a
// file of a few hundred bytes that claims a chunk of gigabytes would cost gigabytes: every
// chunk up to IEND must lie wholly inside the file.
bool chunksLieInside(const QByteArray &data, qint64 firstChunk)
{
    constexpr qint64 ChunkOverhead = 12; // length, type and CRC around the chunk's data
    for (qint64 at = firstChunk; holds(data, at, 8);) {
        const qint64 length = be32(data, at);
        if (!holds(data, at, ChunkOverhead + length))
            return false;
        if (data.mid(at + 4, 4) == "IEND")
            break;
        at += ChunkOverhead + length;
    }
    return true;
}

// PNG: the first chunk must be the IHDR header, giving 122 x 32. A file cut short anywhere after
// it makes the decoder fail, which is checked after decoding.
bool isDisplayPng(const QByteArray &data)
{
    constexpr qint64 HeaderChunk = 8; // right after the signature
    constexpr quint32 HeaderLength = 13;
    return holds(data, HeaderChunk, 8 + HeaderLength) && be32(data, HeaderChunk) == HeaderLength &&
           data.mid(HeaderChunk + 4, 4) == "IHDR" && be32(data, HeaderChunk + 8) == quint32(Width) &&
           be32(data, HeaderChunk + 12) == quint32(Height) && chunksLieInside(data, HeaderChunk);
}

// BMP compression methods that the decoder is given.
enum BmpCompression : quint32 { Uncompressed = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// What the headers of a BMP file say about its pixels.
struct BmpLayout {
    qint64 width = 0;
    qint64 height = 0; // negative for a picture stored top row first
    int bitCount = 0;
    quint32 compression = Uncompressed;
    qint64 tablesEnd = 0; // end of the headers, colour masks and colour table
    qint64 pixelOffset = 0;
};

std::optional<BmpLayout> readBmpLayout(const QByteArray &data)
{
    constexpr qint64 FileHeaderSize = 14;
    constexpr qint64 CoreHeaderSize = 12; // the oldest header, with 16-bit sizes
    constexpr qint64 InfoHeaderSize = 40; // and its longer successors, with 32-bit sizes
    if (!holds(data, 0, FileHeaderSize + 4))
        return std::nullopt;
    const qint64 headerSize = le32(data, FileHeaderSize);
    if (!holds(data, FileHeaderSize, headerSize))
        return std::nullopt;
    BmpLayout layout;
    layout.pixelOffset = le32(data, 10);
    qint64 colours = 0;
    qint64 colourSize = 0;
    qint64 masksSize = 0;
    if (headerSize == CoreHeaderSize) {
        layout.width = le16(data, 18);
        layout.height = le16(data, 20);
        layout.bitCount = le16(data, 24);
        colourSize = 3;
        if (layout.bitCount <= 8)
            colours = qint64(1) << layout.bitCount;
    } else if (headerSize >= InfoHeaderSize) {
        layout.width = le32Signed(data, 18);
        layout.height = le32Signed(data, 22);
        layout.bitCount = le16(data, 28);
        layout.compression = le32(data, 30);
        colourSize = 4;
        const qint64 coloursUsed = le32(data, 46);
        if (layout.bitCount <= 8)
            colours = coloursUsed != 0 ? coloursUsed : qint64(1) << layout.bitCount;
        // The shortest header keeps its three colour masks right after itself; longer ones inside.
        if (layout.compression == BitFields && headerSize == InfoHeaderSize)
            masksSize = 12;
    } else {
        return std::nullopt;
    }
    layout.tablesEnd = FileHeaderSize + headerSize + masksSize + colours * colourSize;
    return layout;
}

// Walks a run-length encoded pixel stream and answers whether it sets every pixel: each row gets
// exactly its width of pixels, closed by an end-of-line mark (or, for the last row, by the
// end-of-picture mark), and the end-of-picture mark lies inside the file. The format lets a stream
// skip pixels (a move, a line or picture closed early), but the decoder leaves skipped pixels
// unset, so such a stream is refused rather than shown with random pixels.
bool rleStreamSetsEveryPixel(const QByteArray &data, qint64 at, bool fourBitPixels, QSize size)
{
    const qint64 width = size.width();
    const qint64 height = size.height();
    qint64 x = 0;
    qint64 y = 0;
    while (holds(data, at, 2)) {
        const uchar count = *bytesAt(data, at);
        const uchar code = *bytesAt(data, at + 1);
        at += 2;
        if (count != 0) { // a run of one value
            x += count;
        } else if (code == 0) { // end of line
            if (x != width)
                return false;
            x = 0;
            ++y;
        } else if (code == 1) { // end of picture
            return (y == height && x == 0) || (y == height - 1 && x == width);
        } else if (code == 2) { // a move, which skips pixels
            return false;
        } else { // code pixels given literally, padded to an even number of bytes
            const qint64 literalBytes = fourBitPixels ? (code + 1) / 2 : code;
            at += (literalBytes + 1) / 2 * 2;
            x += code;
        }
        if (x > width)
            return false;
    }
    return false;
}

// The decoder fills whatever pixel data the file lacks with memory it never set, so the pixel data
// is checked to lie wholly inside the file. It must also start after the headers and colour
// table: the decoder reads those first and does not go back, so pixel data said to start inside
// them would be read from further on than the file says, past its end.
bool isWholeBmp(const QByteArray &data, const std::optional<BmpLayout> &layout)
{
    if (!layout || layout->width <= 0 || layout->height == 0)
        return false;
    const QSize size(int(layout->width), int(qAbs(layout->height)));
    if (layout->pixelOffset < layout->tablesEnd)
        return false;
    switch (layout->compression) {
    case Uncompressed:
    case BitFields: {
        const int bits = layout->bitCount;
        const bool knownDepth = layout->compression == Uncompressed ? (bits == 1 || bits == 4 || bits == 8 ||
                                                                       bits == 16 || bits == 24 || bits == 32)
                                                                    : (bits == 16 || bits == 32);
        const qint64 rowBytes = (layout->width * bits + 31) / 32 * 4;
        return knownDepth && holds(data, layout->pixelOffset, rowBytes * size.height());
    }
    case Rle8:
        return layout->bitCount == 8 && rleStreamSetsEveryPixel(data, layout->pixelOffset, false, size);
    case Rle4:
        return layout->bitCount == 4 && rleStreamSetsEveryPixel(data, layout->pixelOffset, true, size);
    default:
        return false;
    }
}

bool isWholeDisplayBmp(const QByteArray &data)
{
    const std::optional<BmpLayout> layout = readBmpLayout(data);
    return layout && layout->width == Width && qAbs(layout->height) == Height && isWholeBmp(data, layout);
}

// A JPEG decoder given a stream cut short fills the missing rows with grey and reports success,
// so the end-of-picture mark must be there (anything may follow it).
bool hasJpegEnd(const QByteArray &data)
{
    return data.lastIndexOf(QByteArrayLiteral("\xFF\xD9")) > 2;
}

// Decodes with the one handler the content was judged to need; no other handler gets a look.
// maxPixels: a picture whose header declares more is refused before any pixel is decoded.
QImage decodeAs(const QByteArray &data, const QByteArray &format, qint64 maxPixels = qint64(Width) * Height)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > maxPixels)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

// The picture made opaque with every pixel's red, green and blue kept as stored: alpha plays no
// part in the frame conversion, so the picture shown is the one the conversion reads.
QImage withoutAlpha(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    if (image.colorCount() > 0) {
        QList<QRgb> table = image.colorTable();
        for (QRgb &colour : table)
            colour = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
        QImage opaque = image;
        opaque.setColorTable(table);
        return opaque;
    }
    // Format_ARGB32 is not premultiplied: the conversion keeps each stored colour.
    QImage opaque = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < opaque.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x)
            line[x] = qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    opaque.reinterpretAsFormat(QImage::Format_RGB32);
    return opaque;
}

} // namespace

QByteArray sniffPictureFormat(const QByteArray &head)
{
    if (head.startsWith("BM"))
        return BmpFormat;
    if (head.startsWith(PngSignature))
        return PngFormat;
    return {};
}

PictureError decodePicture(const QByteArray &data, Picture *out)
{
    const QByteArray format = sniffPictureFormat(data);
    if (format.isEmpty())
        return PictureError::UnknownFormat;
    const bool headerAccepted = format == PngFormat ? isDisplayPng(data) : isWholeDisplayBmp(data);
    if (!headerAccepted)
        return PictureError::WrongSize;
    const QImage image = decodeAs(data, format);
    if (image.width() != Width || image.height() != Height)
        return PictureError::WrongSize;
    out->image = withoutAlpha(image);
    out->format = format;
    return PictureError::None;
}

PictureError readPictureFile(const QString &path, Picture *out)
{
    QFile file(path);
    if (!openRegularFile(file))
        return PictureError::UnknownFormat;
    if (file.size() > MaxPictureFileBytes) {
        // Too big to be read whole; the first bytes still tell a picture from anything else.
        return sniffPictureFormat(file.read(PngSignature.size())).isEmpty() ? PictureError::UnknownFormat
                                                                            : PictureError::WrongSize;
    }
    QByteArray data;
    if (!readWholeFile(file, &data))
        return PictureError::UnknownFormat;
    return decodePicture(data, out);
}

QByteArray sniffAnyPictureFormat(const QByteArray &head)
{
    if (head.startsWith(QByteArrayLiteral("\xFF\xD8\xFF")))
        return JpegFormat;
    return sniffPictureFormat(head);
}

PictureError decodeAnyPicture(const QByteArray &data, Picture *out)
{
    const QByteArray format = sniffAnyPictureFormat(data);
    if (format.isEmpty())
        return PictureError::UnknownFormat;
    bool whole = false;
    if (format == PngFormat)
        whole = chunksLieInside(data, PngSignature.size());
    else if (format == BmpFormat)
        whole = isWholeBmp(data, readBmpLayout(data));
    else
        whole = hasJpegEnd(data);
    if (!whole)
        return PictureError::Corrupt;
    const QImage image = decodeAs(data, format, MaxPicturePixels);
    if (image.isNull())
        return PictureError::Corrupt;
    if (qint64(image.width()) * image.height() > MaxPicturePixels)
        return PictureError::TooLarge;
    out->image = image;
    out->format = format;
    return PictureError::None;
}
