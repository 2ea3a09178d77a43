#include "frames/frame.h"

#include <algorithm>
#include <cstring>

using namespace FrameGeometry;

namespace {

bool isOnDisplay(int x, int y)
{
    return x >= 0 && x < Width && y >= 0 && y < Height;
}

// The part of image that a frame covers (at most its top-left 122 x 32 pixels) as 32-bit pixels
// whose red, green and blue are the colours the picture holds.
//
// Format_ARGB32 is not premultiplied, so a transparent pixel keeps its colour: converting an
// indexed picture takes its colour table's entries as they are, and a picture with a separate alpha
// channel keeps its red, green and blue. A premultiplied picture has already multiplied its colours
// by alpha; the conversion divides them back, which is exact for opaque pixels only, and a wholly
// transparent pixel has no colour left at all and reads as black.
QImage coveredArea(const QImage &image)
{
    const int width = std::min(image.width(), Width);
    const int height = std::min(image.height(), Height);
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32)
        return image; // read in place, no copy
    // Copying first keeps the conversion small whatever the picture's size.
    return image.copy(0, 0, width, height).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

Frame Frame::fromBytes(const std::uint8_t *data)
{
    Frame frame;
    std::memcpy(frame.bytes.data(), data, frame.bytes.size());
    return frame;
}

bool Frame::isLit(int x, int y) const
{
    if (!isOnDisplay(x, y))
        return false;
    const PixelAddress at = pixelAddress(x, y);
    return (bytes[at.byte] & at.mask) != 0;
}

void Frame::setLit(int x, int y, bool lit)
{
    if (!isOnDisplay(x, y))
        return;
    const PixelAddress at = pixelAddress(x, y);
    if (lit)
        bytes[at.byte] |= at.mask;
    else
        bytes[at.byte] &= static_cast<std::uint8_t>(~at.mask);
}

QImage frameToImage(const Frame &frame, const QColor &background)
{
    enum : uchar { LitIndex = 0, UnlitIndex = 1 };
    QImage image(Width, Height, QImage::Format_Indexed8);
    // QColor::rgb() is always opaque, whatever alpha the colour carries.
    image.setColorTable({qRgb(0, 0, 0), background.rgb()});
    for (int y = 0; y < Height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < Width; ++x)
            line[x] = frame.isLit(x, y) ? LitIndex : UnlitIndex;
    }
    return image;
}

Frame imageToFrame(const QImage &image, int threshold)
{
    Frame frame;
    if (image.isNull())
        return frame;
    const QImage area = coveredArea(image);
    // Pixels that a smaller picture lacks stay unlit: only what exists is read.
    const int width = std::min(area.width(), Width);
    const int height = std::min(area.height(), Height);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(area.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb colour = line[x];
            if (qGray(qRed(colour), qGreen(colour), qBlue(colour)) < threshold)
                frame.setLit(x, y, true);
        }
    }
    return frame;
}
