#pragma once

#include "frames/frame.h"

#include <QList>
#include <QString>

#include <cmath>
#include <cstdint>

// Animations of the kinds firmware shows, drawn pixel by pixel so that every machine makes the
// same bytes: a disc crossing the display, a line of glyph-like marks scrolling two columns a
// frame, a photo-like picture panning a column a frame under a fixed 4 x 4 ordered dithering,
// and noise, which packs worse than the frames as they are.
namespace AnimationSet {

using namespace FrameGeometry;

struct Animation {
    QString name;
    QList<Frame> frames;
};

template <typename Lit> Frame drawn(Lit lit)
{
    Frame frame;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (lit(x, y))
                frame.setLit(x, y, true);
    return frame;
}

inline QList<Frame> movingDisc(int count)
{
    QList<Frame> frames;
    for (int i = 0; i < count; ++i) {
        const double cx = 10 + 100.0 * i / std::max(count - 1, 1);
        const double cy = 16 + 8 * std::sin(i / 5.0);
        frames.append(drawn([&](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 64; }));
    }
    return frames;
}

// A small linear congruential generator: the same numbers everywhere.
struct Numbers {
    std::uint32_t state;
    std::uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

inline QList<Frame> scrollingText(int count)
{
    constexpr int Glyphs = 40, GlyphRows = 7, GlyphWidth = 6, TextLength = 60, Top = 12;
    Numbers numbers{1};
    std::uint8_t glyphs[Glyphs][GlyphRows];
    for (auto &glyph : glyphs)
        for (auto &row : glyph)
            row = std::uint8_t(numbers.next() & 0x1F);
    int text[TextLength];
    for (int &glyph : text)
        glyph = int(numbers.next() % Glyphs);
    QList<Frame> frames;
    for (int i = 0; i < count; ++i)
        frames.append(drawn([&](int x, int y) {
            const int row = y - Top, column = x + 2 * i, glyph = column / GlyphWidth;
            if (row < 0 || row >= GlyphRows || glyph >= TextLength || column % GlyphWidth == 5)
                return false;
            return ((glyphs[text[glyph]][row] >> (column % GlyphWidth)) & 1) != 0;
        }));
    return frames;
}

inline QList<Frame> panningPhoto(int count)
{
    static constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    QList<Frame> frames;
    for (int i = 0; i < count; ++i)
        frames.append(drawn([&](int x, int y) {
            const int u = x + i;
            const double grey = 128 + 60 * std::sin(u / 13.0) + 50 * std::cos(y / 7.0 + u / 29.0) +
                                20 * std::sin(u * y / 300.0);
            return grey < (Bayer[y % 4][u % 4] + 0.5) * 16;
        }));
    return frames;
}

inline QList<Frame> noise(int count)
{
    Numbers numbers{5};
    QList<Frame> frames(count);
    for (Frame &frame : frames)
        for (std::uint8_t &byte : frame.bytes)
            byte = std::uint8_t(numbers.next());
    return frames;
}

// The set, each animation count frames long (the noise, one frame).
inline QList<Animation> all(int count)
{
    return {{QStringLiteral("disc"), movingDisc(count)},
            {QStringLiteral("scroll"), scrollingText(count)},
            {QStringLiteral("pan"), panningPhoto(count)},
            {QStringLiteral("noise"), noise(1)}};
}

inline QByteArray binBytes(const QList<Frame> &frames)
{
    QByteArray bytes;
    for (const Frame &frame : frames)
        bytes += frame.toByteArray();
    return bytes;
}

} // namespace AnimationSet
