#include "frames/terminalpreview.h"

using namespace FrameGeometry;

QString terminalPreview(const Frame &frame, PreviewCharacters characters)
{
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
