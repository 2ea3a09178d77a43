// Writes the seed corpus under fuzz/corpus/: small valid inputs of every kind each target reads,
// so that the fuzzers start from deep inside the decoders rather than from their first check.
//
//   fuzz_makeseeds CORPUS_FOLDER
//
// Every picture shows the same test pattern, encoded in one of the BMP and PNG variants; each
// one is read back through decodePicture and must give that pattern, or nothing is written.
#include "export/bitmapformats.h"
#include "export/bitmaplayouts.h"
#include "export/exporttext.h"
#include "export/framepacking.h"
#include "export/importtext.h"
#include "export/packedtext.h"
#include "export/pbmpicture.h"
#include "frames/animation.h"
#include "frames/frame.h"
#include "frames/picturefile.h"
#include "fuzz/delimiterfields.h"
#include "fuzz/pngchunks.h"
#include "tests/animationset.h"
#include "tests/gifwriter.h"
#include "tests/truetypefont.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

#include <array>
#include <cstdio>
#include <functional>
#include <vector>

using namespace FrameGeometry;

namespace {

// A pattern with a border, diagonals and an irregular texture: a decoder that swaps rows,
// halves, nibbles or colour indexes gives a different frame.
bool patternLit(int x, int y)
{
    return x == 0 || y == 0 || x == Width - 1 || y == Height - 1 || x == y || x == 3 * y + 5 ||
           (x * 7 + y * 3) % 11 == 0;
}

Frame patternFrame()
{
    Frame frame;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            frame.setLit(x, y, patternLit(x, y));
    return frame;
}

void putLe16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void putLe32(QByteArray &out, quint32 value)
{
    putLe16(out, value & 0xFFFF);
    putLe16(out, value >> 16);
}

void putBe32(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

// ---- BMP ----

enum class BmpHeader { Core = 12, Info = 40, V4 = 108, V5 = 124 };
enum BmpCompression : quint32 { Plain = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

struct BmpVariant {
    const char *name;
    BmpHeader header;
    int bits;
    quint32 compression;
    bool topDown;
    int paletteSize;              // entries written (0 for direct colour)
    std::array<quint32, 4> masks; // red, green, blue, alpha for bit fields
};

// Pixel value of an unlit and a lit pixel in the variant's own terms.
quint32 bmpPixel(const BmpVariant &v, bool lit)
{
    if (v.bits <= 8)
        return lit ? 1 : 0; // palette: 0 white, 1 black
    if (v.bits == 16)
        return lit ? 0 : (v.compression == BitFields ? (v.masks[0] | v.masks[1] | v.masks[2]) : 0x7FFF);
    return lit ? 0xFF000000u : 0xFFFFFFFFu; // 24 and 32 bits: alpha byte ignored by 24
}

QByteArray bmpRow(const BmpVariant &v, int y)
{
    QByteArray row;
    quint32 acc = 0;
    int accBits = 0;
    for (int x = 0; x < Width; ++x) {
        const quint32 p = bmpPixel(v, patternLit(x, y));
        if (v.bits < 8) {
            acc = (acc << v.bits) | p;
            accBits += v.bits;
            if (accBits == 8) {
                row.append(char(acc));
                acc = 0;
                accBits = 0;
            }
        } else {
            for (int b = 0; b < v.bits / 8; ++b)
                row.append(char((p >> (8 * b)) & 0xFF));
        }
    }
    if (accBits > 0)
        row.append(char(acc << (8 - accBits)));
    while (row.size() % 4 != 0)
        row.append('\0');
    return row;
}

// Run-length stream: each row starts with a few pixels in literal mode, then runs of one value.
QByteArray bmpRle(const BmpVariant &v)
{
    const bool four = v.bits == 4;
    QByteArray out;
    for (int y = Height - 1; y >= 0; --y) {
        constexpr int Literal = 6;
        out.append('\0').append(char(Literal));
        QByteArray literal;
        for (int x = 0; x < Literal; x += four ? 2 : 1) {
            const int hi = patternLit(x, y) ? 1 : 0;
            literal.append(char(four ? (hi << 4) | (patternLit(x + 1, y) ? 1 : 0) : hi));
        }
        if (literal.size() % 2 != 0)
            literal.append('\0');
        out.append(literal);
        for (int x = Literal; x < Width;) {
            const bool lit = patternLit(x, y);
            int run = 1;
            while (x + run < Width && run < 255 && patternLit(x + run, y) == lit)
                ++run;
            const int index = lit ? 1 : 0;
            out.append(char(run)).append(char(four ? (index << 4) | index : index));
            x += run;
        }
        out.append('\0').append(y == 0 ? '\1' : '\0'); // end of line, or of the picture
    }
    return out;
}

QByteArray encodeBmp(const BmpVariant &v)
{
    const bool rle = v.compression == Rle4 || v.compression == Rle8;
    QByteArray pixels;
    if (rle) {
        pixels = bmpRle(v);
    } else {
        for (int i = 0; i < Height; ++i)
            pixels.append(bmpRow(v, v.topDown ? i : Height - 1 - i));
    }
    QByteArray header;
    const int headerSize = int(v.header);
    if (v.header == BmpHeader::Core) {
        putLe32(header, 12);
        putLe16(header, Width);
        putLe16(header, Height);
        putLe16(header, 1);
        putLe16(header, quint32(v.bits));
    } else {
        putLe32(header, quint32(headerSize));
        putLe32(header, Width);
        putLe32(header, quint32(v.topDown ? -Height : Height));
        putLe16(header, 1);
        putLe16(header, quint32(v.bits));
        putLe32(header, v.compression);
        putLe32(header, quint32(pixels.size()));
        putLe32(header, 2835);
        putLe32(header, 2835);
        // Colours used: given only when fewer than the depth allows.
        putLe32(header, quint32(v.bits <= 8 && v.paletteSize < (1 << v.bits) ? v.paletteSize : 0));
        putLe32(header, 0);
        if (v.header != BmpHeader::Info) {
            for (quint32 mask : v.masks)
                putLe32(header, mask);
            putLe32(header, 0x73524742); // colour space "sRGB"
            header.append(QByteArray(headerSize - header.size(), '\0'));
        }
    }
    if (v.compression == BitFields && v.header == BmpHeader::Info) {
        for (int i = 0; i < 3; ++i)
            putLe32(header, v.masks[size_t(i)]);
    }
    for (int i = 0; i < v.paletteSize; ++i) {
        const char level = i == 0 ? char(0xFF) : (i == 1 ? '\0' : char(0x80));
        header.append(level).append(level).append(level);
        if (v.header != BmpHeader::Core)
            header.append('\0');
    }
    QByteArray file("BM");
    const int offset = 14 + header.size();
    putLe32(file, quint32(offset + pixels.size()));
    putLe32(file, 0);
    putLe32(file, quint32(offset));
    return file + header + pixels;
}

// ---- PNG ----

void putChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    putBe32(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out.append(typed);
    putBe32(out, pngChunkCrc(typed));
}

enum PngColour { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, RgbAlpha = 6 };

struct PngVariant {
    const char *name;
    PngColour colour;
    int depth;
    bool interlaced;
    bool extraChunks; // gAMA, tEXt and tRNS where the colour type allows it
};

// One row of samples, filter byte first. Lit pixels are black; unlit ones white. Alpha varies,
// and a wholly transparent pixel keeps its colour, which is what the frame is read from.
QByteArray pngRow(const PngVariant &v, int y, int firstX, int stepX)
{
    QByteArray row(1, '\0');
    const int maxSample = (1 << v.depth) - 1;
    quint32 acc = 0;
    int accBits = 0;
    auto putSample = [&](quint32 sample) {
        if (v.depth == 16) {
            row.append(char(sample >> 8)).append(char(sample & 0xFF));
        } else if (v.depth == 8) {
            row.append(char(sample));
        } else {
            acc = (acc << v.depth) | sample;
            accBits += v.depth;
            if (accBits == 8) {
                row.append(char(acc));
                acc = 0;
                accBits = 0;
            }
        }
    };
    for (int x = firstX; x < Width; x += stepX) {
        const bool lit = patternLit(x, y);
        if (v.colour == Palette) {
            putSample(lit ? 1 : 0);
            continue;
        }
        const quint32 level = lit ? 0 : quint32(maxSample);
        for (int c = 0; c < (v.colour == Rgb || v.colour == RgbAlpha ? 3 : 1); ++c)
            putSample(level);
        if (v.colour == GreyAlpha || v.colour == RgbAlpha)
            putSample(quint32((x % 3) * maxSample / 2));
    }
    if (accBits > 0)
        row.append(char(acc << (8 - accBits)));
    return row;
}

// afterRows goes on in the image data after the picture's rows.
QByteArray encodePng(const PngVariant &v, const QByteArray &afterRows = {})
{
    struct Pass {
        int x0, y0, dx, dy;
    };
    const std::vector<Pass> passes =
        v.interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                     : std::vector<Pass>{{0, 0, 1, 1}};
    QByteArray raw;
    for (const Pass &pass : passes)
        for (int y = pass.y0; y < Height; y += pass.dy)
            raw.append(pngRow(v, y, pass.x0, pass.dx));
    raw.append(afterRows);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putBe32(header, Width);
    putBe32(header, Height);
    header.append(char(v.depth)).append(char(v.colour)).append('\0').append('\0').append(char(v.interlaced));
    putChunk(png, "IHDR", header);
    if (v.extraChunks) {
        QByteArray gamma;
        putBe32(gamma, 45455);
        putChunk(png, "gAMA", gamma);
        putChunk(png, "tEXt", QByteArray("Comment\0seed", 12));
    }
    if (v.colour == Palette) {
        putChunk(png, "PLTE", QByteArray("\xFF\xFF\xFF\x00\x00\x00", 6));
        if (v.extraChunks)
            putChunk(png, "tRNS", QByteArray("\x00\x80", 2));
    }
    // qCompress writes a zlib stream after a 4-byte length of its own.
    putChunk(png, "IDAT", qCompress(raw, 9).mid(4));
    putChunk(png, "IEND", {});
    return png;
}

// Bytes that deflate cannot shrink, the same on every run.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, '\0');
    quint32 value = 1;
    for (char &byte : bytes) {
        value = value * 1103515245u + 12345u;
        byte = char(value >> 16);
    }
    return bytes;
}

// ---- other targets ----

QByteArray frameBytes(const Frame &frame)
{
    return QByteArray(reinterpret_cast<const char *>(frame.bytes.data()), Bytes);
}

QByteArray exportSeed(int perLine, bool separatorAtLineEnd, ExportPreset preset, const Frame &frame)
{
    QByteArray seed;
    putLe32(seed, quint32(perLine));
    seed.append(char(separatorAtLineEnd ? 1 : 0));
    return seed + delimiterFields(presetDelimiters(preset)) + frameBytes(frame);
}

bool writeSeed(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

// A picture seed is kept only when the reader accepts it and finds the pattern in it.
bool writePictureSeed(const QString &folder, const QString &name, const QByteArray &bytes)
{
    Picture picture;
    const PictureError error = decodePicture(bytes, &picture);
    if (error != PictureError::None || imageToFrame(picture.image) != patternFrame()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name),
                     error != PictureError::None ? "refused by decodePicture" : "decoded to another pattern");
        return false;
    }
    return writeSeed(folder, name, bytes);
}

// A seed of a shape the reader must refuse is kept only when it does.
bool writeRefusedPictureSeed(const QString &folder, const QString &name, const QByteArray &bytes)
{
    Picture picture;
    if (decodePicture(bytes, &picture) == PictureError::None) {
        std::fprintf(stderr, "%s: accepted by decodePicture\n", qPrintable(name));
        return false;
    }
    return writeSeed(folder, name, bytes);
}

// The pattern as the toolkit's JPEG writer encodes it, whole (baseline) or in progressive scans.
QByteArray patternJpeg(QImage::Format format, int scale, bool progressive)
{
    const QImage pattern =
        frameToImage(patternFrame(), Qt::white).scaled(Width * scale, Height * scale).convertToFormat(format);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(pattern);
    return buffer.data();
}

// JPEG seeds, most of them progressive, checked to decode at their size; and one whose last scan
// is repeated, which the reader must refuse.
bool writeJpegSeeds(const QString &folder)
{
    struct Seed {
        const char *name;
        QImage::Format format;
        int scale;
        bool progressive;
    };
    const Seed seeds[] = {{"baseline.jpg", QImage::Format_RGB32, 1, false},
                          {"progressive.jpg", QImage::Format_RGB32, 1, true},
                          {"progressive-grey.jpg", QImage::Format_Grayscale8, 1, true},
                          {"progressive-doubled.jpg", QImage::Format_RGB32, 2, true}};
    bool ok = true;
    for (const Seed &seed : seeds) {
        const QByteArray jpeg = patternJpeg(seed.format, seed.scale, seed.progressive);
        Picture picture;
        if (decodeAnyPicture(jpeg, &picture) != PictureError::None ||
            picture.image.size() != QSize(Width * seed.scale, Height * seed.scale)) {
            std::fprintf(stderr, "%s: refused by decodeAnyPicture\n", seed.name);
            ok = false;
            continue;
        }
        ok &= writeSeed(folder, QLatin1String(seed.name), jpeg);
    }
    const QByteArray progressive = patternJpeg(QImage::Format_Grayscale8, 1, true);
    const qsizetype lastScan = progressive.lastIndexOf("\xFF\xDA");
    const QByteArray scan = progressive.mid(lastScan, progressive.size() - 2 - lastScan);
    const QByteArray repeated = progressive.chopped(2) + scan.repeated(20) + progressive.right(2);
    Picture refused;
    if (decodeAnyPicture(repeated, &refused) == PictureError::None) {
        std::fprintf(stderr, "progressive-last-scan-repeated.jpg: accepted by decodeAnyPicture\n");
        return false;
    }
    return ok && writeSeed(folder, QStringLiteral("progressive-last-scan-repeated.jpg"), repeated);
}

// The pattern as a picture of the writer's two colours: index 0 black (lit), 1 white.
GifWriter::Picture gifPattern(int left, int top, int width, int height)
{
    GifWriter::Picture picture{left, top, width, height, {}, -1, GifWriter::Unspecified};
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            picture.indices.push_back(patternLit(x, y) ? 0 : 1);
    return picture;
}

// A comment and a looping block after the colour table, which a reader skips.
QByteArray withExtensions(QByteArray gif)
{
    constexpr qsizetype AfterColourTable = 13 + 6;
    gif.insert(AfterColourTable, QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
                                            "\x21\xFE\x04seed\x00",
                                            19 + 8));
    return gif;
}

// An animation seed is kept only when it is read whole, its first picture showing the pattern.
bool writeAnimationSeed(const QString &folder, const QString &name, const QByteArray &bytes, int pictures)
{
    QList<QImage> decoded;
    const AnimationError error = decodeAnimation(bytes, MaxFrames, &decoded);
    if (error != AnimationError::None || decoded.size() != pictures ||
        imageToFrame(decoded.constFirst()) != patternFrame()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name),
                     error != AnimationError::None ? "refused by decodeAnimation"
                                                   : "decoded to other pictures");
        return false;
    }
    return writeSeed(folder, name, bytes);
}

bool writeAnimationSeeds(const QString &folder)
{
    using GifWriter::Picture;
    const Picture whole = gifPattern(0, 0, Width, Height);
    Picture corner = GifWriter::filledPicture(20, 10, 0);
    corner.left = 100;
    corner.top = 20;
    Picture see = gifPattern(10, 4, 30, 12);
    see.transparentIndex = 1;

    bool ok = writeAnimationSeed(folder, QStringLiteral("one-picture.gif"),
                                 GifWriter::gifFile(Width, Height, {whole}), 1);
    const QList<std::pair<const char *, GifWriter::Disposal>> disposals = {
        {"keep", GifWriter::Keep},
        {"restore-background", GifWriter::RestoreBackground},
        {"restore-previous", GifWriter::RestorePrevious}};
    for (const auto &[name, disposal] : disposals) {
        Picture first = whole;
        first.disposal = disposal;
        Picture second = corner;
        second.disposal = disposal;
        ok &= writeAnimationSeed(folder, QStringLiteral("disposal-%1.gif").arg(QLatin1String(name)),
                                 GifWriter::gifFile(Width, Height, {first, second, see}), 3);
    }
    ok &= writeAnimationSeed(folder, QStringLiteral("extensions.gif"),
                             withExtensions(GifWriter::gifFile(Width, Height, {whole, see})), 2);
    return ok;
}

// An export text seed: the delimiters' choice (0 to 2 a preset, 3 typed), the layout of the new
// export, the typed fields if any, the text. Kept only when the text reads back as the pattern.
bool writeTextSeed(const QString &folder, const QString &name, int choice, const ExportSettings &settings)
{
    QByteArray seed;
    seed.append(char(choice))
        .append(char((settings.bytesPerLine - 1) | (settings.separatorAtLineEnd ? 0x80 : 0)));
    if (choice == 3)
        seed.append(delimiterFields(settings.delimiters));
    const QString text = exportText(settings, patternFrame());
    Frame read;
    if (importText(text, settings.delimiters, &read).error != ImportTextError::None ||
        read != patternFrame()) {
        std::fprintf(stderr, "%s: not read back by importText\n", qPrintable(name));
        return false;
    }
    return writeSeed(folder, name, seed + text.toLatin1());
}

bool writeTextSeeds(const QString &folder)
{
    const ExportDelimiters typed{QStringLiteral("#"), QStringLiteral("["), QStringLiteral("]"),
                                 QString(),           QStringLiteral("$"), QStringLiteral(" ")};
    const ExportDelimiters glued{QString(), QString(), QString(), QString(), QString(), QString()};
    bool ok = true;
    ok &= writeTextSeed(folder, QStringLiteral("assembler-61.txt"), int(ExportPreset::Assembler),
                        {presetDelimiters(ExportPreset::Assembler), 61, false});
    ok &= writeTextSeed(folder, QStringLiteral("c-16.txt"), int(ExportPreset::C),
                        {presetDelimiters(ExportPreset::C), 16, true});
    ok &= writeTextSeed(folder, QStringLiteral("basic-7.txt"), int(ExportPreset::Custom),
                        {presetDelimiters(ExportPreset::Custom), 7, true});
    ok &= writeTextSeed(folder, QStringLiteral("typed-96.txt"), 3, {typed, 96, false});
    ok &= writeTextSeed(folder, QStringLiteral("glued-digits.txt"), 3, {glued, 32, true});
    return ok;
}

// A seed of a format the window does not read is kept only when the reader of any picture
// accepts it at the display's size and finds the pattern in it.
bool writeAnyPictureSeed(const QString &folder, const QString &name, const QByteArray &bytes)
{
    Picture picture;
    const PictureError error = decodeAnyPicture(bytes, &picture, PictureSize::Display);
    if (error != PictureError::None || imageToFrame(picture.image) != patternFrame()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name),
                     error != PictureError::None ? "refused by decodeAnyPicture" : "decoded to another pattern");
        return false;
    }
    return writeSeed(folder, name, bytes);
}

// The pattern as XBM (bytes, and the 16-bit words of the oldest form) and as PBM (raw, and
// plain with a comment in its header).
bool writeBitmapPictureSeeds(const QString &root)
{
    const Frame pattern = patternFrame();
    const QString xbm = root + QLatin1String("/fuzz_xbm");
    bool ok = writeAnyPictureSeed(xbm, QStringLiteral("pattern.xbm"),
                                  bitmapFormatText({BitmapFormat::Xbm, QStringLiteral("pattern"), {pattern}}).toLatin1());
    const QByteArray rows = frameInLayout(pattern, BitmapLayout::RowsLeftInBit0);
    QByteArray words("#define pattern_width 122\n#define pattern_height 32\nstatic short pattern_bits[] = {\n");
    for (qsizetype at = 0; at < rows.size(); at += 2)
        words += "0x" + QByteArray::number(uchar(rows.at(at)) | uchar(rows.at(at + 1)) << 8, 16) + ",\n";
    ok &= writeAnyPictureSeed(xbm, QStringLiteral("pattern-words.xbm"), words + "};\n");

    const QString pbm = root + QLatin1String("/fuzz_pbm");
    ok &= writeAnyPictureSeed(pbm, QStringLiteral("pattern-raw.pbm"), pbmPicture(pattern));
    QByteArray plain("P1\n# the pattern\n122 32\n");
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x)
            plain += pattern.isLit(x, y) ? '1' : '0';
        plain += '\n';
    }
    return ok && writeAnyPictureSeed(pbm, QStringLiteral("pattern-plain.pbm"), plain);
}

// Fonts made to cost a reader what a hostile sender would make them cost, each after its byte
// of line height: a glyph far larger than the line, components nested as a deep lattice, a glyph
// of many points, an advance far past the line, and a gzip stream that unpacks to 33 MiB.
bool writeFontSeeds(const QString &folder)
{
    const auto at = [](int pixels, const QByteArray &font) { return QByteArray(1, char(pixels - 1)) + font; };
    QList<TestGlyph> lattice;
    for (quint16 level = 1; level <= 20; ++level)
        lattice.append({level == 1 ? U'A' : 0, 600, {}, {quint16(level + 1), quint16(level + 1)}});
    lattice.append({0, 600, squareContour(0, 0, 500), {}});
    QList<QPoint> points;
    for (int i = 0; i < 9000; ++i)
        points.append(i < 4500 ? QPoint(i / 10, 0) : QPoint((9000 - i) / 10, 400));
    // 33 MiB of zeros, as gzip packs them: deflate's longest matches, 258 bytes each.
    QByteArray zeros(33 * 1024 * 1024, '\0');
    const QByteArray deflated = qCompress(zeros, 9);
    // qCompress gives zlib's wrapping after a 4-byte size: its 2-byte header and 4-byte
    // checksum come off, and gzip's header and trailer go round the deflate stream.
    QByteArray gzip = QByteArrayLiteral("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03");
    gzip += deflated.mid(6, deflated.size() - 10);
    gzip += QByteArray(8, '\0'); // a wrong checksum and size: refused for its size first
    return writeSeed(folder, QStringLiteral("glyph-past-the-line.ttf"),
                     at(32, trueTypeFont({{U'A', 16, squareContour(0, 0, 30000), {}}}, 16, 12, -4))) &&
           writeSeed(folder, QStringLiteral("components-20-deep.ttf"), at(12, trueTypeFont(lattice))) &&
           writeSeed(folder, QStringLiteral("glyph-of-9000-points.ttf"),
                     at(12, trueTypeFont({{U'A', 600, points, {}}}))) &&
           writeSeed(folder, QStringLiteral("advance-past-the-line.ttf"),
                     at(32, trueTypeFont({{U'A', 65535, squareContour(0, 0, 8), {}}}, 16, 12, -4))) &&
           writeSeed(folder, QStringLiteral("gzip-to-33-mib.pcf.gz"), at(8, gzip));
}

QList<QByteArray> bytesOf(const QList<Frame> &frames)
{
    QList<QByteArray> bytes;
    for (const Frame &frame : frames)
        bytes.append(frame.toByteArray());
    return bytes;
}

// Packed export texts, C and assembler, and one whose frames' starts are swapped.
bool writePackedTextSeeds(const QString &folder)
{
    bool ok = true;
    for (const ExportPreset preset : {ExportPreset::C, ExportPreset::Assembler}) {
        PackedExport request;
        request.preset = preset;
        request.settings = presetSettings(preset);
        request.frames = bytesOf(AnimationSet::movingDisc(3));
        request.mode = PackingMode::Delta;
        const QByteArray text = packedExportText(request).text.toLatin1();
        const char choice = preset == ExportPreset::Assembler ? 1 : 0;
        ok &= writeSeed(folder,
                        preset == ExportPreset::C ? QStringLiteral("c-3-delta.txt")
                                                  : QStringLiteral("assembler-3-delta.txt"),
                        QByteArray(1, choice) + text);
    }
    PackedExport request;
    request.settings = presetSettings(ExportPreset::C);
    const QList<Frame> frames{Frame{}, AnimationSet::noise(1).constFirst(), Frame{}};
    request.frames = bytesOf(frames);
    const PackedText packed = packedExportText(request);
    QString swapped = packed.text;
    const QList<int> &starts = packFrames(frames, request.mode).starts;
    const auto pair = [](int start) { return QStringLiteral("%1, %2").arg(start >> 8).arg(start & 0xFF); };
    swapped.replace(pair(starts.at(1)) + QStringLiteral(", ") + pair(starts.at(2)),
                    pair(starts.at(2)) + QStringLiteral(", ") + pair(starts.at(1)));
    return ok && swapped != packed.text &&
           writeSeed(folder, QStringLiteral("c-starts-swapped.txt"), QByteArray(1, 0) + swapped.toLatin1());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    bool ok = true;

    const std::array<quint32, 4> rgb565{0xF800, 0x07E0, 0x001F, 0};
    const std::array<quint32, 4> argb32{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    const BmpVariant bmps[] = {
        {"1bit.bmp", BmpHeader::Info, 1, Plain, false, 2, {}},
        {"1bit-core.bmp", BmpHeader::Core, 1, Plain, false, 2, {}},
        {"1bit-topdown.bmp", BmpHeader::Info, 1, Plain, true, 2, {}},
        {"4bit.bmp", BmpHeader::Info, 4, Plain, false, 16, {}},
        {"4bit-rle.bmp", BmpHeader::Info, 4, Rle4, false, 3, {}},
        {"8bit-2colours.bmp", BmpHeader::Info, 8, Plain, false, 2, {}},
        {"8bit-rle.bmp", BmpHeader::Info, 8, Rle8, false, 3, {}},
        {"16bit-555.bmp", BmpHeader::Info, 16, Plain, false, 0, {}},
        {"16bit-565-v5.bmp", BmpHeader::V5, 16, BitFields, false, 0, rgb565},
        {"24bit-topdown.bmp", BmpHeader::Info, 24, Plain, true, 0, {}},
        {"32bit-bitfields.bmp",
         BmpHeader::Info,
         32,
         BitFields,
         false,
         0,
         {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
        {"32bit-alpha-v4.bmp", BmpHeader::V4, 32, BitFields, false, 0, argb32},
    };
    for (const BmpVariant &v : bmps)
        ok &= writePictureSeed(root + QLatin1String("/fuzz_bmp"), QLatin1String(v.name), encodeBmp(v));

    const PngVariant pngs[] = {
        {"grey1.png", Grey, 1, false, false},
        {"grey2.png", Grey, 2, false, false},
        {"grey4.png", Grey, 4, false, false},
        {"grey8.png", Grey, 8, false, true},
        {"grey16.png", Grey, 16, false, false},
        {"rgb8.png", Rgb, 8, false, false},
        {"rgb16.png", Rgb, 16, false, false},
        {"palette1.png", Palette, 1, false, true},
        {"palette2.png", Palette, 2, false, false},
        {"palette4.png", Palette, 4, false, false},
        {"palette8.png", Palette, 8, true, false},
        {"greyalpha8.png", GreyAlpha, 8, false, false},
        {"greyalpha16.png", GreyAlpha, 16, false, false},
        {"rgba8.png", RgbAlpha, 8, true, false},
        {"rgba16.png", RgbAlpha, 16, false, false},
    };
    for (const PngVariant &v : pngs)
        ok &= writePictureSeed(root + QLatin1String("/fuzz_png"), QLatin1String(v.name), encodePng(v));
    // Decompression bombs: whole pictures whose image data goes on, past what any encoder writes
    // for 122 x 32 or, in a few kilobytes, with megabytes of zeros. Both must be refused before
    // the decoder inflates it all.
    ok &= writeRefusedPictureSeed(root + QLatin1String("/fuzz_png"),
                                  QStringLiteral("bomb-image-data-past-any-encoder.png"),
                                  encodePng(pngs[3], noise(36 * 1024)));
    ok &= writeRefusedPictureSeed(root + QLatin1String("/fuzz_png"),
                                  QStringLiteral("bomb-image-data-inflating-to-4mb.png"),
                                  encodePng(pngs[3], QByteArray(4 * 1024 * 1024, '\0')));

    const Frame pattern = patternFrame();
    const QString bins = root + QLatin1String("/fuzz_framefile");
    ok &= writeSeed(bins, QStringLiteral("one-frame.bin"), frameBytes(pattern));
    ok &= writeSeed(bins, QStringLiteral("two-frames.bin"), frameBytes(Frame{}) + frameBytes(pattern));
    ok &= writeSeed(bins, QStringLiteral("one-byte-short.bin"), frameBytes(pattern).chopped(1));

    const QString exports = root + QLatin1String("/fuzz_exporttext");
    ok &= writeSeed(exports, QStringLiteral("c-16.txt"), exportSeed(16, true, ExportPreset::C, pattern));
    ok &= writeSeed(exports, QStringLiteral("assembler-61.txt"),
                    exportSeed(61, false, ExportPreset::Assembler, pattern));
    ok &= writeSeed(exports, QStringLiteral("custom-1.txt"),
                    exportSeed(1, true, ExportPreset::Custom, pattern));
    ok &= writeSeed(exports, QStringLiteral("c-zero.txt"), exportSeed(0, false, ExportPreset::C, pattern));
    ok &= writeAnimationSeeds(root + QLatin1String("/fuzz_animation"));
    ok &= writeJpegSeeds(root + QLatin1String("/fuzz_jpeg"));
    ok &= writeTextSeeds(root + QLatin1String("/fuzz_importtext"));
    ok &= writeBitmapPictureSeeds(root);

    // Packed tables using every code: runs and skips (the disc by difference), copies (the
    // scrolling marks), copies from strips after the frames (the pan), long literals (noise).
    const QString packed = root + QLatin1String("/fuzz_unpack");
    ok &= writeSeed(packed, QStringLiteral("disc-6-delta.bin"),
                    packFrames(AnimationSet::movingDisc(6), PackingMode::Delta).table);
    ok &= writeSeed(packed, QStringLiteral("scroll-4-runs.bin"),
                    packFrames(AnimationSet::scrollingText(4), PackingMode::Runs).table);
    ok &= writeSeed(packed, QStringLiteral("pan-20-strips.bin"),
                    packFrames(AnimationSet::panningPhoto(20), PackingMode::Runs).table);
    ok &= writeSeed(
        packed, QStringLiteral("noise-2-delta.bin"),
        packFrames(AnimationSet::noise(1) + AnimationSet::panningPhoto(1), PackingMode::Delta).table);
    ok &= writeFontSeeds(root + QLatin1String("/fuzz_font"));
    ok &= writePackedTextSeeds(root + QLatin1String("/fuzz_packedtext"));
    return ok ? 0 : 1;
}
