#include "text/fontfile.h"

#include "text/fontfamilies.h"
#include "text/outlinecosts.h"

#include <QFile>
#include <QFileInfo>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include <zlib.h>

#include <algorithm>
#include <memory>

namespace {

// The first bytes of the compressed forms FreeType would otherwise unpack by itself, unbounded.
const QByteArray GzipMagic = QByteArrayLiteral("\x1F\x8B");
const QByteArray CompressMagic = QByteArrayLiteral("\x1F\x9D");
const QByteArray Bzip2Magic = QByteArrayLiteral("BZh");

bool compressed(const QByteArray &bytes)
{
    return bytes.startsWith(GzipMagic) || bytes.startsWith(CompressMagic) || bytes.startsWith(Bzip2Magic);
}

// A gzip stream unpacked whole, or nothing when it is damaged or unpacks past MaxFontFileBytes
// (*tooLarge then says so). Unpacked in memory, a font's tables are read in any order at no cost.
std::optional<QByteArray> gunzipped(const QByteArray &packed, bool *tooLarge)
{
    z_stream stream{};
    constexpr int GzipWindow = 16 + MAX_WBITS;
    if (inflateInit2(&stream, GzipWindow) != Z_OK)
        return std::nullopt;
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> owner(&stream, inflateEnd);
    QByteArray unpacked;
    constexpr qsizetype Piece = 256 * 1024;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    for (;;) {
        if (unpacked.size() >= MaxFontFileBytes + 1) {
            *tooLarge = true;
            return std::nullopt;
        }
        const qsizetype had = unpacked.size();
        const qsizetype room = std::min(Piece, MaxFontFileBytes + 1 - had);
        // Grown by hand: QByteArray's own growth would double past the limit, holding up to
        // twice the largest font allowed.
        if (had + room > unpacked.capacity())
            unpacked.reserve(std::min(std::max(2 * unpacked.capacity(), had + room), MaxFontFileBytes + 1));
        unpacked.resize(had + room);
        stream.next_out = reinterpret_cast<Bytef *>(unpacked.data() + had);
        stream.avail_out = uInt(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        unpacked.resize(had + room - qsizetype(stream.avail_out));
        if (status == Z_STREAM_END)
            break;
        if (status != Z_OK)
            return std::nullopt;
    }
    if (unpacked.size() > MaxFontFileBytes) {
        *tooLarge = true;
        return std::nullopt;
    }
    return unpacked;
}

// Picks the strike of a bitmap font that is *pixels high (0: its only one, if a line can be that
// high; *pixels is then set to it), or says which sizes it has.
bool selectBitmapSize(FT_Face face, int *pixels, QList<int> *sizes)
{
    if (*pixels == 0 && face->num_fixed_sizes == 1 && face->available_sizes[0].height <= MaxFontRows)
        *pixels = face->available_sizes[0].height;
    for (int strike = 0; strike < face->num_fixed_sizes; ++strike) {
        if (*pixels > 0 && face->available_sizes[strike].height == *pixels)
            return FT_Select_Size(face, strike) == 0;
        sizes->append(face->available_sizes[strike].height);
    }
    return false;
}

// How far the pen moves, in whole pixels, kept within 0 to MaxGlyphSide: the font's value may be
// anything, and a wrapped one would draw far off the line.
int advanceOf(FT_Pos advance)
{
    return int(std::clamp<FT_Pos>((advance + 32) / 64, 0, MaxGlyphSide));
}

// One glyph, rendered, in the line's band of rows: its top is where the font's ascent puts it.
// bitmap: one byte a pixel, values 0 to levels - 1 (its coverage), or one bit a pixel.
Glyph renderedGlyph(FT_GlyphSlot slot, const FT_Bitmap &bitmap, int ascent, int rows, int threshold)
{
    Glyph glyph;
    glyph.advance = advanceOf(slot->advance.x);
    const qint64 top = qint64(ascent) - slot->bitmap_top;
    const int left = std::clamp(slot->bitmap_left, 0, MaxGlyphSide);
    const int cut = std::max(0, -slot->bitmap_left);         // columns left of the pen are lost
    const int width = bitmap.buffer ? int(bitmap.width) : 0; // a glyph may come without pixels
    const int levels = std::max(2, int(bitmap.num_grays));
    glyph.columns.fill(0, std::max(0, left + width - cut));
    for (int row = 0; bitmap.buffer && row < int(bitmap.rows); ++row) {
        const qint64 y = qint64(top) + row;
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

bool withinPixelLimits(qint64 width, qint64 height)
{
    return width <= MaxGlyphSide && height <= MaxGlyphSide && width * height <= MaxGlyphPixels;
}

// Whether the loaded glyph covers no more pixels than a glyph may: an outline measured before it
// is rendered, a bitmap as loaded.
bool withinPixelLimits(FT_GlyphSlot slot)
{
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return withinPixelLimits(slot->bitmap.width, slot->bitmap.rows);
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const auto pixels = [](FT_Pos from, FT_Pos to) { return ((qint64(to) + 63) >> 6) - (qint64(from) >> 6); };
    return withinPixelLimits(pixels(box.xMin, box.xMax), pixels(box.yMin, box.yMax));
}

// Outlines that the glyph tables did not measure (CFF's): their points, counted once loaded.
bool withinPointLimit(FT_GlyphSlot slot)
{
    return slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points <= MaxGlyphOutlinePoints;
}

// The bytes of a font file as the font library is given them: unpacked when gzip packs them.
FontError fontBytes(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FontError::Unreadable;
    // Read piece by piece: QIODevice::read(n) sets n bytes aside before it reads, whatever the
    // file holds. A regular file says its size, so one past the limit is refused unread.
    if (file.size() > MaxFontFileBytes)
        return FontError::TooLarge;
    bytes->clear();
    bytes->reserve(file.size());
    constexpr qint64 Piece = 256 * 1024;
    while (bytes->size() <= MaxFontFileBytes) {
        const QByteArray piece = file.read(Piece);
        if (piece.isEmpty())
            break;
        bytes->append(piece);
    }
    if (bytes->size() > MaxFontFileBytes)
        return FontError::TooLarge;
    if (bytes->startsWith(GzipMagic)) {
        bool tooLarge = false;
        const std::optional<QByteArray> unpacked = gunzipped(*bytes, &tooLarge);
        if (!unpacked)
            return tooLarge ? FontError::UnpackedTooLarge : FontError::NotAFont;
        *bytes = *unpacked;
    }
    // Packed twice, or packed another way: the font library would unpack it with no bound.
    return compressed(*bytes) ? FontError::NotAFont : FontError::None;
}

} // namespace

FontFile readFont(const QString &fileOrFamily, int pixels, int threshold, const QList<char32_t> &wanted)
{
    FontFile read;
    QList<int> familySizes;
    const QFileInfo info(fileOrFamily);
    if (info.exists()) {
        read.file = fileOrFamily;
    } else if (!fileOrFamily.contains(QLatin1Char('/'))) {
        const FamilyFont found = installedFamilyFont(fileOrFamily, pixels);
        if (found.file.isEmpty())
            return {FontError::FamilyNotFound, {}, {}, {}};
        read.file = found.file;
        familySizes = found.sizes;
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
    QByteArray bytes;
    if (read.error = fontBytes(read.file, &bytes); read.error != FontError::None)
        return read;

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        read.error = FontError::NotAFont;
        return read;
    }
    const std::unique_ptr<std::remove_pointer_t<FT_Library>, decltype(&FT_Done_FreeType)> libraryOwner(
        library, FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte *>(bytes.constData()),
                           FT_Long(bytes.size()), 0, &face) != 0) {
        read.error = FontError::NotAFont;
        return read;
    }
    const std::unique_ptr<std::remove_pointer_t<FT_Face>, decltype(&FT_Done_Face)> faceOwner(face,
                                                                                             FT_Done_Face);

    const bool scalable = FT_IS_SCALABLE(face);
    if (scalable && pixels == 0) {
        read.error = FontError::SizeNeeded;
        return read;
    }
    if (scalable ? FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0
                 : !selectBitmapSize(face, &pixels, &read.bitmapSizes)) {
        read.error = scalable ? FontError::NotAFont : FontError::SizeUnavailable;
        if (familySizes.size() > read.bitmapSizes.size())
            read.bitmapSizes = familySizes;
        return read;
    }
    // The line is as high as asked; the ascent puts the baseline where the font has it, within it.
    const int ascent = std::clamp(int((face->size->metrics.ascender + 32) >> 6), 0, pixels);
    read.font.rows = pixels;
    OutlineCosts costs(face);
    for (const char32_t code : wanted) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || read.font.glyphs.contains(code))
            continue;
        const auto refuse = [&](FontError error) {
            FontFile refused{error, {}, read.file, {}};
            refused.character = code;
            return refused;
        };
        if (!costs.withinLimits(index))
            return refuse(FontError::GlyphTooComplex);
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
            return refuse(FontError::NotAFont); // a glyph it cannot draw: the file is damaged
        if (!withinPointLimit(face->glyph))
            return refuse(FontError::GlyphTooComplex);
        if (!withinPixelLimits(face->glyph))
            return refuse(FontError::GlyphTooLarge);
        Glyph glyph;
        if (FT_Render_Glyph(face->glyph, scalable ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0 ||
            !readGlyph(library, face->glyph, ascent, pixels, threshold, &glyph))
            return refuse(FontError::NotAFont);
        read.font.glyphs.insert(code, glyph);
    }
    return read;
}
