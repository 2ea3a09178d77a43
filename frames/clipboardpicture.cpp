/*
 * Turns clipboard data into a source picture to work on or an image to show. Both entry points
 * look for encoded bytes first and use the decoded image only when no listed format is offered.
 * Encoded bytes are measured against the file limit before they are read further.
 */
#include "frames/clipboardpicture.h"

#include "frames/picturefile.h"

#include <QBuffer>
#include <QMimeData>

namespace {

// The encoded bytes of the first format offered that we read, or nothing.
std::optional<QByteArray> encodedPicture(const QMimeData *data)
{
    // The order is the preference: a clipboard offering both PNG and JPEG is read as PNG.
    for (const char *format : {"image/png", "image/jpeg", "image/bmp", "image/x-bmp", "image/gif"})
        if (data->hasFormat(QLatin1String(format)))
            return data->data(QLatin1String(format));
    return std::nullopt;
}

} // namespace

SourcePictureError readClipboardPicture(const QMimeData *data, SourcePicture *out)
{
    if (!data)
        return SourcePictureError::UnknownFormat;
    // Once encoded bytes exist their result is final: a failure here does not fall back on the
    // decoded image.
    if (const std::optional<QByteArray> bytes = encodedPicture(data))
        return bytes->size() > MaxAnyPictureFileBytes ? SourcePictureError::TooLarge
                                                      : readSourcePictureData(*bytes, out);
    if (!data->hasImage())
        return SourcePictureError::UnknownFormat;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (!withinPictureLimits(image.width(), image.height()))
        return SourcePictureError::TooLarge;
    // Pixels copied in this program: already decoded, brought to the preparation as a file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return readSourcePictureData(png, out);
}

QImage clipboardPictureToShow(const QMimeData *data)
{
    if (!data)
        return {};
    if (const std::optional<QByteArray> bytes = encodedPicture(data)) {
        Picture picture;
        // Evaluated left to right, so decoding starts only after the byte count and the declared
        // size have passed.
        if (bytes->size() > MaxAnyPictureFileBytes || !declaredWithinAnySizeLimits(*bytes) ||
            decodeAnyPicture(*bytes, &picture, PictureSize::Any) != PictureError::None)
            return {};
        return picture.image;
    }
    if (!data->hasImage())
        return {};
    const QImage image = qvariant_cast<QImage>(data->imageData());
    return withinPictureLimits(image.width(), image.height()) ? image : QImage();
}
