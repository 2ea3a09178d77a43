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
    TooLarge,      // any size accepted, but beyond the limits of withinPictureLimits or, for a
                   // PNG, more than MaxPngDecodedBytes once decoded
    TooManyScans,  // a JPEG whose scans pass MaxJpegScans or MaxJpegScanBlocks
    ChunkTooLarge, // a PNG with a whole chunk before its pixels longer than MaxPngChunkBytes
};

// Largest picture file read. A 122 x 32 BMP or PNG takes some kilobytes; the margin leaves room
// for colour profiles and other metadata, and anything bigger is refused without being read.
inline constexpr qint64 MaxPictureFileBytes = 4 * 1024 * 1024;

// Pictures of any size, brought to the display by a preparation: larger files are refused
// unread, larger pictures before their pixels are decoded (16 million pixels take 64 MiB).
inline constexpr qint64 MaxAnyPictureFileBytes = 32 * 1024 * 1024;
inline constexpr qint64 MaxPicturePixels = 4096 * 4096;
// Longest side: each row and each column costs its share of work besides its pixels, so a
// picture of one column and millions of rows would cost seconds within the pixel limit. GIF and
// JPEG allow no more anyway.
inline constexpr qint64 MaxPictureSide = 65535;

// Whether a picture of that size is within the limits of pictures of any size.
inline bool withinPictureLimits(qint64 width, qint64 height)
{
    return width <= MaxPictureSide && height <= MaxPictureSide && width * height <= MaxPicturePixels;
}

// Largest PNG, in bytes of the picture as decoded (the layout handed over: 4 bytes a pixel at 8
// bits a channel with colour or transparency, 8 at 16 bits, 1 or 2 for grey alone). Decoding a
// PNG costs in proportion to its rows, inflated, unfiltered and laid out, not to its pixels: 16-bit
// samples cost more for the same picture. Every PNG of 8 bits a channel within MaxPicturePixels
// stays readable, and 16-bit grey; with colour or transparency, 16-bit ones up to 8 388 608 pixels
// (2896 x 2896).
inline constexpr qint64 MaxPngDecodedBytes = 64 * 1024 * 1024;

// The most scans a JPEG may have. An honest progressive file has ten or so (libjpeg's own script
// has ten for a colour picture, eighteen for CMYK); a small picture could otherwise repeat scans
// by the hundred thousand within the file size, each paying its fixed cost.
inline constexpr int MaxJpegScans = 100;

// The most blocks of 8 x 8 coefficients a JPEG's scans may read together: each scan visits every
// block of its components whatever it carries, some milliseconds for a 4096 x 4096 component.
// 32 such components: libjpeg's own scripts read at most 24 (CMYK, each component in six scans,
// at the largest size whose coefficients the decoder's memory holds), a colour 4:4:4 picture 14,
// 4:2:0 8, grey 6.
inline constexpr qint64 MaxJpegScanBlocks = 32 * (4096 / 8) * (4096 / 8);

// The longest chunk of a PNG before its pixels. libpng holds in memory only the chunks it reads
// (the header, the palette, the transparency, all small), but refuses any chunk there longer
// than its allocation limit, skipped or not: honest files carry colour profiles and camera data
// of a few megabytes, which are skipped unread. Past the pixels, chunks are skipped whatever their
// length.
inline constexpr qint64 MaxPngChunkBytes = 8 * 1024 * 1024;

// The sizes a reader accepts: exactly the display's, or any within withinPictureLimits (and a
// PNG up to MaxPngDecodedBytes). Either is judged from the header, before any pixel is decoded.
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

// Like sniffPictureFormat, and "JPEG", "XBM" and "PBM" too.
QByteArray sniffAnyPictureFormat(const QByteArray &head);

// Decodes a BMP, PNG, JPEG, XBM or PBM picture, judged by content, of any size within the limits (a PNG up
// to MaxPngDecodedBytes too) or of the display's size only (refused as WrongSize before
// any pixel is decoded). Unlike decodePicture, the picture keeps its alpha: a preparation decides
// what it means. A JPEG is shrunk while its blocks are decoded as far as shrinking allows.
PictureError decodeAnyPicture(const QByteArray &data, Picture *out, PictureSize size = PictureSize::Any,
                              const Shrinking &shrinking = {});

// Decodes a picture as decodeAnyPicture does, its rows handed to rows: a PNG, a JPEG, an XBM or
// a PBM a row at a time as decoded, so that only what rows keeps of it is held.
class PictureRows;
PictureError readAnyPictureRows(const QByteArray &data, PictureRows &rows,
                                PictureSize size = PictureSize::Any, const Shrinking &shrinking = {});

// The size a picture's header declares, read as the readers read it: a picture
// of any other size than the display's has none of its pixels decoded. Empty when the header
// cannot be read.
QSize declaredPictureSize(const QByteArray &data);

// Whether the picture data's header declares is within the limits of the readers of any size:
// withinPictureLimits, and a PNG at most MaxPngDecodedBytes once decoded. Judged from the header as
// declaredPictureSize reads it, before any pixel of a picture of another size than the
// display's is decoded; false when the header cannot be read.
bool declaredWithinAnySizeLimits(const QByteArray &data);
