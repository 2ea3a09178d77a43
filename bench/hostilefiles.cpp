// Writes the hostile pictures that bench/hostile.sh runs through ombrix-convert, and the one
// large honest photo the budget is also measured on, into the folder given as argument:
//
//   photo-4096.jpg             a 4096 x 4096 photo, baseline, quality 90 (honest)
//   progressive-repeat.jpg     4096 x 4096 grey progressive, its last scan repeated 1000 times
//   progressive-694-scans.jpg  4096 x 4096 grey progressive in 694 valid scans, one coefficient
//                              and one bit at a time
//   progressive-10-refinements.jpg
//                              4096 x 4096 grey progressive in 12 valid scans: every AC
//                              coefficient sent from bit 10 (the most the encoder writes), then
//                              refined over the whole band bit by bit (each refinement looks at
//                              all 63 coefficients of every block: the dearest scan per block
//                              that carries no data)
//   honest-444.jpg, honest-420.jpg, honest-grey.jpg, honest-cmyk.jpg, honest-65500x256.jpg
//                              the photo in libjpeg's own progressive scans, quality 75: colour
//                              4:4:4 and 4:2:0 and grey at 4096 x 4096, CMYK at 4096 x 3072
//                              (at 4096 x 4096 its coefficients would not fit the decoder's
//                              memory), colour 4:4:4 at 65500 x 256 (honest)
//   cut-half.jpg               a photo cut in half, its end mark put back
//   hollow.jpg                 a header claiming 4096 x 4096 over 300 bytes of data
//   ztxt-500.png               122 x 32 with 500 zTXt chunks, each inflating to 8 MB
//   iccp-bomb.png              122 x 32 with a colour profile inflating to 1 GB
//   rgba16-4096.png            16-bit RGBA 4096 x 4096, 138 KB: 128 MiB decoded, over the 64 MiB
//                              a PNG may decode to
//   rgba16-paeth-bits-4096.png 16-bit RGBA 4096 x 4096, every row Paeth-filtered, filtered bytes
//                              0 or 1 at random, 21 MB: over the 64 MiB too
//   rgba16-paeth-2896.png      16-bit RGBA 2896 x 2896 (67 094 528 bytes decoded, within 64 MiB),
//                              every row Paeth-filtered, filtered bytes drawn from 14 values spread
//                              over the byte's range and deflated as literals alone: 31.4 MiB, as
//                              random as the 32 MiB file limit allows
//   noisy-rgba-4096.png        honest: 8-bit RGBA 4096 x 4096 of noise, every row Paeth-filtered,
//                              29 MB, near the 32 MiB limit
//   grey-alpha16-paeth-4096.png
//                              16-bit grey and alpha 4096 x 4096 (64 MiB of rows as stored,
//                              128 MiB decoded, each pixel widened to 16-bit RGBA), rows made as in
//                              rgba16-paeth-2896.png, 31.4 MiB: over the limit
//   column-1x16777216.png      8-bit grey 1 x 16 777 216, every byte zero, 32 KB: within the
//                              pixels, not within the 65 535 rows a picture may have
//   tall-rgba-256x65535.png    8-bit RGBA 256 x 65 535, every byte zero: the most rows a picture
//                              may have, each handed over and converted on its own, and 64 MiB
//                              decoded
//   wide.bmp                   1-bit, 16 777 216 x 1: over the 65 535 columns
//   screen-4096.gif            35 bytes, a 4096 x 4096 screen and a 1 x 1 picture
//   screens-4096-twice.gif     the same with two pictures: the most an animation's pixels allow
#include "bench/jpegencoder.h"
#include "bench/syntheticphoto.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <jpeglib.h>
#include <vector>
#include <zlib.h>

namespace {

constexpr int Side = 4096;

void save(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray le(quint32 value, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type) + data;
    return be32(quint32(data.size())) + typed +
           be32(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
}

// Deflates one piece of a stream into deflated: flush is Z_FINISH for the last one.
void deflatePiece(z_stream &stream, const Bytef *data, uInt size, int flush, QByteArray &deflated)
{
    Bytef out[1 << 16];
    stream.next_in = const_cast<Bytef *>(data);
    stream.avail_in = size;
    do {
        stream.next_out = out;
        stream.avail_out = sizeof out;
        deflate(&stream, flush);
        deflated.append(reinterpret_cast<const char *>(out), qsizetype(sizeof out - stream.avail_out));
    } while (stream.avail_out == 0);
}

// count zero bytes, deflated at the best ratio, without holding them all.
QByteArray deflatedZeros(qint64 count)
{
    z_stream stream{};
    deflateInit(&stream, 9);
    std::vector<Bytef> zeros(1 << 20, 0);
    QByteArray deflated;
    int flush = Z_NO_FLUSH;
    do {
        const qint64 piece = std::min<qint64>(count, qint64(zeros.size()));
        count -= piece;
        flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
        deflatePiece(stream, zeros.data(), uInt(piece), flush, deflated);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return deflated;
}

QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return buffer.data();
}

// A flat grey 4096 x 4096 progressive JPEG, in libjpeg's own scans or in the given ones.
QByteArray progressiveGrey(const std::vector<jpeg_scan_info> &scans = {})
{
    const auto progressive = [&scans](jpeg_compress_struct &info) {
        jpeg_simple_progression(&info);
        if (!scans.empty()) {
            info.scan_info = scans.data();
            info.num_scans = int(scans.size());
        }
    };
    return encodedJpeg(Side, Side, 1, JCS_GRAYSCALE, progressive,
                       [](int, JSAMPLE *row) { std::fill(row, row + Side, JSAMPLE(128)); });
}

// The photo as a progressive JPEG in libjpeg's own scans, quality 75: colour (4:4:4 or 4:2:0),
// grey, or CMYK (made from the colours with no black, inverted as Adobe writes it).
enum class JpegKind { Colour444, Colour420, Grey, Cmyk };
QByteArray progressivePhoto(const QImage &photo, JpegKind kind)
{
    const auto progressive = [kind](jpeg_compress_struct &info) {
        jpeg_set_quality(&info, 75, TRUE);
        if (kind == JpegKind::Colour444)
            info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
        if (kind == JpegKind::Colour420)
            info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 2;
        jpeg_simple_progression(&info);
    };
    const auto fillRow = [&photo, kind](int y, JSAMPLE *out) {
        const auto *pixels = reinterpret_cast<const QRgb *>(photo.constScanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int r = qRed(pixels[x]), g = qGreen(pixels[x]), b = qBlue(pixels[x]);
            if (kind == JpegKind::Grey) {
                *out++ = JSAMPLE(qGray(pixels[x]));
            } else if (kind == JpegKind::Cmyk) {
                *out++ = JSAMPLE(r), *out++ = JSAMPLE(g), *out++ = JSAMPLE(b), *out++ = 255;
            } else {
                *out++ = JSAMPLE(r), *out++ = JSAMPLE(g), *out++ = JSAMPLE(b);
            }
        }
    };
    const int components = kind == JpegKind::Grey ? 1 : kind == JpegKind::Cmyk ? 4 : 3;
    const J_COLOR_SPACE space = kind == JpegKind::Grey   ? JCS_GRAYSCALE
                                : kind == JpegKind::Cmyk ? JCS_CMYK
                                                         : JCS_RGB;
    return encodedJpeg(photo.width(), photo.height(), components, space, progressive, fillRow);
}

jpeg_scan_info greyScan(int first, int last, int high, int low)
{
    jpeg_scan_info one{};
    one.comps_in_scan = 1;
    one.component_index[0] = 0;
    one.Ss = first;
    one.Se = last;
    one.Ah = high;
    one.Al = low;
    return one;
}

// The DC whole, every AC coefficient from bit 10 (all of them zero at that bit), then 10
// refinements of the whole band.
std::vector<jpeg_scan_info> wholeBandRefinements()
{
    std::vector<jpeg_scan_info> scans{greyScan(0, 0, 0, 0), greyScan(1, 63, 0, 10)};
    for (int bit = 10; bit > 0; --bit)
        scans.push_back(greyScan(1, 63, bit, bit - 1));
    return scans;
}

// One scan per coefficient and bit: the DC whole, then every AC coefficient sent from bit 10
// down, one refinement at a time. Valid, and 694 scans each reading every block.
std::vector<jpeg_scan_info> oneBitAtATime()
{
    std::vector<jpeg_scan_info> scans;
    const auto scan = [&](int first, int last, int high, int low) {
        scans.push_back(greyScan(first, last, high, low));
    };
    scan(0, 0, 0, 0);
    for (int k = 1; k < 64; ++k) {
        scan(k, k, 0, 10);
        for (int bit = 10; bit > 0; --bit)
            scan(k, k, bit, bit - 1);
    }
    return scans;
}

QByteArray withLastScanRepeated(const QByteArray &jpeg, int times)
{
    const qsizetype lastScan = jpeg.lastIndexOf("\xFF\xDA");
    const QByteArray scan = jpeg.mid(lastScan, jpeg.size() - 2 - lastScan);
    return jpeg.left(jpeg.size() - 2) + scan.repeated(times) + jpeg.right(2);
}

QByteArray displayPng()
{
    QImage picture(122, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return encoded(picture, "PNG");
}

// The PNG with the chunks put before its end chunk.
QByteArray noisyRgbaPng()
{
    const QByteArray header = be32(Side) + be32(Side) + QByteArray("\x08\x06\0\0\0", 5);
    QRandomGenerator noise(20);
    const qsizetype rowBytes = 1 + qsizetype(Side) * 4;
    QByteArray rows(rowBytes * Side, '\0');
    for (int y = 0; y < Side; ++y) {
        char *row = rows.data() + y * rowBytes;
        row[0] = 4; // Paeth, the dearest filter to undo
        for (int x = 0; x < Side; ++x) {
            // Three random bits a byte: deflated to about 29 MB, under the 32 MiB limit.
            const quint32 pixel = noise.generate() & 0xE0E0E0E0u;
            std::memcpy(row + 1 + 4 * x, &pixel, 4);
        }
    }
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header) + pngChunk("IDAT", qCompress(rows, 6).mid(4)) +
           pngChunk("IEND", {});
}

QByteArray withChunks(const QByteArray &png, const QByteArray &chunks)
{
    return png.left(png.size() - 12) + chunks + png.right(12);
}

QByteArray rgba16Png()
{
    const QByteArray header = be32(Side) + be32(Side) + QByteArray("\x10\x06\0\0\0", 5);
    const qint64 rows = qint64(Side) * (1 + Side * 8);
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header) + pngChunk("IDAT", deflatedZeros(rows)) +
           pngChunk("IEND", {});
}

// A PNG of 16-bit samples whose rows, every one Paeth-filtered (the dearest filter to undo), are
// filled by fill (the bytes after the filter byte) and deflated as they are made, so that the
// rows are never held whole.
using RowFill = std::function<void(uchar *, qsizetype)>;
QByteArray paethPng16(int width, int height, char colourType, int bytesPerPixel, int strategy,
                      const RowFill &fill)
{
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, 15, 8, strategy);
    std::vector<Bytef> row(1 + size_t(width) * bytesPerPixel);
    QByteArray deflated;
    for (int y = 0; y < height; ++y) {
        row[0] = 4; // Paeth
        fill(row.data() + 1, qsizetype(row.size() - 1));
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        deflatePiece(stream, row.data(), uInt(row.size()), flush, deflated);
    }
    deflateEnd(&stream);
    const QByteArray header =
        be32(quint32(width)) + be32(quint32(height)) + char(16) + colourType + QByteArray("\0\0\0", 3);
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header) + pngChunk("IDAT", deflated) + pngChunk("IEND", {});
}

// Filtered bytes of 0 or 1 at random.
RowFill randomBits(QRandomGenerator &noise)
{
    return [&noise](uchar *bytes, qsizetype count) {
        for (qsizetype i = 0; i < count; i += 32) {
            const quint32 bits = noise.generate();
            for (qsizetype k = 0; k < 32 && i + k < count; ++k)
                bytes[i + k] = uchar((bits >> k) & 1);
        }
    };
}

// Filtered bytes drawn from 14 values spread over the byte's range (0, 18, ..., 234): the pixels
// they make are noise, which keeps Paeth's choice of neighbour unpredictable, and deflated as
// literals alone they take about 3.9 bits a byte, 31.4 MiB for 64 MiB of rows.
RowFill fourteenValues(QRandomGenerator &noise)
{
    return [&noise](uchar *bytes, qsizetype count) {
        for (qsizetype i = 0; i < count; i += 4) {
            const quint32 word = noise.generate();
            for (qsizetype k = 0; k < 4 && i + k < count; ++k)
                bytes[i + k] = uchar(((((word >> (8 * k)) & 0xFF) * 14) >> 8) * 18);
        }
    };
}

// A narrow picture of many rows, every byte zero: each row a filter byte (none) and its pixels.
QByteArray zeroPng(quint32 width, quint32 rows, char colourType, int bytesPerPixel)
{
    const QByteArray header =
        be32(width) + be32(rows) + QByteArray(1, '\x08') + colourType + QByteArray("\0\0\0", 3);
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header) +
           pngChunk("IDAT", deflatedZeros((1 + qint64(width) * bytesPerPixel) * rows)) + pngChunk("IEND", {});
}

QByteArray wideBmp()
{
    constexpr quint32 Width = 16777216, RowBytes = Width / 8, PixelOffset = 14 + 40 + 8;
    QByteArray bmp = "BM" + le(PixelOffset + RowBytes, 4) + le(0, 4) + le(PixelOffset, 4);
    bmp += le(40, 4) + le(Width, 4) + le(1, 4) + le(1, 2) + le(1, 2) + le(0, 4) + le(RowBytes, 4) +
           le(2835, 4) + le(2835, 4) + le(2, 4) + le(0, 4);
    bmp += le(0, 4) + le(0xFFFFFF, 4); // black, white
    return bmp + QByteArray(RowBytes, char(0x55));
}

QByteArray bigScreenGif(int pictures = 1)
{
    QByteArray gif = "GIF89a" + le(Side, 2) + le(Side, 2) + QByteArray("\x80\0\0", 3); // 2-colour table
    gif += QByteArray("\0\0\0\xFF\xFF\xFF", 6);
    for (int i = 0; i < pictures; ++i) {
        gif +=
            QByteArray("\x2C", 1) + le(0, 2) + le(0, 2) + le(1, 2) + le(1, 2) + QByteArray(1, '\0'); // 1 x 1
        gif += QByteArray("\x02\x02\x44\x01\x00", 5); // code size 2: clear, 0, end
    }
    gif += QByteArray("\x3B", 1);
    return gif;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const auto path = [&](const char *name) { return folder.filePath(QLatin1String(name)); };

    save(path("photo-4096.jpg"), encoded(syntheticPhoto(Side, Side), "JPEG", 90));
    save(path("progressive-repeat.jpg"), withLastScanRepeated(progressiveGrey(), 1000));
    save(path("progressive-694-scans.jpg"), progressiveGrey(oneBitAtATime()));
    save(path("progressive-10-refinements.jpg"), progressiveGrey(wholeBandRefinements()));
    const QImage big = syntheticPhoto(Side, Side);
    save(path("honest-444.jpg"), progressivePhoto(big, JpegKind::Colour444));
    save(path("honest-420.jpg"), progressivePhoto(big, JpegKind::Colour420));
    save(path("honest-grey.jpg"), progressivePhoto(big, JpegKind::Grey));
    save(path("honest-cmyk.jpg"), progressivePhoto(big.copy(0, 0, Side, 3072), JpegKind::Cmyk));
    save(path("honest-65500x256.jpg"), progressivePhoto(syntheticPhoto(65500, 256), JpegKind::Colour444));
    const QByteArray photo = encoded(syntheticPhoto(400, 300), "JPEG", 90);
    save(path("cut-half.jpg"), photo.left(photo.size() / 2) + "\xFF\xD9");
    QByteArray hollow = photo.left(photo.indexOf("\xFF\xDA") + 300) + "\xFF\xD9";
    const qsizetype frameHeader = hollow.indexOf("\xFF\xC0");
    qToBigEndian<quint16>(Side, hollow.data() + frameHeader + 5);
    qToBigEndian<quint16>(Side, hollow.data() + frameHeader + 7);
    save(path("hollow.jpg"), hollow);

    const QByteArray text = deflatedZeros(8 * 1000 * 1000);
    QByteArray texts;
    for (int i = 0; i < 500; ++i)
        texts += pngChunk("zTXt", QByteArray("Comment\0\0", 9) + text);
    save(path("ztxt-500.png"), withChunks(displayPng(), texts));
    const QByteArray profile = pngChunk("iCCP", QByteArray("icc\0\0", 5) + deflatedZeros(1000 * 1000 * 1000));
    const QByteArray png = displayPng();
    save(path("iccp-bomb.png"), png.left(33) + profile + png.mid(33)); // right after the header
    save(path("rgba16-4096.png"), rgba16Png());
    QRandomGenerator noise(16);
    save(path("rgba16-paeth-bits-4096.png"),
         paethPng16(Side, Side, 6, 8, Z_DEFAULT_STRATEGY, randomBits(noise)));
    save(path("rgba16-paeth-2896.png"), paethPng16(2896, 2896, 6, 8, Z_HUFFMAN_ONLY, fourteenValues(noise)));
    save(path("noisy-rgba-4096.png"), noisyRgbaPng());
    save(path("grey-alpha16-paeth-4096.png"),
         paethPng16(Side, Side, 4, 4, Z_HUFFMAN_ONLY, fourteenValues(noise)));
    save(path("column-1x16777216.png"), zeroPng(1, 16777216, 0, 1));
    save(path("tall-rgba-256x65535.png"), zeroPng(256, 65535, 6, 4));
    save(path("wide.bmp"), wideBmp());
    save(path("screen-4096.gif"), bigScreenGif());
    save(path("screens-4096-twice.gif"), bigScreenGif(2));
    return 0;
}
