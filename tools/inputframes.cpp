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

// A frame all unlit or all lit loses what a picture with contrast shows. Told at the default
// threshold without dithering only: a threshold or a dithering chosen is the user's own decision.
bool mayWarnOfFlatFrame(const Preparation &preparation)
{
    return preparation.threshold == LitThreshold && preparation.dithering == Dithering::None;
}

bool isUnlit(const Frame &frame)
{
    return std::all_of(frame.bytes.cbegin(), frame.bytes.cend(), [](auto b) { return b == 0x00; });
}

bool isFlat(const Frame &frame)
{
    return isUnlit(frame) ||
           std::all_of(frame.bytes.cbegin(), frame.bytes.cend(), [](auto b) { return b == 0xFF; });
}

// The warning for a flat frame of picture number of the input whose picture has contrast.
void warnOfFlatFrame(const Frame &frame, const QString &path, int number)
{
    const QString what = isUnlit(frame) ? OmbrixConvert::tr("n'a aucun pixel allumé")
                                        : OmbrixConvert::tr("a tous ses pixels allumés");
    writeWarning(
        OmbrixConvert::tr("%1 : la trame de l'image %2 %3 alors que l'image a des contrastes ; un "
                          "tramage (--dither atkinson) ou un autre seuil (--threshold N) les rendrait")
            .arg(inputName(path))
            .arg(number)
            .arg(what));
}

// Offers the gathering the frames decoded pictures become, with their delays when delaysMs holds
// one a picture.
void offerPictures(const QString &path, const QList<QImage> &pictures, const Preparation &preparation,
                   const QList<int> &delaysMs, FrameGathering &gathering)
{
    bool warned = false;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const auto make = [&] {
            const Frame frame = preparedFrame(pictures.at(i), preparation, path);
            // Once an input: an animation would repeat it for every picture.
            if (!warned && mayWarnOfFlatFrame(preparation) && isFlat(frame) && hasContrast(pictures.at(i))) {
                warnOfFlatFrame(frame, path, int(i));
                warned = true;
            }
            return frame;
        };
        gathering.offer(make, delaysMs.size() == pictures.size() ? std::optional<int>(delaysMs.at(i))
                                                                 : std::nullopt);
    }
}

// A preparation that turns a picture and keeps its size takes only a picture that the turn
// brings to the display's size: any other is refused from its header, as the turned picture's
// size, before a pixel is decoded. A header that cannot be read is left to the decoding to tell,
// and so is a picture beyond the limits of any size, which no preparation takes: its reader
// refuses it from the header as too large.
void refuseWrongSizeToTurn(const QString &path, const InputBytes &input, const Preparation &preparation)
{
    const bool gif = isGifData(input.data);
    const QSize declared = gif ? animationScreenSize(input.data) : declaredPictureSize(input.data);
    const QSize turned = preparation.rotation % 180 == 0 ? declared : declared.transposed();
    const bool anySizeTakesIt = gif ? withinPictureLimits(declared.width(), declared.height())
                                    : declaredWithinAnySizeLimits(input.data);
    if (declared.isValid() && turned != QSize(Width, Height) && anySizeTakesIt)
        refuseInput(path, wrongSizeText(turned));
}

} // namespace

void offerPictureInput(const QString &path, const InputBytes &input, const Preparation &preparation,
                       const QList<int> &delaysMs, FrameGathering &gathering)
{
    if (picturesSizesFor(preparation) == PictureSizes::Turned)
        refuseWrongSizeToTurn(path, input, preparation);
    // An animation is counted before any picture is decoded: one of more frames than a .bin file
    // holds, none chosen, is refused with its count and nothing kept.
    if (const int pictures = isGifData(input.data) ? animationPictureCount(input.data) : 0;
        pictures > 0 && gathering.overflowsWith(pictures)) {
        gathering.countUnmade(pictures);
        return;
    }
    if (!preparedWhileDecoded(input, preparation)) {
        offerPictures(
            path,
            picturesOfInput(path, input, picturesSizesFor(preparation), preparationShrinking(preparation)),
            preparation, delaysMs, gathering);
        return;
    }
    const bool mayWarn = mayWarnOfFlatFrame(preparation);
    int number = 0;
    bool warned = false;
    // The frame of the picture rows were filled with, and the warning of a flat one, once an input.
    const auto frameOf = [&](const PreparedRows &rows) {
        const Frame frame = rows.frame();
        if (!warned && mayWarn && isFlat(frame) && rows.hasContrast()) {
            warnOfFlatFrame(frame, path, number);
            warned = true;
        }
        return frame;
    };
    if (isGifData(input.data)) {
        // Each picture is brought to the display, when its frame is kept, before the next is decoded.
        readAnimationInput(path, input, [&](const QImage &picture) {
            const auto make = [&] {
                PreparedRows rows(preparation, mayWarn ? ContrastLevels : 0);
                sendPicture(picture, rows);
                return frameOf(rows);
            };
            gathering.offer(make, number < delaysMs.size() ? std::optional<int>(delaysMs.at(number))
                                                           : std::nullopt);
            ++number;
        });
        return;
    }
    PreparedRows rows(preparation, mayWarn ? ContrastLevels : 0);
    prepareWhileDecoding(path, input, preparation, rows);
    const Frame frame = frameOf(rows);
    gathering.offer([frame] { return frame; });
}

QString preparationForPicturesOnlyText()
{
    return OmbrixConvert::tr("les options de préparation ne s'appliquent qu'à une image");
}

void offerInputFrames(const QString &path, const PreparationOptions &preparationOptions,
                      const CommandLine &commandLine, FrameGathering &gathering)
{
    const InputBytes input = readInput(path, MaxAnyPictureFileBytes);
    if (readsAsFrames(path, input)) {
        if (preparationOptions.anyGiven())
            commandLine.usageError(preparationForPicturesOnlyText());
        offerFrames(gathering, framesOfInput(path, input));
        return;
    }
    // An animation's delays go with its frames.
    offerPictureInput(path, input, preparationOptions.preparation(), gifDelaysMs(input.data), gathering);
}
