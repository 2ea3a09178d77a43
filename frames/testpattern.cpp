/*
 * Builds the frames of each wiring test pattern, in two sets: one for the fixed Frame layout, one
 * for a panel described by a PanelProfile. The profile's testPatternFrames first checks whether
 * the panel has the default layout; if so it converts the Frame patterns to bytes, otherwise it
 * draws through setPanelPixel and fill. A change to a pattern therefore has to be made in both
 * sets to show on every panel.
 */
#include "frames/testpattern.h"

#include <algorithm>

using namespace FrameGeometry;

namespace {

// Side of a square in pixels, shared by both checker patterns.
constexpr int CheckerSquare = 4;

// Lights every pixel of the rectangle's outline.
void outline(Frame &frame, int left, int top, int right, int bottom)
{
    // The bounds are inclusive, so callers pass Width - 1 and Height - 1. The corners are lit
    // twice, without effect.
    for (int x = left; x <= right; ++x) {
        frame.setLit(x, top, true);
        frame.setLit(x, bottom, true);
    }
    for (int y = top; y <= bottom; ++y) {
        frame.setLit(left, y, true);
        frame.setLit(right, y, true);
    }
}

void lightColumn(Frame &frame, int x)
{
    for (int y = 0; y < Height; ++y)
        frame.setLit(x, y, true);
}

Frame bytesFrame()
{
    Frame frame;
    // The count starts over after 255: byte 256 holds 0 and byte 300 holds 44.
    for (int i = 0; i < Bytes; ++i)
        frame.bytes[i] = static_cast<std::uint8_t>(i % 256);
    return frame;
}

Frame halvesFrame()
{
    Frame frame;
    for (int x = 0; x < HalfWidth; ++x)
        lightColumn(frame, x);
    // The frame's left side is column HalfWidth, right beside the last lit column, so the two
    // areas touch with no dark gap between them.
    outline(frame, HalfWidth, 0, Width - 1, Height - 1);
    return frame;
}

QList<Frame> pageFrames()
{
    QList<Frame> frames;
    for (int half = 0; half < 2; ++half)
        for (int page = 0; page < Height / PageRows; ++page) {
            Frame frame;
            // Written straight into the bytes, one byte for 8 rows of a column, half after half
            // and page after page within a half. Half 1, page 2 starts at 244 + 2 * 61 = 366 and
            // fills 61 bytes.
            std::fill_n(frame.bytes.begin() + half * HalfBytes + page * HalfWidth, HalfWidth, 0xFF);
            frames.append(frame);
        }
    return frames;
}

Frame checkerFrame()
{
    Frame frame;
    // The square's column and row numbers are added, and an even sum is lit: pixel (5, 0) gives 1
    // + 0, dark; pixel (5, 4) gives 1 + 1, lit.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            frame.setLit(x, y, (x / CheckerSquare + y / CheckerSquare) % 2 == 0);
    return frame;
}

Frame borderFrame()
{
    Frame frame;
    outline(frame, 0, 0, Width - 1, Height - 1);
    return frame;
}

// Every other column of each half, from its first to its last (61 columns are an odd number),
// so that 62 frames reach both edges of both halves.
QList<Frame> walkFrames()
{
    QList<Frame> frames;
    // Columns 0, 2 ... 60 make 31 frames for each half. Starting again at the half's own first
    // column is what lights column 61, which steps of 2 across the whole width would skip.
    for (int half = 0; half < 2; ++half)
        for (int column = 0; column < HalfWidth; column += 2) {
            Frame frame;
            lightColumn(frame, half * HalfWidth + column);
            frames.append(frame);
        }
    return frames;
}

} // namespace

QList<Frame> testPatternFrames(TestPattern pattern)
{
    switch (pattern) {
    case TestPattern::Bytes:
        return {bytesFrame()};
    case TestPattern::Halves:
        return {halvesFrame()};
    case TestPattern::Pages:
        return pageFrames();
    case TestPattern::Checker:
        return {checkerFrame()};
    case TestPattern::Border:
        return {borderFrame()};
    case TestPattern::Walk:
        return walkFrames();
    }
    // Reached only by a value outside the enumeration, which gives no frames.
    return {};
}

namespace {

// The columns, first and last, of each area a panel's Halves, Pages and Walk tell apart: its
// controllers, or the two halves of a panel with one.
struct Area {
    int first;
    int last;
};

// With one controller an odd width gives the extra column to the left: 101 columns become 0 to 50
// and 51 to 100. With several, the areas follow each other, each controllerColumns() wide.
QList<Area> controllerAreas(const PanelProfile &profile)
{
    QList<Area> areas;
    if (profile.controllers == 1) {
        const int half = (profile.width + 1) / 2;
        return {{0, half - 1}, {half, profile.width - 1}};
    }
    const int columns = profile.controllerColumns();
    for (int c = 0; c < profile.controllers; ++c)
        areas.append({c * columns, (c + 1) * columns - 1});
    return areas;
}

// Lights a rectangle with all four bounds included; the other drawings rely on this, passing equal
// bounds for a line one pixel thick.
void fill(const PanelProfile &profile, PanelFrame &frame, int left, int top, int right, int bottom)
{
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            setPanelPixel(profile, frame, x, y, true);
}

void outline(const PanelProfile &profile, PanelFrame &frame, int left, int top, int right, int bottom)
{
    fill(profile, frame, left, top, right, top);
    fill(profile, frame, left, bottom, right, bottom);
    fill(profile, frame, left, top, left, bottom);
    fill(profile, frame, right, top, right, bottom);
}

PanelFrame panelBytes(const PanelProfile &profile)
{
    PanelFrame frame = blankPanelFrame(profile);
    // The conversion to char keeps the eight bits even where char is signed: 200 is stored as
    // 0xC8.
    for (int i = 0; i < frame.bytes.size(); ++i)
        frame.bytes[i] = char(i % 256);
    return frame;
}

PanelFrame panelHalves(const PanelProfile &profile)
{
    PanelFrame frame = blankPanelFrame(profile);
    const QList<Area> areas = controllerAreas(profile);
    for (qsizetype i = 0; i < areas.size(); ++i) {
        // Filled and framed areas alternate, so neighbouring controllers always look different:
        // with four, the first and third are filled, the second and fourth framed.
        if (i % 2 == 0)
            fill(profile, frame, areas[i].first, 0, areas[i].last, profile.height - 1);
        else
            outline(profile, frame, areas[i].first, 0, areas[i].last, profile.height - 1);
    }
    return frame;
}

QList<PanelFrame> panelPages(const PanelProfile &profile)
{
    QList<PanelFrame> frames;
    const int columns = profile.controllerColumns();
    for (int c = 0; c < profile.controllers; ++c)
        for (int top = 0; top < profile.height; top += PageRows) {
            PanelFrame frame = blankPanelFrame(profile);
            // The minimum cuts the last band when the height is not a multiple of PageRows: 20
            // rows give bands 0 to 7, 8 to 15 and 16 to 19.
            fill(profile, frame, c * columns, top, (c + 1) * columns - 1,
                 std::min(top + PageRows, profile.height) - 1);
            frames.append(frame);
        }
    return frames;
}

PanelFrame panelChecker(const PanelProfile &profile)
{
    PanelFrame frame = blankPanelFrame(profile);
    for (int y = 0; y < profile.height; ++y)
        for (int x = 0; x < profile.width; ++x)
            setPanelPixel(profile, frame, x, y, (x / CheckerSquare + y / CheckerSquare) % 2 == 0);
    return frame;
}

PanelFrame panelBorder(const PanelProfile &profile)
{
    PanelFrame frame = blankPanelFrame(profile);
    outline(profile, frame, 0, 0, profile.width - 1, profile.height - 1);
    return frame;
}

// The columns walked within one controller of columns columns, every step-th from the first, the
// last included.
QList<int> walkedColumns(int columns, int step)
{
    // With 61 columns and a step of 2 the walk ends on 60 by itself; with 64 it ends on 62, and 63
    // is added. columns must be at least 1, since constLast() needs a list that is not empty.
    QList<int> walked;
    for (int column = 0; column < columns; column += step)
        walked.append(column);
    if (walked.constLast() != columns - 1)
        walked.append(columns - 1);
    return walked;
}

QList<PanelFrame> panelWalk(const PanelProfile &profile)
{
    const int columns = profile.controllerColumns();
    int step = 2;
    // Widens the step until the whole walk fits in MaxFrames. Three controllers of 64 columns need
    // 3 * 33 = 99 frames with a step of 2, but 3 * 22 = 66 with a step of 3. First and last
    // columns stay whatever the step, so the loop ends only if those alone fit.
    while (profile.controllers * walkedColumns(columns, step).size() > MaxFrames)
        ++step;
    QList<PanelFrame> frames;
    for (int c = 0; c < profile.controllers; ++c)
        for (const int column : walkedColumns(columns, step)) {
            // A blank frame for each column, so that a single column is lit at a time.
            PanelFrame frame = blankPanelFrame(profile);
            fill(profile, frame, c * columns + column, 0, c * columns + column, profile.height - 1);
            frames.append(frame);
        }
    return frames;
}

} // namespace

QList<PanelFrame> testPatternFrames(const PanelProfile &profile, TestPattern pattern)
{
    // Compares the layout, so another profile laid out like the default panel takes this path too.
    if (profile.sameLayout(defaultPanel())) {
        QList<PanelFrame> frames;
        for (const Frame &frame : testPatternFrames(pattern))
            frames.append({frame.toByteArray()});
        return frames;
    }
    switch (pattern) {
    case TestPattern::Bytes:
        return {panelBytes(profile)};
    case TestPattern::Halves:
        return {panelHalves(profile)};
    case TestPattern::Pages:
        return panelPages(profile);
    case TestPattern::Checker:
        return {panelChecker(profile)};
    case TestPattern::Border:
        return {panelBorder(profile)};
    case TestPattern::Walk:
        return panelWalk(profile);
    }
    return {};
}
