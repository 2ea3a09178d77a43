#include "frames/framefile.h"
#include "frames/picturefile.h"
#include "frames/terminalpreview.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/preparationoptions.h"

using namespace FrameGeometry;

namespace {

// The frames an input shows: those of a .bin file, or the ones to-bin would make of a picture.
FrameFile framesToShow(const QString &path, const PreparationOptions &preparationOptions,
                       const CommandLine &commandLine)
{
    const InputBytes input = readInput(path, MaxAnyPictureFileBytes);
    if (readsAsFrames(path, input)) {
        if (preparationOptions.anyGiven())
            commandLine.usageError(
                OmbrixConvert::tr("les options de préparation ne s'appliquent qu'à une image"));
        return framesOfInput(path, input);
    }
    const Preparation preparation = preparationOptions.preparation();
    const PictureSizes sizes = picturesSizesFor(preparation);
    FrameFile frames;
    const auto shrinking = [&preparation](QSize size) { return shrinkingFor(size, preparation); };
    for (const QImage &picture : picturesOfInput(path, input, MaxFrames, sizes, shrinking)) {
        frames.bytes.append(preparedFrame(picture, preparation, path).toByteArray());
        ++frames.count;
    }
    return frames;
}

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
        QStringLiteral("show"), OmbrixConvert::tr("FICHIER [--frame N | --all] [--ascii]"),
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
    if (!commandLine.parse(arguments))
        return Success;

    const QString input = commandLine.positionalArguments(1, 1).constFirst();
    if (commandLine.isSet(frame) && commandLine.isSet(all))
        commandLine.usageError(OmbrixConvert::tr("--frame et --all s'excluent"));
    const int first = commandLine.frameNumber(frame);
    const bool asAscii = commandLine.isSet(ascii);
    const FrameFile frames = framesToShow(input, preparationOptions, commandLine);
    const int last = commandLine.isSet(all) ? frames.count - 1 : first;
    QString text;
    for (int i = commandLine.isSet(all) ? 0 : first; i <= last; ++i) {
        const Frame shown = frameOf(frames, i, input);
        text += rule(OmbrixConvert::tr("image %1 (de 0 à %2)").arg(i).arg(frames.count - 1), asAscii);
        text += terminalPreview(shown, asAscii ? PreviewCharacters::Ascii : PreviewCharacters::Unicode);
    }
    text += rule(QString(), asAscii);
    writeOutputs({{QStringLiteral("-"), text.toUtf8()}});
    return Success;
}
