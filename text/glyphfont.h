#pragma once

#include <QHash>
#include <QList>

#include <cstdint>

// One character of a font as the panel shows it: columns of lit pixels from the pen, and how far
// the pen then moves.
struct Glyph {
    int advance = 0;              // columns from this glyph's pen to the next one's, spacing included
    QList<std::uint32_t> columns; // drawn columns from the pen on, bit 0 the line's top row
    friend bool operator==(const Glyph &, const Glyph &) = default;
};

// A font laid out for the panel: every glyph in a band of rows as high as a line.
struct GlyphFont {
    int rows = 8; // the height of a line, 1 to 32
    QHash<char32_t, Glyph> glyphs;

    const Glyph *glyph(char32_t code) const
    {
        const auto found = glyphs.constFind(code);
        return found == glyphs.cend() ? nullptr : &*found;
    }
};

// The most rows a font may have: the panel's height.
inline constexpr int MaxFontRows = 32;

// The font of our own design, 8 rows high: printable ASCII and the Latin-1 letters and signs
// French needs. The same bytes on every machine.
GlyphFont embeddedFont();
