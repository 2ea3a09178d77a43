#pragma once

#include "text/glyphfont.h"

#include <QList>
#include <QString>

// Why a font could not be used.
enum class FontError {
    None,
    FamilyNotFound,   // no font of that family on the machine
    Unreadable,       // the file cannot be read (missing, a folder, no permission)
    TooLarge,         // the file is larger than any font we read
    NotAFont,         // the font library refused the file: damaged, or no font format it knows
    SizeUnavailable,  // a bitmap font without a strike of that size, or several and none asked for
    SizeNeeded,       // an outline font, and no size asked for
    UnpackedTooLarge, // a compressed font that unpacks to more than MaxFontFileBytes
    GlyphTooComplex,  // a glyph of more outline points, or of components nested deeper, than we draw
    GlyphTooLarge,    // a glyph that covers more pixels at that size than any character needs
};

// A font read for the panel, or why not.
struct FontFile {
    FontError error = FontError::None;
    GlyphFont font;
    QString file;           // the file read, also when a family was named
    QList<int> bitmapSizes; // with SizeUnavailable: the sizes the bitmap font has
    char32_t character = 0; // with GlyphTooComplex and GlyphTooLarge: the character refused
};

// The largest font file read: far more than a font of Latin letters needs, a bound on what a
// damaged or hostile file can make the font library hold.
inline constexpr qint64 MaxFontFileBytes = 32 * 1024 * 1024;

// What one glyph may cost, checked before it is loaded or rendered, so that reading a font stays
// within the budget of reading a picture whatever the file says. The outline points of a glyph
// with its components (each component counts as a point too): the most complex letters of real
// fonts have some hundreds. Components within components: real fonts nest two or three deep.
inline constexpr int MaxGlyphOutlinePoints = 8000;
inline constexpr int MaxGlyphComponentDepth = 8;
// The pixels a glyph may cover at the chosen size, before it is cut to the line: each side, and
// in all. Real glyphs cover some line heights at most, and the widest ligatures a few thousand.
inline constexpr int MaxGlyphSide = 1024;
inline constexpr qint64 MaxGlyphPixels = 256 * 256;

// Reads the glyphs of the wanted characters from a font file (TrueType, OpenType, BDF, PCF and
// the other formats FreeType knows) or, when no file has that name, from the installed font of
// that family, as the desktop finds it. pixels: the line's height, 1 to 32 (for a bitmap font,
// one of its sizes); an outline font is rendered in grey and a pixel is lit where the grey covers
// at least threshold / 255 of it (1 to 255). Characters the font lacks are left out. pixels 0: the
// size of a bitmap font that has one. A font compressed with gzip (a .pcf.gz) is unpacked here,
// within MaxFontFileBytes. Advances are kept within 0 to MaxGlyphSide.
FontFile readFont(const QString &fileOrFamily, int pixels, int threshold, const QList<char32_t> &wanted);
