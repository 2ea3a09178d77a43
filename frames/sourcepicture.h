#pragma once

#include "frames/preparation.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// Why a picture file could not be read for a preparation.
enum class SourcePictureError {
    None,
    Unreadable,    // missing, not a regular file, or unreadable
    UnknownFormat, // neither BMP, PNG, JPEG nor GIF by content
    TooLarge,      // a file or a picture beyond the limits of pictures of any size
    Corrupt,       // truncated or damaged data
    TooManyFrames, // an animation of more pictures than MaxAnimationFrames
    TooManyScans,  // a JPEG whose scans pass MaxJpegScans or MaxJpegScanBlocks
    ChunkTooLarge, // a PNG with a chunk before its pixels longer than MaxPngChunkBytes
};

// A picture of any size to be brought to the display, with the format judged by content ("BMP",
// "PNG", "JPEG" or "GIF"). The pictures of an animation, and a single picture of the display's
// size (turned or not), are kept as decoded, with their transparency. Any other single picture
// only a resizing can bring to the display: it is not kept, only the file's bytes and the picture
// resized for every size and quarter turn a preparation may choose. A JPEG is read shrunk, as
// ombrix-convert reads it, by a factor that depends on the choice: only the choices of the first
// one's factor (fitted, not turned) are made at once, the others when asked for.
struct SourcePicture {
    QList<QImage> pictures; // empty for a picture only a resizing takes
    QByteArray format;
    QSize size; // the picture's own size, as the file gives it
    QByteArray data;
    QList<ResizedPicture> resized; // the resizings made of a picture that is not kept
};

// The preparation whose resizing is the given choice: the choice's size, turned a quarter or not.
Preparation preparationOf(ResizingChoice choice);

// The resizing made already of a picture that is not kept for a choice; null if none is.
const ResizedPicture *madeResizing(const SourcePicture &source, ResizingChoice choice);

// A picture that is not kept, resized for a choice as ombrix-convert resizes it: a JPEG shrunk
// while decoded as far as the choice allows. Each resizing is made once and kept in
// source->resized, with every other one the same reading gives; none should the bytes not read
// again.
std::optional<ResizedPicture> resizedSource(SourcePicture *source, ResizingChoice choice);

// How a preparation needs the kept pictures read, as ombrix-convert reads them: an animation
// taken at the display's size drawn over white, as it shows there.
struct SourceReading {
    bool overWhite = false;
    bool operator==(const SourceReading &) const = default;
};
SourceReading readingFor(const SourcePicture &source, const Preparation &preparation);

// The kept pictures read that way: the decoded ones when they were read so already.
QList<QImage> picturesRead(const SourcePicture &source, const SourceReading &reading);

// True when the first bytes are those of a BMP, PNG, JPEG or GIF picture.
bool looksLikeAnyPicture(const QByteArray &head);

// Reads a picture file of any size within the core's limits. *out changes only on success.
SourcePictureError readSourcePicture(const QString &path, SourcePicture *out);
// The same for a picture file's bytes already in memory (a picture pasted from the clipboard).
SourcePictureError readSourcePictureData(const QByteArray &data, SourcePicture *out);
