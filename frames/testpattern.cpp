/*
 * Builds the frames of one chosen pattern, as a list even when there is a single frame. Halves,
 * checker, border and walk are drawn by pixel coordinates, while bytes and pages write the frame's
 * byte array directly and so depend on its storage order. The outline, column and page drawings
 * only light pixels, so they count on a new Frame starting dark.
 */
#include "frames/testpattern.h"

#include <algorithm>

using namespace FrameGeometry;

namespace {

constexpr int CheckerSquare = 4;

// Lights every pixel of the rectangle's outline.
void outline(Frame &frame, int left, int top, int right, int bottom)
{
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
    // The values restart at byte 256, so the last of the 488 bytes, number 487, holds 231.
    for (int i = 0; i < Bytes; ++i)
        frame.bytes[i] = static_cast<std::uint8_t>(i % 256);
    return frame;
}

Frame halvesFrame()
{
    Frame frame;
    for (int x = 0; x < HalfWidth; ++x)
        lightColumn(frame, x);
    outline(frame, HalfWidth, 0, Width - 1, Height - 1);
    return frame;
}

QList<Frame> pageFrames()
{
    QList<Frame> frames;
    for (int half = 0; half < 2; ++half)
        for (int page = 0; page < Height / PageRows; ++page) {
            Frame frame;
            // Half 1, page 2 starts at byte 244 + 2 * 61 = 366 and fills 61 bytes, one per column.
            std::fill_n(frame.bytes.begin() + half * HalfBytes + page * HalfWidth, HalfWidth, 0xFF);
            frames.append(frame);
        }
    return frames;
}

Frame checkerFrame()
{
    Frame frame;
    // At x = 4, y = 0 the sum is 1, odd, so the pixel stays unlit. As 122 is no multiple of 4, the
    // rightmost squares are two columns wide.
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
    for (int half = 0; half < 2; ++half)
        for (int column = 0; column < HalfWidth; column += 2) {
            // A new frame for each step keeps the columns already walked from staying lit.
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
    return {};
}
