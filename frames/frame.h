#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>

// The display's geometry and the frame store's limits, used by every layer.
namespace FrameGeometry {
inline constexpr int Width = 122;
inline constexpr int Height = 32;
inline constexpr int HalfWidth = 61;       // the controller drives two halves of 61 columns
inline constexpr int PageRows = 8;         // one byte holds 8 rows of one column
inline constexpr int Bytes = 488;          // 2 halves x 4 pages x 61 columns
inline constexpr int HalfBytes = 244;
inline constexpr int MaxFrames = 67;
inline constexpr int StoreBytes = Bytes * MaxFrames; // 32696
inline constexpr int LitThreshold = 40;    // grey level below this is a lit (dark) pixel
} // namespace FrameGeometry

// Where one pixel lives inside a frame: byte index and bit mask.
struct PixelAddress {
    int byte;
    std::uint8_t mask;
    // The bit's number, 0 to 7, which is also the pixel's row within its page.
    constexpr int bit() const { return std::countr_zero(mask); }
    friend bool operator==(const PixelAddress &, const PixelAddress &) = default;
};

// Byte and mask of pixel (x, y); x in 0..121, y in 0..31.
constexpr PixelAddress pixelAddress(int x, int y)
{
    const int half = x / FrameGeometry::HalfWidth;
    const int column = x - FrameGeometry::HalfWidth * half;
    const int page = y / FrameGeometry::PageRows;
    return {FrameGeometry::HalfBytes * half + FrameGeometry::HalfWidth * page + column,
            static_cast<std::uint8_t>(1u << (y % FrameGeometry::PageRows))};
}

// Where one byte of a frame lies on the display: one column of a page's 8 rows.
struct BytePlace {
    int half;     // 0 the left half, 1 the right half
    int page;     // 0 to 3
    int column;   // 0 to 60, counted within the half, as the half's controller numbers it
    int x;        // the display column, 0 to 121
    int firstRow; // the page's top row, which bit 0 holds; bit k holds row firstRow + k
    friend bool operator==(const BytePlace &, const BytePlace &) = default;
};

// The place of byte 0..487.
constexpr BytePlace bytePlace(int byte)
{
    const int half = byte / FrameGeometry::HalfBytes;
    const int inHalf = byte - FrameGeometry::HalfBytes * half;
    const int page = inHalf / FrameGeometry::HalfWidth;
    const int column = inHalf - FrameGeometry::HalfWidth * page;
    return {half, page, column, FrameGeometry::HalfWidth * half + column, FrameGeometry::PageRows * page};
}

// The pixel that an address holds: the inverse of pixelAddress.
constexpr QPoint pixelAt(PixelAddress address)
{
    const BytePlace place = bytePlace(address.byte);
    return {place.x, place.firstRow + address.bit()};
}

// The eight pixels of a byte's column as digits, top row first: '1' lit, '0' unlit.
QString columnBits(std::uint8_t value);

// The display pixel under point when the whole display is drawn stretched over area;
// nothing when the point lies outside it.
std::optional<QPoint> displayPixelAt(const QRect &area, const QPoint &point);

// The part of area where the display pixels of rect are drawn when the whole display is drawn
// stretched over it.
QRect shownRect(const QRect &area, const QRect &pixels);

// The grey level (0 to 255) of a picture's pixel (x, y), its colour read as imageToFrame reads
// it, so that the pixel is lit exactly when the level is below the threshold.
int pictureGreyLevel(const QImage &picture, int x, int y);

// One 122 x 32 monochrome picture in the display's memory layout: 488 bytes, a set bit is lit.
struct Frame {
    std::array<std::uint8_t, FrameGeometry::Bytes> bytes{};

    // Copies 488 bytes starting at data.
    static Frame fromBytes(const std::uint8_t *data);
    static Frame fromBytes(const char *data) { return fromBytes(reinterpret_cast<const std::uint8_t *>(data)); }
    // The 488 bytes, as a .bin file holds them.
    QByteArray toByteArray() const;

    bool isLit(int x, int y) const;
    void setLit(int x, int y, bool lit);

    friend bool operator==(const Frame &, const Frame &) = default;
};

// Draws a frame as a 122 x 32 8-bit indexed picture with exactly two colours:
// index 0 opaque black (lit), index 1 the background colour made opaque (unlit).
QImage frameToImage(const Frame &frame, const QColor &background);

// Turns a picture into a frame: a pixel is lit when qGray of its red, green and blue is
// below threshold (alpha plays no part). Only the top-left 122 x 32 area is read; pixels
// that a smaller picture lacks count as unlit.
Frame imageToFrame(const QImage &image, int threshold = FrameGeometry::LitThreshold);
