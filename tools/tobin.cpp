#include "frames/frame.h"
#include "tools/chosenframes.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/inputframes.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/preparationoptions.h"

#include <limits>

using namespace FrameGeometry;

int runToBin(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("to-bin"), OmbrixConvert::tr("IMAGE... -o FICHIER.bin"),
        OmbrixConvert::tr(
            "Convertit des images en un fichier .bin de 1 à 67 trames, une trame par image, dans "
            "l'ordre. Une image est un BMP, un PNG ou un JPEG, jugé par son contenu, ou un GIF animé "
            "dont chaque image devient une trame. Sans --size ni --rotate, elle doit faire 122 x 32 "
            "pixels. Les options de préparation s'appliquent à chaque image ; --frames choisit "
            "parmi les trames des entrées. « - » lit l'entrée standard. Ex. : ombrix-convert to-bin "
            "photo.jpg --size fill --dither atkinson -o photo.bin"));
    const QCommandLineOption output = commandLine.addOutputOption(
        OmbrixConvert::tr("Fichier .bin à écrire (« - » pour la sortie standard)."));
    const PreparationOptions preparationOptions(commandLine);
    const FramesOption framesOption(commandLine);
    if (!commandLine.parse(arguments))
        return Success;

    const QStringList pictures = commandLine.positionalArguments(1, std::numeric_limits<int>::max());
    const QString outputPath = commandLine.outputName(output);
    const Preparation preparation = preparationOptions.preparation();
    if (pictures.count(QStringLiteral("-")) > 1)
        commandLine.usageError(OmbrixConvert::tr("l'entrée standard « - » ne se lit qu'une fois"));

    FrameGathering gathering(framesOption);
    for (const QString &path : pictures)
        offerPictureInput(path, readInput(path, MaxAnyPictureFileBytes), preparation, {}, gathering);
    writeOutputs({{outputPath, gathering.finished().frames.bytes}});
    return Success;
}
