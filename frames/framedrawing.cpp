/*
 * Draws, fills, shifts, copies and pastes pixels on a panel, in whole-number arithmetic. The work
 * is written for PanelPixels; the Frame overloads at the end run the same code through drawOnFrame
 * and store the result back. Coordinates may lie off the panel: single pixels are tested, areas
 * are cut to it and shifts wrap round. A PixelPatch carries pixels from copyPixels, through
 * mirroring or rotation if wanted, to pastePixels.
 */
#include "frames/framedrawing.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Skips pixels off the panel, so that lines and pastes may start, end or pass outside it.
void setPixel(PanelPixels &frame, QPoint pixel, bool lit)
{
    if (frame.contains(pixel))
        frame.setLit(pixel.x(), pixel.y(), lit);
}

// A drawing on a frame of the window's layout: drawn on it as a frame of the default panel.
template <typename Drawing> void drawOnFrame(Frame &frame, const Drawing &drawing)
{
    PanelPixels pixels(frame);
    drawing(pixels);
    frame = Frame(pixels);
}

} // namespace

// The corners may come in any order and both belong to the result: (5, 2) and (3, 4) give columns
// 3 to 5 and rows 2 to 4. Equal corners give one pixel, never an empty area.
QRect pixelsBetween(QPoint corner, QPoint oppositeCorner)
{
    return QRect(QPoint(std::min(corner.x(), oppositeCorner.x()), std::min(corner.y(), oppositeCorner.y())),
                 QPoint(std::max(corner.x(), oppositeCorner.x()), std::max(corner.y(), oppositeCorner.y())));
}

// Bresenham's line, both ends included. From (0, 0) to (3, 1), dx is 3, dy is -1 and error starts
// at 2; the pixels set are (0, 0), (1, 0), (2, 1) and (3, 1).
void drawLine(PanelPixels &frame, QPoint from, QPoint to, bool lit)
{
    const int dx = std::abs(to.x() - from.x());
    // Kept negative, so that one running sum, error, serves both directions.
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint pixel = from;
    for (;;) {
        // Set before the end test, so the last pixel is drawn and a line whose ends coincide still
        // gives one pixel.
        setPixel(frame, pixel, lit);
        if (pixel == to)
            return;
        // Taken once, before either step changes error: both tests below judge the same value, and
        // when both pass the move is diagonal.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            pixel.rx() += stepX;
        }
        if (twice <= dx) {
            error += dx;
            pixel.ry() += stepY;
        }
    }
}

void drawRectangle(PanelPixels &frame, QPoint corner, QPoint oppositeCorner, bool filled, bool lit)
{
    const QRect area = pixelsBetween(corner, oppositeCorner);
    if (filled) {
        fillPixels(frame, area, lit);
        return;
    }
    // The sides share their corner pixels, and coincide in a box one pixel wide or high. Drawing a
    // pixel twice is harmless because it is set to a state, not toggled.
    drawLine(frame, area.topLeft(), area.topRight(), lit);
    drawLine(frame, area.bottomLeft(), area.bottomRight(), lit);
    drawLine(frame, area.topLeft(), area.bottomLeft(), lit);
    drawLine(frame, area.topRight(), area.bottomRight(), lit);
}

void drawEllipse(PanelPixels &frame, QPoint corner, QPoint oppositeCorner, bool filled, bool lit)
{
    const QRect box = pixelsBetween(corner, oppositeCorner);
    // In units of a fifth of half a pixel from the box's centre, so that every distance is whole:
    // a pixel is inside when it is within radii a tenth of a pixel short of the box's half sides,
    // which keeps the corners of small boxes out (a 3 x 3 box gives a cross, not a square).
    const auto offset = [](int at, int first, int last) { return std::int64_t(5 * (2 * at - first - last)); };
    const std::int64_t across = 5 * std::int64_t(box.width()) - 1;
    const std::int64_t down = 5 * std::int64_t(box.height()) - 1;
    const auto inside = [&](int x, int y) {
        if (!box.contains(x, y))
            return false;
        const std::int64_t dx = offset(x, box.left(), box.right());
        const std::int64_t dy = offset(y, box.top(), box.bottom());
        // The ellipse equation (dx / across)^2 + (dy / down)^2 <= 1, multiplied out to avoid
        // division. In a 3 x 3 box across and down are 14: a corner has offsets of 10 and 10, and
        // 39200 exceeds 38416, so it is out; the middle of a side gives 19600 and is in.
        return dx * dx * down * down + dy * dy * across * across <= across * across * down * down;
    };
    // Only the part of the box on the panel is looked at.
    const QRect seen = box & frame.area();
    for (int y = seen.top(); y <= seen.bottom(); ++y)
        for (int x = seen.left(); x <= seen.right(); ++x) {
            if (!inside(x, y))
                continue;
            // An edge pixel has a neighbour outside the ellipse. The neighbours are judged against
            // the whole box, not the visible part, so an ellipse cut by the panel's border gets no
            // false outline along it.
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (filled || edge)
                frame.setLit(x, y, lit);
        }
}

// Snaps a line to the horizontal, the vertical or a diagonal, whichever is nearest. From (0, 0), a
// pointer at (10, 3) gives 169 < 200 and ends at (10, 0); at (10, 5) neither axis test passes and
// the line ends at (10, 10).
QPoint constrainedLineEnd(QPoint anchor, QPoint pointer)
{
    const QPoint d = pointer - anchor;
    // 64 bits, since the squares below would overflow an int for distant points.
    const std::int64_t ax = std::abs(d.x());
    const std::int64_t ay = std::abs(d.y());
    // Within 22.5 degrees of an axis: tan(22.5) = sqrt(2) - 1, so |minor| < (sqrt(2) - 1) |major|
    // is (|minor| + |major|)^2 < 2 |major|^2, whole numbers throughout.
    const auto nearAxis = [](std::int64_t minor, std::int64_t major) {
        return (minor + major) * (minor + major) < 2 * major * major;
    };
    if (nearAxis(ay, ax))
        return {pointer.x(), anchor.y()};
    if (nearAxis(ax, ay))
        return {anchor.x(), pointer.y()};
    // The longer distance is used both ways, which makes the line exactly diagonal. A pointer on
    // the anchor fails both strict tests and arrives here with side 0, giving the anchor itself.
    const int side = int(std::max(ax, ay));
    return anchor + QPoint(d.x() < 0 ? -side : side, d.y() < 0 ? -side : side);
}

// The longer distance becomes the side, and each sign follows the pointer: from (0, 0), (10, -4)
// gives (10, -10). A zero difference counts as positive, so (10, 0) gives (10, 10).
QPoint constrainedSquareCorner(QPoint anchor, QPoint pointer)
{
    const QPoint d = pointer - anchor;
    const int side = std::max(std::abs(d.x()), std::abs(d.y()));
    return anchor + QPoint(d.x() < 0 ? -side : side, d.y() < 0 ? -side : side);
}

void floodFill(PanelPixels &frame, QPoint start, bool lit)
{
    // Without the second test, a start already in the wanted state would spread into neighbouring
    // areas of the other state.
    if (!frame.contains(start) || frame.isLit(start.x(), start.y()) == lit)
        return;
    // Each pixel is pushed once at most: it changes state as it is pushed.
    std::vector<QPoint> pending{start};
    frame.setLit(start.x(), start.y(), lit);
    while (!pending.empty()) {
        const QPoint pixel = pending.back();
        pending.pop_back();
        // Only the four side neighbours are followed, so an outline whose pixels touch just by
        // their corners still holds the fill in.
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = pixel + step;
            if (frame.contains(next) && frame.isLit(next.x(), next.y()) != lit) {
                frame.setLit(next.x(), next.y(), lit);
                pending.push_back(next);
            }
        }
    }
}

void invertPixels(PanelPixels &frame, const QRect &area)
{
    // When the area misses the panel, the intersection's bottom lies above its top and the loops
    // do not run.
    const QRect inside = area & frame.area();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            frame.setLit(x, y, !frame.isLit(x, y));
}

void shiftFrame(PanelPixels &frame, int dx, int dy)
{
    // Reading from a copy is necessary: the loop writes to pixels it has yet to move.
    const PanelPixels before = frame;
    // The remainder takes the sign of value in C++, hence the added size: with a width of 122, -1
    // gives -1, then 121, so a pixel leaving on the left returns on the right.
    const auto wrapped = [](int value, int size) { return ((value % size) + size) % size; };
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.setLit(wrapped(x + dx, frame.width()), wrapped(y + dy, frame.height()), before.isLit(x, y));
}

// The patch has the size of the part on the panel, which may be smaller than the area asked for.
// Pixels are stored row by row from the top left, the order in which the mirrored and rotated
// patches are also built.
PixelPatch copyPixels(const PanelPixels &frame, const QRect &area)
{
    const QRect inside = area & frame.area();
    PixelPatch patch{inside.size(), {}};
    if (inside.isEmpty())
        return {};
    patch.lit.reserve(std::size_t(inside.width() * inside.height()));
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            patch.lit.push_back(frame.isLit(x, y));
    return patch;
}

void fillPixels(PanelPixels &frame, const QRect &area, bool lit)
{
    const QRect inside = area & frame.area();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            frame.setLit(x, y, lit);
}

// Opaque writes the patch's lit and unlit pixels alike; otherwise its unlit pixels leave the panel
// as it was. Parts falling outside the panel are dropped.
void pastePixels(PanelPixels &frame, const PixelPatch &patch, QPoint topLeft, PasteMode mode)
{
    for (int y = 0; y < patch.size.height(); ++y)
        for (int x = 0; x < patch.size.width(); ++x)
            if (mode == PasteMode::Opaque || patch.isLit(x, y))
                setPixel(frame, topLeft + QPoint(x, y), patch.isLit(x, y));
}

// Qt::Horizontal swaps left and right; the other orientation swaps top and bottom. The size stays
// the same.
PixelPatch mirroredPatch(const PixelPatch &patch, Qt::Orientation orientation)
{
    const int width = patch.size.width();
    const int height = patch.size.height();
    PixelPatch mirrored{patch.size, {}};
    mirrored.lit.reserve(patch.lit.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mirrored.lit.push_back(orientation == Qt::Horizontal ? patch.isLit(width - 1 - x, y)
                                                                 : patch.isLit(x, height - 1 - y));
    return mirrored;
}

PixelPatch rotatedPatch(const PixelPatch &patch, bool clockwise)
{
    const int width = patch.size.width();
    const int height = patch.size.height();
    // Width and height change places: a patch 3 wide and 2 high becomes 2 wide and 3 high. Its new
    // top-left pixel comes from (0, 1) when turning clockwise, from (2, 0) otherwise.
    PixelPatch rotated{patch.size.transposed(), {}};
    rotated.lit.reserve(patch.lit.size());
    // Row y of the turned patch is column y of the patch: read bottom up when turning clockwise
    // (the left edge becomes the top), top down otherwise (the right edge becomes the top).
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < height; ++x)
            rotated.lit.push_back(clockwise ? patch.isLit(y, height - 1 - x) : patch.isLit(width - 1 - y, x));
    return rotated;
}

void invertPixels(PanelPixels &frame)
{
    invertPixels(frame, frame.area());
}

// Sets the pixels lit in marks to the given state and leaves the others alone. Both must share one
// layout, since their bytes are paired by index.
void stampPixels(PanelPixels &frame, const PanelPixels &marks, bool lit)
{
    Q_ASSERT(frame.sameLayout(marks));
    // Byte by byte: the bits of the marks' lit pixels, set or clear as the panel's ink says.
    const bool setIsLit = frame.profile().setIsLit;
    QByteArray bytes = frame.bytes();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // From here a set bit in mark means a lit pixel, whatever the ink. Where a clear bit is
        // lit, a marks byte of 0xFE becomes 0x01, and lighting that pixel clears bit 0 of the
        // frame's byte.
        const auto mark = std::uint8_t(setIsLit ? marks.bytes()[i] : ~marks.bytes()[i]);
        const auto byte = std::uint8_t(bytes[i]);
        bytes[i] = char(lit == setIsLit ? byte | mark : byte & ~mark);
    }
    frame = PanelPixels(frame.profile(), bytes);
}

void drawLine(Frame &frame, QPoint from, QPoint to, bool lit)
{
    // The lambda passes PanelPixels, which selects the overload above; the Frame overload does not
    // call itself.
    drawOnFrame(frame, [&](PanelPixels &pixels) { drawLine(pixels, from, to, lit); });
}

void drawRectangle(Frame &frame, QPoint corner, QPoint oppositeCorner, bool filled, bool lit)
{
    drawOnFrame(frame,
                [&](PanelPixels &pixels) { drawRectangle(pixels, corner, oppositeCorner, filled, lit); });
}

void drawEllipse(Frame &frame, QPoint corner, QPoint oppositeCorner, bool filled, bool lit)
{
    drawOnFrame(frame,
                [&](PanelPixels &pixels) { drawEllipse(pixels, corner, oppositeCorner, filled, lit); });
}

void floodFill(Frame &frame, QPoint start, bool lit)
{
    drawOnFrame(frame, [&](PanelPixels &pixels) { floodFill(pixels, start, lit); });
}

void invertPixels(Frame &frame, const QRect &area)
{
    drawOnFrame(frame, [&](PanelPixels &pixels) { invertPixels(pixels, area); });
}

void shiftFrame(Frame &frame, int dx, int dy)
{
    drawOnFrame(frame, [&](PanelPixels &pixels) { shiftFrame(pixels, dx, dy); });
}

void fillPixels(Frame &frame, const QRect &area, bool lit)
{
    drawOnFrame(frame, [&](PanelPixels &pixels) { fillPixels(pixels, area, lit); });
}

void pastePixels(Frame &frame, const PixelPatch &patch, QPoint topLeft, PasteMode mode)
{
    drawOnFrame(frame, [&](PanelPixels &pixels) { pastePixels(pixels, patch, topLeft, mode); });
}

void stampPixels(Frame &frame, const Frame &marks, bool lit)
{
    // The marks are converted just as the frame is, which gives both the same layout, as
    // stampPixels requires.
    drawOnFrame(frame, [&](PanelPixels &pixels) { stampPixels(pixels, PanelPixels(marks), lit); });
}
