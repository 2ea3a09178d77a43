#pragma once

#include <QByteArray>
#include <QHash>

#include <optional>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H

// What loading a TrueType glyph would cost the font library, read from the font's own glyph
// tables before the glyph is loaded: its outline points with those of its components, and how
// deep its components nest. Fonts without those tables (CFF outlines, bitmaps) cost nothing here.
class OutlineCosts {
public:
    explicit OutlineCosts(FT_Face face);

    // True when the glyph, its components included, keeps within MaxGlyphOutlinePoints and
    // MaxGlyphComponentDepth.
    bool withinLimits(FT_UInt glyph);

private:
    struct Cost {
        int points = 0; // saturated just past the limit
        int depth = 0;  // levels of components below the glyph
    };
    // The glyph's cost, or none when it nests past the depth left (a cycle does, too).
    std::optional<Cost> costOf(FT_UInt glyph, int depthLeft);
    // Where the glyph's data lies in the glyph table; empty when the tables do not say.
    std::pair<qsizetype, qsizetype> span(FT_UInt glyph) const;

    QByteArray locations;
    QByteArray glyphs;
    bool longOffsets = false;
    FT_UInt glyphCount = 0;
    QHash<FT_UInt, Cost> known; // a lattice of components is walked once a glyph
};
