#include "export/exporttext.h"
#include "export/namedtables.h"
#include "tools/chosenframes.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/delimiteroptions.h"
#include "tools/inputframes.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/preparationoptions.h"

#include <limits>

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
            "nommée d'après le numéro de sa trame, suivie de leur liste. Ex. : ombrix-convert "
            "export anim.gif --all --size fit --dither bayer4 -o anim.c"));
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
    const PreparationOptions preparationOptions(commandLine);
    if (!commandLine.parse(arguments))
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
    ExportSettings settings = delimiterOptions.settings(severalFrames);
    settings.bytesPerLine = commandLine.intValue(perLine, 1, 96, settings.bytesPerLine);
    const int frameNumber = commandLine.frameNumber(frame);
    const QString outputPath =
        commandLine.isSet(output) ? commandLine.outputName(output) : QStringLiteral("-");

    FrameGathering gathering(framesOption);
    for (const QString &input : inputs)
        offerInputFrames(input, preparationOptions, commandLine, gathering);
    const KeptFrames kept = gathering.finished();

    QString text;
    if (severalFrames) {
        QList<NumberedFrame> frames;
        for (int i = 0; i < kept.frames.count; ++i)
            frames.append({kept.numbers.at(i), frameAt(kept.frames.bytes, i)});
        // The list names the tables: it is written only when they have the preset's names.
        const QString list = delimiterOptions.tableStartGiven()
                                 ? QString()
                                 : framesListing(delimiterOptions.preset(), delimiterOptions.tableName(),
                                                 kept.numbers, kept.delaysMs);
        text = exportFramesText(settings, frames, list);
    } else {
        text = exportText(settings, frameOf(kept.frames, frameNumber, inputs.constFirst()));
    }
    // Every character is Latin-1: the delimiters were checked and the rest is ASCII.
    writeOutputs({{outputPath, text.toLatin1()}});
    return Success;
}
