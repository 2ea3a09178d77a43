#include "export/bitmaplayouts.h"
#include "export/bitmapwriters.h"
#include "export/firmwaretext.h"

// XBM: the width and height defined first, as picture readers look for them, then the rows, the
// leftmost pixel in bit 0. One frame makes a picture file that drawing programs and picture
// readers open: its bits are declared as such files declare them, without const, which those
// readers refuse, and so stay in RAM on AVR (u8g2 drawXBM). Several frames make a table of such
// pictures, a row a frame, in flash where the target needs it (drawXBMP, drawXBitmap).
QString xbmText(const BitmapExport &request)
{
    const MonoPicture &first = request.frames.constFirst();
    const QList<QByteArray> frames = framesInLayout(request.frames, BitmapLayout::RowsLeftInBit0);
    const QString &name = request.name;
    QString text = QStringLiteral("#define %1_width %2\n#define %1_height %3\n")
                       .arg(name)
                       .arg(first.width)
                       .arg(first.height);
    if (frames.size() == 1)
        return text +
               QStringLiteral("static unsigned char %1_bits[] = {\n%2 };\n")
                   .arg(name, cHexBytes(frames.constFirst(), request.bytesPerLine, QStringLiteral("   ")));
    text += QStringLiteral("#define %1_count %2\n").arg(name).arg(frames.size());
    text += cFlashMacros(name);
    text += cFramesArray(
        QStringLiteral("static const unsigned char %1_bits%2 %1_PLACE").arg(name, QStringLiteral("%1")),
        frames, request.bytesPerLine);
    return text;
}
