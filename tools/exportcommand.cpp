#include "export/exporttext.h"
#include "export/framesexport.h"
#include "tools/chosenframes.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/delimiteroptions.h"
#include "tools/inputframes.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/packingoptions.h"
#include "tools/preparationoptions.h"

#include <limits>

namespace {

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

} // namespace

int runExport(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("export"), OmbrixConvert::tr("FICHIER.bin|IMAGE... [-o SORTIE]"),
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
    const DelimiterOptions delimiterOptions(commandLine);
    const PackingOptions packingOptions(commandLine);
    const PreparationOptions preparationOptions(commandLine);
    if (!commandLine.parse(PackingOptions::withPackMode(arguments)))
        return Success;

    const QStringList inputs = commandLine.positionalArguments(1, std::numeric_limits<int>::max());
    if (inputs.count(QStringLiteral("-")) > 1)
        commandLine.usageError(OmbrixConvert::tr("l'entrée standard « - » ne se lit qu'une fois"));
    const bool severalFrames = commandLine.isSet(all) || framesOption.isSet();
    if (severalFrames && commandLine.isSet(frame))
        commandLine.usageError(OmbrixConvert::tr("--frame et %1 s'excluent")
                                   .arg(commandLine.isSet(all)
                                            ? optionName(all)
                                            : optionName(framesOption.commandLineOption())));
    const std::optional<PackingMode> packing = packingOptions.mode();
    const ExportPreset preset = delimiterOptions.preset();
    if (packing && preset == ExportPreset::Custom)
        commandLine.usageError(
            OmbrixConvert::tr("%1 : le type basic n'a pas de décodeur de trames compressées, "
                              "c ou asm est attendu")
                .arg(optionName(packingOptions.packOption())));
    if (packing && delimiterOptions.tableStartGiven())
        commandLine.usageError(
            OmbrixConvert::tr("%1 et --table-start s'excluent : le décodeur nomme la table")
                .arg(optionName(packingOptions.packOption())));
    // One frame as it is is the converter page's own text; every other is ombrix-convert's.
    ExportSettings settings = delimiterOptions.settings(
        severalFrames, packing || severalFrames ? ExportLayout::ToolText : ExportLayout::ConverterPage);
    settings.bytesPerLine = commandLine.intValue(perLine, 1, 96, settings.bytesPerLine);
    const int frameNumber = commandLine.frameNumber(frame);
    const std::optional<int> flash = packingOptions.flash();
    const QString outputPath =
        commandLine.isSet(output) ? commandLine.outputName(output) : QStringLiteral("-");

    FrameGathering gathering(framesOption);
    for (const QString &input : inputs)
        offerInputFrames(input, preparationOptions, commandLine, gathering);
    const KeptFrames kept = gathering.finished();

    QString text;
    if (packing || severalFrames) {
        FramesExport request{preset,
                             settings,
                             delimiterOptions.tableName(),
                             // The list names the tables: it is written only when they have the
                             // preset's names.
                             !delimiterOptions.tableStartGiven(),
                             packing,
                             {},
                             {}};
        if (severalFrames) {
            for (int i = 0; i < kept.frames.count; ++i)
                request.frames.append({kept.numbers.at(i), frameAt(kept.frames.bytes, i)});
            request.delaysMs = kept.delaysMs;
        } else {
            request.frames.append({frameNumber, frameOf(kept.frames, frameNumber, inputs.constFirst())});
        }
        const FramesExportText exported = framesExportText(request);
        for (const QString &note : exported.notes)
            writeWarning(note);
        if (flash && exported.firmwareSize > *flash)
            refuseOverFlash(exported.firmwareSize, *flash, preset);
        text = exported.text;
    } else {
        text = exportText(settings, frameOf(kept.frames, frameNumber, inputs.constFirst()));
        if (flash && FrameGeometry::Bytes > *flash)
            refuseOverFlash(FrameGeometry::Bytes, *flash, preset);
    }
    // Every character is Latin-1: the delimiters were checked and the rest is ASCII.
    writeOutputs({{outputPath, text.toLatin1()}});
    return Success;
}
