#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Why a picture file was refused.
enum class PictureError {
    None,
    UnknownFormat, // missing, not a regular file, unreadable, or neither BMP nor PNG by content
    WrongSize,     // not exactly 122 x 32, or the pixel data is truncated, corrupt or oversized
};

// Largest picture file read. A 122 x 32 BMP or PNG takes some kilobytes; the margin leaves room
// for colour profiles and other metadata, and anything bigger is refused without being read.
inline constexpr qint64 MaxPictureFileBytes = 4 * 1024 * 1024;

// A decoded 122 x 32 picture and the format its content was judged to be ("BMP" or "PNG").
// The picture is opaque: any alpha is dropped and every pixel keeps the red, green and blue it
// stored, since alpha plays no part in turning a picture into a frame.
struct Picture {
    QImage image;
    QByteArray format;
};

// Judges the format by the first bytes: "BMP", "PNG", or empty for anything else.
QByteArray sniffPictureFormat(const QByteArray &head);

// Decodes a BMP or PNG picture held in memory. The size is read from the header before any
// pixel is decoded, and only a whole 122 x 32 picture is accepted.
PictureError decodePicture(const QByteArray &data, Picture *out);

// Reads a picture file. Only regular files are opened; *out changes only on success.
PictureError readPictureFile(const QString &path, Picture *out);
