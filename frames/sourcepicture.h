#pragma once

#include "frames/preparation.h"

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
    TooManyFrames, // an animation of more pictures than MaxAnimationFrames
};

// A picture of any size to be brought to the display, as decoded, with its transparency: one
// picture, or each picture of an animated GIF, and the format judged by content ("BMP", "PNG",
// "JPEG" or "GIF"). A single picture with transparency that is not of the display's size, turned
// or not, is held with premultiplied colours (Format_ARGB32_Premultiplied), as a resizing reads it.
struct SourcePicture {
    QList<QImage> pictures;
    QByteArray format;
    QSize size;        // the picture's own size, as the file gives it
    int shrinking = 1; // how far the pictures were shrunk while decoded (a large JPEG)
    QByteArray data; // the file's bytes, read again when a preparation needs its pictures otherwise
};

// How a preparation needs the source's pictures read, as ombrix-convert reads them: a JPEG shrunk
// while decoded as far as the preparation allows, an animation kept at the display's size drawn
// over white as it shows there.
struct SourceReading {
    int shrinking = 1;
    bool overWhite = false;
    bool operator==(const SourceReading &) const = default;
};
SourceReading readingFor(const SourcePicture &source, const Preparation &preparation);

// The source's pictures read that way: the decoded ones when they were read so already.
QList<QImage> picturesRead(const SourcePicture &source, const SourceReading &reading);

// True when the first bytes are those of a BMP, PNG, JPEG or GIF picture.
bool looksLikeAnyPicture(const QByteArray &head);

// Reads a picture file of any size within the core's limits. *out changes only on success.
SourcePictureError readSourcePicture(const QString &path, SourcePicture *out);
