#include "frames/frame.h"
#include "tools/commandline.h"
#include "tools/commands.h"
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
            "Convertit de 1 à 67 images en un fichier .bin, une trame par image, dans l'ordre. "
            "Une image est un BMP, un PNG ou un JPEG, jugé par son contenu, ou un GIF animé dont "
            "chaque image devient une trame. Sans --size ni --rotate, elle doit faire 122 x 32 "
            "pixels. Les options de préparation s'appliquent à chaque image. « - » lit l'entrée "
            "standard. Ex. : ombrix-convert to-bin photo.jpg --size fill --dither atkinson -o photo.bin"));
    const QCommandLineOption output = commandLine.addOutputOption(
        OmbrixConvert::tr("Fichier .bin à écrire (« - » pour la sortie standard)."));
    const PreparationOptions preparationOptions(commandLine);
    if (!commandLine.parse(arguments))
        return Success;

    const QStringList pictures = commandLine.positionalArguments(1, std::numeric_limits<int>::max());
    const QString outputPath = commandLine.outputName(output);
    const Preparation preparation = preparationOptions.preparation();
    const PictureSizes sizes = picturesSizesFor(preparation);
    if (pictures.count(QStringLiteral("-")) > 1)
        commandLine.usageError(OmbrixConvert::tr("l'entrée standard « - » ne se lit qu'une fois"));
    if (pictures.size() > MaxFrames)
        throw CommandFailure{BadInput, OmbrixConvert::tr("%1 images : un fichier .bin en contient %2 au plus")
                                           .arg(pictures.size())
                                           .arg(MaxFrames)};

    QByteArray frames;
    int frameCount = 0;
    for (const QString &path : pictures) {
        const auto shrinking = [&preparation](QSize size) { return shrinkingFor(size, preparation); };
        for (const QImage &picture : readPictures(path, MaxFrames - frameCount, sizes, shrinking)) {
            const Frame frame = preparedFrame(picture, preparation, path);
            frames.append(frame.toByteArray());
            ++frameCount;
        }
    }
    writeOutputs({{outputPath, frames}});
    return Success;
}
