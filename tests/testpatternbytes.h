#pragma once

#include "frames/frame.h"
#include "frames/testpattern.h"

#include <QList>

#include <functional>

// The test patterns' frames worked out from the display's memory layout, byte by byte, without the
// code that draws them: byte 244 * half + 61 * page + column holds rows 8 * page to 8 * page + 7
// of display column 61 * half + column, its lowest bit the top row.
inline QList<Frame> expectedPatternFrames(TestPattern pattern)
{
    using Rule = std::function<std::uint8_t(int frame, int half, int page, int column)>;
    const auto frames = [](int count, const Rule &rule) {
        QList<Frame> made;
        for (int n = 0; n < count; ++n) {
            Frame frame;
            for (int half = 0; half < 2; ++half)
                for (int page = 0; page < 4; ++page)
                    for (int column = 0; column < 61; ++column)
                        frame.bytes[static_cast<std::size_t>(244 * half + 61 * page + column)] =
                            rule(n, half, page, column);
            made.append(frame);
        }
        return made;
    };
    // A one-pixel line along the top and bottom rows: bit 0 of page 0, bit 7 of page 3.
    const auto topAndBottom = [](int page) -> std::uint8_t {
        return page == 0 ? 0x01 : page == 3 ? 0x80 : 0x00;
    };
    switch (pattern) {
    case TestPattern::Bytes:
        return frames(1, [](int, int half, int page, int column) {
            return std::uint8_t((244 * half + 61 * page + column) % 256);
        });
    case TestPattern::Halves:
        return frames(1, [&](int, int half, int page, int column) -> std::uint8_t {
            return half == 0 || column == 0 || column == 60 ? 0xFF : topAndBottom(page);
        });
    case TestPattern::Pages: // frame n lights bytes 61 n to 61 n + 60
        return frames(8, [](int n, int half, int page, int) -> std::uint8_t {
            return 4 * half + page == n ? 0xFF : 0x00;
        });
    case TestPattern::Checker: // rows 8 p to 8 p + 3 lit in even squares, the four below in odd ones
        return frames(1, [](int, int half, int, int column) -> std::uint8_t {
            return (61 * half + column) / 4 % 2 == 0 ? 0x0F : 0xF0;
        });
    case TestPattern::Border:
        return frames(1, [&](int, int half, int page, int column) -> std::uint8_t {
            const int x = 61 * half + column;
            return x == 0 || x == 121 ? 0xFF : topAndBottom(page);
        });
    case TestPattern::Walk: // 31 frames a half: columns 0, 2, ..., 60
        return frames(62, [](int n, int half, int, int column) -> std::uint8_t {
            return half == n / 31 && column == 2 * (n % 31) ? 0xFF : 0x00;
        });
    }
    return {};
}
