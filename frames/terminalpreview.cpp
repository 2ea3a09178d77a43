/*
 * Draws a frame as lines of text by packing several pixels into each character. Every pixel of a
 * cell adds its own power of two to an index, which picks the glyph from a table whose order must
 * match those weights. Half blocks and ASCII share one loop and differ only in the table;
 * quadrants also halve the width and have a loop of their own.
 */
#include "frames/terminalpreview.h"

using namespace FrameGeometry;

namespace {

// Indexed by (upper left lit) + 2 * (upper right) + 4 * (lower left) + 8 * (lower right).
const QChar QuadrantGlyphs[] = {QChar(u' '),      QChar(u'\u2598'), QChar(u'\u259D'), QChar(u'\u2580'),
                                QChar(u'\u2596'), QChar(u'\u258C'), QChar(u'\u259E'), QChar(u'\u259B'),
                                QChar(u'\u2597'), QChar(u'\u259A'), QChar(u'\u2590'), QChar(u'\u259C'),
                                QChar(u'\u2584'), QChar(u'\u2599'), QChar(u'\u259F'), QChar(u'\u2588')};

QString quadrantPreview(const Frame &frame)
{
    QString text;
    text.reserve((Width / 2 + 1) * Height / 2);
    for (int y = 0; y < Height; y += 2) {
        // Steps of two rely on an even width and height, which keep x + 1 and y + 1 inside the
        // frame. Upper left and lower right lit give 1 + 8 = 9, the glyph U+259A.
        for (int x = 0; x < Width; x += 2)
            text += QuadrantGlyphs[int(frame.isLit(x, y)) + 2 * int(frame.isLit(x + 1, y)) +
                                   4 * int(frame.isLit(x, y + 1)) + 8 * int(frame.isLit(x + 1, y + 1))];
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace

QString terminalPreview(const Frame &frame, PreviewCharacters characters)
{
    if (characters == PreviewCharacters::Quadrants)
        return quadrantPreview(frame);
    // Indexed by (upper lit) + 2 * (lower lit).
    static const QChar Unicode[] = {QChar(u' '), QChar(u'\u2580'), QChar(u'\u2584'), QChar(u'\u2588')};
    static const QChar Ascii[] = {QChar(u' '), QChar(u'"'), QChar(u'.'), QChar(u'#')};
    const QChar *glyphs = characters == PreviewCharacters::Unicode ? Unicode : Ascii;
    QString text;
    text.reserve((Width + 1) * Height / 2);
    for (int y = 0; y < Height; y += 2) {
        for (int x = 0; x < Width; ++x)
            text += glyphs[int(frame.isLit(x, y)) + 2 * int(frame.isLit(x, y + 1))];
        text += QLatin1Char('\n');
    }
    return text;
}

int previewWidth(PreviewCharacters characters)
{
    return characters == PreviewCharacters::Quadrants ? Width / 2 : Width;
}
