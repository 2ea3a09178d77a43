/*
 * Assembles the C text of frames packed for a frame buffer. The frames, from the window or another
 * panel, go through packFramesForBuffer; its table becomes the main array, and its starts go into
 * the listing after it, followed by the decoder. The sizes are worked out before the text, so that
 * they can be reported even when packing yields nothing.
 */
#include "export/bufferpackedtext.h"

#include "export/bufferdecoder.h"
#include "export/bufferpacking.h"
#include "export/firmwaretext.h"
#include "export/namedtables.h"
#include "export/packedtext.h"

#include <QCoreApplication>

QString bufferTableStart(const QString &name)
{
    // The array's size is not known here; the notation holds its place until numberedTableStart
    // puts the number in.
    return QStringLiteral("const unsigned char %1_buffered[%2] %1_PLACE = {").arg(name, FrameNumberNotation);
}

FramesExportText bufferFramesExportText(const FramesExport &request)
{
    QList<QByteArray> frames = request.panelFrames;
    if (!request.panel)
        for (const NumberedFrame &frame : request.frames)
            frames.append(frame.frame.toByteArray());
    const int frameBytes = request.panel ? request.panel->frameBytes() : FrameGeometry::Bytes;
    const PackedFrames packed = packFramesForBuffer(frames);
    PackedSizes sizes;
    sizes.frames = int(frames.size());
    sizes.rawBytes = sizes.frames * frameBytes;
    sizes.tableBytes = int(packed.table.size());
    // A start takes two bytes, as does a delay: 10 frames with delays add 40 bytes to the codes.
    sizes.startsBytes = 2 * sizes.frames;
    sizes.delaysBytes = request.delaysMs.isEmpty() ? 0 : 2 * sizes.frames;
    const QStringList sizeNotes = packedSizeNotes(ExportPreset::C, sizes);
    // No starts means that packing gave up or that there were no frames.
    if (packed.starts.isEmpty())
        return {QString(), sizeNotes, sizes.dataBytes(), QString(), sizes.tableBytes};

    const QStringList notes =
        sizeNotes +
        QStringList{QCoreApplication::translate(
                        "PackedExport",
                        "Trames codées pour un tampon d'image : %1_draw(tampon, n) y dessine la "
                        "trame n sur la précédente ; à dessiner dans l'ordre, la première d'abord.")
                        .arg(request.name)};
    ExportSettings settings = request.settings;
    settings.delimiters.tableStart = numberedTableStart(bufferTableStart(request.name), sizes.tableBytes);
    // The decoder comes last because its C uses the tables and the count, which must be declared
    // above it.
    const QString after = packedListing(ExportPreset::C, request.name, packed.starts, request.delaysMs) +
                          cBufferDecoder(request.name, frameBytes);
    return {exportBytesText(settings, notes, packed.table, cFlashMacros(request.name), after), sizeNotes,
            sizes.dataBytes(), QString(), sizes.tableBytes};
}
