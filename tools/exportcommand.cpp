#include "export/exporttext.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/delimiteroptions.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"

int runExport(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("export"), OmbrixConvert::tr("FICHIER.bin|IMAGE [-o SORTIE]"),
        OmbrixConvert::tr("Écrit une image sous forme de texte source, tel que l'export de l'application : "
                          "un tableau C, une table pour l'assembleur PIC ou une disposition en BASIC. "
                          "L'entrée est un fichier .bin ou une image BMP ou PNG de 122 x 32 pixels ; "
                          "« - » lit l'entrée standard."));
    const QCommandLineOption output = commandLine.addOutputOption(
        OmbrixConvert::tr("Fichier texte à écrire (la sortie standard par défaut)."));
    const QCommandLineOption frame = commandLine.addFrameOption();
    const QCommandLineOption perLine = commandLine.addOption(
        {QStringLiteral("per-line")},
        OmbrixConvert::tr("Nombre d'octets par ligne, de 1 à 96 (16 par défaut)."), QStringLiteral("N"));
    const DelimiterOptions delimiterOptions(commandLine);
    if (!commandLine.parse(arguments))
        return Success;

    const QString input = commandLine.positionalArguments(1, 1).constFirst();
    ExportSettings settings = delimiterOptions.settings();
    settings.bytesPerLine = commandLine.intValue(perLine, 1, 96, settings.bytesPerLine);
    const int frameNumber = commandLine.frameNumber(frame);
    const QString outputPath =
        commandLine.isSet(output) ? commandLine.outputName(output) : QStringLiteral("-");

    const FrameFile frames = readFramesOrPicture(input);
    // Every character is Latin-1: the delimiters were checked and the rest is ASCII.
    writeOutputs({{outputPath, exportText(settings, frameOf(frames, frameNumber, input)).toLatin1()}});
    return Success;
}
