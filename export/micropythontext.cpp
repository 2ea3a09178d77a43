#include "export/bitmaplayouts.h"
#include "export/bitmapwriters.h"

#include <QStringList>

namespace {

struct FramebufLayout {
    BitmapLayout layout;
    const char *constant; // framebuf's name of the format
    const char *words;    // what the name means, since the names mislead; "@" stands for bytes a row
};

FramebufLayout framebufLayout(FramebufFormat format)
{
    switch (format) {
    case FramebufFormat::MonoHlsb:
        return {BitmapLayout::RowsLeftInBit7, "MONO_HLSB", "rows of @ bytes, the leftmost pixel in bit 7"};
    case FramebufFormat::MonoHmsb:
        return {BitmapLayout::RowsLeftInBit0, "MONO_HMSB", "rows of @ bytes, the leftmost pixel in bit 0"};
    case FramebufFormat::MonoVlsb:
        break;
    }
    return {BitmapLayout::Pages, "MONO_VLSB", "pages of 8 rows, a byte a column, the top row in bit 0"};
}

// The bytes as a Python bytes literal over several lines, each line after indent.
QString pythonBytes(const QByteArray &bytes, int perLine, const QString &indent)
{
    QStringList lines;
    for (qsizetype at = 0; at < bytes.size(); at += perLine) {
        QString line = indent + QStringLiteral("b'");
        for (const char byte : bytes.mid(at, perLine))
            line += QStringLiteral("\\x%1").arg(uchar(byte), 2, 16, QLatin1Char('0'));
        lines.append(line + QLatin1Char('\''));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// A module of frame buffers over the frames' bytes, in one of framebuf's formats: blit them to
// the display's own frame buffer, or hand their bytes to a driver that takes that format.
QString microPythonText(const BitmapExport &request)
{
    const FramebufLayout layout = framebufLayout(request.framebuf);
    const MonoPicture &first = request.frames.constFirst();
    const QString &name = request.name;
    QString text = QStringLiteral("# %1 x %2 pixels in framebuf.%3: %4, a set bit lit.\n"
                                  "import framebuf\n\n"
                                  "WIDTH = %1\nHEIGHT = %2\nFORMAT = framebuf.%3\n")
                       .arg(first.width)
                       .arg(first.height)
                       .arg(QLatin1String(layout.constant),
                            QString::fromLatin1(layout.words)
                                .replace(QLatin1Char('@'), QString::number(first.rowBytes())));
    QStringList buffers;
    for (const MonoPicture &frame : request.frames)
        buffers.append(QStringLiteral("framebuf.FrameBuffer(bytearray(\n%1\n), WIDTH, HEIGHT, FORMAT)")
                           .arg(pythonBytes(frameInLayout(frame, layout.layout), request.bytesPerLine,
                                            QStringLiteral("    "))));
    if (buffers.size() == 1)
        return text + QStringLiteral("\n%1 = %2\n").arg(name, buffers.constFirst());
    return text + QStringLiteral("COUNT = %1\n\n%2 = [\n%3,\n]\n")
                      .arg(buffers.size())
                      .arg(name, buffers.join(QStringLiteral(",\n")));
}
