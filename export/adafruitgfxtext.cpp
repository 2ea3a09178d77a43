/*
 * Writes frames as C source for drawBitmap, and the matching header for other sources to include.
 * Both functions lay the pixels out in the same layout, take width, height and bytes a row from
 * the first frame, and get the array's dimensions from cFramesDimensions, so that definition and
 * declaration agree. The text carries the bytes; the header carries only constants and a
 * declaration.
 */
#include "export/bitmaplayouts.h"
#include "export/bitmapwriters.h"
#include "export/firmwaretext.h"

// Rows of whole bytes, the leftmost pixel in bit 7: what Adafruit_GFX and TFT_eSPI drawBitmap
// read (from flash on AVR, through pgm_read_byte) and u8g2 drawBitmap, which counts bytes a row.
QString adafruitGfxText(const BitmapExport &request)
{
    const MonoPicture &first = request.frames.constFirst();
    const QList<QByteArray> frames = framesInLayout(request.frames, BitmapLayout::RowsLeftInBit7);
    const QString &name = request.name;
    const bool several = frames.size() > 1;
    // With several frames the array has two dimensions, so the call shown in the C comment passes
    // one row of it: logo[i] rather than logo.
    const QString call = several ? QStringLiteral("%1[i]").arg(name) : name;
    QString text =
        QStringLiteral("/* %1 x %2 pixels, %3 bytes a row, the leftmost pixel in bit 7, a set bit lit.\n"
                       "   Adafruit_GFX, TFT_eSPI: drawBitmap(x, y, %4, %5_width, %5_height, colour);\n"
                       "   u8g2: drawBitmap(x, y, %5_bytes_per_row, %5_height, %4). */\n")
            .arg(first.width)
            .arg(first.height)
            .arg(first.rowBytes())
            .arg(call, name);
    text += cFlashMacros(name);
    text += QStringLiteral("#define %1_width %2\n#define %1_height %3\n#define %1_bytes_per_row %4\n")
                .arg(name)
                .arg(first.width)
                .arg(first.height)
                .arg(first.rowBytes());
    if (several)
        text += QStringLiteral("#define %1_count %2\n").arg(name).arg(frames.size());
    // The second argument puts %1 back where %2 stood, for cFramesArray to fill with the
    // dimensions: logo gives "logo%1 logo_PLACE", then "logo[512]" for one frame of 512 bytes or
    // "logo[3][512]" for three.
    text += cFramesArray(QStringLiteral("const unsigned char %1%2 %1_PLACE").arg(name, QStringLiteral("%1")),
                         frames, request.bytesPerLine);
    return text;
}

QString adafruitGfxHeader(const BitmapExport &request)
{
    const MonoPicture &first = request.frames.constFirst();
    // The bytes are needed here only for their count and size, which the declaration states.
    const QList<QByteArray> frames = framesInLayout(request.frames, BitmapLayout::RowsLeftInBit7);
    const QString &name = request.name;
    FirmwareHeader header{name,
                          QStringLiteral("%1: %2 x %3 pixels for drawBitmap, %4 bytes a row, the leftmost "
                                         "pixel in bit 7.")
                              .arg(name)
                              .arg(first.width)
                              .arg(first.height)
                              .arg(first.rowBytes()),
                          {{QStringLiteral("width"), first.width},
                           {QStringLiteral("height"), first.height},
                           {QStringLiteral("bytes_per_row"), first.rowBytes()}},
                          {QStringLiteral("const unsigned char %1%2").arg(name, cFramesDimensions(frames))},
                          {},
                          {}};
    // One frame gets no count, as in adafruitGfxText.
    if (frames.size() > 1)
        header.constants.append({QStringLiteral("count"), int(frames.size())});
    return firmwareHeaderText(header);
}
