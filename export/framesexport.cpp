#include "export/framesexport.h"

#include "export/packedtext.h"

ExportSettings framesExportSettings(ExportPreset preset, const QString &name)
{
    ExportSettings settings = presetSettings(preset, ExportLayout::ToolText);
    settings.delimiters.tableStart = presetTableStart(preset, name, true);
    return settings;
}

FramesExportText framesExportText(const FramesExport &request)
{
    if (request.packing) {
        PackedExport packed{request.preset,  request.settings, request.name, *request.packing, {},
                            request.delaysMs};
        for (const NumberedFrame &frame : request.frames)
            packed.frames.append(frame.frame);
        const PackedText text = packedExportText(packed);
        const int size =
            request.preset == ExportPreset::Assembler ? text.sizes.programWords() : text.sizes.dataBytes();
        return {text.text, packedSizeNotes(request.preset, text.sizes), size};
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
    return {exportFramesText(request.settings, request.frames, list), {}, size};
}
