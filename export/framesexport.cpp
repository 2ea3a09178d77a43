/*
 * Builds the text of an export of several frames and, for C when the tables are to be listed, a
 * matching header that declares what that text holds. framesExportText() takes one of three paths:
 * frames packed for a buffer, frames packed in another mode, or frames as they are. The first two
 * describe their header through packedHeader(), the last through rawFramesHeader(). Both start
 * from framesHeader(), add their own tables and functions, and let firmwareHeaderText() turn the
 * result into text.
 */
#include "export/framesexport.h"

#include "export/bufferpackedtext.h"
#include "export/firmwaretext.h"
#include "export/packedtext.h"

namespace {

// The presence of a panel alone decides which list counts: with a panel set, request.frames is
// ignored even when panelFrames is empty.
qsizetype frameCount(const FramesExport &request)
{
    return request.panel ? request.panelFrames.size() : request.frames.size();
}

// "1 frame", "2 frames": the count a header's summary gives.
QString framesCounted(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 frame") : QStringLiteral("%1 frames").arg(count);
}

// What every frames header holds: the frames' count and shape (with the panel's column offset
// where it has one), the count and the delays tables.
FirmwareHeader framesHeader(const QString &name, const PanelProfile &panel, qsizetype count, bool delays,
                            const QString &summary)
{
    // The three empty lists are the tables, the defined functions and the supplied ones. Delays
    // add to the defined functions below, and the callers fill in the rest.
    FirmwareHeader header{name,
                          summary,
                          {{QStringLiteral("COUNT"), int(count)},
                           {QStringLiteral("WIDTH"), panel.width},
                           {QStringLiteral("HEIGHT"), panel.height},
                           {QStringLiteral("FRAME_BYTES"), panel.frameBytes()}},
                          {},
                          {},
                          {}};
    // A panel with offset 0 gets no COLUMN_OFFSET constant at all, so firmware that names it
    // builds only with a panel that has one.
    if (panel.columnOffset != 0)
        header.constants.append({QStringLiteral("COLUMN_OFFSET"), panel.columnOffset});
    if (delays)
        header.defined << QStringLiteral(
                              "/* The delay of frame index in milliseconds, or 0 past the last frame. */\n"
                              "unsigned %1_delay_ms(unsigned index);")
                              .arg(name);
    return header;
}

// tableBytes becomes the declared length of the codes' table, so it has to come from the same
// packing run that wrote the text.
QString packedHeader(const FramesExport &request, int tableBytes)
{
    // Without a panel the frames are the default panel's, so its width, height and frame bytes go
    // into the constants.
    const PanelProfile panel = request.panel.value_or(defaultPanel());
    const qsizetype frames = frameCount(request);
    FirmwareHeader header =
        framesHeader(request.name, panel, frames, !request.delaysMs.isEmpty(),
                     QStringLiteral("%1: %2 of %3 x %4 pixels, packed, and their decoder.")
                         .arg(request.name, framesCounted(frames))
                         .arg(panel.width)
                         .arg(panel.height));
    const bool buffer = request.packing == PackingMode::Buffer;
    // The table's name tells the two packings apart. The starts take two bytes a frame, so 3
    // frames declare an array of 6.
    header.tables << (buffer ? QStringLiteral("const unsigned char %1_buffered[%2]")
                             : QStringLiteral("const unsigned char %1_packed[%2]"))
                         .arg(request.name)
                         .arg(tableBytes)
                  << QStringLiteral("const unsigned char %1_starts[%2]").arg(request.name).arg(2 * frames)
                  << QStringLiteral("const unsigned int %1_count").arg(request.name);
    if (!request.delaysMs.isEmpty())
        header.tables << QStringLiteral("const unsigned int %1_delays_ms[%2]").arg(request.name).arg(frames);
    if (buffer) {
        // Prepended because framesHeader() may already have added the delay reader; the draw
        // function is thus declared before it.
        header.defined.prepend(
            QStringLiteral("/* Draws frame index into buffer (%1_FRAME_BYTES bytes) over the "
                           "frame before it; past the last frame, nothing. */\n"
                           "void %1_draw(unsigned char *buffer, unsigned index);")
                .arg(request.name));
        return firmwareHeaderText(header);
    }
    // With a panel the decoder names a position through the place function; without one it passes
    // over bytes through the skip function. The choice here must agree with the one made for the
    // supplied functions below.
    header.defined.prepend(
        (request.panel
             ? QStringLiteral("/* Hands frame index to %1_put, telling %1_place first where a byte goes\n"
                              "   when it does not follow the one before; past the last frame, nothing. */\n"
                              "void %1_draw(unsigned index);")
             : QStringLiteral("/* Hands frame index to %1_put and %1_skip; past the last frame, nothing. */\n"
                              "void %1_draw(unsigned index);"))
            .arg(request.name));
    // The firmware has to write these two itself, since the decoder calls them. A buffer packing
    // returns before this point and asks for neither.
    header.supplied << QStringLiteral("void %1_put(unsigned char value);").arg(request.name)
                    << (request.panel
                            ? QStringLiteral("void %1_place(unsigned char controller, unsigned char band, "
                                             "unsigned char column);")
                            : QStringLiteral("void %1_skip(unsigned count);"))
                           .arg(request.name);
    return firmwareHeaderText(header);
}

} // namespace

QString rawFramesHeader(const QString &name, const PanelProfile &panel, const QList<int> &numbers,
                        bool delays)
{
    FirmwareHeader header = framesHeader(name, panel, numbers.size(), delays,
                                         QStringLiteral("%1: %2 of %3 x %4 pixels, %5 bytes each.")
                                             .arg(name, framesCounted(numbers.size()))
                                             .arg(panel.width)
                                             .arg(panel.height)
                                             .arg(panel.frameBytes()));
    // Tables are named after each frame's number, not its place in the list, so the numbers must
    // differ. Numbers 3 and 7 declare tables ending in _3 and _7, which the frames list holds at
    // indexes 0 and 1.
    for (const int number : numbers)
        header.tables
            << QStringLiteral("const unsigned char %1_%2[%3]").arg(name).arg(number).arg(panel.frameBytes());
    header.tables << QStringLiteral("const unsigned char *const %1_frames[%2]").arg(name).arg(numbers.size())
                  << QStringLiteral("const unsigned int %1_count").arg(name);
    if (delays)
        header.tables << QStringLiteral("const unsigned int %1_delays_ms[%2]").arg(name).arg(numbers.size());
    header.defined.prepend(
        QStringLiteral(
            "/* The table of frame index (read its bytes with %1_READ), or 0 past the last frame. */\n"
            "const unsigned char *%1_frame(unsigned index);")
            .arg(name));
    return firmwareHeaderText(header);
}

ExportSettings framesExportSettings(ExportPreset preset, const QString &name)
{
    ExportSettings settings = presetSettings(preset, ExportLayout::ToolText);
    // Only the table start is replaced; every other delimiter stays as the preset gives it.
    settings.delimiters.tableStart = presetTableStart(preset, name, true);
    return settings;
}

FramesExportText framesExportText(const FramesExport &request)
{
    // A header names the tables as the preset does, so it is made only for C and only when
    // listTables says the tables have those names.
    const bool firmware = request.preset == ExportPreset::C && request.listTables;
    // Must come before the general packing test below, which a buffer packing would also pass.
    if (request.packing == PackingMode::Buffer) {
        FramesExportText text = bufferFramesExportText(request);
        // An empty text means there is nothing to declare, so no header is added to it.
        if (firmware && !text.text.isEmpty())
            text.header = packedHeader(request, text.tableBytes);
        return text;
    }
    // Tests whether a packing is set at all, not which one it is.
    if (request.packing) {
        // Both the panel's frames and the plain ones are handed over, the latter as bytes in the
        // loop below.
        PackedExport packed{request.preset, request.settings,    request.name,    *request.packing,
                            request.panel,  request.panelFrames, request.delaysMs};
        for (const NumberedFrame &frame : request.frames)
            packed.frames.append(frame.frame.toByteArray());
        const PackedText text = packedExportText(packed);
        const int size =
            request.preset == ExportPreset::Assembler ? text.sizes.programWords() : text.sizes.dataBytes();
        // The header is left empty when the table outgrows what the offsets reach, while the notes
        // and sizes are still returned.
        return {text.text, packedSizeNotes(request.preset, text.sizes), size,
                firmware && text.sizes.withinOffsets() ? packedHeader(request, text.sizes.tableBytes)
                                                       : QString(),
                text.sizes.tableBytes};
    }
    // The numbers keep the order of the frames, so the list, the header and the delays all share
    // one index.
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
    // This path reads only request.frames and describes them with the default panel. Three frames
    // of 488 bytes with delays give a size of 3 * (488 + 2) = 1470. tableBytes stays 0, as nothing
    // is packed.
    return {exportFramesText(request.settings, request.frames, list,
                             firmware ? cFlashMacros(request.name) + QLatin1Char('\n') : QString()),
            {},
            size,
            firmware ? rawFramesHeader(request.name, defaultPanel(), numbers, !request.delaysMs.isEmpty())
                     : QString()};
}
