/*
 * Carries a picture's rows from a decoder to a consumer, start before any take, and can gather
 * them into one QImage whose own lines serve as the decoder's buffer.
 */
#include "frames/picturerows.h"

#include <cstring>

QImage convertedRow(const uchar *pixels, int count, QImage::Format format, const QList<QRgb> &colourTable,
                    QImage::Format to)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // The stride is explicit because the row ends on a byte, while QImage otherwise assumes 32-bit
    // aligned lines.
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

bool PictureKeeper::start(QSize size, QImage::Format format, const QList<QRgb> &colourTable)
{
    picture = QImage(size, format);
    picture.setColorTable(colourTable);
    // An empty size or a failed allocation leaves a null image, which refuses the picture.
    return !picture.isNull();
}

uchar *PictureKeeper::rowInPlace(int y)
{
    return picture.scanLine(y);
}

void PictureKeeper::take(int y, int x0, int dx, const uchar *pixels, int count)
{
    // Already decoded here through rowInPlace.
    if (pixels == picture.constScanLine(y))
        return;
    uchar *line = picture.scanLine(y);
    const int depth = picture.depth();
    if (x0 == 0 && dx == 1) {
        std::memcpy(line, pixels, (std::size_t(count) * depth + 7) / 8);
        return;
    }
    // Pixels spread over the row come in the formats of a byte or more a pixel only.
    const int bytes = depth / 8;
    // With x0 4 and dx 8, pixel 2 lands in column 20, byte 80 at 4 bytes a pixel.
    for (int i = 0; i < count; ++i)
        std::memcpy(line + std::size_t(x0 + i * dx) * bytes, pixels + std::size_t(i) * bytes, bytes);
}
