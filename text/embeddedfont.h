#pragma once

#include <cstdint>
#include <span>

// One glyph of the embedded 8-row font: its drawn columns, each a byte whose bit 0 is the top row.
struct EmbeddedGlyph {
    char16_t code;           // Latin-1 code point
    std::uint8_t width;      // columns, 1 to 7; the spaces' columns are all blank
    std::uint8_t columns[7]; // the first `width` are used, the rest are zero
};

// Every glyph of the font, by increasing code.
std::span<const EmbeddedGlyph> embeddedFontGlyphs();

// The font's blank columns between two glyphs, and its height in rows.
inline constexpr int EmbeddedFontSpacing = 1;
inline constexpr int EmbeddedFontRows = 8;
