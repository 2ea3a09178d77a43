/*
 * Turns the built-in glyph records into a GlyphFont, copying only the columns in use.
 */
#include "text/glyphfont.h"

#include "text/embeddedfont.h"

GlyphFont embeddedFont()
{
    GlyphFont font;
    font.rows = EmbeddedFontRows;
    for (const EmbeddedGlyph &embedded : embeddedFontGlyphs()) {
        Glyph glyph;
        // A glyph 5 columns wide moves the pen 6.
        glyph.advance = embedded.width + EmbeddedFontSpacing;
        for (int column = 0; column < embedded.width; ++column)
            glyph.columns.append(embedded.columns[column]);
        font.glyphs.insert(embedded.code, glyph);
    }
    return font;
}
