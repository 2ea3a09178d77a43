#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Why a picture file was refused.
enum class PictureError {
    None,
    UnknownFormat, // missing, not a regular file, unreadable, or neither BMP nor PNG by content
    WrongSize,     // not exactly 122 x 32, or the pixel data is truncated or corrupt
};

// A decoded 122 x 32 picture and the format its content was judged to be ("BMP" or "PNG").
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
