#include "frames/picturerows.h"

#include <cstring>

QImage convertedRow(const uchar *pixels, int count, QImage::Format format, const QList<QRgb> &colourTable,
                    QImage::Format to)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    QImage row(pixels, count, 1, (qsizetype(count) * depth + 7) / 8, format);
    row.setColorTable(colourTable);
    return row.convertToFormat(to);
}

bool sendPicture(const QImage &picture, PictureRows &rows)
{
    if (!rows.start(picture.size(), picture.format(), picture.colorTable()))
        return false;
    for (int y = 0; y < picture.height(); ++y)
        rows.take(y, 0, 1, picture.constScanLine(y), picture.width());
    return true;
}

bool PictureKeeper::start(QSize size, QImage::Format rowFormat, const QList<QRgb> &rowColours)
{
    format = rowFormat;
    colourTable = rowColours;
    const bool premultiplied =
        QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha && premultipliedAt && premultipliedAt(size);
    picture = QImage(size, premultiplied ? QImage::Format_ARGB32_Premultiplied : format);
    if (!premultiplied)
        picture.setColorTable(colourTable);
    return !picture.isNull();
}

uchar *PictureKeeper::rowInPlace(int y)
{
    // 32-bit rows are premultiplied where they lie; rows of other formats change size.
    const bool sameSize = picture.format() == format || format == QImage::Format_ARGB32;
    return sameSize ? picture.scanLine(y) : nullptr;
}

void PictureKeeper::take(int y, int x0, int dx, const uchar *pixels, int count)
{
    if (pixels == picture.constScanLine(y)) {
        if (picture.format() != format) { // Format_ARGB32, kept premultiplied
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < count; ++x)
                line[x] = qPremultiply(line[x]);
        }
        return;
    }
    QImage converted;
    if (picture.format() != format) {
        converted = convertedRow(pixels, count, format, colourTable, picture.format());
        pixels = converted.constScanLine(0);
    }
    uchar *line = picture.scanLine(y);
    const int depth = picture.depth();
    if (x0 == 0 && dx == 1) {
        std::memcpy(line, pixels, (std::size_t(count) * depth + 7) / 8);
        return;
    }
    // Pixels spread over the row come in the formats of a byte or more a pixel only.
    const int bytes = depth / 8;
    for (int i = 0; i < count; ++i)
        std::memcpy(line + std::size_t(x0 + i * dx) * bytes, pixels + std::size_t(i) * bytes, bytes);
}
