#include "tools/inputframes.h"

#include "frames/gifdelays.h"
#include "frames/picturefile.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"

#include <algorithm>

using namespace FrameGeometry;

namespace {

// The grey levels between a picture's darkest and lightest visible pixels: at least this many,
// and a frame all of one kind has lost what the picture shows.
constexpr int ContrastLevels = 64;

bool hasContrast(const QImage &picture)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            const int grey = pictureGreyLevel(pixels, x, y);
            darkest = std::min(darkest, grey);
            lightest = std::max(lightest, grey);
        }
    }
    return lightest - darkest >= ContrastLevels;
}

// A warning when the frame is all unlit or all lit although its picture has contrast, at the
// default threshold without dithering; empty otherwise. A threshold or a dithering chosen is
// the user's own decision and goes untold.
QString flatFrameWarning(const QImage &picture, const Preparation &preparation, const Frame &frame,
                         const QString &path, int number)
{
    if (preparation.threshold != LitThreshold || preparation.dithering != Dithering::None)
        return {};
    const bool unlit =
        std::all_of(frame.bytes.cbegin(), frame.bytes.cend(), [](auto b) { return b == 0x00; });
    const bool lit = std::all_of(frame.bytes.cbegin(), frame.bytes.cend(), [](auto b) { return b == 0xFF; });
    if ((!unlit && !lit) || !hasContrast(picture))
        return {};
    const QString what =
        unlit ? OmbrixConvert::tr("n'a aucun pixel allumé") : OmbrixConvert::tr("a tous ses pixels allumés");
    return OmbrixConvert::tr("%1 : la trame de l'image %2 %3 alors que l'image a des contrastes ; un tramage "
                             "(--dither atkinson) ou un autre seuil (--threshold N) les rendrait")
        .arg(inputName(path))
        .arg(number)
        .arg(what);
}

} // namespace

void offerPictures(const QString &path, const QList<QImage> &pictures, const Preparation &preparation,
                   const QList<int> &delaysMs, FrameGathering &gathering)
{
    bool warned = false;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const auto make = [&] {
            const Frame frame = preparedFrame(pictures.at(i), preparation, path);
            // Once an input: an animation would repeat it for every picture.
            if (const QString warning =
                    warned ? QString() : flatFrameWarning(pictures.at(i), preparation, frame, path, int(i));
                !warning.isEmpty()) {
                writeWarning(warning);
                warned = true;
            }
            return frame;
        };
        gathering.offer(make, delaysMs.size() == pictures.size() ? std::optional<int>(delaysMs.at(i))
                                                                 : std::nullopt);
    }
}

void offerInputFrames(const QString &path, const PreparationOptions &preparationOptions,
                      const CommandLine &commandLine, FrameGathering &gathering)
{
    const InputBytes input = readInput(path, MaxAnyPictureFileBytes);
    if (readsAsFrames(path, input)) {
        if (preparationOptions.anyGiven())
            commandLine.usageError(
                OmbrixConvert::tr("les options de préparation ne s'appliquent qu'à une image"));
        offerFrames(gathering, framesOfInput(path, input));
        return;
    }
    const Preparation preparation = preparationOptions.preparation();
    const QList<QImage> pictures =
        picturesOfInput(path, input, picturesSizesFor(preparation), preparationShrinking(preparation));
    // An animation's delays go with its frames.
    offerPictures(path, pictures, preparation, gifDelaysMs(input.data), gathering);
}
