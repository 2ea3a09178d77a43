/*
 * Turns the bytes of a picture file into a SourcePicture, and makes its resizings as choices ask
 * for them. readSourcePicture checks the file and its length, then hands the bytes to
 * readSourcePictureData, which decodes a GIF into its pictures, keeps a single picture of the
 * display's size as decoded, and passes anything else through addResizings, which leaves only
 * resized copies. resizedSource later looks in source->resized first and reads the kept bytes
 * again only for a choice not found there. The size and format must therefore be set before
 * addResizings runs.
 */
#include "frames/sourcepicture.h"

#include "frames/animation.h"
#include "frames/frame.h"
#include "frames/picturefile.h"
#include "frames/regularfile.h"

#include <QFile>
#include <algorithm>

namespace {

// WrongSize has no counterpart here and is told as Corrupt. The cases are spelled out without a
// default, so that a compiler that checks enum switches can point out a new PictureError left
// unhandled.
SourcePictureError fromPictureError(PictureError error)
{
    switch (error) {
    case PictureError::None:
        return SourcePictureError::None;
    case PictureError::UnknownFormat:
        return SourcePictureError::UnknownFormat;
    case PictureError::TooLarge:
        return SourcePictureError::TooLarge;
    case PictureError::TooManyScans:
        return SourcePictureError::TooManyScans;
    case PictureError::ChunkTooLarge:
        return SourcePictureError::ChunkTooLarge;
    case PictureError::WrongSize:
    case PictureError::Corrupt:
        break;
    }
    return SourcePictureError::Corrupt;
}

// The four errors that break out all mean, to a preparation, that the data gives no usable
// picture, so they share Corrupt.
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

// False for 122 x 32 and 32 x 122, true for 122 x 33. An invalid size gives true as well, which is
// why the caller tests isValid() separately.
bool onlyResized(QSize size)
{
    return size != QSize(FrameGeometry::Width, FrameGeometry::Height) &&
           size != QSize(FrameGeometry::Height, FrameGeometry::Width);
}

// Every resizing a preparation can ask of a picture that is not kept.
constexpr ResizingChoice AllResizings[] = {
    {SizeMode::Fit, false}, {SizeMode::Fit, true},      {SizeMode::Fill, false},
    {SizeMode::Fill, true}, {SizeMode::Stretch, false}, {SizeMode::Stretch, true},
};

// Reads the picture's bytes once, as ombrix-convert does for the wanted choice, and resizes it
// for that choice and every other one not made yet that reads it alike (a JPEG shrunk by the same
// factor): all the rest costs nothing more than its share of the narrowing.
PictureError addResizings(SourcePicture *source, ResizingChoice wanted)
{
    // Both factorOf and the shrinking callback go through preparationOf, so the grouping of
    // choices and the actual reading work from the same settings.
    const Preparation preparation = preparationOf(wanted);
    const auto factorOf = [source](ResizingChoice choice) {
        return source->format == QByteArrayLiteral("JPEG") ? shrinkingFor(source->size, preparationOf(choice))
                                                           : 1;
    };
    // The wanted choice goes in without being looked up: callers must know it is not made yet, or
    // source->resized would hold it twice. With a PNG each factor is 1, so one reading serves all
    // six choices.
    QList<ResizingChoice> choices = {wanted};
    for (const ResizingChoice choice : AllResizings)
        if (choice != wanted && !madeResizing(*source, choice) && factorOf(choice) == factorOf(wanted))
            choices.append(choice);
    PreparedRows rows(choices);
    const Shrinking shrinking = [&preparation](QSize size) { return shrinkingFor(size, preparation); };
    const PictureError error = readAnyPictureRows(source->data, rows, PictureSize::Any, shrinking);
    // Appended only after a complete reading, so a failure halfway leaves source->resized as it
    // was.
    if (error == PictureError::None)
        source->resized.append(rows.resized());
    return error;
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
    return readSourcePictureData(data, out);
}

SourcePictureError readSourcePictureData(const QByteArray &data, SourcePicture *out)
{
    // Checked again because bytes from memory come here without passing through readSourcePicture.
    // The minimum keeps first() within the data, as it requires.
    if (data.size() > MaxAnyPictureFileBytes)
        return looksLikeAnyPicture(data.first(std::min<qsizetype>(16, data.size())))
                   ? SourcePictureError::TooLarge
                   : SourcePictureError::UnknownFormat;
    // Filled apart and moved into *out at the very end, so that each early return leaves the
    // caller's picture untouched.
    SourcePicture result;
    result.data = data;
    if (isGifData(data)) {
        const AnimationError error =
            decodeAnimation(data, MaxAnimationFrames, &result.pictures, AnimationScreen::Any);
        if (error != AnimationError::None)
            return fromAnimationError(error);
        result.format = QByteArrayLiteral("GIF");
        // constFirst() needs a list that is not empty: this relies on decodeAnimation reporting
        // None only when it has given at least one picture.
        result.size = result.pictures.constFirst().size();
    } else if (const QSize declared = declaredPictureSize(data);
               declared.isValid() && !onlyResized(declared)) {
        Picture picture;
        if (const PictureError error = decodeAnyPicture(data, &picture); error != PictureError::None)
            return fromPictureError(error);
        result.pictures = {picture.image};
        result.format = picture.format;
        result.size = picture.image.size();
    } else {
        // Read through to the end, so that a damaged picture is refused here, and resized for
        // every choice of a preparation that reads it alike without ever being held whole.
        result.format = sniffAnyPictureFormat(data);
        // Set before the resizings are made, since addResizings works out a JPEG's factor from the
        // size and format held in the source.
        result.size = declared;
        if (const PictureError error = addResizings(&result, ResizingChoice()); error != PictureError::None)
            return fromPictureError(error);
        // Tested after the reading, so that a more precise error found there, such as an unknown
        // format, is returned in preference to Corrupt.
        if (!declared.isValid())
            return SourcePictureError::Corrupt;
    }
    *out = std::move(result);
    return SourcePictureError::None;
}

Preparation preparationOf(ResizingChoice choice)
{
    // The fields not set here keep their defaults, so two choices differ only by size and
    // rotation.
    Preparation preparation;
    preparation.size = choice.size;
    preparation.rotation = choice.quarterTurned ? 90 : 0;
    return preparation;
}

const ResizedPicture *madeResizing(const SourcePicture &source, ResizingChoice choice)
{
    // The pointer leads into source.resized: it holds only until that list is changed, for
    // instance by addResizings.
    for (const ResizedPicture &made : source.resized)
        if (made.choice == choice)
            return &made;
    return nullptr;
}

std::optional<ResizedPicture> resizedSource(SourcePicture *source, ResizingChoice choice)
{
    if (const ResizedPicture *made = madeResizing(*source, choice))
        return *made;
    if (addResizings(source, choice) != PictureError::None)
        return std::nullopt;
    // Dereferenced without a test because addResizings puts the wanted choice in the rows it
    // reads. The result is a copy, so later additions to the list cannot disturb it.
    return *madeResizing(*source, choice);
}

SourceReading readingFor(const SourcePicture &source, const Preparation &preparation)
{
    SourceReading reading;
    // For other formats or sizes the reading equals a default SourceReading, so comparing two
    // readings tells whether the pictures must be fetched again.
    reading.overWhite = source.format == QByteArrayLiteral("GIF") && preparation.size == SizeMode::Exact;
    return reading;
}

QList<QImage> picturesRead(const SourcePicture &source, const SourceReading &reading)
{
    QList<QImage> pictures;
    // The flag is tested first, so the data is decoded again only when a drawing over white is
    // wanted.
    if (reading.overWhite && decodeAnimation(source.data, MaxAnimationFrames, &pictures,
                                             AnimationScreen::AnyOverWhite) == AnimationError::None)
        return pictures;
    // Should the data not read again, the pictures decoded at first still serve.
    return source.pictures;
}
