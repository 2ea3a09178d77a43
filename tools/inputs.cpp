/*
 * Reads an input's bytes from a file or standard input and turns them into frames or decoded
 * pictures, or ends the command with a message saying why it cannot. readInput comes first and
 * yields an InputBytes; readsAsFrames then judges its content and name, and framesOfInput or one
 * of the picture readers does the decoding. Refusals go through refuseInput, which throws, so the
 * code after a check can rely on it. A PictureSizes value, derived from the preparation, picks the
 * byte limit, the decoder and the wording of an error together.
 */
#include "tools/inputs.h"

#include "frames/animation.h"
#include "frames/frame.h"
#include "frames/picturefile.h"
#include "frames/regularfile.h"
#include "tools/commandfailure.h"
#include "tools/ombrixconvert.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace FrameGeometry;

namespace {

// Compared as a whole path, so a file really named "-" has to be given another way, such as "./-".
const QString StandardStream = QStringLiteral("-");

// A negative size means the length is unknown: standard input is read only one byte past the
// limit, so its message says "more than" instead of giving a count.
QString frameFileSizeText(qint64 size)
{
    const QString rule =
        OmbrixConvert::tr("un fichier .bin contient de 1 à %1 trames de %2 octets").arg(MaxFrames).arg(Bytes);
    if (size < 0)
        return OmbrixConvert::tr("Mauvais Format (plus de %1 octets ; %2)").arg(StoreBytes).arg(rule);
    return OmbrixConvert::tr("Mauvais Format (%1 octets ; %2)").arg(size).arg(rule);
}

// Must name the same limits as pictureFileLimit: Any and Turned share the larger one.
QString pictureTooBigText(PictureSizes sizes)
{
    if (sizes != PictureSizes::Display)
        return OmbrixConvert::tr("fichier trop volumineux pour une image (plus de %1 octets)")
            .arg(MaxAnyPictureFileBytes);
    return OmbrixConvert::tr("fichier trop volumineux pour une image de 122 * 32 pixels (plus de %1 octets)")
        .arg(MaxPictureFileBytes);
}

QString unreadableSizeText()
{
    return OmbrixConvert::tr("Taille de l'image différente de 122 * 32 pixels, ou données incomplètes");
}

// Returns at most maxBytes + 1 bytes; when tooBig is set, the data is only the start of the
// stream.
QByteArray readStandardInput(qint64 maxBytes, bool *tooBig)
{
    QFile input;
    // DontCloseHandle leaves the process's stdin open when this local QFile is destroyed.
    if (!input.open(fileno(stdin), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        refuseInput(StandardStream, OmbrixConvert::tr("lecture impossible (%1)").arg(input.errorString()));
    // One byte past the limit tells a stream that is too long from one that just fits.
    QByteArray data;
    // A pipe may give fewer bytes than asked, hence the loop. With maxBytes 100, a first read asks
    // for 101; if 60 arrive, the next asks for 41, and a total of 101 ends the loop as too long.
    while (data.size() <= maxBytes) {
        const QByteArray chunk = input.read(maxBytes + 1 - data.size());
        if (chunk.isEmpty())
            break;
        data += chunk;
    }
    // An empty chunk ends the loop on a failure as well as at the end of the stream, so the error
    // is looked at before the data is taken as complete.
    if (input.error() != QFileDevice::NoError)
        refuseInput(StandardStream, OmbrixConvert::tr("lecture impossible (%1)").arg(input.errorString()));
    *tooBig = data.size() > maxBytes;
    return data;
}

// The accepted formats appear only in the UnknownFormat text; a caller with another error may pass
// an empty string.
QString pictureErrorText(PictureError error, const QString &accepted)
{
    switch (error) {
    case PictureError::UnknownFormat:
        return OmbrixConvert::tr("Format d'image inconnu (%1 uniquement)").arg(accepted);
    case PictureError::Corrupt:
        return OmbrixConvert::tr("données de l'image incomplètes ou illisibles");
    case PictureError::TooLarge:
        return OmbrixConvert::tr("image trop grande (plus de %1 pixels ou de %2 pixels de côté, ou PNG de "
                                 "plus de %3 Mio une fois décodé)")
            .arg(MaxPicturePixels)
            .arg(MaxPictureSide)
            .arg(MaxPngDecodedBytes / (1024 * 1024));
    case PictureError::TooManyScans:
        return OmbrixConvert::tr("JPEG trop long à décoder (plus de %1 passes, ou plus de %2 blocs de 8 x 8 "
                                 "pixels lus par toutes les passes)")
            .arg(MaxJpegScans)
            .arg(MaxJpegScanBlocks);
    case PictureError::ChunkTooLarge:
        return OmbrixConvert::
            tr("PNG dont un bloc annexe avant les pixels dépasse %1 Mio (profil de couleur, texte ou autres "
               "données)")
                .arg(MaxPngChunkBytes / (1024 * 1024));
    // picturesOfInput words a WrongSize itself when the header gives a usable size; what still
    // arrives here gets the general text.
    case PictureError::WrongSize:
    case PictureError::None:
        break;
    }
    return unreadableSizeText();
}

// The logical screen an animation's header declares, or an empty size for a header cut short.
QSize gifScreenSize(const QByteArray &data)
{
    // The six bytes of signature and version come first in a GIF, then width and height, two bytes
    // each, low byte first.
    constexpr qsizetype ScreenAt = 6;
    // The default QSize returned here is -1 x -1, for which isEmpty() is true; the caller tests
    // that before trusting the screen.
    if (data.size() < ScreenAt + 4)
        return {};
    // Read as unsigned, since a plain char of 0x80 or more could be negative and spoil the sum.
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData()) + ScreenAt;
    // Bytes 2C 01 give 44 | 256 = 300.
    return {bytes[0] | bytes[1] << 8, bytes[2] | bytes[3] << 8};
}

QString animationErrorText(AnimationError error, const QByteArray &data, PictureSizes sizes)
{
    switch (error) {
    case AnimationError::WrongSize: {
        // A screen of the wrong size is what a preparation cures; under one, or on a screen of
        // the right size, a picture reaches past its screen's edge.
        const QSize screen = gifScreenSize(data);
        // A screen beyond the limits is what no preparation takes.
        if (!screen.isEmpty() && !withinPictureLimits(screen.width(), screen.height()))
            return pictureErrorText(PictureError::TooLarge, {});
        // Only Display suggests the resizing options: with the other sizes a screen unlike the
        // display's is accepted, so it cannot be the cause.
        if (sizes == PictureSizes::Display && !screen.isEmpty() && screen != QSize(Width, Height))
            return wrongSizeText(screen);
        return OmbrixConvert::tr("une image de l'animation dépasse de son écran de %1 x %2 pixels")
            .arg(screen.width())
            .arg(screen.height());
    }
    case AnimationError::Corrupt:
        return OmbrixConvert::tr("animation GIF tronquée ou mal formée");
    case AnimationError::NoPicture:
        return OmbrixConvert::tr("animation GIF sans aucune image");
    case AnimationError::TooManyFrames:
        return OmbrixConvert::tr("plus de %1 trames, davantage que ce qui peut en être lu")
            .arg(MaxAnimationFrames);
    case AnimationError::Undecodable:
        return OmbrixConvert::tr("image de l'animation GIF illisible");
    case AnimationError::TooLarge:
        return OmbrixConvert::tr("animation GIF trop grande : ses images réunies dépassent %1 pixels")
            .arg(MaxAnimationPixels);
    case AnimationError::NotGif:
    case AnimationError::None:
        break;
    }
    return {};
}

} // namespace

QString wrongSizeText(QSize size)
{
    return OmbrixConvert::tr(
               "image de %1 x %2 pixels ; l'afficheur en a %3 x %4 : --size fit, fill ou stretch "
               "la met à sa taille")
        .arg(size.width())
        .arg(size.height())
        .arg(Width)
        .arg(Height);
}

QString inputName(const QString &path)
{
    return path == StandardStream ? OmbrixConvert::tr("entrée standard") : path;
}

// Being noreturn, it lets callers go on without a return after the call.
void refuseInput(const QString &path, const QString &what)
{
    throw CommandFailure{BadInput, inputName(path) + QStringLiteral(" : ") + what};
}

InputBytes readInput(const QString &path, qint64 maxBytes)
{
    InputBytes input;
    if (path == StandardStream) {
        input.data = readStandardInput(maxBytes, &input.tooBig);
        return input;
    }
    const QFileInfo info(path);
    if (!info.exists())
        refuseInput(path, OmbrixConvert::tr("Fichier Introuvable !"));
    if (!info.isFile())
        refuseInput(path, OmbrixConvert::tr("n'est pas un fichier ordinaire"));
    QFile file(path);
    if (!openRegularFile(file))
        refuseInput(path, OmbrixConvert::tr("lecture impossible (%1)").arg(file.errorString()));
    input.size = file.size();
    if (input.size > maxBytes) {
        // Judged by its size alone: a huge file is never read into memory.
        input.tooBig = true;
        // These first bytes still let readsAsFrames recognise the format; data.size() no longer
        // tells the file's length, which input.size holds.
        input.data = file.read(16);
        return input;
    }
    if (!readWholeFile(file, &input.data))
        refuseInput(path, OmbrixConvert::tr("lecture impossible (%1)").arg(file.errorString()));
    return input;
}

FrameFile readFrameInput(const QString &path)
{
    return framesOfInput(path, readInput(path, StoreBytes));
}

FrameFile framesOfInput(const QString &path, const InputBytes &input)
{
    FrameFile frames;
    // tooBig is tested first, so the few bytes kept from an oversized file are never parsed as
    // frames.
    if (input.tooBig || parseFrameFile(input.data, &frames) != FrameFileError::None)
        refuseInput(path, frameFileSizeText(input.tooBig ? input.size : input.data.size()));
    return frames;
}

Frame frameOf(const FrameFile &file, int number, const QString &path)
{
    // Must precede frameAt, which is then given a number below the file's count.
    refuseMissingFrame(file, number, path);
    return frameAt(file.bytes, number);
}

void refuseMissingFrame(const FrameFile &file, int number, const QString &path)
{
    // Numbers start at 0: with a count of 3, frame 2 passes and frame 3 is refused.
    if (number >= file.count)
        refuseInput(path,
                    OmbrixConvert::tr("pas de trame %1 : le fichier en contient %2, numérotées de 0 à %3")
                        .arg(number)
                        .arg(file.count)
                        .arg(file.count - 1));
}

namespace {

// The true length even when only the start was kept; -1 for standard input that is too long.
qint64 inputSize(const InputBytes &input)
{
    return input.tooBig ? input.size : input.data.size();
}

// A file named *.bin of a valid .bin size holds frames, whatever its first bytes look like.
bool namedAsFrames(const QString &path, const InputBytes &input)
{
    // The path "-" never ends in .bin, so standard input is judged by its content alone.
    return path.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive) &&
           isValidFrameFileSize(inputSize(input));
}

qint64 pictureFileLimit(PictureSizes sizes)
{
    return sizes == PictureSizes::Display ? MaxPictureFileBytes : MaxAnyPictureFileBytes;
}

void refuseOversizedInput(const QString &path, const InputBytes &input, PictureSizes sizes)
{
    // tooBig reflects the limit given to readInput, which may be larger than the one for these
    // sizes, so the data is measured again.
    if (input.tooBig || input.data.size() > pictureFileLimit(sizes))
        refuseInput(path, pictureTooBigText(sizes));
}

} // namespace

PictureSizes picturesSizesFor(const Preparation &preparation)
{
    // Tested before the size mode, so that an Exact preparation that changes nothing gives Display
    // and not Turned.
    if (preparation.keepsPictureAsIs())
        return PictureSizes::Display;
    return preparation.size == SizeMode::Exact ? PictureSizes::Turned : PictureSizes::Any;
}

Shrinking preparationShrinking(const Preparation &preparation)
{
    // The preparation is captured by copy, so the returned function may outlive the caller's
    // reference.
    return [preparation](QSize size) { return shrinkingFor(size, preparation); };
}

bool readsAsFrames(const QString &path, const InputBytes &input)
{
    // Content of no known format counts as frames, so its refusal, if any, speaks of .bin sizes.
    // Bytes that look like a GIF are frames in "a.BIN" of a valid size, but a picture in "a.gif".
    const bool looksLikePicture = isGifData(input.data) || !sniffAnyPictureFormat(input.data).isEmpty();
    return !looksLikePicture || namedAsFrames(path, input);
}

bool preparedWhileDecoded(const InputBytes &input, const Preparation &preparation)
{
    // Display and Turned are left to picturesOfInput, which returns decoded images.
    return picturesSizesFor(preparation) == PictureSizes::Any &&
           (isGifData(input.data) || !sniffAnyPictureFormat(input.data).isEmpty());
}

void readAnimationInput(const QString &path, const InputBytes &input,
                        const std::function<void(const QImage &)> &take)
{
    refuseOversizedInput(path, input, PictureSizes::Any);
    // Pictures decoded before a fault have already been handed to take when the refusal is thrown.
    if (const AnimationError error =
            readAnimation(input.data, MaxAnimationFrames, AnimationScreen::Any, take);
        error != AnimationError::None)
        refuseInput(path, animationErrorText(error, input.data, PictureSizes::Any));
}

void prepareWhileDecoding(const QString &path, const InputBytes &input, const Preparation &preparation,
                          PreparedRows &rows)
{
    refuseOversizedInput(path, input, PictureSizes::Any);
    const PictureError error =
        readAnyPictureRows(input.data, rows, PictureSize::Any, preparationShrinking(preparation));
    // The throw keeps the caller from asking rows for a frame after a failed decoding.
    if (error != PictureError::None)
        refuseInput(path, pictureErrorText(error, OmbrixConvert::tr("Bitmap, PNG, JPEG, GIF, XBM ou PBM")));
}

QList<QImage> picturesOfInput(const QString &path, const InputBytes &input, PictureSizes sizes,
                              const Shrinking &shrinking)
{
    refuseOversizedInput(path, input, sizes);
    if (isGifData(input.data)) {
        QList<QImage> pictures;
        // Each of the sizes has its own screen rule; shrinking plays no part for an animation.
        const AnimationScreen screen = sizes == PictureSizes::Any      ? AnimationScreen::Any
                                       : sizes == PictureSizes::Turned ? AnimationScreen::AnyOverWhite
                                                                       : AnimationScreen::Display;
        if (const AnimationError error = decodeAnimation(input.data, MaxAnimationFrames, &pictures, screen);
            error != AnimationError::None)
            refuseInput(path, animationErrorText(error, input.data, sizes));
        return pictures;
    }
    // At the display's size, a picture the window does not read (JPEG, XBM, PBM) is judged by its
    // header too, before its pixels are decoded.
    const bool windowFormat = !sniffPictureFormat(input.data).isEmpty();
    Picture picture;
    // Shrinking is passed only when the size is free.
    const PictureError error = sizes != PictureSizes::Display
                                   ? decodeAnyPicture(input.data, &picture, PictureSize::Any, shrinking)
                               : windowFormat ? decodePicture(input.data, &picture)
                                              : decodeAnyPicture(input.data, &picture, PictureSize::Display);
    if (error == PictureError::WrongSize) {
        // The readers of the display's size judge by the header alone, which tells the size;
        // the cure is named only for a size that a preparation can take.
        const QSize declared = declaredPictureSize(input.data);
        // A declared 128 x 64 gets the text naming that size; an unreadable header, the display's
        // own size or one beyond the limits falls through to the general text below.
        if (declared.isValid() && declared != QSize(Width, Height) && declaredWithinAnySizeLimits(input.data))
            refuseInput(path, wrongSizeText(declared));
    }
    if (error != PictureError::None)
        refuseInput(path, pictureErrorText(error, OmbrixConvert::tr("Bitmap, PNG, JPEG, GIF, XBM ou PBM")));
    // Checks the decoded image itself, whatever its header declared; the other sizes leave this to
    // the preparation.
    if (sizes == PictureSizes::Display && picture.image.size() != QSize(Width, Height))
        refuseInput(path, wrongSizeText(picture.image.size()));
    return {picture.image};
}
