#pragma once

#include "frames/frame.h"

#include <QByteArray>

// The byte layouts the display libraries' bitmap calls and frame buffers expect, each a frame's
// pixels in another order; a set bit is a lit pixel.
enum class BitmapLayout {
    RowsLeftInBit7, // rows top to bottom, each padded to whole bytes, the leftmost pixel in bit 7
    RowsLeftInBit0, // the same rows, the leftmost pixel in bit 0 (XBM)
    Pages,          // pages of 8 rows top to bottom, a byte a column left to right, the top row in bit 0
};

// Bytes a row of the frame takes in the rows layouts: 122 pixels are 16 bytes.
inline constexpr int BitmapRowBytes = (FrameGeometry::Width + 7) / 8;

// The bytes of a frame in a layout: 512 in rows (16 a row), 488 in pages.
QByteArray frameInLayout(const Frame &frame, BitmapLayout layout);
