/*
 * Holds the source text that goes out with a glyph table, as templates in which NAME stands for
 * the table's prefix. In the C text, NAME_width and NAME_text both step through a string with
 * NAME_next, look each code up with NAME_glyph and read the glyph's bytes in the layout
 * glyphTable() builds, so a change of layout must be made in both places. The arrays and the
 * NAME_ROWS, NAME_PAGES and NAME_COUNT macros have to stand ahead of this text in the generated
 * source.
 */
#include "text/glyphroutines.h"

namespace {

// Replaces every NAME, case-sensitively, so that functions, macros and arrays are renamed
// together: with the name font, NAME_text becomes font_text. Those four capitals inside any other
// word of a template would be replaced too. The text is taken by value because replace() edits it
// in place.
QString named(QString text, const QString &name)
{
    return text.replace(QLatin1String("NAME"), name);
}

} // namespace

// NAME_next turns the bytes 195, 169 into (195 & 31) << 6 | (169 & 63) = 233; what it cannot
// decode becomes 256, which no one-byte code equals, so the lookup finds nothing. Its tests of the
// following byte also stop at the closing zero. The frame is two halves of 61 columns, each of
// four 61-byte pages: pixel (70, 13) is bit 5 of byte 244 + 61 + 9 = 314. Clipping is done per
// pixel, so x and y may be negative. NAME_width keeps the furthest right edge, not the pen, which
// leaves out the last glyph's spacing.
QString cGlyphRoutines(const QString &name)
{
    // Only Latin-1 characters have glyphs: a longer UTF-8 sequence, or a stray byte, stands for a
    // character the table lacks and draws nothing, as the command line draws nothing for it.
    return named(QStringLiteral(
                     "\n"
                     "static unsigned NAME_next(const char **text)\n"
                     "{\n"
                     "\tconst unsigned char *at = (const unsigned char *)*text;\n"
                     "\tunsigned code = *at++;\n"
                     "\tif (code >= 128) {\n"
                     "\t\tif (code >= 194 && code < 196 && *at >= 128 && *at < 192)\n"
                     "\t\t\tcode = (code & 31u) << 6 | (*at++ & 63u);\n"
                     "\t\telse\n"
                     "\t\t\tcode = 256;\n"
                     "\t\twhile (*at >= 128 && *at < 192)\n"
                     "\t\t\t++at;\n"
                     "\t}\n"
                     "\t*text = (const char *)at;\n"
                     "\treturn code;\n"
                     "}\n"
                     "\n"
                     "/* The glyph of a character (advance, width, then the columns page by page), or 0. */\n"
                     "static const unsigned char *NAME_glyph(unsigned code)\n"
                     "{\n"
                     "\tunsigned i;\n"
                     "\tfor (i = 0; i < NAME_COUNT; ++i)\n"
                     "\t\tif (NAME_READ(NAME_codes + i) == code)\n"
                     "\t\t\treturn NAME_glyphs + ((unsigned)NAME_READ(NAME_starts + 2 * i) << 8 |\n"
                     "\t\t\t\tNAME_READ(NAME_starts + 2 * i + 1));\n"
                     "\treturn 0;\n"
                     "}\n"
                     "\n"
                     "/* The width in pixels of a line of UTF-8 text: to the last drawn column. */\n"
                     "int NAME_width(const char *text)\n"
                     "{\n"
                     "\tint pen = 0, right = 0;\n"
                     "\twhile (*text && *text != '\\n') {\n"
                     "\t\tconst unsigned char *glyph = NAME_glyph(NAME_next(&text));\n"
                     "\t\tif (glyph) {\n"
                     "\t\t\tif (pen + NAME_READ(glyph + 1) > right)\n"
                     "\t\t\t\tright = pen + NAME_READ(glyph + 1);\n"
                     "\t\t\tpen += NAME_READ(glyph);\n"
                     "\t\t}\n"
                     "\t}\n"
                     "\treturn right;\n"
                     "}\n"
                     "\n"
                     "/* ORs UTF-8 text into a frame, its top-left corner at (x, y), cut at the edges;\n"
                     "   each newline starts a line NAME_ROWS lower, at x again. */\n"
                     "void NAME_text(unsigned char frame[488], int x, int y, const char *text)\n"
                     "{\n"
                     "\tint pen = x;\n"
                     "\twhile (*text) {\n"
                     "\t\tconst unsigned char *glyph;\n"
                     "\t\tunsigned width, column, page, bit;\n"
                     "\t\tif (*text == '\\n') {\n"
                     "\t\t\t++text;\n"
                     "\t\t\tpen = x;\n"
                     "\t\t\ty += NAME_ROWS;\n"
                     "\t\t\tcontinue;\n"
                     "\t\t}\n"
                     "\t\tglyph = NAME_glyph(NAME_next(&text));\n"
                     "\t\tif (!glyph)\n"
                     "\t\t\tcontinue;\n"
                     "\t\twidth = NAME_READ(glyph + 1);\n"
                     "\t\tfor (column = 0; column < width; ++column) {\n"
                     "\t\t\tconst int px = pen + (int)column;\n"
                     "\t\t\tif (px < 0 || px >= 122)\n"
                     "\t\t\t\tcontinue;\n"
                     "\t\t\tfor (page = 0; page < NAME_PAGES; ++page) {\n"
                     "\t\t\t\tconst unsigned char bits = NAME_READ(glyph + 2 + page * width + column);\n"
                     "\t\t\t\tfor (bit = 0; bit < 8; ++bit) {\n"
                     "\t\t\t\t\tconst int py = y + (int)(8 * page + bit);\n"
                     "\t\t\t\t\tif ((bits >> bit & 1u) && py >= 0 && py < 32)\n"
                     "\t\t\t\t\t\tframe[244 * (px / 61) + 61 * (py / 8) + px % 61] |=\n"
                     "\t\t\t\t\t\t\t(unsigned char)(1u << (py % 8));\n"
                     "\t\t\t\t}\n"
                     "\t\t\t}\n"
                     "\t\t}\n"
                     "\t\tpen += NAME_READ(glyph);\n"
                     "\t}\n"
                     "}\n"),
                 name);
}

QString assemblerGlyphRoutine(const QString &name)
{
    return named(QStringLiteral("; NAME_char: to come\n"), name);
}
