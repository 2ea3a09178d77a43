#include "frames/bmpreader.h"

#include "frames/frame.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <optional>

using namespace FrameGeometry;

namespace {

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

// Appends pixels given literally to a run-length stream: as a literal run padded to an even
// number of bytes, or as runs of one pixel where the count would read as an escape code.
void appendLiteral(QByteArray &stream, const QByteArray &packed, int pixels, bool fourBitPixels)
{
    if (pixels >= 3) {
        stream += char(0);
        stream += char(pixels);
        const qint64 bytes = fourBitPixels ? (pixels + 1) / 2 : pixels;
        stream += packed.left(bytes);
        if (bytes % 2 != 0)
            stream += char(0);
    } else if (fourBitPixels) { // a run of 4-bit pixels alternates the two halves of its byte
        stream += char(pixels);
        stream += packed.at(0);
    } else {
        for (int i = 0; i < pixels; ++i) {
            stream += char(1);
            stream += packed.at(i);
        }
    }
}

// Walks a run-length encoded pixel stream and returns it with every row cut to the picture's
// width, or nothing when it does not set every pixel of the picture. Some converters round each
// row up (122 pixels written as 124); the pixels past the width lie outside the picture and are
// dropped here, so that the decoder never meets them. Each of the 32 rows must reach the width
// before its end-of-line mark (or, for the last row, the end-of-picture mark), and the
// end-of-picture mark must lie inside the file. The format lets a stream skip pixels (a move, a
// line or picture closed early), but the decoder leaves skipped pixels unset, so such a stream
// is refused rather than shown with random pixels.
std::optional<QByteArray> rleRowsCutToWidth(const QByteArray &data, qint64 at, bool fourBitPixels, QSize size)
{
    const qint64 width = size.width();
    const qint64 height = size.height();
    QByteArray cut;
    qint64 x = 0; // a stream may run a row on for as long as it likes
    qint64 y = 0;
    while (holds(data, at, 2)) {
        const uchar count = *bytesAt(data, at);
        const uchar code = *bytesAt(data, at + 1);
        at += 2;
        const int inside = int(std::clamp<qint64>(width - x, 0, count != 0 ? count : code));
        if (count != 0) { // a run of one value
            if (inside > 0) {
                cut += char(inside);
                cut += char(code);
            }
            x += count;
        } else if (code == 0) { // end of line
            if (x < width)
                return std::nullopt;
            cut += QByteArray(2, '\0');
            x = 0;
            ++y;
        } else if (code == 1) { // end of picture
            if ((y == height && x == 0) || (y == height - 1 && x >= width))
                return cut + QByteArray("\0\1", 2);
            return std::nullopt;
        } else if (code == 2) { // a move, which skips pixels
            return std::nullopt;
        } else { // code pixels given literally, padded to an even number of bytes
            const qint64 literalBytes = fourBitPixels ? (code + 1) / 2 : code;
            const qint64 paddedBytes = (literalBytes + 1) / 2 * 2;
            if (!holds(data, at, paddedBytes))
                return std::nullopt;
            if (inside > 0)
                appendLiteral(cut, data.mid(at, literalBytes), inside, fourBitPixels);
            at += paddedBytes;
            x += code;
        }
    }
    return std::nullopt;
}

// The BMP file with its run-length stream replaced: the headers keep their sizes consistent.
QByteArray withPixelStream(const QByteArray &data, qint64 pixelOffset, const QByteArray &stream)
{
    constexpr qint64 FileSizeField = 2;
    constexpr qint64 ImageSizeField = 34; // in every header that allows run-length coding
    QByteArray file = data.left(pixelOffset) + stream;
    qToLittleEndian<quint32>(quint32(file.size()), file.data() + FileSizeField);
    qToLittleEndian<quint32>(quint32(stream.size()), file.data() + ImageSizeField);
    return file;
}

// The BMP file as the decoder is to read it, or nothing when it is refused. The decoder fills
// whatever pixel data the file lacks with memory it never set, so the pixel data is checked to
// lie wholly inside the file. It must also start after the headers and colour table: the decoder
// reads those first and does not go back, so pixel data said to start inside them would be read
// from further on than the file says, past its end.
std::optional<QByteArray> wholeBmp(const QByteArray &data, const std::optional<BmpLayout> &layout)
{
    if (!layout || layout->width <= 0 || layout->height == 0 ||
        layout->width * qAbs(layout->height) > MaxPicturePixels)
        return std::nullopt;
    const QSize size(int(layout->width), int(qAbs(layout->height)));
    if (layout->pixelOffset < layout->tablesEnd)
        return std::nullopt;
    switch (layout->compression) {
    case Uncompressed:
    case BitFields: {
        const int bits = layout->bitCount;
        const bool knownDepth = layout->compression == Uncompressed ? (bits == 1 || bits == 4 || bits == 8 ||
                                                                       bits == 16 || bits == 24 || bits == 32)
                                                                    : (bits == 16 || bits == 32);
        const qint64 rowBytes = (layout->width * bits + 31) / 32 * 4;
        if (!knownDepth || !holds(data, layout->pixelOffset, rowBytes * size.height()))
            return std::nullopt;
        return data;
    }
    case Rle8:
    case Rle4: {
        const bool fourBitPixels = layout->compression == Rle4;
        if (layout->bitCount != (fourBitPixels ? 4 : 8))
            return std::nullopt;
        const std::optional<QByteArray> stream =
            rleRowsCutToWidth(data, layout->pixelOffset, fourBitPixels, size);
        if (!stream)
            return std::nullopt;
        return withPixelStream(data, layout->pixelOffset, *stream);
    }
    default:
        return std::nullopt;
    }
}

// Qt's BMP handler reading data; no other handler gets a look.
class ReaderOf {
public:
    explicit ReaderOf(const QByteArray &data) : reader(&buffer, "BMP")
    {
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        reader.setDecideFormatFromContent(false);
        reader.setAutoTransform(false);
    }
    QImageReader *operator->() { return &reader; }

private:
    QBuffer buffer;
    QImageReader reader;
};

bool declaresMoreThan(ReaderOf &reader, qint64 maxPixels)
{
    const QSize declared = reader->size();
    return declared.isValid() && qint64(declared.width()) * declared.height() > maxPixels;
}

// Decodes a BMP whose headers were checked. maxPixels: a picture whose header, as Qt reads it,
// declares more is refused before any pixel is decoded.
QImage decodeBmp(const QByteArray &data, qint64 maxPixels)
{
    ReaderOf reader(data);
    if (declaresMoreThan(reader, maxPixels))
        return {};
    QImage image;
    if (!reader->read(&image))
        return {};
    return image;
}

} // namespace

PictureError readBmp(const QByteArray &data, PictureSize size, QImage *out, QSize *declared)
{
    const std::optional<BmpLayout> layout = readBmpLayout(data);
    if (layout && layout->width > 0) {
        // A picture of another size, or too large, is not a damaged one: its size is judged first.
        const qint64 width = layout->width;
        const qint64 height = qAbs(layout->height);
        if (declared && width <= MaxPicturePixels && height <= MaxPicturePixels)
            *declared = QSize(int(width), int(height));
        if (size == PictureSize::Display && (width != Width || height != Height))
            return PictureError::WrongSize;
        if (!withinPictureLimits(width, height))
            return PictureError::TooLarge;
    }
    const std::optional<QByteArray> whole = wholeBmp(data, layout);
    if (!whole)
        return PictureError::Corrupt;
    const qint64 maxPixels = size == PictureSize::Display ? qint64(Width) * Height : MaxPicturePixels;
    QImage image = decodeBmp(*whole, maxPixels);
    if (image.isNull() || (size == PictureSize::Display && image.size() != QSize(Width, Height)))
        return PictureError::Corrupt;
    *out = std::move(image);
    return PictureError::None;
}
