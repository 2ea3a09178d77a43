/*
 * Gathers frames from one or more inputs, in the order given, into a single .bin output. Each
 * input is read, then sorted by its content, size or name into existing frames or a picture to
 * prepare, and both kinds are offered to the same FrameGathering. That shared gathering lets
 * --frames choose across all inputs, not within each one. Writing comes last, after the loop and
 * the check on unused preparation options.
 */
#include "frames/frame.h"
#include "frames/framefile.h"
#include "tools/chosenframes.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/inputframes.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/paneloption.h"
#include "tools/preparationoptions.h"

#include <limits>

using namespace FrameGeometry;

namespace {

// An input whose frames join the pictures': content that is no picture, of a .bin file's size or
// named *.bin. Content of any other size is refused as a picture of unknown format, which is
// what it most likely is.
bool joinsAsFrames(const QString &path, const InputBytes &input)
{
    // For input marked tooBig the size comes from its own field rather than from the length of
    // data.
    const qint64 size = input.tooBig ? input.size : input.data.size();
    // The name counts as well as the size, so a .bin file of a wrong size still goes to the frame
    // reader instead of being treated as a picture. The case of the extension does not matter.
    return readsAsFrames(path, input) &&
           (isValidFrameFileSize(size) || path.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive));
}

} // namespace

int runToBin(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("to-bin"), OmbrixConvert::tr("IMAGE|FICHIER.bin... -o FICHIER.bin"),
        OmbrixConvert::tr(
            "Convertit des images en un fichier .bin de 1 à 67 trames, une trame par image, dans "
            "l'ordre. Une image est un BMP, un PNG ou un JPEG, jugé par son contenu, ou un GIF animé "
            "dont chaque image devient une trame. Sans --size ni --rotate, elle doit faire 122 x 32 "
            "pixels. Une entrée peut aussi être un fichier .bin, dont toutes les trames suivent "
            "dans l'ordre : les trames de plusieurs fichiers se joignent ainsi. Les options de "
            "préparation s'appliquent à chaque image ; --frames choisit parmi les trames des "
            "entrées. « - » lit l'entrée standard. Ex. : ombrix-convert to-bin photo.jpg --size "
            "fill --dither atkinson -o photo.bin"));
    const QCommandLineOption output = commandLine.addOutputOption(
        OmbrixConvert::tr("Fichier .bin à écrire (« - » pour la sortie standard)."));
    const PreparationOptions preparationOptions(commandLine);
    const FramesOption framesOption(commandLine);
    const PanelOption panelOption(commandLine);
    if (!commandLine.parse(arguments))
        return Success;

    const QStringList inputs = commandLine.positionalArguments(1, std::numeric_limits<int>::max());
    const QString outputPath = commandLine.outputName(output);
    const Preparation preparation = preparationOptions.preparation();
    const std::optional<PanelProfile> panel = panelOption.profile();
    // The first read uses standard input up, so a second "-" would find nothing left. The check
    // comes before any input is read.
    if (inputs.count(QStringLiteral("-")) > 1)
        commandLine.usageError(OmbrixConvert::tr("l'entrée standard « - » ne se lit qu'une fois"));

    FrameGathering gathering(framesOption);
    bool anyPicture = false;
    for (const QString &path : inputs) {
        const InputBytes input = readInput(path, MaxAnyPictureFileBytes);
        if (panel) {
            // With a panel, readsAsPanelFrames alone decides; the size and name test of
            // joinsAsFrames applies to the default display.
            if (readsAsPanelFrames(path, input)) {
                offerPanelFrames(gathering, panelFramesOfInput(path, input, *panel), *panel);
            } else {
                offerPanelPictureInput(path, input, preparation, commandLine, gathering, *panel);
                anyPicture = true;
            }
        } else if (joinsAsFrames(path, input)) {
            offerFrames(gathering, framesOfInput(path, input));
        } else {
            offerPictureInput(path, input, preparation, {}, gathering);
            anyPicture = true;
        }
    }
    // The preparation options apply to the pictures among the inputs; with none, they were
    // given for nothing.
    if (!anyPicture && preparationOptions.anyGiven())
        commandLine.usageError(preparationForPicturesOnlyText());
    // This is the command's one write, so an input refused during the loop leaves the output
    // untouched.
    writeOutputs({{outputPath, gathering.finished().frames.bytes}});
    return Success;
}
