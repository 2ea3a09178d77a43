/*
 * Builds the source text of a packed export: it packs the frames, measures the result, and sets
 * the packed table between a banner and what reads it, namely the frame starts, the delays and a
 * decoder. packedExportText() drives the rest. The sizes it fills first decide whether there is a
 * text at all, then feed the banner through packedSizeNotes() and the length of the table. The
 * optional panel layout picks the decoder both for its text and for its word count, so the two
 * choices must stay in step.
 */
#include "export/packedtext.h"

#include "export/firmwaretext.h"
#include "export/namedtables.h"
#include "export/packeddecoders.h"

#include <QCoreApplication>

namespace {

constexpr int StartBytes = 2;
constexpr int DelayBytes = 2;

// A share in tenths of a percent, written the French way ("7,5 %").
QString percent(int part, int whole)
{
    // Adding half of whole rounds to the nearest tenth: 77 of 1024 gives (77000 + 512) / 1024 =
    // 75, shown as "7,5 %". The product is 64-bit because part * 1000 could overflow an int, and a
    // whole of zero gives "0,0 %".
    const qint64 tenths = whole > 0 ? (qint64(part) * 1000 + whole / 2) / whole : 0;
    return QStringLiteral("%1,%2 %").arg(tenths / 10).arg(tenths % 10);
}

// The decoder for the preset, for the panel's layout when one is named.
QString decoderText(bool assembler, const QString &name, const std::optional<PackingLayout> &layout)
{
    if (layout)
        return assembler ? assemblerPlacedDecoder(name, *layout) : cPlacedDecoder(name, *layout);
    return assembler ? assemblerPackedDecoder(name) : cPackedDecoder(name);
}

} // namespace

int assemblerDecoderWords(bool placed)
{
    return placed ? assemblerPlacedDecoderWords() : assemblerPackedDecoderWords();
}

QString packedTableStart(ExportPreset preset, const QString &name)
{
    if (preset == ExportPreset::Assembler)
        return name + QStringLiteral("_packed:");
    // The "$n" mark stays in the text until packedExportText() passes it to numberedTableStart()
    // with the byte count.
    return QStringLiteral("const unsigned char %1_packed[%2] %1_PLACE = {").arg(name, FrameNumberNotation);
}

QStringList packedSizeNotes(ExportPreset preset, const PackedSizes &sizes)
{
    QStringList notes{
        (sizes.frames == 1
             ? QCoreApplication::translate("PackedExport",
                                           "Trame compressée : %1 trame, %2 octets -> %3 octets "
                                           "de codes et %4 de début de trame (%5)")
             : QCoreApplication::translate("PackedExport", "Trames compressées : %1 trames, %2 octets -> %3 "
                                                           "octets de codes et %4 de débuts de trames (%5)"))
            .arg(sizes.frames)
            .arg(sizes.rawBytes)
            .arg(sizes.tableBytes)
            .arg(sizes.startsBytes)
            .arg(percent(sizes.tableBytes + sizes.startsBytes, sizes.rawBytes))};
    // The delays count on both sides, since they take the same room packed or not; the starts and
    // the decoder are costs of packing alone.
    if (preset == ExportPreset::Assembler)
        notes << QCoreApplication::translate("PackedExport",
                                             "Mémoire programme : %1 mots (%2 sans compression), "
                                             "décodeur de %3 mots compris")
                     .arg(sizes.programWords())
                     .arg(sizes.rawBytes + sizes.delaysBytes)
                     .arg(sizes.decoderWords);
    return notes;
}

PackedText packedExportText(const PackedExport &request)
{
    const std::optional<PackingLayout> placed =
        request.panel ? std::optional(packingLayout(*request.panel)) : std::nullopt;
    // Without a panel the frames are packed for the standard layout, but placed stays empty: it,
    // not layout, selects the decoder.
    const PackingLayout layout = placed.value_or(PackingLayout::standard());
    const PackedFrames packed = packFrames(request.frames, layout, request.mode);
    const bool assembler = request.preset == ExportPreset::Assembler;
    PackedSizes sizes;
    sizes.frames = int(request.frames.size());
    sizes.rawBytes = sizes.frames * layout.frameBytes();
    sizes.tableBytes = int(packed.table.size());
    sizes.startsBytes = StartBytes * sizes.frames;
    sizes.delaysBytes = request.delaysMs.isEmpty() ? 0 : DelayBytes * sizes.frames;
    sizes.decoderWords = assembler ? assemblerDecoderWords(placed.has_value()) : 0;
    // The sizes are complete by now, so the caller can still report them when the text comes back
    // empty.
    if (!sizes.withinOffsets())
        return {QString(), sizes};

    QStringList notes = packedSizeNotes(request.preset, sizes);
    // Prepended, so that the panel's line stands above the sizes already in the list.
    if (const std::optional<PanelProfile> &panel = request.panel)
        notes.prepend(
            QCoreApplication::translate("PackedExport", "Afficheur %1 : %2 x %3, %4 octets par trame")
                .arg(panel->name.isEmpty() ? describePanel(*panel) : panel->name)
                .arg(panel->width)
                .arg(panel->height)
                .arg(panel->frameBytes()));
    if (request.mode == PackingMode::Delta)
        notes << QCoreApplication::translate("PackedExport",
                                             "Trames codées d'après la précédente : à dessiner dans "
                                             "l'ordre, la première d'abord.");
    notes << (placed ? QCoreApplication::translate("PackedExport",
                                                   "%1_draw(n) donne la trame n à %1_put (un octet) et dit "
                                                   "à %1_place où va l'octet suivant quand il ne suit pas "
                                                   "le précédent ; le firmware les définit.")
                     : QCoreApplication::translate("PackedExport",
                                                   "%1_draw(n) donne la trame n à %1_put (un octet) et à "
                                                   "%1_skip (octets gardés), que le firmware définit."))
                 .arg(request.name);

    ExportSettings settings = request.settings;
    // Changes a copy of the settings, and only once packing has given the table's size.
    settings.delimiters.tableStart =
        numberedTableStart(packedTableStart(request.preset, request.name), sizes.tableBytes);
    const QString before = assembler ? QString() : cFlashMacros(request.name);
    const QString constants =
        request.panel
            ? panelConstants(request.preset, request.name, request.panel->width, request.panel->height,
                             request.panel->frameBytes(), request.panel->columnOffset)
            : QString();
    // The decoder comes last because C code can use only names declared above it.
    const QString after = constants +
                          packedListing(request.preset, request.name, packed.starts, request.delaysMs) +
                          decoderText(assembler, request.name, placed);
    return {exportBytesText(settings, notes, packed.table, before, after), sizes};
}
