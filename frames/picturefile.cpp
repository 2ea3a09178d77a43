#include "frames/picturefile.h"

#include "frames/bmpreader.h"
#include "frames/frame.h"
#include "frames/jpegreader.h"
#include "frames/pbmreader.h"
#include "frames/picturerows.h"
#include "frames/pngreader.h"
#include "frames/regularfile.h"
#include "frames/xbmreader.h"

#include <QFile>

using namespace FrameGeometry;

namespace {

const QByteArray BmpFormat = QByteArrayLiteral("BMP");
const QByteArray PngFormat = QByteArrayLiteral("PNG");
const QByteArray JpegFormat = QByteArrayLiteral("JPEG");
const QByteArray XbmFormat = QByteArrayLiteral("XBM");
const QByteArray PbmFormat = QByteArrayLiteral("PBM");
const QByteArray PngSignature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");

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

// A PNG decoded whole, as the callers that keep pictures need it.
PictureError readWholePng(const QByteArray &data, PictureSize size, QImage *out)
{
    PictureKeeper keeper;
    const PictureError error = readPng(data, size, keeper);
    if (error == PictureError::None)
        *out = std::move(keeper.picture);
    return error;
}

// Refuses every picture, so that a reader stops once it has judged the header.
class HeaderOnly final : public PictureRows {
public:
    bool start(QSize, QImage::Format, const QList<QRgb> &) override { return false; }
    void take(int, int, int, const uchar *, int) override {}
};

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
    QImage image;
    const PictureError error = format == PngFormat ? readWholePng(data, PictureSize::Display, &image)
                                                   : readBmp(data, PictureSize::Display, &image);
    // Damaged data reads, for the window, like a picture of another size.
    if (error != PictureError::None)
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
    if (looksLikeXbm(head))
        return XbmFormat;
    if (looksLikePbm(head))
        return PbmFormat;
    return sniffPictureFormat(head);
}

PictureError readAnyPictureRows(const QByteArray &data, PictureRows &rows, PictureSize size,
                                const Shrinking &shrinking)
{
    const QByteArray format = sniffAnyPictureFormat(data);
    if (format == PngFormat)
        return readPng(data, size, rows);
    if (format == JpegFormat)
        return readJpeg(data, size, rows, shrinking);
    if (format == XbmFormat)
        return readXbm(data, size, rows);
    if (format == PbmFormat)
        return readPbm(data, size, rows);
    if (format.isEmpty())
        return PictureError::UnknownFormat;
    // Qt's decoder gives a BMP whole, in its own format: a bit, a byte or four bytes a pixel,
    // no more than the file's pixel data or, run-length coded, a byte a pixel.
    QImage image;
    if (const PictureError error = readBmp(data, size, &image); error != PictureError::None)
        return error;
    return sendPicture(image, rows) ? PictureError::None : PictureError::TooLarge;
}

PictureError decodeAnyPicture(const QByteArray &data, Picture *out, PictureSize size,
                              const Shrinking &shrinking)
{
    const QByteArray format = sniffAnyPictureFormat(data);
    QImage image;
    PictureError error = PictureError::None;
    if (format == BmpFormat) {
        error = readBmp(data, size, &image); // already whole
    } else {
        PictureKeeper keeper;
        error = readAnyPictureRows(data, keeper, size, shrinking);
        image = std::move(keeper.picture);
    }
    if (error != PictureError::None)
        return error;
    out->image = image;
    out->format = format;
    return PictureError::None;
}

QSize declaredPictureSize(const QByteArray &data)
{
    // At the display's size, a reader stops at the header of any other size: no row is taken.
    PictureKeeper keeper;
    const QByteArray format = sniffAnyPictureFormat(data);
    QImage image;
    QSize declared;
    if (format == PngFormat)
        readPng(data, PictureSize::Display, keeper, &declared);
    else if (format == JpegFormat)
        readJpeg(data, PictureSize::Display, keeper, {}, &declared);
    else if (format == BmpFormat)
        readBmp(data, PictureSize::Display, &image, &declared);
    else if (format == XbmFormat)
        readXbm(data, PictureSize::Display, keeper, &declared);
    else if (format == PbmFormat)
        readPbm(data, PictureSize::Display, keeper, &declared);
    return declared;
}

bool declaredWithinAnySizeLimits(const QByteArray &data)
{
    const QSize declared = declaredPictureSize(data);
    if (declared.isEmpty() || !withinPictureLimits(declared.width(), declared.height()))
        return false;
    // A PNG's decoded bytes are judged from its header too: the reader refuses them as too large, or goes
    // on to the start of its rows, which HeaderOnly refuses.
    HeaderOnly header;
    return sniffAnyPictureFormat(data) != PngFormat ||
           readPng(data, PictureSize::Any, header) != PictureError::TooLarge;
}
