#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Why a picture file could not be read for a preparation.
enum class SourcePictureError {
    None,
    Unreadable,    // missing, not a regular file, or unreadable
    UnknownFormat, // neither BMP, PNG, JPEG nor GIF by content
    TooLarge,      // a file or a picture beyond the limits of pictures of any size
    Corrupt,       // truncated or damaged data
    TooManyFrames, // an animation of more pictures than a .bin file holds
};

// A picture of any size to be brought to the display, as decoded, with its transparency: one
// picture, or each picture of an animated GIF, and the format judged by content ("BMP", "PNG",
// "JPEG" or "GIF").
struct SourcePicture {
    QList<QImage> pictures;
    QByteArray format;
};

// True when the first bytes are those of a BMP, PNG, JPEG or GIF picture.
bool looksLikeAnyPicture(const QByteArray &head);

// Reads a picture file of any size within the core's limits. *out changes only on success.
SourcePictureError readSourcePicture(const QString &path, SourcePicture *out);
