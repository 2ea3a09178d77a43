/*
 * Turns pictures into the byte orders of the display libraries, and a panel's bytes back into a
 * picture. A layout is described as a panel profile, so that pixelAddress, which knows where a
 * panel keeps a pixel, does the arithmetic for each layout. MonoPicture, a byte a pixel, is the
 * common form between the two directions.
 */
#include "export/bitmaplayouts.h"

#include "frames/panelframe.h"
#include "frames/panelprofile.h"

using namespace FrameGeometry;

namespace {

// Each layout as a panel of one controller the size of the picture: the rows of row8 bytes
// padded to whole bytes, or the pages of column8 bytes, bit 0 on top.
PanelProfile layoutProfile(BitmapLayout layout, const MonoPicture &picture)
{
    PanelProfile profile;
    profile.width = picture.width;
    profile.height = picture.height;
    profile.controllers = 1;
    profile.unit = layout == BitmapLayout::Pages ? PanelProfile::Unit::Column8 : PanelProfile::Unit::Row8;
    // The top bit is 7 for one layout only; Pages and RowsLeftInBit0 share 0 and differ by their
    // unit.
    profile.topBit = layout == BitmapLayout::RowsLeftInBit7 ? 7 : 0;
    return profile;
}

} // namespace

MonoPicture::MonoPicture(const Frame &frame) : width(Width), height(Height), lit(Width * Height, '\0')
{
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            lit[y * Width + x] = frame.isLit(x, y) ? 1 : 0;
}

// The array must hold width * height bytes, row after row, as isLit indexes it that way.
MonoPicture::MonoPicture(int width, int height, QByteArray lit)
    : width(width), height(height), lit(std::move(lit))
{
}

MonoPicture panelPicture(const PanelProfile &profile, QByteArrayView frame)
{
    // One factor is widened first, so that the product is not computed in int.
    QByteArray lit(qsizetype(profile.width) * profile.height, '\0');
    for (int y = 0; y < profile.height; ++y)
        for (int x = 0; x < profile.width; ++x)
            lit[qsizetype(y) * profile.width + x] = isPanelPixelLit(profile, frame, x, y) ? 1 : 0;
    return {profile.width, profile.height, lit};
}

QByteArray frameInLayout(const MonoPicture &picture, BitmapLayout layout)
{
    const PanelProfile profile = layoutProfile(layout, picture);
    QByteArray bytes(profile.frameBytes(), '\0');
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The bytes start at zero, so unlit pixels need no write and padding bits stay clear:
            // a row of 122 pixels leaves 6 of its 128 bits unused.
            if (!picture.isLit(x, y))
                continue;
            const PixelAddress address = pixelAddress(profile, x, y);
            // Up to eight pixels share a byte, so each bit is added to those already set.
            bytes[address.byte] = char(bytes.at(address.byte) | address.mask);
        }
    }
    return bytes;
}

QList<QByteArray> framesInLayout(const QList<MonoPicture> &pictures, BitmapLayout layout)
{
    QList<QByteArray> frames;
    frames.reserve(pictures.size());
    for (const MonoPicture &picture : pictures)
        frames.append(frameInLayout(picture, layout));
    return frames;
}
