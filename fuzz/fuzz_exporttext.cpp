// The export text generator on any delimiter texts and any bytes-per-line count.
//
// Input: 4 bytes of count (little-endian, any int), 1 byte whose low bit is the
// separator-at-line-end rule, then the six delimiters as UTF-8, each ended by a NUL byte, in
// the order of ExportDelimiters; whatever follows the sixth NUL is the frame (zero-filled).
#include "export/exporttext.h"
#include "fuzz/delimiterfields.h"
#include "fuzz/fuzzsupport.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype HeaderBytes = 5;

struct ExportInput {
    ExportSettings settings;
    Frame frame;
};

ExportInput exportInputFrom(const QByteArray &input)
{
    ExportInput parsed;
    ExportSettings &settings = parsed.settings;
    std::int32_t count = 0;
    std::memcpy(&count, input.constData(), sizeof count);
    settings.bytesPerLine = count;
    settings.separatorAtLineEnd = (input.at(4) & 1) != 0;

    QByteArray rest = input.mid(HeaderBytes);
    settings.delimiters = takeDelimiterFields(&rest);
    rest.truncate(FrameGeometry::Bytes);
    rest.append(FrameGeometry::Bytes - rest.size(), '\0');
    parsed.frame = Frame::fromBytes(rest.constData());
    return parsed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < std::size_t(HeaderBytes))
        return 0;
    const auto [settings, frame] =
        exportInputFrom(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));

    const QString text = exportText(settings, frame);
    fuzzCheck(text == exportText(settings, frame), "the same input gives the same text");

    const ExportDelimiters &typed = settings.delimiters;
    const QString expanded[] = {expandTabNotation(typed.comment),   expandTabNotation(typed.tableStart),
                                expandTabNotation(typed.tableEnd),  expandTabNotation(typed.lineStart),
                                expandTabNotation(typed.hexPrefix), expandTabNotation(typed.separator)};
    for (const QString &field : expanded)
        fuzzCheck(!field.contains(QLatin1String("$tab")), "no tab notation survives expansion");
    fuzzCheck(text.startsWith(expanded[0] + QLatin1Char('*')), "the text opens with the banner");
    fuzzCheck(text.endsWith(QLatin1Char('\n') + expanded[2] + QLatin1String("\n\n")),
              "the text closes the table");

    // Without line breaks of the user's own, the layout shows in the count of line feeds:
    // five for the banner, one per line of numbers, three around the table end.
    const bool typedBreaks = std::any_of(std::begin(expanded), std::end(expanded), [](const QString &field) {
        return field.contains(QLatin1Char('\n'));
    });
    if (!typedBreaks) {
        const qint64 perLine = std::max(settings.bytesPerLine, 1);
        const qint64 lines = (FrameGeometry::Bytes + perLine - 1) / perLine;
        fuzzCheck(text.count(QLatin1Char('\n')) == 8 + lines, "one line per bytes-per-line numbers");
    }

    const QString dump = hexDump(frame);
    fuzzCheck(dump.size() == FrameGeometry::Bytes * 3 + FrameGeometry::Bytes / 16 + 1,
              "the dump's length is fixed");
    return 0;
}
