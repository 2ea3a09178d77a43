#include "export/bitmaplayouts.h"

#include "frames/panelprofile.h"

using namespace FrameGeometry;

namespace {

// Each layout as a panel of one controller the size of the frame: the rows of row8 bytes padded
// to whole bytes, or the pages of column8 bytes, bit 0 on top.
PanelProfile layoutProfile(BitmapLayout layout)
{
    PanelProfile profile;
    profile.controllers = 1;
    profile.unit = layout == BitmapLayout::Pages ? PanelProfile::Unit::Column8 : PanelProfile::Unit::Row8;
    profile.topBit = layout == BitmapLayout::RowsLeftInBit7 ? 7 : 0;
    return profile;
}

} // namespace

QByteArray frameInLayout(const Frame &frame, BitmapLayout layout)
{
    const PanelProfile profile = layoutProfile(layout);
    QByteArray bytes(profile.frameBytes(), '\0');
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (!frame.isLit(x, y))
                continue;
            const PixelAddress address = pixelAddress(profile, x, y);
            bytes[address.byte] = char(bytes.at(address.byte) | address.mask);
        }
    }
    return bytes;
}
