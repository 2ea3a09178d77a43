/*
 * Maps bitmap formats to names and back, sends a request to the writer of its format, and builds
 * the C arrays the writers share. Text and header go through separate switches, so a format with a
 * header needs a case in bitmapFormatHeader as well as a yes from bitmapFormatHasHeader. In the
 * array helpers, cFramesArray takes its dimensions from cFramesDimensions and its numbers from
 * cHexBytes.
 */
#include "export/bitmapformats.h"

#include "export/bitmapwriters.h"
#include "export/namedtables.h"

#include <QStringList>

namespace {

struct NamedFormat {
    BitmapFormat format;
    const char *name;
};

// Both lookups read this table: a format without a row would get an empty name, and no name would
// lead to it.
constexpr NamedFormat Formats[] = {{BitmapFormat::AdafruitGfx, "adafruit-gfx"},
                                   {BitmapFormat::Xbm, "xbm"},
                                   {BitmapFormat::MicroPython, "micropython"},
                                   {BitmapFormat::Lvgl, "lvgl"}};

} // namespace

QString bitmapFormatName(BitmapFormat format)
{
    for (const NamedFormat &named : Formats)
        if (named.format == format)
            return QString::fromLatin1(named.name);
    return {};
}

std::optional<BitmapFormat> bitmapFormatNamed(const QString &name)
{
    for (const NamedFormat &named : Formats)
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.format;
    return std::nullopt;
}

QString bitmapFormatText(const BitmapExport &request)
{
    // Lvgl leaves the switch for the return at the end, so a format added without a case would
    // come out as LVGL text.
    switch (request.format) {
    case BitmapFormat::AdafruitGfx:
        return adafruitGfxText(request);
    case BitmapFormat::Xbm:
        return xbmText(request);
    case BitmapFormat::MicroPython:
        return microPythonText(request);
    case BitmapFormat::Lvgl:
        break;
    }
    return lvglText(request);
}

bool bitmapFormatHasHeader(BitmapFormat format)
{
    return format == BitmapFormat::AdafruitGfx || format == BitmapFormat::Lvgl;
}

QString bitmapFormatHeader(const BitmapExport &request)
{
    switch (request.format) {
    case BitmapFormat::AdafruitGfx:
        return adafruitGfxHeader(request);
    case BitmapFormat::Lvgl:
        return lvglHeader(request);
    case BitmapFormat::Xbm:
    case BitmapFormat::MicroPython:
        break;
    }
    return {};
}

QString cHexBytes(const QByteArray &bytes, int perLine, const QString &lineStart)
{
    QStringList numbers;
    numbers.reserve(bytes.size());
    // The cast to uchar matters where char is signed: 0xF0 would otherwise be the number -16. Two
    // digits filled with zeros write 15 as 0x0f.
    for (const char byte : bytes)
        numbers.append(QStringLiteral("0x%1").arg(uchar(byte), 2, 16, QLatin1Char('0')));
    return listed(numbers, lineStart, perLine);
}

QString cFramesDimensions(const QList<QByteArray> &frames)
{
    // The size is the first frame's, so the list must hold at least one frame and the others must
    // be as long.
    return frames.size() == 1 ? QStringLiteral("[%1]").arg(frames.constFirst().size())
                              : QStringLiteral("[%1][%2]").arg(frames.size()).arg(frames.constFirst().size());
}

// The declaration must hold a %1 where the dimensions go.
QString cFramesArray(const QString &declaration, const QList<QByteArray> &frames, int perLine)
{
    if (frames.size() == 1)
        return declaration.arg(cFramesDimensions(frames)) + QStringLiteral(" = {\n") +
               cHexBytes(frames.constFirst(), perLine) + QStringLiteral("\n};\n");
    QStringList rows;
    // The rows are joined with commas afterwards, so the last one ends without.
    for (qsizetype i = 0; i < frames.size(); ++i)
        rows.append(QStringLiteral("\t{ /* %1 */\n%2\n\t}")
                        .arg(i)
                        .arg(cHexBytes(frames.at(i), perLine, QStringLiteral("\t\t"))));
    return declaration.arg(cFramesDimensions(frames)) + QStringLiteral(" = {\n") +
           rows.join(QStringLiteral(",\n")) + QStringLiteral("\n};\n");
}
