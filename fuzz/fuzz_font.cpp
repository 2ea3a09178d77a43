// The font reader on any file: a file is refused with a reason or read into glyphs that keep
// within the line's rows, whose advance covers their columns, for printable ASCII.
//
// Input: 1 byte, the line's height (its value modulo 32, plus 1), then the font file itself,
// handed to FreeType as a file, as --font gives it.
#include "fuzz/fuzzsupport.h"
#include "text/fontfile.h"

#include <QTemporaryFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int pixels = data[0] % MaxFontRows + 1;
    QTemporaryFile file;
    if (!file.open() ||
        file.write(reinterpret_cast<const char *>(data) + 1, qint64(size) - 1) != qint64(size) - 1)
        return 0;
    file.close();
    QList<char32_t> ascii;
    for (char32_t code = U' '; code <= U'~'; ++code)
        ascii.append(code);
    const FontFile read = readFont(file.fileName(), pixels, 128, ascii);
    if (read.error != FontError::None) {
        fuzzCheck(read.font.glyphs.isEmpty(), "a refused font has no glyphs");
        return 0;
    }
    fuzzCheck(read.font.rows == pixels, "the line is as high as asked");
    const std::uint32_t outside = pixels == 32 ? 0 : ~((std::uint32_t(1) << pixels) - 1);
    for (const Glyph &glyph : read.font.glyphs) {
        fuzzCheck(qsizetype(glyph.advance) >= glyph.columns.size(), "the advance covers the glyph's columns");
        for (const std::uint32_t column : glyph.columns)
            fuzzCheck((column & outside) == 0, "a glyph keeps within the line's rows");
    }
    return 0;
}
