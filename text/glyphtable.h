#pragma once

#include "export/exporttext.h"
#include "frames/panelprofile.h"
#include "text/glyphfont.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The glyphs of chosen characters in the panel's layout, for firmware: one table of bytes, and
// where each character's glyph begins in it.
//
// Each glyph is its advance (columns from its pen to the next one's, spacing included), its drawn
// width w (at most the advance), then for each page (8-row band) the font's height spans, from the
// top, the w bytes of its columns, bit 0 the band's top row.
struct GlyphTable {
    int rows = 8;      // the font's line height
    int pages = 1;     // bands of 8 rows a glyph spans
    QList<int> codes;  // the characters' Latin-1 codes, increasing
    QList<int> starts; // where each glyph begins in bytes
    QByteArray bytes;
};

// Why a font's glyphs do not fit a table: the table stores an advance and a width in a byte each,
// and where each glyph begins in two.
enum class GlyphTableError {
    None,
    AdvanceTooLarge, // a glyph's advance is past MaxTableAdvance
    TooManyBytes,    // the glyphs take more than MaxTableGlyphBytes
};

inline constexpr int MaxTableAdvance = 255; // a glyph's width is at most its advance
inline constexpr int MaxTableGlyphBytes = 65536;

struct GlyphTableProblem {
    GlyphTableError error = GlyphTableError::None;
    char32_t character = 0; // with AdvanceTooLarge: the first such; with TooManyBytes: the first past
    qint64 value = 0;       // its advance, or the bytes the glyphs take
};

// Whether the characters' glyphs (as glyphTable() takes them) fit a table, so that the routines
// that read it draw what layText() draws; else the first that does not.
GlyphTableProblem glyphTableProblem(const GlyphFont &font, const QList<char32_t> &characters);

// The table of the characters (Latin-1 codes; each must have a glyph in the font, and
// glyphTableProblem() must find none), in increasing code order, each once.
GlyphTable glyphTable(const GlyphFont &font, const QList<char32_t> &characters);

// The source text of a glyph table in a preset's language, with the settings' delimiters: the
// banner with the table's size, the glyphs, the codes and starts and, for C, NAME_text and
// NAME_width; for the assembler, NAME_char; BASIC gets the tables only.
QString glyphTableText(ExportPreset preset, const ExportSettings &settings, const QString &name,
                       const GlyphTable &table);

// Why a panel takes no glyph table (its bytes are rows, its top bit is 7, or a set bit is unlit),
// or nothing when it takes one.
QString glyphTableRefusal(const PanelProfile &panel);

// The same text for a panel that takes a glyph table: the panel's constants follow the listing,
// and for C, NAME_BYTE(x, y) gives the byte of a pixel in the panel's layout, which NAME_text
// writes into a frame of NAME_FRAME_BYTES bytes.
QString glyphTableText(ExportPreset preset, const ExportSettings &settings, const QString &name,
                       const GlyphTable &table, const PanelProfile &panel);

// The bytes the firmware stores for a table: the glyphs, a byte for each code and two for each start.
int glyphTableBytes(const GlyphTable &table);
