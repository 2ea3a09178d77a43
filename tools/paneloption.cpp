/*
 * Turns --panel into a panel profile and brings an input's content to that panel's memory layout.
 * The bytes and the name of an input decide its path: frame files are checked for size and cut
 * into frames, pictures are prepared for the panel, and both reach the gathering one frame at a
 * time. The checks rely on refuseInput and usageError not returning, since the code after them
 * uses the checked values.
 */
#include "tools/paneloption.h"

#include "frames/gifdelays.h"
#include "frames/picturefile.h"
#include "tools/inputframes.h"
#include "tools/ombrixconvert.h"

using namespace FrameGeometry;

namespace {

bool isPicture(const InputBytes &input)
{
    return isGifData(input.data) || !sniffAnyPictureFormat(input.data).isEmpty();
}

QString wrongPanelSizeText(const PanelProfile &profile, QSize size)
{
    return OmbrixConvert::tr("image de %1 x %2 pixels, l'afficheur %3 en fait %4 x %5 ; --size fit, "
                             "fill ou stretch l'y amène")
        .arg(size.width())
        .arg(size.height())
        .arg(panelLabel(profile))
        .arg(profile.width)
        .arg(profile.height);
}

QString panelFileSizeText(const PanelProfile &profile, qint64 size)
{
    const QString rule = OmbrixConvert::tr("un fichier .bin de %1 contient de 1 à %2 trames de %3 octets")
                             .arg(panelLabel(profile))
                             .arg(MaxFrames)
                             .arg(profile.frameBytes());
    const QStringList fitting = panelsFitting(size);
    const QString others =
        fitting.isEmpty()
            ? OmbrixConvert::tr("aucun afficheur connu n'a des trames de cette taille")
            : OmbrixConvert::tr("sa taille convient à %1").arg(fitting.join(QStringLiteral(", ")));
    return OmbrixConvert::tr("Mauvais Format (%1 octets ; %2 ; %3)").arg(size).arg(rule, others);
}

} // namespace

PanelOption::PanelOption(CommandLine &commandLine)
    : commandLine(commandLine),
      option(commandLine.addOption(
          {QStringLiteral("panel")},
          OmbrixConvert::tr("L'afficheur dont les trames suivent la disposition mémoire : un nom "
                            "que donne « ombrix-convert panels », ou LARGEURxHAUTEUR[,clé=valeur...] "
                            "(voir la page de manuel). Sans elle, l'afficheur 122 x 32 de l'application."),
          OmbrixConvert::tr("AFFICHEUR")))
{
}

std::optional<PanelProfile> PanelOption::profile() const
{
    if (!commandLine.isSet(option))
        return std::nullopt;
    const PanelLookup found = findPanel(commandLine.value(option));
    if (!found.profile)
        commandLine.usageError(QStringLiteral("%1 : %2").arg(optionName(option), found.error));
    return found.profile;
}

FrameFile panelFramesOfInput(const QString &path, const InputBytes &input, const PanelProfile &profile)
{
    const qint64 size = input.tooBig ? input.size : input.data.size();
    const qint64 frameBytes = profile.frameBytes();
    // Zero needs its own test because it leaves no remainder. With frames of 512 bytes, 1024 bytes
    // give 2 frames, while 1000 leave 488 over and are refused. The cap on the count also keeps
    // the cast to int below in range.
    if (input.tooBig || size == 0 || size % frameBytes != 0 || size / frameBytes > MaxFrames)
        refuseInput(path, panelFileSizeText(profile, size));
    return {input.data, int(size / frameBytes)};
}

FrameFile readPanelFrameInput(const QString &path, const PanelProfile &profile)
{
    return panelFramesOfInput(path, readInput(path, qint64(profile.frameBytes()) * MaxFrames), profile);
}

PanelFrame panelFrameOf(const FrameFile &file, const PanelProfile &profile, int number, const QString &path)
{
    // Frames are numbered from 0 here, as in offerPanelFrames. The check comes first because
    // panelFrameAt takes the frame from that place in the bytes.
    refuseMissingFrame(file, number, path);
    return panelFrameAt(profile, file.bytes, number);
}

void offerPanelFrames(FrameGathering &gathering, const FrameFile &file, const PanelProfile &profile)
{
    // The function captures n by reference, so the gathering has to call it, if at all, before
    // offer returns.
    for (int n = 0; n < file.count; ++n)
        gathering.offer([&] { return panelFrameAt(profile, file.bytes, n); });
}

void offerPanelPictureInput(const QString &path, const InputBytes &input, const Preparation &preparation,
                            const CommandLine &commandLine, FrameGathering &gathering,
                            const PanelProfile &profile)
{
    const bool panelIs122x32 = profile.width == Width && profile.height == Height;
    if (panelIs122x32) {
        // The window's own preparation, every option included, then the pixels laid out anew.
        gathering.setRelayout([&](const QByteArray &bytes) {
            // Only a pointer is passed on, so bytes must hold a whole 122 x 32 frame.
            return panelFrameFromFrame(profile, Frame::fromBytes(bytes.constData())).bytes;
        });
        offerPictureInput(path, input, preparation, gifDelaysMs(input.data), gathering);
        // The relayout captures profile by reference and the gathering outlives this call, so it
        // is taken off before returning; left in place, it could also rework frames offered later.
        gathering.setRelayout({});
        return;
    }
    // A large picture is shrunk while it is decoded as far as the panel's size allows.
    const QSize panel(profile.width, profile.height);
    const Shrinking shrinking = [&](QSize size) { return shrinkingFor(size, preparation, panel); };
    const QList<QImage> pictures = picturesOfInput(path, input, PictureSizes::Any, shrinking);
    // Delays are handed on only when there is one for each picture. With 3 pictures and 2 delays
    // no frame gets one, which also keeps the index into delays in range.
    const QList<int> delays = gifDelaysMs(input.data);
    for (qsizetype i = 0; i < pictures.size(); ++i)
        gathering.offer(
            [&] {
                PanelFrame frame;
                if (preparePanelFrame(pictures.at(i), preparation, profile, &frame) !=
                    PreparationError::None) {
                    // The message gives the size after orientation: a 32 x 128 picture given a
                    // quarter turn is reported as 128 x 32.
                    const QSize size = orientedPicture(pictures.at(i), preparation).size();
                    refuseInput(path, wrongPanelSizeText(profile, size));
                }
                return frame;
            },
            delays.size() == pictures.size() ? std::optional<int>(delays.at(i)) : std::nullopt);
}

void offerPanelInputFrames(const QString &path, const PreparationOptions &preparationOptions,
                           const CommandLine &commandLine, FrameGathering &gathering,
                           const PanelProfile &profile)
{
    // Read up to the picture limit, because the kind of input is known only once its bytes are
    // seen; a frame file is held to the panel's own sizes afterwards.
    const InputBytes input = readInput(path, MaxAnyPictureFileBytes);
    if (readsAsPanelFrames(path, input)) {
        // Frames are taken as they are, so a preparation option is refused here instead of being
        // silently ignored.
        if (preparationOptions.anyGiven())
            commandLine.usageError(preparationForPicturesOnlyText());
        offerPanelFrames(gathering, panelFramesOfInput(path, input, profile), profile);
        return;
    }
    offerPanelPictureInput(path, input, preparationOptions.preparation(), commandLine, gathering, profile);
}

bool readsAsPanelFrames(const QString &path, const InputBytes &input)
{
    // An unrecognised format counts as frames, so a picture with a damaged signature meets the
    // frame size check. Raw frames can happen to begin like a picture, which is why a name such as
    // logo.BIN outweighs the content.
    return !isPicture(input) || path.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive);
}

QString panelLabel(const PanelProfile &profile)
{
    return describePanel(profile);
}
