/*
 * Draws frames as text by packing several pixels into each character. Both terminalPreview
 * overloads pass the size and a pixel test to one template, which walks the rows two by two and
 * uses the lit pixels as bits of an index into a table of glyphs.
 */
#include "frames/terminalpreview.h"

using namespace FrameGeometry;

namespace {

// Indexed by (upper left lit) + 2 * (upper right) + 4 * (lower left) + 8 * (lower right).
const QChar QuadrantGlyphs[] = {QChar(u' '),      QChar(u'\u2598'), QChar(u'\u259D'), QChar(u'\u2580'),
                                QChar(u'\u2596'), QChar(u'\u258C'), QChar(u'\u259E'), QChar(u'\u259B'),
                                QChar(u'\u2597'), QChar(u'\u259A'), QChar(u'\u2590'), QChar(u'\u259C'),
                                QChar(u'\u2584'), QChar(u'\u2599'), QChar(u'\u259F'), QChar(u'\u2588')};

// Draws width x height pixels, isLit(x, y) telling each, false past the edges.
template <typename IsLit> QString preview(int width, int height, IsLit isLit, PreviewCharacters characters)
{
    QString text;
    if (characters == PreviewCharacters::Quadrants) {
        // Room for each line's characters and its line break: 122 x 32 pixels need (61 + 1) * 16 =
        // 992.
        text.reserve(((width + 1) / 2 + 1) * ((height + 1) / 2));
        for (int y = 0; y < height; y += 2) {
            // Upper left and lower right lit give 1 + 8 = 9, the diagonal glyph U+259A. With an
            // odd width or height the last step asks for a pixel just past the edge.
            for (int x = 0; x < width; x += 2)
                text += QuadrantGlyphs[int(isLit(x, y)) + 2 * int(isLit(x + 1, y)) +
                                       4 * int(isLit(x, y + 1)) + 8 * int(isLit(x + 1, y + 1))];
            text += QLatin1Char('\n');
        }
        return text;
    }
    // Indexed by (upper lit) + 2 * (lower lit).
    static const QChar Unicode[] = {QChar(u' '), QChar(u'\u2580'), QChar(u'\u2584'), QChar(u'\u2588')};
    // Must keep the order of the Unicode table, as both are read with the same index: 1 is the
    // upper pixel alone, 2 the lower alone.
    static const QChar Ascii[] = {QChar(u' '), QChar(u'"'), QChar(u'.'), QChar(u'#')};
    const QChar *glyphs = characters == PreviewCharacters::Unicode ? Unicode : Ascii;
    text.reserve((width + 1) * ((height + 1) / 2));
    for (int y = 0; y < height; y += 2) {
        for (int x = 0; x < width; ++x)
            text += glyphs[int(isLit(x, y)) + 2 * int(isLit(x, y + 1))];
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace

QString terminalPreview(const Frame &frame, PreviewCharacters characters)
{
    return preview(
        Width, Height, [&](int x, int y) { return frame.isLit(x, y); }, characters);
}

QString terminalPreview(const PanelProfile &profile, QByteArrayView frame, PreviewCharacters characters)
{
    // On a panel of odd size this is called with x or y equal to the width or height, where
    // isPanelPixelLit must answer false.
    return preview(
        profile.width, profile.height, [&](int x, int y) { return isPanelPixelLit(profile, frame, x, y); },
        characters);
}

// Must round as the drawing loop does: 5 pixels make 3 quadrant characters, for x = 0, 2 and 4.
// The line break is not counted.
int previewWidth(PreviewCharacters characters, int width)
{
    return characters == PreviewCharacters::Quadrants ? (width + 1) / 2 : width;
}
