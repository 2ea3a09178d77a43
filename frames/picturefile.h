#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// Why a picture file was refused.
enum class PictureError {
    None,
    UnknownFormat, // missing, not a regular file, unreadable, or neither BMP nor PNG by content
    WrongSize,     // not exactly 122 x 32, or the pixel data is truncated, corrupt or oversized
    Corrupt,       // any size accepted, but the data is truncated or corrupt
    TooLarge,      // any size accepted, but more than MaxPicturePixels pixels or, for a PNG,
                   // more than MaxPngRowBytes of rows
};

// Largest picture file read. A 122 x 32 BMP or PNG takes some kilobytes; the margin leaves room
// for colour profiles and other metadata, and anything bigger is refused without being read.
inline constexpr qint64 MaxPictureFileBytes = 4 * 1024 * 1024;

// Pictures of any size, brought to the display by a preparation: larger files are refused
// unread, larger pictures before their pixels are decoded (16 million pixels take 64 MiB).
inline constexpr qint64 MaxAnyPictureFileBytes = 32 * 1024 * 1024;
inline constexpr qint64 MaxPicturePixels = 4096 * 4096;
// Largest PNG, in bytes of rows as the file stores them (its own format, before any conversion;
// for an interlaced one, the rows of all its passes). Decoding a PNG costs in proportion to these
// bytes, inflated then unfiltered, not to its pixels: 16-bit samples or more channels cost more
// for the same picture. The filter byte that starts each row is left out of the count, so that an
// 8-bit RGBA 4096 x 4096 (four bytes a pixel) is exactly at the limit: every picture of at most
// four bytes a pixel within MaxPicturePixels stays readable, 8-bit or 16-bit grey with or without
// alpha, while a 16-bit RGBA one (eight bytes a pixel) is readable up to 2896 x 2896.
inline constexpr qint64 MaxPngRowBytes = 64 * 1024 * 1024;

// The sizes a reader accepts: exactly the display's, or any up to MaxPicturePixels (and a PNG's
// rows up to MaxPngRowBytes). Either is judged from the header, before any pixel is decoded.
enum class PictureSize { Display, Any };

// How far a reader may shrink a picture of the given size while decoding it, where its format
// allows: 1 (not at all), 2, 4 or 8. The caller knows how small a picture its result needs.
using Shrinking = std::function<int(QSize)>;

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

// Like sniffPictureFormat, and "JPEG" too.
QByteArray sniffAnyPictureFormat(const QByteArray &head);

// Decodes a BMP, PNG or JPEG picture, judged by content, of any size up to MaxPicturePixels (a
// PNG's rows up to MaxPngRowBytes too) or of the display's size only (refused as WrongSize before
// any pixel is decoded). Unlike decodePicture, the picture keeps its alpha: a preparation decides
// what it means. A JPEG is shrunk while its blocks are decoded as far as shrinking allows. A
// picture with alpha whose size premultipliedAt accepts comes premultiplied
// (Format_ARGB32_Premultiplied), as a resizing reads it, converted as it is decoded rather than
// copied after.
PictureError decodeAnyPicture(const QByteArray &data, Picture *out, PictureSize size = PictureSize::Any,
                              const Shrinking &shrinking = {},
                              const std::function<bool(QSize)> &premultipliedAt = {});

// Decodes a BMP, PNG or JPEG picture as decodeAnyPicture does, its rows handed to rows: a PNG or
// a JPEG a row at a time as decoded, so that only what rows keeps of it is held.
class PictureRows;
PictureError readAnyPictureRows(const QByteArray &data, PictureRows &rows, PictureSize size = PictureSize::Any,
                                const Shrinking &shrinking = {});

// The size a BMP, PNG or JPEG picture's header declares, read as the readers read it: a picture
// of any other size than the display's has none of its pixels decoded. Empty when the header
// cannot be read.
QSize declaredPictureSize(const QByteArray &data);

// Whether the picture data's header declares is within the limits of the readers of any size:
// at most MaxPicturePixels, and a PNG's rows at most MaxPngRowBytes. Judged from the header as
// declaredPictureSize reads it, before any pixel of a picture of another size than the
// display's is decoded; false when the header cannot be read.
bool declaredWithinAnySizeLimits(const QByteArray &data);
