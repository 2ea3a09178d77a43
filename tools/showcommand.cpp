#include "frames/framefile.h"
#include "frames/picturefile.h"
#include "frames/terminalpreview.h"
#include "tools/chosenframes.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/inputframes.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/preparationoptions.h"

using namespace FrameGeometry;

namespace {

// A rule as wide as the frame, opening with the label.
QString rule(const QString &label, bool ascii)
{
    const QChar line = ascii ? QLatin1Char('-') : QChar(u'\u2500');
    const QString start =
        label.isEmpty() ? QString() : QString(2, line) + QLatin1Char(' ') + label + QLatin1Char(' ');
    return start + QString(std::max<qsizetype>(0, Width - start.size()), line) + QLatin1Char('\n');
}

} // namespace

int runShow(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("show"), OmbrixConvert::tr("FICHIER [--frame N | --all | --frames LISTE] [--ascii]"),
        OmbrixConvert::tr(
            "Dessine des trames dans le terminal, 122 colonnes sur 16 lignes par trame, en demi-"
            "blocs Unicode : celles d'un fichier .bin, ou celles que to-bin écrirait pour une "
            "image avec les mêmes options de préparation, sans rien écrire. « - » lit l'entrée "
            "standard. Ex. : ombrix-convert show photo.jpg --size fit --dither bayer8 --ascii"));
    const QCommandLineOption frame = commandLine.addFrameOption();
    const QCommandLineOption all = commandLine.addOption(
        {QStringLiteral("all")}, OmbrixConvert::tr("Dessine toutes les trames. Ex. : --all"));
    const QCommandLineOption ascii = commandLine.addOption(
        {QStringLiteral("ascii")},
        OmbrixConvert::tr(
            "Dessine en ASCII : « # » deux pixels allumés, « \" » celui du haut, « . » celui du "
            "bas. Ex. : --ascii"));
    const PreparationOptions preparationOptions(commandLine);
    const FramesOption framesOption(commandLine);
    if (!commandLine.parse(arguments))
        return Success;

    const QString input = commandLine.positionalArguments(1, 1).constFirst();
    if (commandLine.isSet(frame) && commandLine.isSet(all))
        commandLine.usageError(OmbrixConvert::tr("--frame et --all s'excluent"));
    if (commandLine.isSet(frame) && framesOption.isSet())
        commandLine.usageError(OmbrixConvert::tr("--frame et --frames s'excluent"));
    const int first = commandLine.frameNumber(frame);
    const bool asAscii = commandLine.isSet(ascii);
    // The frames to-bin would write for a picture, with the same options.
    FrameGathering gathering(framesOption);
    offerInputFrames(input, preparationOptions, commandLine, gathering);
    const KeptFrames kept = gathering.finished();
    // A --frames list shows every frame it keeps, as --all shows every frame.
    const bool every = commandLine.isSet(all) || framesOption.isSet();
    const int last = every ? kept.frames.count - 1 : first;
    QString text;
    for (int i = every ? 0 : first; i <= last; ++i) {
        const Frame shown = frameOf(kept.frames, i, input);
        text += rule(OmbrixConvert::tr("image %1 (de 0 à %2)").arg(kept.numbers.at(i)).arg(kept.read - 1),
                     asAscii);
        text += terminalPreview(shown, asAscii ? PreviewCharacters::Ascii : PreviewCharacters::Unicode);
    }
    text += rule(QString(), asAscii);
    writeOutputs({{QStringLiteral("-"), text.toUtf8()}});
    return Success;
}
