#include "export/framesexport.h"

#include "export/bufferpackedtext.h"
#include "export/firmwaretext.h"
#include "export/packedtext.h"

namespace {

// What every frames header holds: the frames' count and shape, the count and the delays tables.
FirmwareHeader framesHeader(const FramesExport &request, const QString &summary)
{
    const QString count = QString::number(request.frames.size());
    FirmwareHeader header{request.name,
                          summary,
                          {{QStringLiteral("COUNT"), int(request.frames.size())},
                           {QStringLiteral("WIDTH"), FrameGeometry::Width},
                           {QStringLiteral("HEIGHT"), FrameGeometry::Height},
                           {QStringLiteral("FRAME_BYTES"), FrameGeometry::Bytes}},
                          {},
                          {},
                          {}};
    if (!request.delaysMs.isEmpty())
        header.defined << QStringLiteral(
                              "/* The delay of frame index in milliseconds, or 0 past the last frame. */\n"
                              "unsigned %1_delay_ms(unsigned index);")
                              .arg(request.name);
    return header;
}

QString packedHeader(const FramesExport &request, int tableBytes)
{
    FirmwareHeader header =
        framesHeader(request, QStringLiteral("%1: %2 frames of %3 x %4 pixels, packed, and their decoder.")
                                  .arg(request.name)
                                  .arg(request.frames.size())
                                  .arg(FrameGeometry::Width)
                                  .arg(FrameGeometry::Height));
    const bool buffer = request.packing == PackingMode::Buffer;
    header.tables << (buffer ? QStringLiteral("const unsigned char %1_buffered[%2]")
                             : QStringLiteral("const unsigned char %1_packed[%2]"))
                         .arg(request.name)
                         .arg(tableBytes)
                  << QStringLiteral("const unsigned char %1_starts[%2]")
                         .arg(request.name)
                         .arg(2 * request.frames.size())
                  << QStringLiteral("const unsigned int %1_count").arg(request.name);
    if (!request.delaysMs.isEmpty())
        header.tables << QStringLiteral("const unsigned int %1_delays_ms[%2]")
                             .arg(request.name)
                             .arg(request.frames.size());
    if (buffer) {
        header.defined.prepend(
            QStringLiteral("/* Draws frame index into buffer (%1_FRAME_BYTES bytes) over the "
                           "frame before it; past the last frame, nothing. */\n"
                           "void %1_draw(unsigned char *buffer, unsigned index);")
                .arg(request.name));
        return firmwareHeaderText(header);
    }
    header.defined.prepend(
        QStringLiteral("/* Hands frame index to %1_put and %1_skip; past the last frame, nothing. */\n"
                       "void %1_draw(unsigned index);")
            .arg(request.name));
    header.supplied << QStringLiteral("void %1_put(unsigned char value);").arg(request.name)
                    << QStringLiteral("void %1_skip(unsigned count);").arg(request.name);
    return firmwareHeaderText(header);
}

QString rawHeader(const FramesExport &request)
{
    FirmwareHeader header =
        framesHeader(request, QStringLiteral("%1: %2 frames of %3 x %4 pixels, %5 bytes each.")
                                  .arg(request.name)
                                  .arg(request.frames.size())
                                  .arg(FrameGeometry::Width)
                                  .arg(FrameGeometry::Height)
                                  .arg(FrameGeometry::Bytes));
    for (const NumberedFrame &frame : request.frames)
        header.tables << QStringLiteral("const unsigned char %1_%2[%3]")
                             .arg(request.name)
                             .arg(frame.number)
                             .arg(FrameGeometry::Bytes);
    header.tables << QStringLiteral("const unsigned char *const %1_frames[%2]")
                         .arg(request.name)
                         .arg(request.frames.size())
                  << QStringLiteral("const unsigned int %1_count").arg(request.name);
    if (!request.delaysMs.isEmpty())
        header.tables << QStringLiteral("const unsigned int %1_delays_ms[%2]")
                             .arg(request.name)
                             .arg(request.frames.size());
    header.defined.prepend(
        QStringLiteral(
            "/* The table of frame index (read its bytes with %1_READ), or 0 past the last frame. */\n"
            "const unsigned char *%1_frame(unsigned index);")
            .arg(request.name));
    return firmwareHeaderText(header);
}

} // namespace

ExportSettings framesExportSettings(ExportPreset preset, const QString &name)
{
    ExportSettings settings = presetSettings(preset, ExportLayout::ToolText);
    settings.delimiters.tableStart = presetTableStart(preset, name, true);
    return settings;
}

FramesExportText framesExportText(const FramesExport &request)
{
    const bool firmware = request.preset == ExportPreset::C && request.listTables;
    if (request.packing == PackingMode::Buffer) {
        BufferFramesText buffered = bufferFramesExportText(request);
        if (firmware && !buffered.text.text.isEmpty())
            buffered.text.header = packedHeader(request, buffered.tableBytes);
        return buffered.text;
    }
    if (request.packing) {
        PackedExport packed{request.preset,   request.settings, request.name,
                            *request.packing, std::nullopt,     {},
                            request.delaysMs};
        for (const NumberedFrame &frame : request.frames)
            packed.frames.append(frame.frame.toByteArray());
        const PackedText text = packedExportText(packed);
        const int size =
            request.preset == ExportPreset::Assembler ? text.sizes.programWords() : text.sizes.dataBytes();
        return {text.text, packedSizeNotes(request.preset, text.sizes), size,
                firmware ? packedHeader(request, text.sizes.tableBytes) : QString()};
    }
    QList<int> numbers;
    for (const NumberedFrame &frame : request.frames)
        numbers.append(frame.number);
    const QString list = request.listTables
                             ? framesListing(request.preset, request.name, numbers, request.delaysMs)
                             : QString();
    // As they are, each frame takes its bytes, and with delays two bytes more; for the assembler,
    // a retlw word a byte.
    const int size =
        int(request.frames.size()) * (FrameGeometry::Bytes + (request.delaysMs.isEmpty() ? 0 : 2));
    return {exportFramesText(request.settings, request.frames, list,
                             firmware ? cFlashMacros(request.name) + QLatin1Char('\n') : QString()),
            {},
            size,
            firmware ? rawHeader(request) : QString()};
}
