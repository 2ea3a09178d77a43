#include "frames/frame.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"

#include <limits>

using namespace FrameGeometry;

namespace {

// With --invert the light pixels are the lit ones: every bit of the frame flips.
void invert(Frame &frame)
{
    for (std::uint8_t &byte : frame.bytes)
        byte = static_cast<std::uint8_t>(~byte);
}

} // namespace

int runToBin(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("to-bin"), OmbrixConvert::tr("IMAGE... -o FICHIER.bin"),
        OmbrixConvert::tr("Convertit de 1 à 67 images de 122 x 32 pixels en un fichier .bin, une trame par "
                          "image, dans l'ordre. Une image est un BMP ou un PNG, jugé par son contenu, ou "
                          "un GIF animé dont chaque image devient une trame. « - » lit l'entrée standard."));
    const QCommandLineOption output = commandLine.addOutputOption(
        OmbrixConvert::tr("Fichier .bin à écrire (« - » pour la sortie standard)."));
    const QCommandLineOption threshold = commandLine.addOption(
        {QStringLiteral("threshold")},
        OmbrixConvert::tr("Un pixel dont le niveau de gris est inférieur à N est allumé (0 à 256, %1 par "
                          "défaut).")
            .arg(LitThreshold),
        QStringLiteral("N"));
    const QCommandLineOption inverted =
        commandLine.addOption({QStringLiteral("invert")},
                              OmbrixConvert::tr("Allume les pixels clairs au lieu des pixels sombres."));
    if (!commandLine.parse(arguments))
        return Success;

    const QStringList pictures = commandLine.positionalArguments(1, std::numeric_limits<int>::max());
    const QString outputPath = commandLine.outputName(output);
    const int thresholdValue = commandLine.intValue(threshold, 0, 256, LitThreshold);
    if (pictures.count(QStringLiteral("-")) > 1)
        commandLine.usageError(OmbrixConvert::tr("l'entrée standard « - » ne se lit qu'une fois"));
    if (pictures.size() > MaxFrames)
        throw CommandFailure{BadInput, OmbrixConvert::tr("%1 images : un fichier .bin en contient %2 au plus")
                                           .arg(pictures.size())
                                           .arg(MaxFrames)};

    QByteArray frames;
    int frameCount = 0;
    for (const QString &path : pictures) {
        for (const QImage &picture : readPictures(path, MaxFrames - frameCount)) {
            Frame frame = imageToFrame(picture, thresholdValue);
            if (commandLine.isSet(inverted))
                invert(frame);
            frames.append(frame.toByteArray());
            ++frameCount;
        }
    }
    writeOutputs({{outputPath, frames}});
    return Success;
}
