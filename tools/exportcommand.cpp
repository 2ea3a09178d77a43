/*
 * Writes frames as source text, with an optional C header. runExport() first settles the options
 * and refuses combinations that contradict each other, then gathers the frames of every input,
 * then takes one of four routes: a display library's format, plain tables for a panel, the
 * firmware text (packed, several frames or with a header), or the converter page's text for a
 * single frame. Each route only appends to a list of outputs, which is written once at the end, so
 * a refusal on the way leaves no file behind.
 */
#include "export/exporttext.h"
#include "export/firmwaretext.h"
#include "export/framesexport.h"
#include "export/namedtables.h"
#include "tools/bitmapformatoptions.h"
#include "tools/chosenframes.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/delimiteroptions.h"
#include "tools/inputframes.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/packingoptions.h"
#include "tools/paneloption.h"
#include "tools/preparationoptions.h"

#include <limits>

namespace {

// Always throws: the callers compare the size with the limit first. The preset picks the unit of
// the message, program memory words for the assembler and bytes for the others, so size must
// already be counted in that unit.
void refuseOverFlash(int size, int flash, ExportPreset preset)
{
    throw CommandFailure{
        BadInput, (preset == ExportPreset::Assembler
                       ? OmbrixConvert::tr("le résultat prend %1 mots de mémoire programme, plus que "
                                           "les %2 de --flash ; rien n'est écrit")
                       : OmbrixConvert::tr("le résultat prend %1 octets de données, plus que les %2 de "
                                           "--flash ; rien n'est écrit"))
                      .arg(size)
                      .arg(flash)};
}

// The numbers of the frames' tables.
QList<int> frameNumbers(const QList<NumberedBytes> &frames)
{
    // The order of the frames is kept, so the list written after the tables names them in the
    // order they appear.
    QList<int> numbers;
    for (const NumberedBytes &frame : frames)
        numbers.append(frame.number);
    return numbers;
}

// The text of frames of a panel: their tables in the panel's order, then the constants firmware
// needs, then, for the firmware's tables (several frames, or any with a header), their list.
QString panelExportText(const PanelProfile &panel, const DelimiterOptions &delimiterOptions,
                        const ExportSettings &settings, const QList<NumberedBytes> &frames, bool listed,
                        const QList<int> &delaysMs)
{
    // The text is put together from the outside in: after follows the tables, before precedes
    // them, and exportPanelFramesText() sets the tables between the two. The constants are written
    // even for a frame alone, while the list depends on listed.
    const ExportPreset preset = delimiterOptions.preset();
    const QString name = delimiterOptions.tableName();
    QString after =
        panelConstants(preset, name, panel.width, panel.height, panel.frameBytes(), panel.columnOffset);
    // Numbered under the preset's names, the C tables go to flash where the target needs it.
    QString before;
    // The list refers to tables by the names the preset gives them. A table start typed by the
    // user may name them otherwise, so the list and the flash macros are then left out.
    if (listed && !delimiterOptions.tableStartGiven()) {
        after += framesListing(preset, name, frameNumbers(frames), delaysMs);
        if (preset == ExportPreset::C)
            before = cFlashMacros(name) + QLatin1Char('\n');
    }
    // This note states the size in pixels and in bytes, since the tables alone do not tell a
    // reader how the panel is laid out.
    const QString note = OmbrixConvert::tr("Afficheur %1 : %2 x %3, %4 octets par trame")
                             .arg(panelLabel(panel))
                             .arg(panel.width)
                             .arg(panel.height)
                             .arg(panel.frameBytes());
    return exportPanelFramesText(settings, frames, {note}, after, before);
}

} // namespace

int runExport(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("export"), OmbrixConvert::tr("FICHIER.bin|IMAGE... [-o SORTIE] [--header FICHIER.h]"),
        OmbrixConvert::tr(
            "Écrit des trames sous forme de texte source, tel que l'export de l'application : un "
            "tableau C, une table pour l'assembleur PIC ou une disposition en BASIC. Les entrées "
            "sont celles de to-bin, avec ses options de préparation, ou un fichier .bin ; « - » "
            "lit l'entrée standard. Sans --all ni --frames, une trame, octet pour octet comme "
            "l'application ; avec elles, un texte de toutes les trames choisies, chaque table "
            "nommée d'après le numéro de sa trame, suivie de leur liste. Avec --pack, les trames "
            "compressées et leur décodeur. Ex. : ombrix-convert export anim.gif --all --size fit "
            "--dither bayer4 -o anim.c"));
    const QCommandLineOption output = commandLine.addOutputOption(
        OmbrixConvert::tr("Fichier texte à écrire (la sortie standard par défaut)."));
    const QCommandLineOption frame = commandLine.addFrameOption();
    const QCommandLineOption all = commandLine.addOption(
        {QStringLiteral("all")}, OmbrixConvert::tr("Écrit toutes les trames dans un seul texte."));
    const FramesOption framesOption(commandLine);
    const QCommandLineOption perLine = commandLine.addOption(
        {QStringLiteral("per-line")},
        OmbrixConvert::tr("Nombre d'octets par ligne, de 1 à 96 (16 par défaut)."), QStringLiteral("N"));
    const QCommandLineOption headerOption = commandLine.addOption(
        {QStringLiteral("header")},
        OmbrixConvert::tr("Écrit aussi l'en-tête C du texte (constantes, tables et prototypes, extern \"C\" "
                          "pour le C++) ; une trame seule est alors écrite comme avec --frames."),
        OmbrixConvert::tr("FICHIER.h"));
    // These groups share the one command line and must all be built before parse(), which has to
    // know every option it may meet. The order they are built in is the order the help lists them.
    const DelimiterOptions delimiterOptions(commandLine);
    const PackingOptions packingOptions(commandLine);
    const BitmapFormatOptions formatOptions(commandLine);
    const PreparationOptions preparationOptions(commandLine);
    const PanelOption panelOption(commandLine);
    if (!commandLine.parse(PackingOptions::withPackMode(arguments)))
        return Success;

    // At least one input is required; the upper bound is the largest int, so in practice there is
    // none.
    const QStringList inputs = commandLine.positionalArguments(1, std::numeric_limits<int>::max());
    // Standard input is a stream that the first read uses up, so a second "-" would find nothing
    // left.
    if (inputs.count(QStringLiteral("-")) > 1)
        commandLine.usageError(OmbrixConvert::tr("l'entrée standard « - » ne se lit qu'une fois"));
    const bool header = commandLine.isSet(headerOption);
    // This says how the frames were asked for, not how many there are: --all on a file of one
    // frame still takes the route of several, with a numbered table.
    const bool severalFrames = commandLine.isSet(all) || framesOption.isSet();
    if (severalFrames && commandLine.isSet(frame))
        commandLine.usageError(OmbrixConvert::tr("--frame et %1 s'excluent")
                                   .arg(commandLine.isSet(all)
                                            ? optionName(all)
                                            : optionName(framesOption.commandLineOption())));
    // The three values stay apart so that the checks below can compare them. An empty packing
    // means raw tables, and an empty formatted means the export's own text.
    const std::optional<PackingMode> packing = packingOptions.mode();
    std::optional<BitmapExport> formatted = formatOptions.request();
    const ExportPreset preset = delimiterOptions.preset();
    // A format's text is its library's own: no packing, room or other export type.
    if (formatted && (packing || packingOptions.flash() || preset != ExportPreset::C ||
                      delimiterOptions.tableStartGiven()))
        commandLine.usageError(OmbrixConvert::tr("--format et %1 s'excluent")
                                   .arg(packing                     ? optionName(packingOptions.packOption())
                                        : packingOptions.flash()    ? QStringLiteral("--flash")
                                        : preset != ExportPreset::C ? QStringLiteral("--preset")
                                                                    : QStringLiteral("--table-start")));
    // The message has two cases because the formats without a header lack it for different
    // reasons: an XBM file is itself included, and a MicroPython module is imported.
    if (formatted && header && !bitmapFormatHasHeader(formatted->format))
        commandLine.usageError(
            formatted->format == BitmapFormat::Xbm
                ? OmbrixConvert::tr("--format xbm n'a pas d'en-tête : un fichier XBM s'inclut tel quel, "
                                    "sa table est static")
                : OmbrixConvert::tr("--format micropython n'a pas d'en-tête : un module MicroPython "
                                    "s'importe"));
    if (header && (preset != ExportPreset::C || delimiterOptions.tableStartGiven()))
        commandLine.usageError(OmbrixConvert::tr(
            "--header va avec le type c et les noms de tables de --name, sans --table-start"));
    // An empty packing equals no mode, so without --pack this check passes.
    if (packing == PackingMode::Buffer && preset != ExportPreset::C)
        commandLine.usageError(OmbrixConvert::tr("%1 buffer : le décodeur qui dessine dans un tampon d'image "
                                                 "est en C, le type c est attendu")
                                   .arg(optionName(packingOptions.packOption())));
    // The Buffer mode with the basic type was already refused above, with its own message; this
    // covers the remaining modes.
    if (packing && preset == ExportPreset::Custom)
        commandLine.usageError(
            OmbrixConvert::tr("%1 : le type basic n'a pas de décodeur de trames compressées, "
                              "c ou asm est attendu")
                .arg(optionName(packingOptions.packOption())));
    if (packing && delimiterOptions.tableStartGiven())
        commandLine.usageError(
            OmbrixConvert::tr("%1 et --table-start s'excluent : le décodeur nomme la table")
                .arg(optionName(packingOptions.packOption())));
    // The panel is read before the settings are built, because its frame size and its mere
    // presence both change them.
    const std::optional<PanelProfile> panel = panelOption.profile();
    if (panel && packing && !packingLayout(*panel).fitsDecoders())
        commandLine.usageError(
            OmbrixConvert::tr("%1 : le décodeur compte chaque contrôleur, bande et colonne dans un octet ; "
                              "ce panneau en a plus de 255")
                .arg(optionName(packingOptions.packOption())));
    // One frame as it is is the converter page's own text; every other is ombrix-convert's. A
    // header declares the tables of the firmware's text, whose tables are numbered.
    ExportSettings settings = delimiterOptions.settings(
        severalFrames || header,
        packing || severalFrames || header || panel ? ExportLayout::ToolText : ExportLayout::ConverterPage,
        panel ? panel->frameBytes() : FrameGeometry::Bytes);
    // The preset's own count is the fallback, so a line length changes only when --per-line is
    // given.
    settings.bytesPerLine = commandLine.intValue(perLine, 1, 96, settings.bytesPerLine);
    const int frameNumber = commandLine.frameNumber(frame);
    const std::optional<int> flash = packingOptions.flash();
    const QString outputPath =
        commandLine.isSet(output) ? commandLine.outputName(output) : QStringLiteral("-");
    const QString headerPath = header ? commandLine.outputName(headerOption) : QString();
    // The source text and the header would otherwise run together in one stream, with nothing to
    // tell where one ends. Either may go there alone.
    if (header && isStandardOutput(headerPath) && isStandardOutput(outputPath))
        commandLine.usageError(
            OmbrixConvert::tr("--header et -o ne vont pas tous deux sur la sortie standard"));

    // One gathering serves all the inputs, so frame numbers run on from one to the next: after a
    // first file of 3 frames, the second file's first frame is number 3.
    FrameGathering gathering(framesOption);
    for (const QString &input : inputs) {
        if (panel)
            offerPanelInputFrames(input, preparationOptions, commandLine, gathering, *panel);
        else
            offerInputFrames(input, preparationOptions, commandLine, gathering);
    }
    // Must follow the last input: only then is it known whether the --frames list names a number
    // beyond the frames read.
    const KeptFrames kept = gathering.finished();

    QList<Output> outputs;
    if (formatted) {
        formatted->name = delimiterOptions.tableName();
        formatted->bytesPerLine = settings.bytesPerLine;
        // The pixels of each frame, of the panel's size when one is named.
        if (severalFrames) {
            // The loop index is a position among the kept frames, not a frame number. The formats'
            // frames are passed without their numbers.
            for (int i = 0; i < kept.frames.count; ++i)
                formatted->frames.append(
                    panel ? panelPicture(*panel, panelFrameAt(*panel, kept.frames.bytes, i).bytes)
                          : MonoPicture(frameAt(kept.frames.bytes, i)));
        } else {
            // Reached only without --all and --frames. Every frame is then kept, so --frame N
            // finds frame N at position N of the kept ones.
            formatted->frames.append(
                panel ? panelPicture(
                            *panel, panelFrameOf(kept.frames, *panel, frameNumber, inputs.constFirst()).bytes)
                      : MonoPicture(frameOf(kept.frames, frameNumber, inputs.constFirst())));
        }
        // Every format's text is ASCII.
        outputs.append({outputPath, bitmapFormatText(*formatted).toUtf8()});
        if (header)
            outputs.append({headerPath, bitmapFormatHeader(*formatted).toUtf8()});
    } else if (panel && !packing) {
        QList<NumberedBytes> frames;
        if (severalFrames) {
            // Position and number part ways here: if frames 2 and 5 are kept, positions 0 and 1
            // fetch the bytes while the tables are numbered 2 and 5.
            for (int i = 0; i < kept.frames.count; ++i)
                frames.append({kept.numbers.at(i), panelFrameAt(*panel, kept.frames.bytes, i).bytes});
        } else {
            // The frame keeps its number in the input, so with --frame 3 and a header the table is
            // numbered 3, not 0.
            frames.append(
                {frameNumber, panelFrameOf(kept.frames, *panel, frameNumber, inputs.constFirst()).bytes});
        }
        // Only the frames' bytes count, not the constants or the list. Three frames of 1024 bytes
        // take 3072: a limit of 3072 accepts them, one of 3071 refuses them.
        const int size = int(frames.size()) * panel->frameBytes();
        if (flash && size > *flash)
            refuseOverFlash(size, *flash, preset);
        // A frame alone takes no delay, as without a panel.
        const QList<int> delaysMs = severalFrames ? kept.delaysMs : QList<int>();
        // UTF-8, as every editor reads it: only the command line writes these texts.
        outputs.append({outputPath, panelExportText(*panel, delimiterOptions, settings, frames,
                                                    severalFrames || header, delaysMs)
                                        .toUtf8()});
        // The header is given the same numbers and the same presence of delays as the text, since
        // its declarations must match what the text defines.
        if (header)
            outputs.append({headerPath, rawFramesHeader(delimiterOptions.tableName(), *panel,
                                                        frameNumbers(frames), !delaysMs.isEmpty())
                                            .toUtf8()});
    } else if (packing || severalFrames || header) {
        FramesExport request;
        request.preset = preset;
        request.settings = settings;
        request.name = delimiterOptions.tableName();
        // The list names the tables: it is written only when they have the preset's names.
        request.listTables = !delimiterOptions.tableStartGiven();
        // When set, the result holds packed tables and their decoder; when empty, this route
        // writes raw tables for several frames or for a header.
        request.packing = packing;
        request.panel = panel;
        if (severalFrames) {
            for (int i = 0; i < kept.frames.count; ++i) {
                // A panel gets here only with packing, as its raw tables were handled above. Its
                // frames go to their own list, without numbers, because their size is the panel's
                // and not the fixed one.
                if (panel)
                    request.panelFrames.append(panelFrameAt(*panel, kept.frames.bytes, i).bytes);
                else
                    request.frames.append({kept.numbers.at(i), frameAt(kept.frames.bytes, i)});
            }
            // Set only for several frames: a single frame has no next one to wait for, so its list
            // of delays stays empty.
            request.delaysMs = kept.delaysMs;
        } else if (panel) {
            request.panelFrames.append(
                panelFrameOf(kept.frames, *panel, frameNumber, inputs.constFirst()).bytes);
        } else {
            request.frames.append({frameNumber, frameOf(kept.frames, frameNumber, inputs.constFirst())});
        }
        // Text, header, sizes and notes all come from this one call, so the header describes the
        // very tables that the text holds.
        const FramesExportText exported = framesExportText(request);
        // The limit is what two-byte offsets can reach in the table. It is checked before the
        // flash limit and applies even without --flash.
        if (exported.tableBytes > MaxPackedTable)
            throw CommandFailure{
                BadInput, OmbrixConvert::tr("la table compressée prendrait %1 octets, plus que les %2 "
                                            "que ses décalages de deux octets atteignent ; rien n'est écrit")
                              .arg(exported.tableBytes)
                              .arg(MaxPackedTable)};
        // The notes go out before the flash check, so they are still shown when the result is then
        // refused as too large.
        for (const QString &note : exported.notes)
            writeWarning(note);
        // The size compared is the one framesExportText() reports, not the table's bytes alone, so
        // it is kept apart from tableBytes above.
        if (flash && exported.firmwareSize > *flash)
            refuseOverFlash(exported.firmwareSize, *flash, preset);
        // UTF-8, as every editor reads it: only the command line writes these texts.
        outputs.append({outputPath, exported.text.toUtf8()});
        if (header)
            outputs.append({headerPath, exported.header.toUtf8()});
    } else {
        // What remains is one frame with no panel, packing, header or format, and settings in the
        // converter page's layout.
        const QString text = exportText(settings, frameOf(kept.frames, frameNumber, inputs.constFirst()));
        // One raw frame has a fixed size, so the comparison needs neither the text nor its length.
        if (flash && FrameGeometry::Bytes > *flash)
            refuseOverFlash(FrameGeometry::Bytes, *flash, preset);
        // The window's text, byte for byte: Latin-1 (the delimiters were checked, the rest is ASCII).
        outputs.append({outputPath, text.toLatin1()});
    }
    // With a header, both outputs go in this single call, after every check has passed for both.
    writeOutputs(outputs);
    return Success;
}
