#pragma once

#include "text/glyphfont.h"

#include <QList>
#include <QString>

// Why a font could not be used.
enum class FontError {
    None,
    FamilyNotFound,  // no font of that family on the machine
    Unreadable,      // the file cannot be read (missing, a folder, no permission)
    TooLarge,        // the file is larger than any font we read
    NotAFont,        // the font library refused the file: damaged, or no font format it knows
    SizeUnavailable, // a bitmap font without a strike of that size
};

// A font read for the panel, or why not.
struct FontFile {
    FontError error = FontError::None;
    GlyphFont font;
    QString file;           // the file read, also when a family was named
    QList<int> bitmapSizes; // with SizeUnavailable: the sizes the bitmap font has
};

// The largest font file read: far more than a font of Latin letters needs, a bound on what a
// damaged or hostile file can make the font library hold.
inline constexpr qint64 MaxFontFileBytes = 32 * 1024 * 1024;

// Reads the glyphs of the wanted characters from a font file (TrueType, OpenType, BDF, PCF and
// the other formats FreeType knows) or, when no file has that name, from the installed font of
// that family, as the desktop finds it. pixels: the line's height, 1 to 32 (for a bitmap font,
// one of its sizes); an outline font is rendered in grey and a pixel is lit where the grey covers
// at least threshold / 255 of it (1 to 255). Characters the font lacks are left out.
FontFile readFont(const QString &fileOrFamily, int pixels, int threshold, const QList<char32_t> &wanted);
