#include "export/bitmaplayouts.h"

using namespace FrameGeometry;

namespace {

// Where pixel (x, y) lives in a layout: the byte's index and the bit's number.
struct LayoutPlace {
    int byte;
    int bit;
};

LayoutPlace placeIn(BitmapLayout layout, int x, int y)
{
    switch (layout) {
    case BitmapLayout::RowsLeftInBit7:
        return {y * BitmapRowBytes + x / 8, 7 - x % 8};
    case BitmapLayout::RowsLeftInBit0:
        return {y * BitmapRowBytes + x / 8, x % 8};
    case BitmapLayout::Pages:
        break;
    }
    return {(y / PageRows) * Width + x, y % PageRows};
}

} // namespace

QByteArray frameInLayout(const Frame &frame, BitmapLayout layout)
{
    QByteArray bytes(layout == BitmapLayout::Pages ? Bytes : BitmapRowBytes * Height, '\0');
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (!frame.isLit(x, y))
                continue;
            const LayoutPlace place = placeIn(layout, x, y);
            bytes[place.byte] = char(bytes.at(place.byte) | (1 << place.bit));
        }
    }
    return bytes;
}
