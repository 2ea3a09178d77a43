// Reading and writing .bin frame files and reading BMP and PNG pictures.
//
// Picture fixtures are made here: the toolkit writes the variants it can, and small helpers
// write by hand the bytes of the variants it cannot (BMP palettes, run-length coding, bit fields,
// top-down rows, old headers; interlaced PNG) and of the damaged files.
#include "bench/jpegencoder.h"
#include "bench/syntheticphoto.h"
#include "frames/atomicsave.h"
#include "frames/frame.h"
#include "frames/framefile.h"
#include "frames/picturefile.h"
#include "frames/picturerows.h"
#include "frames/preparation.h"
#include "greyjpeginscans.h"
#include "opensfifo.h"
#include "patternframe.h"
#include "pngchunks.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace FrameGeometry;

Q_DECLARE_METATYPE(Preparation)

char *toString(const FrameFileError &error)
{
    return qstrdup(QByteArray("FrameFileError ") + QByteArray::number(int(error)));
}

char *toString(const PictureError &error)
{
    return qstrdup(QByteArray("PictureError ") + QByteArray::number(int(error)));
}

namespace {

// The picture every accepted fixture holds, so a flipped, shifted or misread row shows in the
// frame read back.
QImage referencePicture(QImage::Format format = QImage::Format_RGB32)
{
    return frameToImage(patternFrame(), Qt::white).convertToFormat(format);
}

QByteArray countingBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}

QByteArray bytesOf(std::initializer_list<char> values)
{
    return QByteArray(values.begin(), qsizetype(values.size()));
}

QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The picture as a four-component JPEG in inverted CMYK with its Adobe marker, as libjpeg writes
// CMYK: c, m, y the picture's red, green and blue and k darkening to the right, so that it reads
// as (r, g, b) k / 255.
QByteArray adobeCmykJpeg(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    return encodedJpeg(
        rgb.width(), rgb.height(), 4, JCS_CMYK, [](jpeg_compress_struct &) {},
        [&rgb](int y, JSAMPLE *row) {
            for (int x = 0; x < rgb.width(); ++x, row += 4) {
                const QRgb pixel = rgb.pixel(x, y);
                row[0] = JSAMPLE(qRed(pixel));
                row[1] = JSAMPLE(qGreen(pixel));
                row[2] = JSAMPLE(qBlue(pixel));
                row[3] = JSAMPLE(255 - x % 128);
            }
        });
}

QByteArray encoded(const QImage &image, const char *format, int quality = -1, bool progressive = false)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("cannot write a %s fixture: %s", format, qPrintable(writer.errorString()));
    return buffer.data();
}

// The picture's pixels in the given format, whatever colour space the file named: the frame
// conversion reads the stored values and never a colour space.
QImage pixelsOf(QImage image, QImage::Format format)
{
    image.setColorSpace(QColorSpace());
    return image.convertToFormat(format);
}

// --- BMP files written by hand ---

enum Compression : quint32 { Uncompressed = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, Jpeg = 4 };

// What a hand-made BMP file varies. The colour table holds palette.size() entries.
struct BmpSpec {
    int headerSize = 40; // 12 (oldest, 3-byte colours), 40, 108 or 124
    int width = Width;
    int height = Height; // negative: rows stored top first
    int bitCount = 24;
    quint32 compression = Uncompressed;
    QList<QRgb> palette{};
    QList<quint32> masks{}; // red, green, blue and alpha masks for bit fields
    QByteArray pixels;
};

QByteArray bmpFile(const BmpSpec &spec)
{
    QByteArray header;
    QByteArray colours;
    if (spec.headerSize == 12) {
        header = le32(12) + le16(spec.width) + le16(spec.height) + le16(1) + le16(spec.bitCount);
        for (QRgb c : spec.palette)
            colours += bytesOf({char(qBlue(c)), char(qGreen(c)), char(qRed(c))});
    } else {
        header = le32(spec.headerSize) + le32(spec.width) + le32(spec.height) + le16(1) +
                 le16(spec.bitCount) + le32(spec.compression) + le32(spec.pixels.size()) + le32(2835) +
                 le32(2835) + le32(spec.palette.size()) + le32(0);
        for (quint32 mask : spec.masks)
            header += le32(mask);
        if (spec.headerSize > 40)
            header.resize(spec.headerSize, '\0');
        for (QRgb c : spec.palette)
            colours += bytesOf({char(qBlue(c)), char(qGreen(c)), char(qRed(c)), '\0'});
    }
    const quint32 pixelOffset = 14 + header.size() + colours.size();
    return "BM" + le32(pixelOffset + spec.pixels.size()) + le32(0) + le32(pixelOffset) + header + colours +
           spec.pixels;
}

using PixelValue = std::function<quint32(bool lit)>;

// Packs the reference picture into uncompressed BMP rows of bitCount bits per pixel, bottom row
// first unless topDown, each row padded to four bytes. Wider pixels are stored low byte first.
QByteArray packedRows(int bitCount, const PixelValue &value, bool topDown = false)
{
    const Frame reference = patternFrame();
    QByteArray rows;
    for (int i = 0; i < Height; ++i) {
        const int y = topDown ? i : Height - 1 - i;
        QByteArray row;
        quint32 pending = 0;
        int pendingBits = 0;
        for (int x = 0; x < Width; ++x) {
            const quint32 v = value(reference.isLit(x, y));
            if (bitCount < 8) {
                pending = (pending << bitCount) | v;
                pendingBits += bitCount;
                if (pendingBits == 8) {
                    row += char(pending);
                    pending = 0;
                    pendingBits = 0;
                }
            } else {
                for (int b = 0; b < bitCount / 8; ++b)
                    row += char(v >> (8 * b));
            }
        }
        if (pendingBits > 0)
            row += char(pending << (8 - pendingBits));
        row.resize((row.size() + 3) / 4 * 4, '\0');
        rows += row;
    }
    return rows;
}

// Pixels given literally in a run-length stream: 4-bit pixels two to a byte, padded to an even
// number of bytes.
QByteArray rleLiteral(bool fourBit, const QByteArray &pixels)
{
    QByteArray literal = bytesOf({'\0', char(pixels.size())});
    QByteArray packed;
    for (qsizetype i = 0; i < pixels.size(); ++i) {
        if (!fourBit)
            packed += pixels.at(i);
        else if (i % 2 == 0)
            packed += char(pixels.at(i) << 4);
        else
            packed.back() = char(packed.back() | pixels.at(i));
    }
    literal += packed;
    if (packed.size() % 2 != 0)
        literal += '\0';
    return literal;
}

// Run-length codes the reference picture as palette indexes, bottom row first. Every row opens
// with three pixels given literally (so the padded literal form is covered), then runs of one
// value, then an end-of-line mark; an end-of-picture mark closes the stream. With pastWidth, each
// row runs on for that many lit pixels past the picture's width, as some converters write rows
// rounded up: a literal gives the row's last two pixels and those beyond.
QByteArray rleRows(bool fourBit, const PixelValue &index, int pastWidth = 0)
{
    const Frame reference = patternFrame();
    QByteArray stream;
    for (int y = Height - 1; y >= 0; --y) {
        auto at = [&](int x) { return char(index(reference.isLit(x, y))); };
        stream += rleLiteral(fourBit, bytesOf({at(0), at(1), at(2)}));
        const int runsEnd = pastWidth > 0 ? Width - 2 : Width;
        for (int x = 3; x < runsEnd;) {
            int run = 1;
            while (x + run < runsEnd && at(x + run) == at(x) && run < 255)
                ++run;
            stream += bytesOf({char(run), fourBit ? char(at(x) << 4 | at(x)) : at(x)});
            x += run;
        }
        if (pastWidth > 0)
            stream += rleLiteral(fourBit, bytesOf({at(Width - 2), at(Width - 1)}) +
                                              QByteArray(pastWidth, char(index(true))));
        stream += bytesOf({'\0', '\0'});
    }
    return stream + bytesOf({'\0', '\1'});
}

// Colour tables where the lit and unlit entries are not the first two, so the table is honoured.
const QList<QRgb> TwoColours{qRgb(255, 255, 255), qRgb(0, 0, 0)};
const QList<QRgb> ThreeColours{qRgb(250, 250, 250), qRgb(10, 10, 10), qRgb(90, 90, 90)};
QList<QRgb> sixteenColours()
{
    QList<QRgb> table(16, qRgb(200, 60, 200));
    table[5] = qRgb(0, 0, 0);
    table[12] = qRgb(255, 255, 255);
    return table;
}

const PixelValue IndexOneLit = [](bool lit) { return lit ? 1u : 0u; };
const PixelValue IndexOneLitTwoUnlit = [](bool lit) { return lit ? 1u : 2u; };
const PixelValue IndexFiveLitTwelveUnlit = [](bool lit) { return lit ? 5u : 12u; };

BmpSpec sixteenColourRle(int pastWidth = 0)
{
    return {.bitCount = 4,
            .compression = Rle4,
            .palette = sixteenColours(),
            .pixels = rleRows(true, IndexFiveLitTwelveUnlit, pastWidth)};
}

BmpSpec threeColourRle(const QByteArray &stream)
{
    return {.bitCount = 8, .compression = Rle8, .palette = ThreeColours, .pixels = stream};
}

// --- PNG files written by hand ---

// PNG colour types and depths that the hand-made pictures use.
struct PngPixels {
    char colourType;
    char depth;
    int bytesPerPixel;
};
constexpr PngPixels Grey8{0, 8, 1};
constexpr PngPixels Rgba8{6, 8, 4};
constexpr PngPixels Rgba16{6, 16, 8};
constexpr PngPixels Grey16{0, 16, 2};
constexpr PngPixels GreyAlpha16{4, 16, 4};

// A PNG whose header gives width x height, holding the given filtered scan lines compressed at
// the given zlib level (0 stores them as they are).
QByteArray greyPng(quint32 width, quint32 height, bool interlaced, const QByteArray &scanLines,
                   PngPixels pixels = Grey8, int level = -1)
{
    const QByteArray header =
        be32(width) + be32(height) + bytesOf({pixels.depth, pixels.colourType, '\0', '\0', char(interlaced)});
    const QByteArray zlibStream = qCompress(scanLines, level).mid(4); // drop qCompress's length prefix
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header) + pngChunk("IDAT", zlibStream) +
           pngChunk("IEND", {});
}

// A valid PNG of 16 x 16 grey pixels with a text chunk of the given length just before its
// pixels or just after them.
QByteArray pngWithText(qsizetype length, bool beforePixels)
{
    return withTextChunk(greyPng(16, 16, false, QByteArray(16 * 17, '\0')), length, beforePixels);
}

// The reference picture as scan lines with no filtering, in the seven passes of Adam7
// interlacing or row by row: every byte of a lit pixel 0, of an unlit one 255 (opaque white).
QByteArray greyScanLines(bool interlaced, PngPixels pixels = Grey8)
{
    struct Pass {
        int x0, y0, dx, dy;
    };
    const QList<Pass> passes = interlaced
                                   ? QList<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                                   : QList<Pass>{{0, 0, 1, 1}};
    const Frame reference = patternFrame();
    QByteArray lines;
    for (const Pass &pass : passes) {
        for (int y = pass.y0; y < Height; y += pass.dy) {
            lines += '\0'; // filter type: none
            for (int x = pass.x0; x < Width; x += pass.dx)
                lines += QByteArray(pixels.bytesPerPixel, reference.isLit(x, y) ? '\0' : '\xff');
        }
    }
    return lines;
}

// An 8-bit RGBA PNG of the picture in the seven passes of Adam7 interlacing, rows unfiltered;
// a pass with no column or no row has no row at all.
QByteArray interlacedPng(const QImage &picture)
{
    struct Pass {
        int x0, y0, dx, dy;
    };
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray lines;
    for (const Pass &pass : {Pass{0, 0, 8, 8}, Pass{4, 0, 8, 8}, Pass{0, 4, 4, 8}, Pass{2, 0, 4, 4},
                             Pass{0, 2, 2, 4}, Pass{1, 0, 2, 2}, Pass{0, 1, 1, 2}}) {
        if (pass.x0 >= pixels.width() || pass.y0 >= pixels.height())
            continue;
        for (int y = pass.y0; y < pixels.height(); y += pass.dy) {
            lines += '\0';
            for (int x = pass.x0; x < pixels.width(); x += pass.dx) {
                const QRgb pixel = pixels.pixel(x, y);
                lines += bytesOf(
                    {char(qRed(pixel)), char(qGreen(pixel)), char(qBlue(pixel)), char(qAlpha(pixel))});
            }
        }
    }
    return greyPng(quint32(pixels.width()), quint32(pixels.height()), true, lines, Rgba8);
}

QByteArray withByteAt(QByteArray bytes, qsizetype at, char value)
{
    bytes[at] = value;
    return bytes;
}

QByteArray withLe32At(QByteArray bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The most memory this process has held at once so far.
long peakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Lowers the largest file size this process may write, and puts it back when done.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_IGN); // a write over the limit then fails instead of killing us
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }

private:
    rlimit saved{};
};

} // namespace

class TestFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void binSizes_data();
    void binSizes();
    void unusualFiles_data();
    void unusualFiles();
    void symlinkToRegularFile();
    void writeThenRead();
    void writeFailures_data();
    void writeFailures();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void linksInSharedFolders_data();
    void linksInSharedFolders();
    void relativeLinksLeadFromTheirFolder_data();
    void relativeLinksLeadFromTheirFolder();
    void devicesAreWrittenBetweenFilesAndCommits_data();
    void devicesAreWrittenBetweenFilesAndCommits();

    void sniff_data();
    void sniff();
    void acceptedPictures_data();
    void acceptedPictures();
    void refusedPictures_data();
    void refusedPictures();
    void anySizeReaderRefuses_data();
    void anySizeReaderRefuses();
    void anySizeReaderLimit_data();
    void anySizeReaderLimit();
    void readersDecodeAsTheToolkit_data();
    void readersDecodeAsTheToolkit();
    void jpegShrunkWhileDecoded();
    void framesMadeWhileDecoding_data();
    void framesMadeWhileDecoding();

private:
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

void TestFiles::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QCOMPARE(mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    QVERIFY(QFile::link("/dev/zero", path("zero-link")));
    QVERIFY(QFile::link(path("folder"), path("folder-link")));
    QVERIFY(writeFile(path("empty"), {}));
    QVERIFY(writeFile(path("plain"), "not a directory"));
    QVERIFY(writeFile(path("huge-bmp"), "BM" + QByteArray(MaxPictureFileBytes, '\0')));
    QVERIFY(writeFile(path("huge-other"), "GIF89a" + QByteArray(MaxPictureFileBytes, '\0')));
}

// --- .bin files ---

void TestFiles::binSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<FrameFileError>("error");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << 0 << FrameFileError::BadFormat << 0;
    QTest::newRow("one frame") << 488 << FrameFileError::None << 1;
    QTest::newRow("two frames") << 976 << FrameFileError::None << 2;
    QTest::newRow("not whole frames") << 500 << FrameFileError::BadFormat << 0;
    QTest::newRow("one and a half frames") << 732 << FrameFileError::BadFormat << 0;
    QTest::newRow("one byte short") << 487 << FrameFileError::BadFormat << 0;
    QTest::newRow("67 frames") << 32696 << FrameFileError::None << 67;
    QTest::newRow("68 frames") << 33184 << FrameFileError::BadFormat << 0;
}

// The same rules hold for bytes in memory and for a file; a refused file leaves *out alone.
void TestFiles::binSizes()
{
    QFETCH(int, size);
    QFETCH(FrameFileError, error);
    QFETCH(int, count);
    const QByteArray bytes = countingBytes(size);
    QCOMPARE(isValidFrameFileSize(size), error == FrameFileError::None);

    const FrameFile untouched{"earlier frames", 5};
    FrameFile parsed = untouched;
    QCOMPARE(parseFrameFile(bytes, &parsed), error);
    const QString file = path(QString("frames-%1.bin").arg(size));
    QVERIFY(writeFile(file, bytes));
    FrameFile read = untouched;
    QCOMPARE(readFrameFile(file, &read), error);

    for (const FrameFile &result : {parsed, read}) {
        if (error == FrameFileError::None) {
            QCOMPARE(result.bytes, bytes);
            QCOMPARE(result.count, count);
        } else {
            QCOMPARE(result.bytes, untouched.bytes);
            QCOMPARE(result.count, untouched.count);
        }
    }
}

void TestFiles::unusualFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<FrameFileError>("binError");
    QTest::addColumn<PictureError>("pictureError");
    QTest::newRow("missing") << path("missing.bin") << FrameFileError::NotFound
                             << PictureError::UnknownFormat;
    // Nothing can exist under a regular file, whoever runs the test.
    QTest::newRow("impossible path") << path("plain/x") << FrameFileError::NotFound
                                     << PictureError::UnknownFormat;
    QTest::newRow("directory") << path("folder") << FrameFileError::NotFound << PictureError::UnknownFormat;
    QTest::newRow("link to a directory")
        << path("folder-link") << FrameFileError::NotFound << PictureError::UnknownFormat;
    QTest::newRow("FIFO, would block")
        << path("fifo") << FrameFileError::NotFound << PictureError::UnknownFormat;
    QTest::newRow("/dev/zero, never ends")
        << "/dev/zero" << FrameFileError::NotFound << PictureError::UnknownFormat;
    QTest::newRow("link to /dev/zero")
        << path("zero-link") << FrameFileError::NotFound << PictureError::UnknownFormat;
    QTest::newRow("empty file") << path("empty") << FrameFileError::BadFormat << PictureError::UnknownFormat;
    QTest::newRow("oversized, starts like a BMP")
        << path("huge-bmp") << FrameFileError::BadFormat << PictureError::WrongSize;
    QTest::newRow("oversized, anything else")
        << path("huge-other") << FrameFileError::BadFormat << PictureError::UnknownFormat;
}

// Files the readers refuse before reading their content, and leave *out alone for.
void TestFiles::unusualFiles()
{
    QFETCH(QString, file);
    QFETCH(FrameFileError, binError);
    QFETCH(PictureError, pictureError);
    FrameFile frames{"earlier", 3};
    FrameFileError readBinError{};
    QVERIFY2(!opensFifo(file, [&] { readBinError = readFrameFile(file, &frames); }),
             "the .bin reader opened a FIFO");
    QCOMPARE(readBinError, binError);
    QCOMPARE(frames.bytes, QByteArray("earlier"));
    QCOMPARE(frames.count, 3);

    const QImage earlierImage(1, 1, QImage::Format_RGB32);
    Picture picture{earlierImage, "earlier"};
    PictureError readPictureError{};
    QVERIFY2(!opensFifo(file, [&] { readPictureError = readPictureFile(file, &picture); }),
             "the picture reader opened a FIFO");
    QCOMPARE(readPictureError, pictureError);
    QCOMPARE(picture.image, earlierImage);
    QCOMPARE(picture.format, QByteArray("earlier"));
}

// Links are followed to what they lead to: a link to a regular file reads like the file.
void TestFiles::symlinkToRegularFile()
{
    const QByteArray frames = countingBytes(976);
    QVERIFY(writeFile(path("real.bin"), frames));
    QVERIFY(QFile::link(path("real.bin"), path("link.bin")));
    FrameFile read;
    QCOMPARE(readFrameFile(path("link.bin"), &read), FrameFileError::None);
    QCOMPARE(read.bytes, frames);

    QVERIFY(writeFile(path("real.png"), encoded(referencePicture(), "PNG")));
    QVERIFY(QFile::link(path("real.png"), path("link.png")));
    Picture picture;
    QCOMPARE(readPictureFile(path("link.png"), &picture), PictureError::None);
    QCOMPARE(imageToFrame(picture.image), patternFrame());
}

// A written frame is exactly its 488 bytes, replaces a longer file, and reads back the same.
void TestFiles::writeThenRead()
{
    const QString file = path("written.bin");
    QVERIFY(writeFile(file, countingBytes(976)));
    const Frame frame = patternFrame();
    QCOMPARE(writeFrameFile(file, frame), FrameFileError::None);
    const QByteArray expected(reinterpret_cast<const char *>(frame.bytes.data()), Bytes);
    QCOMPARE(fileBytes(file), expected);

    FrameFile read;
    QCOMPARE(readFrameFile(file, &read), FrameFileError::None);
    QCOMPARE(read.count, 1);
    QCOMPARE(Frame::fromBytes(read.bytes.constData()), frame);
}

void TestFiles::writeFailures_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("missing folder") << path("no-such-folder/frame.bin");
    QTest::newRow("under a regular file") << path("plain/frame.bin");
    QTest::newRow("existing directory") << path("folder");
}

void TestFiles::writeFailures()
{
    QFETCH(QString, file);
    const QFileInfo before(file);
    QCOMPARE(writeFrameFile(file, patternFrame()), FrameFileError::WriteFailed);
    const QFileInfo after(file);
    QCOMPARE(after.exists(), before.exists());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(fileBytes(path("plain")), QByteArray("not a directory"));
}

void TestFiles::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("smaller than a write buffer") << 10000;
    QTest::newRow("larger than a write buffer") << 64 * 1024;
}

// A write that fails half-way (here the file size limit stops it) reports the failure with its
// reason and leaves the old file whole, with no stray temporary file beside it.
void TestFiles::failedWriteKeepsOldFile()
{
    QFETCH(int, size);
    QTemporaryDir own;
    QVERIFY(own.isValid());
    const QString file = own.filePath("old.bin");
    const QByteArray old = countingBytes(Bytes);
    QVERIFY(writeFile(file, old));

    QString error;
    bool saved = true;
    {
        const FileSizeLimit limit(4096);
        saved = saveFileAtomically(file, QByteArray(size, 'x'), &error);
    }
    QVERIFY(!saved);
    QVERIFY2(!error.isEmpty() && error != "Unknown error", qPrintable(error));
    QCOMPARE(fileBytes(file), old);
    QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.bin"});
}

void TestFiles::linksInSharedFolders_data()
{
    QTest::addColumn<int>("linkOwner"); // -1: no link, the file itself is written
    QTest::addColumn<int>("folderOwner");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("folderMode");
    constexpr int Caller = 0;
    constexpr int Other = 4321;
    constexpr int FolderOwner = 5432;
    QTest::newRow("link planted by another user") << Other << Caller << false << 01777;
    QTest::newRow("link of the folder's owner") << FolderOwner << FolderOwner << true << 01777;
    QTest::newRow("link of the caller") << Caller << FolderOwner << true << 01777;
    QTest::newRow("another user's file, no link") << -1 << FolderOwner << true << 01777;
    // Only a folder both sticky and writable by all is shared: elsewhere a link is followed.
    QTest::newRow("another user's link, sticky folder only its owner writes")
        << Other << Caller << true << 01755;
    QTest::newRow("another user's link, folder all write but not sticky") << Other << Caller << true << 0777;
    QTest::newRow("link planted by another user, folder written by its owner and all others only")
        << Other << Caller << false << 01703;
}

// In a sticky, world-writable folder, root follows no link that another user may have planted
// there; a file it replaces keeps its owner, group and mode.
void TestFiles::linksInSharedFolders()
{
    QFETCH(int, linkOwner);
    QFETCH(int, folderOwner);
    QFETCH(bool, written);
    QFETCH(int, folderMode);
    if (geteuid() != 0)
        QSKIP("giving files to other users needs root");
    constexpr uid_t FileOwner = 1234;
    constexpr gid_t FileGroup = 2345;
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    const QByteArray folder = QFile::encodeName(shared.path());
    QCOMPARE(chmod(folder.constData(), mode_t(folderMode)), 0);
    QCOMPARE(chown(folder.constData(), uid_t(folderOwner), gid_t(-1)), 0);
    const QString target = shared.filePath("target.bin");
    const QByteArray old("another user's frames");
    QVERIFY(writeFile(target, old));
    QCOMPARE(chown(QFile::encodeName(target).constData(), FileOwner, FileGroup), 0);
    QCOMPARE(chmod(QFile::encodeName(target).constData(), 0640), 0);
    QString name = target;
    if (linkOwner >= 0) {
        name = shared.filePath("out.bin");
        QVERIFY(QFile::link(target, name));
        QCOMPARE(lchown(QFile::encodeName(name).constData(), uid_t(linkOwner), gid_t(-1)), 0);
    }

    const QByteArray frame = countingBytes(Bytes);
    QString error;
    QCOMPARE(saveFileAtomically(name, frame, &error), written);
    QCOMPARE(fileBytes(target), written ? frame : old);
    QVERIFY2(written || !error.isEmpty(), "a refused link gives no reason");
    struct stat status {};
    QCOMPARE(stat(QFile::encodeName(target).constData(), &status), 0);
    QCOMPARE(status.st_uid, FileOwner);
    QCOMPARE(status.st_gid, FileGroup);
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(QFileInfo(name).isSymLink(), linkOwner >= 0);
    QCOMPARE(QDir(shared.path()).count(), uint(linkOwner >= 0 ? 4 : 3)); // with "." and ".."
}

void TestFiles::relativeLinksLeadFromTheirFolder_data()
{
    QTest::addColumn<QString>("name");             // written to, inside a scratch folder
    QTest::addColumn<QList<QStringList>>("links"); // each a link's name and the text it holds

    QTest::newRow("beside its file") << "out.bin" << QList<QStringList>{{"out.bin", "target.bin"}};
    QTest::newRow("in a subfolder, up to its parent")
        << "sub/out.bin" << QList<QStringList>{{"sub/out.bin", "../target.bin"}};
    QTest::newRow("two links, the second read from the first one's folder")
        << "sub/deeper/out.bin"
        << QList<QStringList>{{"sub/deeper/out.bin", "../up.bin"}, {"sub/up.bin", "../target.bin"}};
}

// A relative link names a file from the link's own folder, whatever the current folder.
void TestFiles::relativeLinksLeadFromTheirFolder()
{
    QFETCH(QString, name);
    QFETCH(QList<QStringList>, links);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QVERIFY(QDir(scratch.path()).mkpath("sub/deeper"));
    const QString target = scratch.filePath("target.bin");
    const QByteArray old("old frames");
    QVERIFY(writeFile(target, old));
    for (const QStringList &link : links)
        QCOMPARE(symlink(QFile::encodeName(link[1]).constData(),
                         QFile::encodeName(scratch.filePath(link[0])).constData()),
                 0);

    // The file the link leads to is replaced whole, as any other: a write that fails leaves it
    // as it was.
    const QByteArray frame = countingBytes(Bytes);
    {
        const FileSizeLimit limit(Bytes / 2);
        QVERIFY(!saveFileAtomically(scratch.filePath(name), frame));
    }
    QCOMPARE(fileBytes(target), old);
    QString error;
    QVERIFY2(saveFileAtomically(scratch.filePath(name), frame, &error), qPrintable(error));
    QCOMPARE(fileBytes(target), frame);
    for (const QStringList &link : links)
        QVERIFY(QFileInfo(scratch.filePath(link[0])).isSymLink());
}

void TestFiles::devicesAreWrittenBetweenFilesAndCommits_data()
{
    QTest::addColumn<QStringList>("outputs"); // "old.bin" holds old bytes; "fifo" is read here
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("fifoBytes"); // what the FIFO received

    QTest::newRow("a FIFO and a regular file") << QStringList{"fifo", "old.bin"} << true << Bytes;
    // The device is written after every regular file is ready, so a file that fails leaves it
    // untouched...
    QTest::newRow("a FIFO, then a file that cannot be made")
        << QStringList{"fifo", "no-such-folder/frame.bin"} << false << 0;
    // ... and before any is put in place, so a device that fails leaves every old file whole.
    QTest::newRow("a regular file, then a full device") << QStringList{"old.bin", "/dev/full"} << false << 0;
}

void TestFiles::devicesAreWrittenBetweenFilesAndCommits()
{
    QFETCH(QStringList, outputs);
    QFETCH(bool, saved);
    QFETCH(int, fifoBytes);
    if (outputs.contains("/dev/full") && !QFile::exists("/dev/full"))
        QSKIP("no /dev/full here");
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QByteArray old("old frames");
    QVERIFY(writeFile(scratch.filePath("old.bin"), old));
    const QByteArray fifo = QFile::encodeName(scratch.filePath("fifo"));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    const int reader = open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);

    const QByteArray frame = countingBytes(Bytes);
    QList<FileToSave> files;
    for (const QString &output : outputs)
        files.append({output.startsWith('/') ? output : scratch.filePath(output), frame});
    SaveFailure failure;
    const bool result = saveFilesAtomically(files, &failure);
    QByteArray received(2 * Bytes, '\0');
    const ssize_t length = read(reader, received.data(), size_t(received.size()));
    close(reader);
    QCOMPARE(result, saved);
    QCOMPARE(std::max<ssize_t>(length, 0), ssize_t(fifoBytes));
    QCOMPARE(fileBytes(scratch.filePath("old.bin")), saved && outputs.contains("old.bin") ? frame : old);
    QCOMPARE(QDir(scratch.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
             (QStringList{"fifo", "old.bin"}));
}

// --- Pictures ---

void TestFiles::sniff_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("BMP") << QByteArray("BM\x36\x30") << QByteArray("BMP");
    QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0") << QByteArray("PNG");
    QTest::newRow("PNG signature cut short") << QByteArray("\x89PNG\r\n") << QByteArray();
    QTest::newRow("lower-case bm") << QByteArray("bm") << QByteArray();
    QTest::newRow("GIF") << QByteArray("GIF89a") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestFiles::sniff()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, format);
    QCOMPARE(sniffPictureFormat(head), format);
}

void TestFiles::acceptedPictures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");
    const QByteArray bmp("BMP");
    const QByteArray png("PNG");

    // Written by the toolkit.
    QTest::newRow("BMP 24-bit") << "rgb.bmp" << encoded(referencePicture(), "BMP") << bmp;
    QTest::newRow("BMP 4-bit palette")
        << "indexed.bmp" << encoded(referencePicture(QImage::Format_Indexed8), "BMP") << bmp;
    QTest::newRow("BMP 1-bit") << "mono.bmp" << encoded(referencePicture(QImage::Format_Mono), "BMP") << bmp;
    QTest::newRow("PNG RGB") << "rgb.png" << encoded(referencePicture(), "PNG") << png;
    QTest::newRow("PNG named .bmp") << "really-png.bmp" << encoded(referencePicture(), "PNG") << png;
    QTest::newRow("PNG grey") << "grey.png" << encoded(referencePicture(QImage::Format_Grayscale8), "PNG")
                              << png;
    QTest::newRow("PNG grey 16-bit") << "grey16.png"
                                     << encoded(referencePicture(QImage::Format_Grayscale16), "PNG") << png;
    QTest::newRow("PNG palette") << "indexed.png" << encoded(referencePicture(QImage::Format_Indexed8), "PNG")
                                 << png;
    QTest::newRow("PNG 1-bit") << "mono.png" << encoded(referencePicture(QImage::Format_Mono), "PNG") << png;
    QTest::newRow("PNG 16-bit RGBA") << "rgba64.png"
                                     << encoded(referencePicture(QImage::Format_RGBA64), "PNG") << png;
    // Unlit pixels wholly transparent but white: alpha plays no part, they stay unlit.
    QImage transparentWhite = referencePicture(QImage::Format_ARGB32);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (transparentWhite.pixel(x, y) == qRgb(255, 255, 255))
                transparentWhite.setPixel(x, y, qRgba(255, 255, 255, 0));
    QTest::newRow("PNG alpha, transparent white") << "alpha.png" << encoded(transparentWhite, "PNG") << png;

    // Written by hand.
    QTest::newRow("PNG interlaced") << "interlaced.png" << greyPng(Width, Height, true, greyScanLines(true))
                                    << png;
    // The most image data a 122 x 32 picture can take: 16-bit samples, alpha, interlaced, stored.
    QTest::newRow("PNG largest picture, stored")
        << "stored.png" << greyPng(Width, Height, true, greyScanLines(true, Rgba16), Rgba16, 0) << png;
    QTest::newRow("PNG grey by hand")
        << "plain.png" << greyPng(Width, Height, false, greyScanLines(false)) << png;
    // Chunks the pixels do not need are skipped unread, however long they are or much they would
    // inflate to: a colour profile of 1 MB before the pixels, text inflating to 400 MB after them.
    const QByteArray plainPng = greyPng(Width, Height, false, greyScanLines(false));
    QByteArray noise(1'000'000, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    const QByteArray profile = pngChunk("iCCP", QByteArray("icc\0\0", 5) + qCompress(noise, 0).mid(4));
    const QByteArray text =
        pngChunk("zTXt", QByteArray("Comment\0\0", 9) + qCompress(QByteArray(4'000'000, 'x'), 9).mid(4));
    QTest::newRow("PNG with a large profile and text bombs")
        << "chunks.png"
        << plainPng.left(33) + profile + plainPng.chopped(12).mid(33) + text.repeated(100) +
               plainPng.right(12)
        << png;
    QTest::newRow("BMP 1-bit, white first")
        << "1.bmp" << bmpFile({.bitCount = 1, .palette = TwoColours, .pixels = packedRows(1, IndexOneLit)})
        << bmp;
    QTest::newRow("BMP 4-bit") << "4.bmp"
                               << bmpFile({.bitCount = 4,
                                           .palette = sixteenColours(),
                                           .pixels = packedRows(4, IndexFiveLitTwelveUnlit)})
                               << bmp;
    QTest::newRow("BMP 8-bit, three colours")
        << "8.bmp"
        << bmpFile({.bitCount = 8, .palette = ThreeColours, .pixels = packedRows(8, IndexOneLitTwoUnlit)})
        << bmp;
    QTest::newRow("BMP 8-bit top-down") << "8td.bmp"
                                        << bmpFile({.height = -Height,
                                                    .bitCount = 8,
                                                    .palette = ThreeColours,
                                                    .pixels = packedRows(8, IndexOneLitTwoUnlit, true)})
                                        << bmp;
    const PixelValue blackOrWhite24 = [](bool lit) { return lit ? 0u : 0xFFFFFFu; };
    QTest::newRow("BMP 24-bit top-down")
        << "24td.bmp" << bmpFile({.height = -Height, .pixels = packedRows(24, blackOrWhite24, true)}) << bmp;
    QTest::newRow("BMP 16-bit, 5-5-5")
        << "16.bmp"
        << bmpFile({.bitCount = 16, .pixels = packedRows(16, [](bool lit) { return lit ? 0u : 0x7FFFu; })})
        << bmp;
    QTest::newRow("BMP 16-bit bit fields, 5-6-5")
        << "565.bmp"
        << bmpFile({.bitCount = 16,
                    .compression = BitFields,
                    .masks = {0xF800, 0x07E0, 0x001F},
                    .pixels = packedRows(16, [](bool lit) { return lit ? 0u : 0xFFFFu; })})
        << bmp;
    QTest::newRow("BMP 32-bit, no alpha")
        << "32.bmp" << bmpFile({.bitCount = 32, .pixels = packedRows(32, blackOrWhite24)}) << bmp;
    QTest::newRow("BMP 32-bit bit fields, unusual order, 108-byte header")
        << "32bf.bmp"
        << bmpFile({.headerSize = 108,
                    .bitCount = 32,
                    .compression = BitFields,
                    .masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
                    .pixels = packedRows(32, [](bool lit) { return lit ? 0x000000FFu : 0xFFFFFFFFu; })})
        << bmp;
    QTest::newRow("BMP 32-bit alpha, transparent white, 124-byte header")
        << "32v5.bmp"
        << bmpFile({.headerSize = 124,
                    .bitCount = 32,
                    .compression = BitFields,
                    .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                    .pixels = packedRows(32, [](bool lit) { return lit ? 0xFF000000u : 0x00FFFFFFu; })})
        << bmp;
    QTest::newRow("BMP run-length 8-bit")
        << "rle8.bmp" << bmpFile(threeColourRle(rleRows(false, IndexOneLitTwoUnlit))) << bmp;
    QTest::newRow("BMP run-length 4-bit") << "rle4.bmp" << bmpFile(sixteenColourRle()) << bmp;
    QTest::newRow("BMP run-length 8-bit, rows rounded up to 124 pixels")
        << "rle8-124.bmp" << bmpFile(threeColourRle(rleRows(false, IndexOneLitTwoUnlit, 2))) << bmp;
    QTest::newRow("BMP run-length 4-bit, rows of 130 pixels")
        << "rle4-130.bmp" << bmpFile(sixteenColourRle(8)) << bmp;
    // The last row may be closed by the end-of-picture mark alone, without its end-of-line mark.
    const QByteArray rle8 = rleRows(false, IndexOneLitTwoUnlit);
    QTest::newRow("BMP run-length 8-bit, last row closed by the end of the picture")
        << "rle8-eop.bmp" << bmpFile(threeColourRle(rle8.chopped(4) + bytesOf({'\0', '\1'}))) << bmp;
    BmpSpec rle4 = sixteenColourRle();
    rle4.pixels = rle4.pixels.chopped(4) + bytesOf({'\0', '\1'});
    QTest::newRow("BMP run-length 4-bit, last row closed by the end of the picture")
        << "rle4-eop.bmp" << bmpFile(rle4) << bmp;
    QTest::newRow("BMP oldest header, 1-bit")
        << "core1.bmp"
        << bmpFile(
               {.headerSize = 12, .bitCount = 1, .palette = TwoColours, .pixels = packedRows(1, IndexOneLit)})
        << bmp;
    QTest::newRow("BMP oldest header, 24-bit")
        << "core24.bmp" << bmpFile({.headerSize = 12, .pixels = packedRows(24, blackOrWhite24)}) << bmp;
}

// Every variant decodes to the reference picture, opaque, with its format judged by content.
void TestFiles::acceptedPictures()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    Picture decoded;
    QCOMPARE(decodePicture(bytes, &decoded), PictureError::None);
    QCOMPARE(decoded.format, format);

    const QString file = path(fileName);
    QVERIFY(writeFile(file, bytes));
    Picture read;
    QCOMPARE(readPictureFile(file, &read), PictureError::None);
    QCOMPARE(read.format, format);
    QCOMPARE(read.image, decoded.image);
    QCOMPARE(read.image.size(), QSize(Width, Height));
    QVERIFY(!read.image.hasAlphaChannel());
    QCOMPARE(imageToFrame(read.image), patternFrame());
}

void TestFiles::refusedPictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PictureError>("error");
    const QImage reference = referencePicture();
    const QByteArray goodBmp = encoded(reference, "BMP");
    const QByteArray goodPng = encoded(reference, "PNG");
    const PictureError unknown = PictureError::UnknownFormat;
    const PictureError wrong = PictureError::WrongSize;

    QTest::newRow("empty") << QByteArray() << unknown;
    QTest::newRow("text") << QByteArray("122 x 32, honest\n") << unknown;
    QTest::newRow("XPM") << encoded(reference, "XPM") << unknown;
    QTest::newRow("PPM") << encoded(reference, "PPM") << unknown;
    QTest::newRow("GIF") << QByteArray("GIF89a\x7a\0\x20\0\0\0\0;", 14) << unknown;

    for (const QSize size : {QSize(123, 32), QSize(122, 33), QSize(32, 122), QSize(121, 32)}) {
        const QImage other = reference.copy(0, 0, size.width(), size.height());
        const QByteArray name = QByteArray::number(size.width()) + " x " + QByteArray::number(size.height());
        QTest::newRow("BMP " + name) << encoded(other, "BMP") << wrong;
        QTest::newRow("PNG " + name) << encoded(other, "PNG") << wrong;
    }
    // Headers claiming a huge picture are refused from the header alone.
    QTest::newRow("PNG header claiming 60000 x 60000")
        << greyPng(60000, 60000, false, QByteArray(100, '\0')) << wrong;
    const QByteArray hugeBmp = bmpFile({.width = 5000, .height = 5000, .pixels = QByteArray(16, '\0')});
    QCOMPARE(hugeBmp.size(), 70);
    QTest::newRow("BMP of 70 bytes claiming 5000 x 5000") << hugeBmp << wrong;

    // Damaged BMP files.
    QTest::newRow("BMP signature only") << QByteArray("BM") << wrong;
    QTest::newRow("BMP pixel data one byte short") << goodBmp.chopped(1) << wrong;
    QTest::newRow("BMP pixel offset past the end") << withLe32At(goodBmp, 10, goodBmp.size() + 10) << wrong;
    QTest::newRow("BMP header size unknown") << withLe32At(goodBmp, 14, 20) << wrong;
    QTest::newRow("BMP JPEG compression") << withLe32At(goodBmp, 30, Jpeg) << wrong;
    QTest::newRow("BMP bit fields on 24 bits") << withLe32At(goodBmp, 30, BitFields) << wrong;
    QTest::newRow("BMP 2 bits per pixel")
        << bmpFile({.bitCount = 2, .pixels = QByteArray(32 * 32, '\0')}) << wrong;
    QTest::newRow("BMP colour table of 1000 entries") << bmpFile({.bitCount = 8,
                                                                  .palette = QList<QRgb>(1000, qRgb(1, 2, 3)),
                                                                  .pixels = QByteArray(124 * 32, 1)})
                                                      << wrong;
    // 256 colours claimed by a 1-bit picture: the table would end past the file's end.
    const QByteArray oneBit =
        bmpFile({.bitCount = 1, .palette = TwoColours, .pixels = packedRows(1, IndexOneLit)});
    QTest::newRow("BMP colour table past the end") << withLe32At(oneBit, 46, 256) << wrong;
    // No colour count given means 256 colours, whose table would run into the pixel data.
    const QByteArray threeColours =
        bmpFile({.bitCount = 8, .palette = ThreeColours, .pixels = packedRows(8, IndexOneLitTwoUnlit)});
    QTest::newRow("BMP colour table running into the pixel data") << withLe32At(threeColours, 46, 0) << wrong;

    // Damaged or incomplete run-length streams.
    const QByteArray rle8 = rleRows(false, IndexOneLitTwoUnlit);
    QTest::newRow("BMP run-length without its end mark") << bmpFile(threeColourRle(rle8.chopped(2))) << wrong;
    QTest::newRow("BMP run-length cut in a literal run") << bmpFile(threeColourRle(rle8.left(4))) << wrong;
    QTest::newRow("BMP run-length closing after one row")
        << bmpFile(threeColourRle(rle8.left(rle8.indexOf(QByteArray(2, '\0'))) + QByteArray("\0\1", 2)))
        << wrong;
    // The first row ends after its three literal pixels; the 31 others and the end mark are whole.
    const qsizetype firstRowEnd = rle8.indexOf(QByteArray(2, '\0')) + 2;
    QTest::newRow("BMP run-length row closed early, then 31 whole rows")
        << bmpFile(threeColourRle(rle8.left(6) + QByteArray(2, '\0') + rle8.mid(firstRowEnd))) << wrong;
    QTest::newRow("BMP run-length with a move")
        << bmpFile(threeColourRle(QByteArray("\0\2\5\5", 4) + rle8)) << wrong;
    QTest::newRow("BMP run-length empty row") << bmpFile(threeColourRle(QByteArray(2, '\0') + rle8)) << wrong;
    // The last row's last run (two bytes) dropped: the end-of-picture mark comes before its end.
    QTest::newRow("BMP run-length last row short of the width at the end of the picture")
        << bmpFile(threeColourRle(rle8.chopped(6) + QByteArray("\0\1", 2))) << wrong;
    // Each row one run of lit pixels; the first one firstRow long.
    const auto oneRunARow = [](int firstRow) {
        QByteArray stream = bytesOf({char(firstRow), '\1', '\0', '\0'});
        for (int y = 1; y < Height; ++y)
            stream += bytesOf({char(Width), '\1', '\0', '\0'});
        return bmpFile(threeColourRle(stream + bytesOf({'\0', '\1'})));
    };
    Picture whole;
    QCOMPARE(decodePicture(oneRunARow(Width), &whole), PictureError::None); // the fixture, unbroken
    QTest::newRow("BMP run-length row one pixel short of the width") << oneRunARow(Width - 1) << wrong;
    QTest::newRow("BMP run-length 33 rows")
        << bmpFile(threeColourRle(rle8.left(rle8.indexOf(QByteArray(2, '\0')) + 2) + rle8)) << wrong;
    QTest::newRow("BMP run-length on 24 bits") << withLe32At(goodBmp, 30, Rle8) << wrong;

    // Damaged PNG files.
    QTest::newRow("PNG signature only") << goodPng.left(8) << wrong;
    QTest::newRow("PNG cut in its pixel data") << goodPng.left(goodPng.size() / 2) << wrong;
    QTest::newRow("PNG without its end chunk") << goodPng.chopped(12) << wrong;
    QTest::newRow("PNG damaged pixel data")
        << withByteAt(goodPng, goodPng.indexOf("IDAT") + 10, 'x') << wrong;
    QTest::newRow("PNG first chunk not the header")
        << goodPng.left(8) + pngChunk("tEXt", "a\0b") + goodPng.mid(8) << wrong;
    QTest::newRow("PNG pixel data for half the rows")
        << greyPng(Width, Height, false, greyScanLines(false).left((Width + 1) * Height / 2)) << wrong;
    // A few hundred bytes whose text chunk claims 1.1 GB: the decoder would reserve the claimed
    // size before finding the file too short.
    const qsizetype headerEnd = 8 + 12 + 13; // signature, then the IHDR chunk
    // The image data goes on past the picture's rows with more than any encoder writes for them:
    // the decoder would inflate all of it, however long it takes.
    QByteArray noise(40 * 1024, '\0');
    quint32 value = 1;
    for (char &byte : noise) {
        value = value * 1103515245u + 12345u;
        byte = char(value >> 16);
    }
    QTest::newRow("PNG image data past what an encoder writes")
        << greyPng(Width, Height, false, greyScanLines(false) + noise) << wrong;
    // Within that bound, megabytes of zeros that inflate past the rows.
    QTest::newRow("PNG image data inflating past the rows")
        << greyPng(Width, Height, false, greyScanLines(false) + QByteArray(4 * 1024 * 1024, '\0')) << wrong;
    QTest::newRow("PNG text chunk claiming 1.1 GB")
        << goodPng.left(headerEnd) + be32(0x42000000) + QByteArray("tEXtComment\0seed", 16) +
               goodPng.mid(headerEnd)
        << wrong;
}

// Refused pictures, in memory and as files; a refused file leaves *out alone.
void TestFiles::refusedPictures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(PictureError, error);
    const long peakBefore = peakMemoryKiB();
    const QImage earlierImage(1, 1, QImage::Format_RGB32);
    Picture decoded{earlierImage, "earlier"};
    QCOMPARE(decodePicture(bytes, &decoded), error);
    QCOMPARE(decoded.image, earlierImage);

    const QString file = path("refused");
    QVERIFY(writeFile(file, bytes));
    Picture read{earlierImage, "earlier"};
    QCOMPARE(readPictureFile(file, &read), error);
    QCOMPARE(read.image, earlierImage);
    QCOMPARE(read.format, QByteArray("earlier"));
    // Refusing costs next to no memory: a decoder given what a damaged header or chunk claims
    // would raise the peak by hundreds of megabytes.
    QVERIFY2(peakMemoryKiB() - peakBefore < 64 * 1024, "refusing the picture raised the peak memory use");
}

void TestFiles::anySizeReaderRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PictureError>("error");
    const PictureError corrupt = PictureError::Corrupt;
    QTest::newRow("122 x 32, image data inflating past the rows")
        << greyPng(Width, Height, false, greyScanLines(false) + QByteArray(4 * 1024 * 1024, '\0')) << corrupt;
    QTest::newRow("400 x 300, image data inflating past the rows")
        << greyPng(400, 300, false, QByteArray(4 * 1024 * 1024, '\0')) << corrupt;
    QTest::newRow("sides near 2^32, whose product overflows")
        << greyPng(0xFFFFFFFFu, 0xFFFFFF26u, false, QByteArray(100, '\0')) << corrupt;
    QTest::newRow("a photo of 6000 x 4000 is too large, not damaged")
        << greyPng(6000, 4000, false, QByteArray(100, '\0')) << PictureError::TooLarge;

    // A JPEG cut in its scan, behind an early end mark such as a camera's thumbnail ends with.
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && photo.save(&buffer, "JPEG"));
    const QByteArray thumbnailEnd("\xFF\xE1\x00\x06\xFF\xD9\x00\x00", 8); // an APP1 segment
    QTest::newRow("JPEG cut in its scan after a thumbnail's end mark")
        << jpeg.left(2) + thumbnailEnd + jpeg.mid(2, jpeg.indexOf("\xFF\xDA") - 2 + 40) << corrupt;
    const QByteArray endMark("\xFF\xD9", 2);
    QTest::newRow("JPEG cut in half, its end mark put back")
        << jpeg.left(jpeg.size() / 2) + endMark << corrupt;
    // The frame header's height and width, big-endian, after its marker, length and precision.
    QByteArray hollow = jpeg.left(jpeg.indexOf("\xFF\xDA") + 300) + endMark;
    const qsizetype frameHeader = hollow.indexOf("\xFF\xC0");
    qToBigEndian<quint16>(4096, hollow.data() + frameHeader + 5);
    qToBigEndian<quint16>(4096, hollow.data() + frameHeader + 7);
    QTest::newRow("JPEG of 4096 x 4096 over 300 bytes of data") << hollow << corrupt;
    // Under the 100 scans, but 33 scans each reading every block of a 4096 x 4096 picture: more
    // than 32 full-size components of blocks, refused before the first scan is decoded.
    QTest::newRow("JPEG of 4096 x 4096 in 33 valid scans")
        << greyJpegInScans(33) << PictureError::TooManyScans;
    QTest::newRow("JPEG of 16 x 16 in 101 valid scans")
        << greyJpegInScans(101, 16) << PictureError::TooManyScans;
    // A chunk before the pixels is at most 8 MiB; one that claims more than the file holds is
    // damage, not a limit.
    constexpr qsizetype ChunkLimit = 8 * 1024 * 1024;
    QTest::newRow("PNG with 8 MiB + 1 of text before its pixels")
        << pngWithText(ChunkLimit + 1, true) << PictureError::ChunkTooLarge;
    QTest::newRow("PNG with 8 MiB + 1 of text, cut in it")
        << pngWithText(ChunkLimit + 1, true).left(ChunkLimit) << corrupt;
}

// The reader of pictures of any size, behind the command line's preparation options, refuses the
// same decompression bombs as the reader of the display's pictures, for any declared size, and
// tells a picture too large from a damaged one.
void TestFiles::anySizeReaderRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(PictureError, error);
    const QImage earlierImage(1, 1, QImage::Format_RGB32);
    Picture decoded{earlierImage, "earlier"};
    QCOMPARE(decodeAnyPicture(bytes, &decoded), error);
    QCOMPARE(decoded.image, earlierImage);
}

void TestFiles::anySizeReaderLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PictureError>("error");
    constexpr int Side = 4096; // 4096 x 4096 pixels are the most a picture may have

    const auto oneBitBmp = [](int width, int height) {
        const int rowBytes = (width + 31) / 32 * 4;
        return bmpFile({.width = width,
                        .height = height,
                        .bitCount = 1,
                        .palette = TwoColours,
                        .pixels = QByteArray(qsizetype(rowBytes) * qAbs(height), '\0')});
    };
    QTest::newRow("BMP of 4096 x 4096") << oneBitBmp(Side, Side) << PictureError::None;
    QTest::newRow("BMP of 4097 x 4096") << oneBitBmp(Side + 1, Side) << PictureError::TooLarge;
    QTest::newRow("BMP of 4096 x 4097, top row first")
        << oneBitBmp(Side, -(Side + 1)) << PictureError::TooLarge;
    QTest::newRow("PNG of 4096 x 4096")
        << greyPng(Side, Side, false, QByteArray(qsizetype(Side + 1) * Side, '\0')) << PictureError::None;
    QTest::newRow("PNG of 4096 x 4097")
        << greyPng(Side, Side + 1, false, QByteArray(100, '\0')) << PictureError::TooLarge;
    // Each side is at most 65 535 pixels, whatever the area.
    QTest::newRow("BMP of 65 536 x 1") << oneBitBmp(65536, 1) << PictureError::TooLarge;
    QTest::newRow("BMP of 1 x 65 536, top row first") << oneBitBmp(1, -65536) << PictureError::TooLarge;
    QTest::newRow("PNG of 1 x 65 535")
        << greyPng(1, 65535, false, QByteArray(qsizetype(65535) * 2, '\0')) << PictureError::None;
    QTest::newRow("PNG of 1 x 65 536")
        << greyPng(1, 65536, false, QByteArray(100, '\0')) << PictureError::TooLarge;
    // A PNG decodes to at most 64 MiB (67 108 864 bytes), as laid out once decoded: an 8-bit
    // RGBA 4096 x 4096 has exactly that, 4 bytes a pixel; 16-bit grey, 2 bytes a pixel, has half
    // of it; 16-bit RGBA, or grey and alpha (stored in 4 bytes, decoded with colour in 8), has
    // 2896 x 23 168 = 67 094 528 at 2896 x 2896 and 2896 x 23 176 = 67 117 696 at 2897 x 2896.
    // Past the limit the header alone refuses it: the 100 bytes of data never count.
    const auto zeroRows = [](qint64 rows, qint64 rowBytes) {
        return QByteArray(qsizetype(rows * (1 + rowBytes)), '\0'); // filter byte 0, black and clear
    };
    QTest::newRow("PNG of 4096 x 4096, 8-bit RGBA")
        << greyPng(Side, Side, false, zeroRows(Side, Side * 4), Rgba8) << PictureError::None;
    QTest::newRow("PNG of 4096 x 4096, 16-bit grey")
        << greyPng(Side, Side, false, zeroRows(Side, Side * 2), Grey16) << PictureError::None;
    for (const auto &[name, pixels] :
         {std::pair{"16-bit RGBA", Rgba16}, std::pair{"16-bit grey and alpha", GreyAlpha16}}) {
        QTest::addRow("PNG of 2896 x 2896, %s", name)
            << greyPng(2896, 2896, false, zeroRows(2896, 2896 * pixels.bytesPerPixel), pixels)
            << PictureError::None;
        QTest::addRow("PNG of 2897 x 2896, %s", name)
            << greyPng(2897, 2896, false, QByteArray(100, '\0'), pixels) << PictureError::TooLarge;
    }
    // Interlaced, 4096 x 2048 comes in passes of 512 x 256, 512 x 256, 1024 x 256, 1024 x 512,
    // 2048 x 512, 2048 x 1024 and 4096 x 1024 pixels: 3 840 rows of 8 388 608 pixels together, so
    // 64 MiB at 16-bit RGBA. A 2049th row adds 4096 pixels.
    QTest::newRow("PNG of 4096 x 2048, 16-bit RGBA, interlaced")
        << greyPng(Side, 2048, true, QByteArray(3840 + 64 * 1024 * 1024, '\0'), Rgba16) << PictureError::None;
    QTest::newRow("PNG of 4096 x 2049, 16-bit RGBA, interlaced")
        << greyPng(Side, 2049, true, QByteArray(100, '\0'), Rgba16) << PictureError::TooLarge;
    // The scans of a JPEG may read 32 full-size components of blocks: 32 scans of a grey
    // 4096 x 4096 picture.
    QTest::newRow("JPEG of 4096 x 4096 in 32 scans") << greyJpegInScans(32) << PictureError::None;
    // At most 100 scans, however small the picture.
    QTest::newRow("JPEG of 16 x 16 in 100 scans") << greyJpegInScans(100, 16) << PictureError::None;
    QTest::newRow("PNG with 8 MiB of text before its pixels")
        << pngWithText(8 * 1024 * 1024, true) << PictureError::None;
    // Past the pixels, libpng skips a chunk of any length unread.
    QTest::newRow("PNG with 8 MiB + 1 of text after its pixels")
        << pngWithText(8 * 1024 * 1024 + 1, false) << PictureError::None;
}

// The limit on pixels is a bound, not a size: a picture of exactly that many is read.
void TestFiles::anySizeReaderLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(PictureError, error);
    Picture decoded;
    QCOMPARE(decodeAnyPicture(bytes, &decoded), error);
    QCOMPARE(decoded.image.isNull(), error != PictureError::None);
}

void TestFiles::readersDecodeAsTheToolkit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Every picture of the fuzz corpus that is no attack.
    for (const char *folder : {"fuzz_png", "fuzz_bmp"}) {
        const QDir corpus(QStringLiteral(OMBRIX_FUZZ_CORPUS "/") + QLatin1String(folder));
        for (const QString &name : corpus.entryList(QDir::Files, QDir::Name)) {
            const bool hostile =
                name.startsWith("bomb-") || name.startsWith("oom-") || name.startsWith("header-");
            if (!hostile)
                QTest::newRow(qPrintable(name)) << fileBytes(corpus.filePath(name));
        }
    }
    // Pictures as the toolkit writes them, with what they carry besides pixels.
    const QImage photo = syntheticPhoto(300, 200);
    QImage withText = referencePicture();
    withText.setText("Comment", QString(2000, 'x'));
    QImage withProfile = photo;
    withProfile.setColorSpace(QColorSpace::DisplayP3);
    QImage translucent = photo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, (translucent.pixel(x, y) & 0xFFFFFF) | uint((x + y) % 256) << 24);
    QTest::newRow("PNG with a long text") << encoded(withText, "PNG");
    QTest::newRow("PNG with a colour profile") << encoded(withProfile, "PNG");
    QTest::newRow("PNG translucent") << encoded(translucent, "PNG");
    QTest::newRow("PNG 16-bit translucent")
        << encoded(translucent.convertToFormat(QImage::Format_RGBA64), "PNG");
    QTest::newRow("PNG 16-bit grey") << encoded(photo.convertToFormat(QImage::Format_Grayscale16), "PNG");
    QTest::newRow("PNG palette with transparency")
        << encoded(translucent.convertToFormat(QImage::Format_Indexed8), "PNG");
    QTest::newRow("PNG interlaced") << greyPng(Width, Height, true, greyScanLines(true));
    QTest::newRow("PNG 16-bit interlaced")
        << greyPng(Width, Height, true, greyScanLines(true, Rgba16), Rgba16);
    QTest::newRow("JPEG colour") << encoded(photo, "JPEG");
    QTest::newRow("JPEG colour, best quality") << encoded(photo, "JPEG", 100);
    QTest::newRow("JPEG colour, poor quality") << encoded(photo, "JPEG", 10);
    QTest::newRow("JPEG grey") << encoded(photo.convertToFormat(QImage::Format_Grayscale8), "JPEG");
    QTest::newRow("JPEG progressive") << encoded(photo, "JPEG", 75, true);
    QTest::newRow("JPEG grey progressive")
        << encoded(photo.convertToFormat(QImage::Format_Grayscale8), "JPEG", 75, true);
    QTest::newRow("JPEG odd size") << encoded(syntheticPhoto(123, 37), "JPEG");
    QTest::newRow("JPEG with a colour profile") << encoded(withProfile, "JPEG");
    QTest::newRow("JPEG CMYK (Adobe)") << adobeCmykJpeg(photo);
    QTest::newRow("JPEG CMYK (Adobe), display size") << adobeCmykJpeg(syntheticPhoto(Width, Height));
}

// The readers give every pixel exactly as the toolkit's decoders do, so that a picture read
// through the format libraries makes the same frames as before.
void TestFiles::readersDecodeAsTheToolkit()
{
    QFETCH(QByteArray, bytes);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QImage expected = reader.read();
    QVERIFY2(!expected.isNull(), qPrintable(reader.errorString()));

    Picture decoded;
    QCOMPARE(decodeAnyPicture(bytes, &decoded), PictureError::None);
    QCOMPARE(decoded.image.size(), expected.size());
    QCOMPARE(decoded.image.hasAlphaChannel(), expected.hasAlphaChannel());
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied})
        QCOMPARE(pixelsOf(decoded.image, format), pixelsOf(expected, format));
    if (expected.size() == QSize(Width, Height))
        QCOMPARE(imageToFrame(decoded.image), imageToFrame(expected));
}

// A JPEG is shrunk by the factor asked for its header's size, the size rounded up; any other
// factor than 2, 4 or 8 leaves it whole.
void TestFiles::jpegShrunkWhileDecoded()
{
    const QByteArray jpeg = encoded(syntheticPhoto(401, 300), "JPEG");
    QList<QSize> asked;
    for (const auto &[factor, expected] : {std::pair(4, QSize(101, 75)), std::pair(8, QSize(51, 38)),
                                           std::pair(3, QSize(401, 300)), std::pair(1, QSize(401, 300))}) {
        Picture decoded;
        const auto shrinking = [&, factor = factor](QSize size) {
            asked.append(size);
            return factor;
        };
        QCOMPARE(decodeAnyPicture(jpeg, &decoded, PictureSize::Any, shrinking), PictureError::None);
        QCOMPARE(decoded.image.size(), expected);
    }
    QCOMPARE(asked, QList<QSize>(4, QSize(401, 300)));
}

void TestFiles::framesMadeWhileDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Preparation>("preparation");

    // A photo with every alpha from 0 to 255 across it, so that margins, crops, transparency
    // and the partly covered pixels at the edges of each display pixel all count.
    QImage translucent = syntheticPhoto(301, 203).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, (translucent.pixel(x, y) & 0xFFFFFF) | uint((x * 7 + y) % 256) << 24);
    const QImage tall = syntheticPhoto(45, 517);
    const QList<std::pair<const char *, QByteArray>> pictures = {
        {"PNG", encoded(translucent, "PNG")},
        {"PNG 16-bit", encoded(translucent.convertToFormat(QImage::Format_RGBA64), "PNG")},
        {"PNG palette", encoded(translucent.convertToFormat(QImage::Format_Indexed8), "PNG")},
        {"PNG interlaced", interlacedPng(translucent)},
        {"PNG interlaced, narrow", interlacedPng(syntheticPhoto(3, 70))},
        {"PNG interlaced, wide", interlacedPng(syntheticPhoto(9001, 21))}, // rows read in pieces
        {"JPEG", encoded(tall, "JPEG")},
        {"JPEG progressive", encoded(translucent, "JPEG", 75, true)},
        {"JPEG CMYK", adobeCmykJpeg(tall)},
        {"BMP", encoded(tall, "BMP")},
        {"BMP 1-bit", encoded(tall.convertToFormat(QImage::Format_Mono), "BMP")},
    };
    const auto preparation = [](SizeMode size, int rotation, bool flipH, bool flipV) {
        Preparation p;
        p.size = size;
        p.rotation = rotation;
        p.flipHorizontal = flipH;
        p.flipVertical = flipV;
        return p;
    };
    Preparation toned = preparation(SizeMode::Fit, 270, false, true);
    toned.tone.contrast = 40;
    toned.invert = true;
    Preparation dithered = preparation(SizeMode::Fill, 180, false, false);
    dithered.dithering = Dithering::FloydSteinberg;
    const QList<std::pair<const char *, Preparation>> preparations = {
        {"fit", preparation(SizeMode::Fit, 0, false, false)},
        {"fill, turned", preparation(SizeMode::Fill, 90, false, false)},
        {"stretch, flipped", preparation(SizeMode::Stretch, 0, true, true)},
        {"fit, turned back, flipped, toned, inverted", toned},
        {"fill, upside down, diffused", dithered},
    };
    for (const auto &[pictureName, bytes] : pictures)
        for (const auto &[preparationName, chosen] : preparations)
            QTest::addRow("%s, %s", pictureName, preparationName) << bytes << chosen;
}

// A picture whose rows go straight from the reader to the display makes the frame of the same
// picture decoded whole first (the resizing itself is checked against Qt's turned copies in
// tst_preparation): every row is handed over once, at its place, in each reader's format, and an
// interlaced picture's passes each put their pixels in the columns where they stand.
void TestFiles::framesMadeWhileDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Preparation, preparation);
    Picture whole;
    QCOMPARE(decodeAnyPicture(bytes, &whole), PictureError::None);
    Frame expected;
    QCOMPARE(prepareFrame(whole.image, preparation, &expected), PreparationError::None);

    PreparedRows rows(preparation);
    QCOMPARE(readAnyPictureRows(bytes, rows), PictureError::None);
    QCOMPARE(rows.frame().bytes, expected.bytes);
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
