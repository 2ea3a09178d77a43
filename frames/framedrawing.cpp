/*
 * Turns points, rectangles and patches into calls that set single pixels of a Frame, keeping
 * whatever falls outside the display from reaching it. Lines and pastes test each pixel as they
 * go, while area operations first cut their rectangle to the display. Outlines are built from
 * lines and filled rectangles from the area fill. No state is kept between calls: each function
 * changes only the frame passed in.
 */
#include "frames/framedrawing.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr QRect display(0, 0, FrameGeometry::Width, FrameGeometry::Height);

void setPixel(Frame &frame, QPoint pixel, bool lit)
{
    if (display.contains(pixel))
        frame.setLit(pixel.x(), pixel.y(), lit);
}

} // namespace

QRect pixelsBetween(QPoint corner, QPoint oppositeCorner)
{
    // A QRect built from two points includes both, so (5, 2) and (3, 7) give columns 3 to 5 and
    // rows 2 to 7.
    return QRect(QPoint(std::min(corner.x(), oppositeCorner.x()), std::min(corner.y(), oppositeCorner.y())),
                 QPoint(std::max(corner.x(), oppositeCorner.x()), std::max(corner.y(), oppositeCorner.y())));
}

void drawLine(Frame &frame, QPoint from, QPoint to, bool lit)
{
    // dy is kept negative so that one error term serves every slope. From (0, 0) to (3, 1) the
    // error starts at 2 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint pixel = from;
    for (;;) {
        setPixel(frame, pixel, lit);
        if (pixel == to)
            return;
        // Taken once, before error changes: both tests must judge the same value, and when both
        // pass the step is diagonal.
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

void drawRectangle(Frame &frame, QPoint corner, QPoint oppositeCorner, bool filled, bool lit)
{
    const QRect area = pixelsBetween(corner, oppositeCorner);
    if (filled) {
        fillPixels(frame, area, lit);
        return;
    }
    drawLine(frame, area.topLeft(), area.topRight(), lit);
    drawLine(frame, area.bottomLeft(), area.bottomRight(), lit);
    drawLine(frame, area.topLeft(), area.bottomLeft(), lit);
    drawLine(frame, area.topRight(), area.bottomRight(), lit);
}

void floodFill(Frame &frame, QPoint start, bool lit)
{
    if (!display.contains(start) || frame.isLit(start.x(), start.y()) == lit)
        return;
    // Each pixel is pushed once at most: it changes state as it is pushed.
    std::vector<QPoint> pending{start};
    frame.setLit(start.x(), start.y(), lit);
    while (!pending.empty()) {
        const QPoint pixel = pending.back();
        pending.pop_back();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = pixel + step;
            // The bounds test comes first, as only display pixels have an address in the frame.
            if (display.contains(next) && frame.isLit(next.x(), next.y()) != lit) {
                frame.setLit(next.x(), next.y(), lit);
                pending.push_back(next);
            }
        }
    }
}

void invertPixels(Frame &frame, const QRect &area)
{
    // An area wholly outside leaves an empty rectangle, whose bottom lies above its top, so the
    // loops do not run.
    const QRect inside = area & display;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            frame.setLit(x, y, !frame.isLit(x, y));
}

void shiftFrame(Frame &frame, int dx, int dy)
{
    // Read from a copy, since writing in place would overwrite pixels not yet moved.
    const Frame before = frame;
    // % keeps the sign of a negative value, hence the second step: -1 in 122 gives -1, then 121.
    const auto wrapped = [](int value, int size) { return ((value % size) + size) % size; };
    for (int y = 0; y < FrameGeometry::Height; ++y)
        for (int x = 0; x < FrameGeometry::Width; ++x)
            frame.setLit(wrapped(x + dx, FrameGeometry::Width), wrapped(y + dy, FrameGeometry::Height),
                         before.isLit(x, y));
}

PixelPatch copyPixels(const Frame &frame, const QRect &area)
{
    const QRect inside = area & display;
    PixelPatch patch{inside.size(), {}};
    if (inside.isEmpty())
        return {};
    patch.lit.reserve(std::size_t(inside.width() * inside.height()));
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            patch.lit.push_back(frame.isLit(x, y));
    return patch;
}

void fillPixels(Frame &frame, const QRect &area, bool lit)
{
    const QRect inside = area & display;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            frame.setLit(x, y, lit);
}

void pastePixels(Frame &frame, const PixelPatch &patch, QPoint topLeft)
{
    for (int y = 0; y < patch.size.height(); ++y)
        for (int x = 0; x < patch.size.width(); ++x)
            setPixel(frame, topLeft + QPoint(x, y), patch.isLit(x, y));
}

void stampPixels(Frame &frame, const Frame &marks, bool lit)
{
    // Both frames share one layout, so eight pixels are handled at once: 1100 with marks 1010
    // becomes 1110 when lit, 0100 when cleared.
    for (std::size_t i = 0; i < frame.bytes.size(); ++i)
        frame.bytes[i] = lit ? frame.bytes[i] | marks.bytes[i] : frame.bytes[i] & ~marks.bytes[i];
}
