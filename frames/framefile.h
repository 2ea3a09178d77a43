#pragma once

#include "frames/frame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Why a .bin file could not be read or written.
enum class FrameFileError {
    None,
    NotFound,     // missing, not a regular file, or cannot be opened for reading
    BadFormat,    // empty, larger than 67 frames, or not a multiple of 488 bytes
    ReadFailed,   // opened, but the whole file could not be read
    WriteFailed,  // could not be opened, written or committed
};

// The frames of a .bin file: count frames of 488 bytes back to back.
struct FrameFile {
    QByteArray bytes;
    int count = 0;
};

// Frame n (from 0) of frames stored back to back, as a .bin file and the converter's frame store
// hold them; frames must be long enough to hold it.
Frame frameAt(QByteArrayView frames, int n);

// True when a file of this many bytes holds 1 to 67 whole frames.
bool isValidFrameFileSize(qint64 size);

// Checks a .bin file's bytes already in memory (for standard input and the fuzzers).
FrameFileError parseFrameFile(const QByteArray &data, FrameFile *out);

// Reads a .bin file of 1 to 67 frames. Only regular files are opened; *out changes only on success.
FrameFileError readFrameFile(const QString &path, FrameFile *out);

// Writes one frame as a 488-byte .bin file, atomically.
FrameFileError writeFrameFile(const QString &path, const Frame &frame);
