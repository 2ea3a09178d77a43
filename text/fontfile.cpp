#include "text/fontfile.h"

#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <memory>

namespace {

// The installed font file of a family, as fontconfig matches it; empty when the best match is
// another family (fontconfig always offers a fallback, which would draw something unasked for).
QString familyFile(const QString &family)
{
    FcConfig *config = FcInitLoadConfigAndFonts();
    if (!config)
        return {};
    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> configOwner(config, FcConfigDestroy);
    FcPattern *pattern = FcPatternCreate();
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> patternOwner(pattern, FcPatternDestroy);
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(config, pattern, &result);
    if (!match)
        return {};
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> matchOwner(match, FcPatternDestroy);
    QString file;
    for (int index = 0;; ++index) {
        FcChar8 *matchedFamily = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, index, &matchedFamily) != FcResultMatch)
            return {};
        if (QString::fromUtf8(reinterpret_cast<const char *>(matchedFamily))
                .compare(family, Qt::CaseInsensitive) == 0)
            break;
    }
    FcChar8 *path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = QString::fromUtf8(reinterpret_cast<const char *>(path));
    return file;
}

// Picks the strike of a bitmap font that is pixels high, or says which sizes it has.
bool selectBitmapSize(FT_Face face, int pixels, QList<int> *sizes)
{
    for (int strike = 0; strike < face->num_fixed_sizes; ++strike) {
        if (face->available_sizes[strike].height == pixels)
            return FT_Select_Size(face, strike) == 0;
        sizes->append(face->available_sizes[strike].height);
    }
    return false;
}

// One glyph, rendered, in the line's band of rows: its top is where the font's ascent puts it.
// bitmap: one byte a pixel, values 0 to levels - 1 (its coverage), or one bit a pixel.
Glyph renderedGlyph(FT_GlyphSlot slot, const FT_Bitmap &bitmap, int ascent, int rows, int threshold)
{
    Glyph glyph;
    glyph.advance = int((slot->advance.x + 32) >> 6);
    const int top = ascent - slot->bitmap_top;
    const int left = std::max(0, slot->bitmap_left);
    const int cut = std::max(0, -slot->bitmap_left);         // columns left of the pen are lost
    const int width = bitmap.buffer ? int(bitmap.width) : 0; // a glyph may come without pixels
    const int levels = std::max(2, int(bitmap.num_grays));
    glyph.columns.fill(0, std::max(0, left + width - cut));
    for (int row = 0; bitmap.buffer && row < int(bitmap.rows); ++row) {
        const int y = top + row;
        if (y < 0 || y >= rows)
            continue;
        const unsigned char *line = bitmap.buffer + qsizetype(row) * bitmap.pitch;
        for (int column = cut; column < width; ++column) {
            const bool lit = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                 ? (line[column / 8] >> (7 - column % 8) & 1) != 0
                                 : line[column] * 255 >= threshold * (levels - 1);
            if (lit)
                glyph.columns[left + column - cut] |= std::uint32_t(1) << y;
        }
    }
    while (!glyph.columns.isEmpty() && glyph.columns.constLast() == 0)
        glyph.columns.removeLast();
    // A glyph that reaches past its advance (an italic's overhang) moves the pen past its
    // columns, so that no character draws into the next one's place on the panel.
    glyph.advance = std::max(glyph.advance, int(glyph.columns.size()));
    return glyph;
}

// The glyph in the slot with its pixels as renderedGlyph() reads them: one bit or one byte a
// pixel; a font's other depths (2 or 4 bits of grey, colour) are converted to a byte. False when
// they cannot be.
bool readGlyph(FT_Library library, FT_GlyphSlot slot, int ascent, int rows, int threshold, Glyph *glyph)
{
    const FT_Bitmap &bitmap = slot->bitmap;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO || bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        *glyph = renderedGlyph(slot, bitmap, ascent, rows, threshold);
        return true;
    }
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    const bool ok = FT_Bitmap_Convert(library, &bitmap, &converted, 1) == 0;
    if (ok)
        *glyph = renderedGlyph(slot, converted, ascent, rows, threshold);
    FT_Bitmap_Done(library, &converted);
    return ok;
}

} // namespace

FontFile readFont(const QString &fileOrFamily, int pixels, int threshold, const QList<char32_t> &wanted)
{
    FontFile read;
    const QFileInfo info(fileOrFamily);
    if (info.exists()) {
        read.file = fileOrFamily;
    } else if (!fileOrFamily.contains(QLatin1Char('/'))) {
        read.file = familyFile(fileOrFamily);
        if (read.file.isEmpty())
            return {FontError::FamilyNotFound, {}, {}, {}};
    } else {
        return {FontError::Unreadable, {}, fileOrFamily, {}};
    }
    const QFileInfo file(read.file);
    if (!file.isFile() || !file.isReadable()) {
        read.error = FontError::Unreadable;
        return read;
    }
    if (file.size() > MaxFontFileBytes) {
        read.error = FontError::TooLarge;
        return read;
    }

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        read.error = FontError::NotAFont;
        return read;
    }
    const std::unique_ptr<std::remove_pointer_t<FT_Library>, decltype(&FT_Done_FreeType)> libraryOwner(
        library, FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(library, QFile::encodeName(read.file).constData(), 0, &face) != 0) {
        read.error = FontError::NotAFont;
        return read;
    }
    const std::unique_ptr<std::remove_pointer_t<FT_Face>, decltype(&FT_Done_Face)> faceOwner(face,
                                                                                             FT_Done_Face);

    const bool scalable = FT_IS_SCALABLE(face);
    if (scalable ? FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0
                 : !selectBitmapSize(face, pixels, &read.bitmapSizes)) {
        read.error = scalable ? FontError::NotAFont : FontError::SizeUnavailable;
        return read;
    }
    // The line is as high as asked; the ascent puts the baseline where the font has it, within it.
    const int ascent = std::clamp(int((face->size->metrics.ascender + 32) >> 6), 0, pixels);
    read.font.rows = pixels;
    for (const char32_t code : wanted) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || read.font.glyphs.contains(code))
            continue;
        Glyph glyph;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face->glyph, scalable ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0 ||
            !readGlyph(library, face->glyph, ascent, pixels, threshold, &glyph))
            return {FontError::NotAFont, {}, read.file, {}}; // a glyph it cannot draw: the file is damaged
        read.font.glyphs.insert(code, glyph);
    }
    return read;
}
