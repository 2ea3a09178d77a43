#pragma once

#include "frames/frame.h"

#include <QByteArray>
#include <QByteArrayView>

struct PanelProfile;

// The byte layouts the display libraries' bitmap calls and frame buffers expect, each a
// picture's pixels in another order; a set bit is a lit pixel.
enum class BitmapLayout {
    RowsLeftInBit7, // rows top to bottom, each padded to whole bytes, the leftmost pixel in bit 7
    RowsLeftInBit0, // the same rows, the leftmost pixel in bit 0 (XBM)
    Pages,          // pages of 8 rows top to bottom, a byte a column left to right, the top row in bit 0
};

// Lit and unlit pixels of any size: a frame of the window's display, or of another panel.
struct MonoPicture {
    // A frame is the window's 122 x 32 picture.
    MonoPicture(const Frame &frame);
    MonoPicture(int width, int height, QByteArray lit);

    bool isLit(int x, int y) const { return lit.at(qsizetype(y) * width + x) != 0; }
    // Bytes a row in the rows layouts: 122 pixels are 16 bytes.
    int rowBytes() const { return (width + 7) / 8; }

    int width;
    int height;
    QByteArray lit; // a byte a pixel, row after row, 1 for a lit one
};

// The pixels of a frame of a panel, in the panel's own layout.
MonoPicture panelPicture(const PanelProfile &profile, QByteArrayView frame);

// The bytes of a picture in a layout: for a frame, 512 in rows (16 a row), 488 in pages.
QByteArray frameInLayout(const MonoPicture &picture, BitmapLayout layout);
// The bytes of each picture in a layout, in the pictures' order.
QList<QByteArray> framesInLayout(const QList<MonoPicture> &pictures, BitmapLayout layout);
