#include "text/textlayout.h"

#include <QSet>

#include <algorithm>

using namespace FrameGeometry;

namespace {

// The characters of a line as code points: Latin-1 and beyond alike, surrogate pairs joined, a
// letter and the marks that follow it composed into one character where Unicode has it (e and
// a combining acute accent are é), since a font draws the composed letter.
QList<char32_t> codePoints(const QString &line)
{
    QList<char32_t> codes;
    for (const char32_t code : line.normalized(QString::NormalizationForm_C).toUcs4())
        codes.append(code);
    return codes;
}

// Where a line or block starts when aligned in the room it leaves free: at the start, in the
// middle (the odd pixel after it) or at the end.
int alignedStart(int free, int alignment)
{
    // A free room of 5 gives 0, 2 or 5. It is negative when the text is larger than the display:
    // -5 in the middle gives -2, so 2 pixels go past the start and 3 past the end.
    return alignment == 0 ? 0 : alignment == 1 ? free / 2 : free;
}

} // namespace

int lineWidth(const GlyphFont &font, const QString &line)
{
    int pen = 0;
    int right = 0;
    for (const char32_t code : codePoints(line)) {
        if (const Glyph *glyph = font.glyph(code)) {
            // The maximum matters when a wide glyph reaches further than a narrow one after it.
            // Two glyphs of 5 columns with an advance of 6 give 5, then 6 + 5 = 11.
            right = std::max(right, pen + int(glyph->columns.size()));
            pen += glyph->advance;
        }
    }
    return right;
}

namespace {

// Lays the lines on a display of width x height pixels, setLit(x, y) lighting a pixel on it.
template <typename SetLit>
TextFit layLines(int displayWidth, int displayHeight, const GlyphFont &font, const QStringList &lines,
                 const TextPlacement &placement, SetLit setLit)
{
    TextFit laid;
    QSet<char32_t> missing;
    for (const QString &line : lines) {
        for (const char32_t code : codePoints(line))
            if (!font.glyph(code) && !missing.contains(code)) {
                missing.insert(code);
                laid.missing += QString::fromUcs4(&code, 1);
            }
    }
    const int height = int(lines.size()) * font.rows;
    const int top = placement.y.value_or(alignedStart(displayHeight - height, int(placement.verticalAlign)));
    laid.pastTop = std::max(0, -top);
    laid.pastBottom = std::max(0, top + height - displayHeight);

    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString &line = lines.at(index);
        const int width = lineWidth(font, line);
        const int left = placement.x.value_or(alignedStart(displayWidth - width, int(placement.align)));
        laid.pastLeft = std::max(laid.pastLeft, -left);
        laid.pastRight = std::max(laid.pastRight, left + width - displayWidth);
        const int lineTop = top + int(index) * font.rows;
        int pen = left;
        for (const char32_t code : codePoints(line)) {
            const Glyph *glyph = font.glyph(code);
            if (!glyph)
                continue;
            for (qsizetype column = 0; column < glyph->columns.size(); ++column) {
                const int x = pen + int(column);
                if (x < 0 || x >= displayWidth)
                    continue;
                for (int row = 0; row < font.rows; ++row) {
                    const int y = lineTop + row;
                    if (y >= 0 && y < displayHeight && (glyph->columns.at(column) >> row & 1u))
                        setLit(x, y);
                }
            }
            pen += glyph->advance;
        }
    }
    return laid;
}

} // namespace

TextFrame layText(const GlyphFont &font, const QStringList &lines, const TextPlacement &placement)
{
    TextFrame laid;
    static_cast<TextFit &>(laid) =
        layLines(Width, Height, font, lines, placement, [&](int x, int y) { laid.frame.setLit(x, y, true); });
    if (placement.invert)
        for (std::uint8_t &byte : laid.frame.bytes)
            byte = std::uint8_t(~byte);
    return laid;
}

PanelTextFrame layText(const PanelProfile &profile, const GlyphFont &font, const QStringList &lines,
                       const TextPlacement &placement)
{
    QList<bool> lit(profile.width * profile.height, false);
    PanelTextFrame laid;
    static_cast<TextFit &>(laid) = layLines(profile.width, profile.height, font, lines, placement,
                                            [&](int x, int y) { lit[y * profile.width + x] = true; });
    laid.frame = blankPanelFrame(profile);
    for (int y = 0; y < profile.height; ++y)
        for (int x = 0; x < profile.width; ++x)
            setPanelPixel(profile, laid.frame, x, y, lit[y * profile.width + x] != placement.invert);
    return laid;
}
