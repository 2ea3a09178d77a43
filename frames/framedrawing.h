#pragma once

#include "frames/frame.h"
#include "frames/panelpixels.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// Drawing on a frame: what the frame editor's tools do, as plain functions on frames of any panel,
// so that the editor, the command line and the tests reach the same pixels. Every function ignores
// the parts of what it draws that fall outside the panel. Each one takes a frame of the window's
// 122 x 32 layout as well, drawn as a frame of the default panel.

// The rectangle of pixels with these two opposite corners, in either order, both included.
QRect pixelsBetween(QPoint corner, QPoint oppositeCorner);

// The pixels of a straight line from one point to the other, both included (Bresenham's), set to
// lit.
void drawLine(PanelPixels &frame, QPoint from, QPoint to, bool lit);
void drawLine(Frame &frame, QPoint from, QPoint to, bool lit);

// The rectangle whose opposite corners are the two points (in either order, both included): its
// one-pixel outline, or the whole of it when filled.
void drawRectangle(PanelPixels &frame, QPoint corner, QPoint oppositeCorner, bool filled, bool lit);
void drawRectangle(Frame &frame, QPoint corner, QPoint oppositeCorner, bool filled, bool lit);

// The ellipse that fits the rectangle with these two opposite corners (in either order, both
// included): its outline, the pixels of it with a neighbour (left, right, up or down) outside it,
// or the whole of it when filled. A rectangle one pixel wide or high gives a straight line.
void drawEllipse(PanelPixels &frame, QPoint corner, QPoint oppositeCorner, bool filled, bool lit);
void drawEllipse(Frame &frame, QPoint corner, QPoint oppositeCorner, bool filled, bool lit);

// Where a line from anchor towards pointer ends when held to a horizontal, vertical or diagonal
// (45 degree) direction: the nearest of the eight, as far as the pointer's longer distance.
QPoint constrainedLineEnd(QPoint anchor, QPoint pointer);
// The corner opposite anchor of the square closest to the rectangle from anchor to pointer: as
// wide and high as the longer of the two sides, towards the pointer.
QPoint constrainedSquareCorner(QPoint anchor, QPoint pointer);

// Sets to lit the pixel at start and every pixel joined to it through pixels of start's state,
// left, right, up or down. Nothing changes when start is outside or already lit as asked.
void floodFill(PanelPixels &frame, QPoint start, bool lit);
void floodFill(Frame &frame, QPoint start, bool lit);

// Turns every pixel of area (the whole panel by default) over: lit becomes unlit and back.
void invertPixels(PanelPixels &frame, const QRect &area);
void invertPixels(PanelPixels &frame);
void invertPixels(Frame &frame, const QRect &area = QRect(0, 0, FrameGeometry::Width, FrameGeometry::Height));

// Moves every pixel by (dx, dy), pixels pushed past an edge coming back at the opposite one, so
// that shifting back restores the frame and nothing is lost.
void shiftFrame(PanelPixels &frame, int dx, int dy);
void shiftFrame(Frame &frame, int dx, int dy);

// A rectangle of pixels cut out of a frame or made from a picture: what the selection holds.
struct PixelPatch {
    QSize size;
    std::vector<bool> lit; // row by row, size.width() a row

    bool isLit(int x, int y) const { return lit[std::size_t(y * size.width() + x)]; }
    friend bool operator==(const PixelPatch &, const PixelPatch &) = default;
};

// The pixels of area (clipped to the panel); empty when nothing of it is on the panel.
PixelPatch copyPixels(const PanelPixels &frame, const QRect &area);

// Sets every pixel of area to lit.
void fillPixels(PanelPixels &frame, const QRect &area, bool lit);
void fillPixels(Frame &frame, const QRect &area, bool lit);

// How a patch's unlit pixels are put down: over what is there (opaque, so that what is pasted
// looks as it was copied), or not at all (transparent, what is under them shows through).
enum class PasteMode { Opaque, Transparent };

// Puts the patch's pixels with its top-left corner at topLeft.
void pastePixels(PanelPixels &frame, const PixelPatch &patch, QPoint topLeft,
                 PasteMode mode = PasteMode::Opaque);
void pastePixels(Frame &frame, const PixelPatch &patch, QPoint topLeft, PasteMode mode = PasteMode::Opaque);

// The patch turned over left to right (horizontal) or top to bottom (vertical).
PixelPatch mirroredPatch(const PixelPatch &patch, Qt::Orientation orientation);
// The patch turned a quarter turn, clockwise or not: its width and height swap.
PixelPatch rotatedPatch(const PixelPatch &patch, bool clockwise);

// Every pixel lit in marks (a frame of the same panel) is set to lit in frame (or cleared, for
// unlit); the others stay as they are. Text laid into a frame of its own is put on a drawing this
// way.
void stampPixels(PanelPixels &frame, const PanelPixels &marks, bool lit);
void stampPixels(Frame &frame, const Frame &marks, bool lit);
