#include "text/embeddedfont.h"

#include <iterator>
#include <string_view>

// The font is drawn below as pictures, one per glyph: eight strings, row 0 first, '#' lit and '.' unlit. The
// column bytes are computed from them at compile time, so the pictures are the only place where a glyph is
// edited.
//
// Vertical scheme, the same for every glyph:
//   row 0      accents over capitals (one row), and the top of the two-row accents over lowercase letters
//   row 1      lowercase accents (second row), ascenders (b d f h k l), the dot of i j, tops of ( [ { | $ @ `
//   rows 2-6   capitals and digits, 5 rows high; a blank row 1 keeps a capital's accent apart from the letter
//   rows 3-6   lowercase x-height, 4 rows; a blank row 2 keeps a lowercase accent apart from the letter
//   row 6      baseline: the lowest row of everything that has no descender
//   row 7      descenders only: g j p q y , ; µ, the cedillas, the underscore, bottoms of ( [ { | $ @
// Widths: digits are all 4 columns so that figures keep their place when a value changes; most letters are 4,
// the wide ones (M O Q T V W X Y Z m v w) 5, and i l 1. The zero is slashed and the O one column wider, so
// that they differ even alone. The spaces are 2 blank columns, 3 with the spacing the renderer adds.

namespace {

constexpr int pictureRows = 8;
constexpr int maxWidth = 7;

// Builds one glyph from its picture. A malformed picture is not a constant expression, so it stops the build
// here.
consteval EmbeddedGlyph glyph(char16_t code, std::string_view r0, std::string_view r1, std::string_view r2,
                              std::string_view r3, std::string_view r4, std::string_view r5,
                              std::string_view r6, std::string_view r7)
{
    const std::string_view rows[pictureRows] = {r0, r1, r2, r3, r4, r5, r6, r7};
    const std::size_t width = r0.size();
    if (width < 1 || width > maxWidth)
        throw "a glyph is 1 to 7 columns wide";
    EmbeddedGlyph result{code, static_cast<std::uint8_t>(width), {}};
    for (int row = 0; row < pictureRows; ++row) {
        if (rows[row].size() != width)
            throw "every row of a picture has the glyph's width";
        for (std::size_t column = 0; column < width; ++column) {
            const char pixel = rows[row][column];
            if (pixel == '#')
                result.columns[column] |= static_cast<std::uint8_t>(1u << row);
            else if (pixel != '.')
                throw "a picture is drawn with '#' and '.' only";
        }
    }
    return result;
}

constexpr EmbeddedGlyph glyphs[] = {
    // space U+0020
    glyph(u' ', "..", "..", "..", "..", "..", "..", "..", ".."),
    // '!' U+0021
    glyph(u'!', ".", ".", "#", "#", "#", ".", "#", "."),
    // '"' U+0022
    glyph(u'"', "...", "...", "#.#", "#.#", "...", "...", "...", "..."),
    // '#' U+0023
    glyph(u'#', ".....", ".....", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", "....."),
    // '$' U+0024
    glyph(u'$', ".....", "..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."),
    // '%' U+0025
    glyph(u'%', ".....", ".....", "##..#", "##.#.", "..#..", ".#.##", "#..##", "....."),
    // '&' U+0026
    glyph(u'&', ".....", ".....", ".##..", "#..#.", ".##.#", "#..#.", ".##.#", "....."),
    // ''' U+0027
    glyph(u'\'', ".", ".", "#", "#", ".", ".", ".", "."),
    // '(' U+0028
    glyph(u'(', "..", ".#", "#.", "#.", "#.", "#.", "#.", ".#"),
    // ')' U+0029
    glyph(u')', "..", "#.", ".#", ".#", ".#", ".#", ".#", "#."),
    // '*' U+002A
    glyph(u'*', ".....", ".....", ".....", "#.#.#", ".###.", "#.#.#", ".....", "....."),
    // '+' U+002B
    glyph(u'+', ".....", ".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."),
    // ',' U+002C
    glyph(u',', "..", "..", "..", "..", "..", "..", ".#", "#."),
    // '-' U+002D
    glyph(u'-', "...", "...", "...", "...", "###", "...", "...", "..."),
    // '.' U+002E
    glyph(u'.', ".", ".", ".", ".", ".", ".", "#", "."),
    // '/' U+002F
    glyph(u'/', "...", "...", "..#", "..#", ".#.", "#..", "#..", "..."),
    // '0' U+0030
    glyph(u'0', "....", "....", ".##.", "#..#", "#.##", "##.#", ".##.", "...."),
    // '1' U+0031
    glyph(u'1', "....", "....", "..#.", ".##.", "..#.", "..#.", ".###", "...."),
    // '2' U+0032
    glyph(u'2', "....", "....", ".##.", "#..#", "..#.", ".#..", "####", "...."),
    // '3' U+0033
    glyph(u'3', "....", "....", "###.", "...#", ".##.", "...#", "###.", "...."),
    // '4' U+0034
    glyph(u'4', "....", "....", "#..#", "#..#", "####", "...#", "...#", "...."),
    // '5' U+0035
    glyph(u'5', "....", "....", "####", "#...", "###.", "...#", "###.", "...."),
    // '6' U+0036
    glyph(u'6', "....", "....", ".##.", "#...", "###.", "#..#", ".##.", "...."),
    // '7' U+0037
    glyph(u'7', "....", "....", "####", "...#", "..#.", ".#..", ".#..", "...."),
    // '8' U+0038
    glyph(u'8', "....", "....", ".##.", "#..#", ".##.", "#..#", ".##.", "...."),
    // '9' U+0039
    glyph(u'9', "....", "....", ".##.", "#..#", ".###", "...#", ".##.", "...."),
    // ':' U+003A
    glyph(u':', ".", ".", ".", "#", ".", ".", "#", "."),
    // ';' U+003B
    glyph(u';', "..", "..", "..", ".#", "..", "..", ".#", "#."),
    // '<' U+003C
    glyph(u'<', "...", "...", "..#", ".#.", "#..", ".#.", "..#", "..."),
    // '=' U+003D
    glyph(u'=', "....", "....", "....", "####", "....", "####", "....", "...."),
    // '>' U+003E
    glyph(u'>', "...", "...", "#..", ".#.", "..#", ".#.", "#..", "..."),
    // '?' U+003F
    glyph(u'?', "....", "....", ".##.", "#..#", "..#.", "....", "..#.", "...."),
    // '@' U+0040
    glyph(u'@', ".....", ".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".####"),
    // 'A' U+0041
    glyph(u'A', "....", "....", ".##.", "#..#", "####", "#..#", "#..#", "...."),
    // 'B' U+0042
    glyph(u'B', "....", "....", "###.", "#..#", "###.", "#..#", "###.", "...."),
    // 'C' U+0043
    glyph(u'C', "....", "....", ".###", "#...", "#...", "#...", ".###", "...."),
    // 'D' U+0044
    glyph(u'D', "....", "....", "###.", "#..#", "#..#", "#..#", "###.", "...."),
    // 'E' U+0045
    glyph(u'E', "....", "....", "####", "#...", "###.", "#...", "####", "...."),
    // 'F' U+0046
    glyph(u'F', "....", "....", "####", "#...", "###.", "#...", "#...", "...."),
    // 'G' U+0047
    glyph(u'G', "....", "....", ".###", "#...", "#.##", "#..#", ".###", "...."),
    // 'H' U+0048
    glyph(u'H', "....", "....", "#..#", "#..#", "####", "#..#", "#..#", "...."),
    // 'I' U+0049
    glyph(u'I', "...", "...", "###", ".#.", ".#.", ".#.", "###", "..."),
    // 'J' U+004A
    glyph(u'J', "....", "....", "...#", "...#", "...#", "#..#", ".##.", "...."),
    // 'K' U+004B
    glyph(u'K', "....", "....", "#..#", "#.#.", "##..", "#.#.", "#..#", "...."),
    // 'L' U+004C
    glyph(u'L', "...", "...", "#..", "#..", "#..", "#..", "###", "..."),
    // 'M' U+004D
    glyph(u'M', ".....", ".....", "#...#", "##.##", "#.#.#", "#...#", "#...#", "....."),
    // 'N' U+004E
    glyph(u'N', "....", "....", "#..#", "##.#", "#.##", "#..#", "#..#", "...."),
    // 'O' U+004F
    glyph(u'O', ".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###.", "....."),
    // 'P' U+0050
    glyph(u'P', "....", "....", "###.", "#..#", "###.", "#...", "#...", "...."),
    // 'Q' U+0051
    glyph(u'Q', ".....", ".....", ".###.", "#...#", "#...#", "#..#.", ".##.#", "....."),
    // 'R' U+0052
    glyph(u'R', "....", "....", "###.", "#..#", "###.", "#.#.", "#..#", "...."),
    // 'S' U+0053
    glyph(u'S', "....", "....", ".###", "#...", ".##.", "...#", "###.", "...."),
    // 'T' U+0054
    glyph(u'T', ".....", ".....", "#####", "..#..", "..#..", "..#..", "..#..", "....."),
    // 'U' U+0055
    glyph(u'U', "....", "....", "#..#", "#..#", "#..#", "#..#", ".##.", "...."),
    // 'V' U+0056
    glyph(u'V', ".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#..", "....."),
    // 'W' U+0057
    glyph(u'W', ".....", ".....", "#...#", "#...#", "#.#.#", "##.##", "#...#", "....."),
    // 'X' U+0058
    glyph(u'X', ".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "....."),
    // 'Y' U+0059
    glyph(u'Y', ".....", ".....", "#...#", ".#.#.", "..#..", "..#..", "..#..", "....."),
    // 'Z' U+005A
    glyph(u'Z', ".....", ".....", "#####", "...#.", "..#..", ".#...", "#####", "....."),
    // '[' U+005B
    glyph(u'[', "..", "##", "#.", "#.", "#.", "#.", "#.", "##"),
    // '\' U+005C
    glyph(u'\\', "...", "...", "#..", "#..", ".#.", "..#", "..#", "..."),
    // ']' U+005D
    glyph(u']', "..", "##", ".#", ".#", ".#", ".#", ".#", "##"),
    // '^' U+005E
    glyph(u'^', "...", "...", ".#.", "#.#", "...", "...", "...", "..."),
    // '_' U+005F
    glyph(u'_', "....", "....", "....", "....", "....", "....", "....", "####"),
    // '`' U+0060
    glyph(u'`', "..", "#.", ".#", "..", "..", "..", "..", ".."),
    // 'a' U+0061
    glyph(u'a', "....", "....", "....", ".###", "#..#", "#..#", ".###", "...."),
    // 'b' U+0062
    glyph(u'b', "....", "#...", "#...", "###.", "#..#", "#..#", "###.", "...."),
    // 'c' U+0063
    glyph(u'c', "...", "...", "...", ".##", "#..", "#..", ".##", "..."),
    // 'd' U+0064
    glyph(u'd', "....", "...#", "...#", ".###", "#..#", "#..#", ".###", "...."),
    // 'e' U+0065
    glyph(u'e', "....", "....", "....", ".##.", "####", "#...", ".###", "...."),
    // 'f' U+0066
    glyph(u'f', "...", "..#", ".#.", "###", ".#.", ".#.", ".#.", "..."),
    // 'g' U+0067
    glyph(u'g', "....", "....", "....", ".###", "#..#", ".###", "...#", "###."),
    // 'h' U+0068
    glyph(u'h', "....", "#...", "#...", "###.", "#..#", "#..#", "#..#", "...."),
    // 'i' U+0069
    glyph(u'i', ".", "#", ".", "#", "#", "#", "#", "."),
    // 'j' U+006A
    glyph(u'j', "...", "..#", "...", "..#", "..#", "..#", "..#", "##."),
    // 'k' U+006B
    glyph(u'k', "....", "#...", "#...", "#..#", "#.#.", "###.", "#..#", "...."),
    // 'l' U+006C
    glyph(u'l', ".", "#", "#", "#", "#", "#", "#", "."),
    // 'm' U+006D
    glyph(u'm', ".....", ".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "....."),
    // 'n' U+006E
    glyph(u'n', "....", "....", "....", "###.", "#..#", "#..#", "#..#", "...."),
    // 'o' U+006F
    glyph(u'o', "....", "....", "....", ".##.", "#..#", "#..#", ".##.", "...."),
    // 'p' U+0070
    glyph(u'p', "....", "....", "....", "###.", "#..#", "#..#", "###.", "#..."),
    // 'q' U+0071
    glyph(u'q', "....", "....", "....", ".###", "#..#", "#..#", ".###", "...#"),
    // 'r' U+0072
    glyph(u'r', "...", "...", "...", "#.#", "##.", "#..", "#..", "..."),
    // 's' U+0073
    glyph(u's', "....", "....", "....", ".###", "##..", "..##", "###.", "...."),
    // 't' U+0074
    glyph(u't', "...", "...", ".#.", "###", ".#.", ".#.", "..#", "..."),
    // 'u' U+0075
    glyph(u'u', "....", "....", "....", "#..#", "#..#", "#..#", ".###", "...."),
    // 'v' U+0076
    glyph(u'v', ".....", ".....", ".....", "#...#", "#...#", ".#.#.", "..#..", "....."),
    // 'w' U+0077
    glyph(u'w', ".....", ".....", ".....", "#...#", "#.#.#", "#.#.#", ".#.#.", "....."),
    // 'x' U+0078
    glyph(u'x', "....", "....", "....", "#..#", ".##.", ".##.", "#..#", "...."),
    // 'y' U+0079
    glyph(u'y', "....", "....", "....", "#..#", "#..#", ".###", "...#", "###."),
    // 'z' U+007A
    glyph(u'z', "....", "....", "....", "####", "..#.", ".#..", "####", "...."),
    // '{' U+007B
    glyph(u'{', "...", ".##", ".#.", ".#.", "#..", ".#.", ".#.", ".##"),
    // '|' U+007C
    glyph(u'|', ".", "#", "#", "#", "#", "#", "#", "#"),
    // '}' U+007D
    glyph(u'}', "...", "##.", ".#.", ".#.", "..#", ".#.", ".#.", "##."),
    // '~' U+007E
    glyph(u'~', "....", "....", "....", ".#.#", "#.#.", "....", "....", "...."),
    // no-break space U+00A0
    glyph(u'\xA0', "..", "..", "..", "..", "..", "..", "..", ".."),
    // '«' U+00AB
    glyph(u'\xAB', "....", "....", "....", ".#.#", "#.#.", ".#.#", "....", "...."),
    // '°' U+00B0
    glyph(u'\xB0', "...", "...", ".#.", "#.#", ".#.", "...", "...", "..."),
    // '±' U+00B1
    glyph(u'\xB1', ".....", ".....", "..#..", "#####", "..#..", ".....", "#####", "....."),
    // 'µ' U+00B5
    glyph(u'\xB5', "....", "....", "....", "#..#", "#..#", "#..#", "####", "#..."),
    // '»' U+00BB
    glyph(u'\xBB', "....", "....", "....", "#.#.", ".#.#", "#.#.", "....", "...."),
    // 'À' U+00C0
    glyph(u'\xC0', ".#..", "....", ".##.", "#..#", "####", "#..#", "#..#", "...."),
    // 'Â' U+00C2
    glyph(u'\xC2', ".##.", "....", ".##.", "#..#", "####", "#..#", "#..#", "...."),
    // 'Ç' U+00C7
    glyph(u'\xC7', "....", "....", ".###", "#...", "#...", "#...", ".###", "..#."),
    // 'È' U+00C8
    glyph(u'\xC8', ".#..", "....", "####", "#...", "###.", "#...", "####", "...."),
    // 'É' U+00C9
    glyph(u'\xC9', "..#.", "....", "####", "#...", "###.", "#...", "####", "...."),
    // 'Ê' U+00CA
    glyph(u'\xCA', ".##.", "....", "####", "#...", "###.", "#...", "####", "...."),
    // 'Ë' U+00CB
    glyph(u'\xCB', "#..#", "....", "####", "#...", "###.", "#...", "####", "...."),
    // 'Î' U+00CE
    glyph(u'\xCE', "###", "...", "###", ".#.", ".#.", ".#.", "###", "..."),
    // 'Ï' U+00CF
    glyph(u'\xCF', "#.#", "...", "###", ".#.", ".#.", ".#.", "###", "..."),
    // 'Ô' U+00D4
    glyph(u'\xD4', ".###.", ".....", ".###.", "#...#", "#...#", "#...#", ".###.", "....."),
    // 'Ù' U+00D9
    glyph(u'\xD9', ".#..", "....", "#..#", "#..#", "#..#", "#..#", ".##.", "...."),
    // 'Û' U+00DB
    glyph(u'\xDB', ".##.", "....", "#..#", "#..#", "#..#", "#..#", ".##.", "...."),
    // 'Ü' U+00DC
    glyph(u'\xDC', "#..#", "....", "#..#", "#..#", "#..#", "#..#", ".##.", "...."),
    // 'à' U+00E0
    glyph(u'\xE0', ".#..", "..#.", "....", ".###", "#..#", "#..#", ".###", "...."),
    // 'â' U+00E2
    glyph(u'\xE2', ".##.", "#..#", "....", ".###", "#..#", "#..#", ".###", "...."),
    // 'ç' U+00E7
    glyph(u'\xE7', "...", "...", "...", ".##", "#..", "#..", ".##", ".#."),
    // 'è' U+00E8
    glyph(u'\xE8', ".#..", "..#.", "....", ".##.", "####", "#...", ".###", "...."),
    // 'é' U+00E9
    glyph(u'\xE9', "..#.", ".#..", "....", ".##.", "####", "#...", ".###", "...."),
    // 'ê' U+00EA
    glyph(u'\xEA', ".##.", "#..#", "....", ".##.", "####", "#...", ".###", "...."),
    // 'ë' U+00EB
    glyph(u'\xEB', "....", "#..#", "....", ".##.", "####", "#...", ".###", "...."),
    // 'î' U+00EE
    glyph(u'\xEE', ".#.", "#.#", "...", ".#.", ".#.", ".#.", ".#.", "..."),
    // 'ï' U+00EF
    glyph(u'\xEF', "...", "#.#", "...", ".#.", ".#.", ".#.", ".#.", "..."),
    // 'ô' U+00F4
    glyph(u'\xF4', ".##.", "#..#", "....", ".##.", "#..#", "#..#", ".##.", "...."),
    // 'ù' U+00F9
    glyph(u'\xF9', ".#..", "..#.", "....", "#..#", "#..#", "#..#", ".###", "...."),
    // 'û' U+00FB
    glyph(u'\xFB', ".##.", "#..#", "....", "#..#", "#..#", "#..#", ".###", "...."),
    // 'ü' U+00FC
    glyph(u'\xFC', "....", "#..#", "....", "#..#", "#..#", "#..#", ".###", "...."),
};

constexpr bool isSpace(char16_t code)
{
    return code == u' ' || code == u'\xA0';
}

// The lookup relies on the order, so a glyph added at the wrong place must not build.
constexpr bool codesIncrease()
{
    for (std::size_t i = 1; i < std::size(glyphs); ++i) {
        if (glyphs[i - 1].code >= glyphs[i].code)
            return false;
    }
    return true;
}

constexpr const EmbeddedGlyph *find(char16_t code)
{
    for (const EmbeddedGlyph &g : glyphs) {
        if (g.code == code)
            return &g;
    }
    return nullptr;
}

// Text of the UI may use any printable ASCII character; a hole would show as a missing letter on the device.
constexpr bool coversAscii()
{
    for (char16_t code = u' '; code <= u'~'; ++code) {
        if (!find(code))
            return false;
    }
    return true;
}

// The renderer adds the spacing itself: a blank first or last column would double it, and a lit space would
// show. Digits are exempt: the narrow 1 is padded to the common digit width on purpose.
constexpr bool edgesAreDrawn()
{
    for (const EmbeddedGlyph &g : glyphs) {
        if (g.code >= u'0' && g.code <= u'9')
            continue;
        const bool blank = g.columns[0] == 0 && g.columns[g.width - 1] == 0;
        if (isSpace(g.code) ? !blank : (g.columns[0] == 0 || g.columns[g.width - 1] == 0))
            return false;
    }
    return true;
}

// Rows lit anywhere in the glyph of `code`, as a mask of bits.
constexpr unsigned rowsOf(char16_t code)
{
    unsigned mask = 0;
    const EmbeddedGlyph *g = find(code);
    for (int column = 0; column < g->width; ++column)
        mask |= g->columns[column];
    return mask;
}

// Capitals and digits sit exactly on rows 2-6: row 0 takes the accent of É È Ê Ë À Â Î Ï Ô Ù Û Ü, row 1 stays
// blank.
constexpr bool capitalsAndDigitsFitTheScheme()
{
    constexpr unsigned capitalRows = 0b0111'1100;
    for (char16_t code = u'A'; code <= u'Z'; ++code) {
        if (rowsOf(code) != capitalRows)
            return false;
    }
    for (char16_t code = u'0'; code <= u'9'; ++code) {
        if (rowsOf(code) != capitalRows || find(code)->width != find(u'0')->width)
            return false;
    }
    return true;
}

// Only descenders may reach row 7, or the line below would touch ordinary letters.
constexpr bool onlyDescendersUseRow7()
{
    constexpr std::u16string_view descenders = u"gjpqy,;_()[]{}|@$\xB5\xE7\xC7";
    for (const EmbeddedGlyph &g : glyphs) {
        if ((rowsOf(g.code) & 0x80u) && descenders.find(g.code) == std::u16string_view::npos)
            return false;
    }
    return true;
}

static_assert(codesIncrease(), "glyphs are sorted by strictly increasing code");
static_assert(coversAscii(), "every printable ASCII character has a glyph");
static_assert(std::size(glyphs) == 95 + 32, "printable ASCII plus the 32 Latin-1 glyphs");
static_assert(edgesAreDrawn(), "no glyph but the spaces starts or ends with a blank column");
static_assert(capitalsAndDigitsFitTheScheme(), "capitals and digits fill rows 2-6; digits share one width");
static_assert(onlyDescendersUseRow7(), "row 7 is for descenders");

} // namespace

std::span<const EmbeddedGlyph> embeddedFontGlyphs()
{
    return glyphs;
}
