/*
 * Keeps a frame's bytes together with a shared, constant profile, so copying a frame does not copy
 * its profile. Pixel reads and writes both go through address(), which computes the common layout
 * directly and leaves other layouts to pixelAddress; the two routes must agree on every pixel.
 * Conversions to a Frame or another panel visit only the area both sides have.
 */
#include "frames/panelpixels.h"

#include <algorithm>

namespace {

// One shared instance lets sameLayout settle most default-panel comparisons by pointer alone.
const std::shared_ptr<const PanelProfile> &sharedDefaultPanel()
{
    static const auto shared = std::make_shared<const PanelProfile>(defaultPanel());
    return shared;
}

// What a byte holds with none of its pixels lit (padding bits too, as a blank frame holds them).
char blankByte(const PanelProfile &profile)
{
    return profile.setIsLit ? char(0x00) : char(0xFF);
}

// The layout most panels share (pages of 8 rows, bit 0 on top, controller by controller), whose
// addresses are worked out directly instead of through the profile's general walk.
bool isPagesByController(const PanelProfile &profile)
{
    return profile.unit == PanelProfile::Unit::Column8 && profile.topBit == 0 &&
           profile.order == PanelProfile::Order{PanelProfile::Level::Controller, PanelProfile::Level::Band,
                                                PanelProfile::Level::Column};
}

} // namespace

PanelPixels::PanelPixels()
    : layout(sharedDefaultPanel()), data(FrameGeometry::Bytes, char(0)), pagesByController(true)
{
}

PanelPixels::PanelPixels(const Frame &frame)
    : layout(sharedDefaultPanel()), data(frame.toByteArray()), pagesByController(true)
{
}

// The name is compared as well as the layout, so a panel laid out like the default but named
// differently still reports its own profile.
PanelPixels::PanelPixels(const PanelProfile &profile)
    : layout(profile.sameLayout(defaultPanel()) && profile.name == defaultPanel().name
                 ? sharedDefaultPanel()
                 : std::make_shared<const PanelProfile>(profile)),
      data(profile.frameBytes(), blankByte(profile)), pagesByController(isPagesByController(profile))
{
}

PanelPixels::PanelPixels(const PanelProfile &profile, const QByteArray &bytes) : PanelPixels(profile)
{
    // The delegated constructor has already filled data with blank bytes, so a short input leaves
    // the tail unlit and a long one is cut.
    std::copy_n(bytes.cbegin(), std::min(bytes.size(), data.size()), data.begin());
}

PixelAddress PanelPixels::address(int x, int y) const
{
    if (!pagesByController)
        return pixelAddress(*layout, x, y);
    const int columns = layout->controllerColumns();
    const int controller = x / columns;
    // Bands are numbered through one controller before the next. With 61 columns and 4 bands per
    // controller and 61 bytes per band line, pixel (70, 10) is on controller 1, band 5, byte 5 *
    // 61 + 9 = 314, mask 0x04.
    const int band = controller * layout->bands() + y / 8;
    return {band * layout->bandLineBytes() + x - controller * columns, std::uint8_t(1u << (y % 8))};
}

bool PanelPixels::isLit(int x, int y) const
{
    const PixelAddress address = this->address(x, y);
    const bool set = (std::uint8_t(data[address.byte]) & address.mask) != 0;
    return set == layout->setIsLit;
}

void PanelPixels::setLit(int x, int y, bool lit)
{
    // Unlike setPanelPixel, this does no bounds check, so a pixel off the panel could change
    // another pixel or index outside data.
    const PixelAddress address = this->address(x, y);
    char &byte = data[address.byte];
    if (lit == layout->setIsLit)
        byte = char(std::uint8_t(byte) | address.mask);
    else
        byte = char(std::uint8_t(byte) & ~address.mask);
}

bool PanelPixels::sameLayout(const PanelPixels &other) const
{
    return layout == other.layout || layout->sameLayout(*other.layout);
}

PanelPixels::operator Frame() const
{
    if (layout->sameLayout(defaultPanel()))
        return Frame::fromBytes(data.constData());
    Frame frame;
    // QRect's right and bottom are the last pixels inside, hence the inclusive loops.
    const QRect both = area() & QRect(0, 0, FrameGeometry::Width, FrameGeometry::Height);
    for (int y = both.top(); y <= both.bottom(); ++y)
        for (int x = both.left(); x <= both.right(); ++x)
            frame.setLit(x, y, isLit(x, y));
    return frame;
}

bool operator==(const PanelPixels &a, const PanelPixels &b)
{
    // Whole bytes are compared, so differing padding bits make two frames unequal even when their
    // pixels match.
    return a.data == b.data && a.sameLayout(b);
}

PanelPixels pixelsOnPanel(const PanelPixels &pixels, const PanelProfile &profile)
{
    // Pixels move by lit state and not by bit, so the picture survives between panels of opposite
    // polarity.
    PanelPixels moved(profile);
    const QRect both = pixels.area() & moved.area();
    for (int y = both.top(); y <= both.bottom(); ++y)
        for (int x = both.left(); x <= both.right(); ++x)
            if (pixels.isLit(x, y))
                moved.setLit(x, y, true);
    return moved;
}
