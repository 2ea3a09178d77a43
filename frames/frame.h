#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>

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
