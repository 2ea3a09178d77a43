#include "frames/sourcepicture.h"

#include "frames/animation.h"
#include "frames/frame.h"
#include "frames/picturefile.h"
#include "frames/regularfile.h"

#include <QFile>

namespace {

SourcePictureError fromPictureError(PictureError error)
{
    switch (error) {
    case PictureError::None:
        return SourcePictureError::None;
    case PictureError::UnknownFormat:
        return SourcePictureError::UnknownFormat;
    case PictureError::TooLarge:
        return SourcePictureError::TooLarge;
    case PictureError::WrongSize:
    case PictureError::Corrupt:
        break;
    }
    return SourcePictureError::Corrupt;
}

SourcePictureError fromAnimationError(AnimationError error)
{
    switch (error) {
    case AnimationError::None:
        return SourcePictureError::None;
    case AnimationError::NotGif:
        return SourcePictureError::UnknownFormat;
    case AnimationError::TooLarge:
        return SourcePictureError::TooLarge;
    case AnimationError::TooManyFrames:
        return SourcePictureError::TooManyFrames;
    case AnimationError::WrongSize:
    case AnimationError::Corrupt:
    case AnimationError::NoPicture:
    case AnimationError::Undecodable:
        break;
    }
    return SourcePictureError::Corrupt;
}

bool onlyResized(QSize size)
{
    return size != QSize(FrameGeometry::Width, FrameGeometry::Height) &&
           size != QSize(FrameGeometry::Height, FrameGeometry::Width);
}

} // namespace

bool looksLikeAnyPicture(const QByteArray &head)
{
    return isGifData(head) || !sniffAnyPictureFormat(head).isEmpty();
}

SourcePictureError readSourcePicture(const QString &path, SourcePicture *out)
{
    QFile file(path);
    if (!openRegularFile(file))
        return SourcePictureError::Unreadable;
    if (file.size() > MaxAnyPictureFileBytes) {
        // Judged by its size and first bytes alone: a huge file is never read into memory.
        return looksLikeAnyPicture(file.read(16)) ? SourcePictureError::TooLarge
                                                  : SourcePictureError::UnknownFormat;
    }
    QByteArray data;
    if (!readWholeFile(file, &data))
        return SourcePictureError::Unreadable;

    SourcePicture result;
    result.data = data;
    if (isGifData(data)) {
        const AnimationError error =
            decodeAnimation(data, MaxAnimationFrames, &result.pictures, AnimationScreen::Any);
        if (error != AnimationError::None)
            return fromAnimationError(error);
        result.format = QByteArrayLiteral("GIF");
        result.size = result.pictures.constFirst().size();
    } else {
        Picture picture;
        // The preparation resizes a picture with transparency from its premultiplied colours. One
        // that only a resizing can bring to the display (neither 122 x 32 nor 32 x 122, so never
        // taken pixel for pixel) is premultiplied as it is decoded: converted later, it would be
        // held twice (64 MiB next to the 128 MiB of a 16-bit 4096 x 4096 one).
        // A large JPEG is decoded shrunk as far as a fitted picture allows, the first choice of a
        // preparation: never held whole, and read again only for another choice.
        Preparation fitted;
        fitted.size = SizeMode::Fit;
        const Shrinking shrinking = [&result, fitted](QSize size) {
            result.size = size;
            result.shrinking = shrinkingFor(size, fitted);
            return result.shrinking;
        };
        if (const PictureError error = decodeAnyPicture(data, &picture, PictureSize::Any, shrinking, onlyResized);
            error != PictureError::None)
            return fromPictureError(error);
        result.pictures = {picture.image};
        result.format = picture.format;
        if (!result.size.isValid())
            result.size = picture.image.size();
    }
    *out = std::move(result);
    return SourcePictureError::None;
}

SourceReading readingFor(const SourcePicture &source, const Preparation &preparation)
{
    SourceReading reading;
    if (source.format == QByteArrayLiteral("JPEG"))
        reading.shrinking = shrinkingFor(source.size, preparation);
    reading.overWhite = source.format == QByteArrayLiteral("GIF") && preparation.size == SizeMode::Exact;
    return reading;
}

QList<QImage> picturesRead(const SourcePicture &source, const SourceReading &reading)
{
    QList<QImage> pictures;
    if (reading.overWhite) {
        if (decodeAnimation(source.data, MaxAnimationFrames, &pictures, AnimationScreen::AnyOverWhite) ==
            AnimationError::None)
            return pictures;
    } else if (reading.shrinking != source.shrinking) {
        Picture picture;
        const int factor = reading.shrinking;
        if (decodeAnyPicture(source.data, &picture, PictureSize::Any, [factor](QSize) { return factor; }) ==
            PictureError::None)
            return {picture.image};
    }
    // Should the data not read again, the pictures decoded at first still serve.
    return source.pictures;
}
