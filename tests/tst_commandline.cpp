/*
 * Runs the ombrix-convert program as a child process and compares its exit code, its two outputs
 * and the files it leaves with results worked out in this process. One temporary folder ties the
 * tests together: initTestCase fills it with pictures, animations, .bin files and texts, and init
 * puts a known text back into out.bin before each row, so that an output replaced or left alone
 * shows. A test usually hands its row's arguments to run, which goes through runConvert and
 * finished, then checks the Run it gets back. Tests that need a terminal or raw bytes in an
 * argument start their own processes. Those that need root or an outside tool skip themselves
 * without it.
 */
#include "bmpheader.h"
#include "export/exporttext.h"
#include "export/namedtables.h"
#include "frames/frame.h"
#include "frames/preparation.h"
#include "frames/terminalpreview.h"
#include "frames/testpattern.h"
#include "gifwriter.h"
#include "greyjpeginscans.h"
#include "patternframe.h"
#include "pngchunks.h"
#include "storedframe.h"
#include "testpatternbytes.h"
#include "toolchain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// These types are columns of test tables. QTest::addColumn and QFETCH carry values through
// QVariant, which needs each type declared as a metatype first, and outside any function.
Q_DECLARE_METATYPE(ExportSettings)
Q_DECLARE_METATYPE(TestPattern)
Q_DECLARE_METATYPE(PreviewCharacters)

using namespace FrameGeometry;

namespace {

// What one run of the program gave. The default exit code, -1, also stands for a run that did not
// start, did not end in time or crashed, because the helpers return a default Run then. The tests
// expect 0, 1 or 2, so such a run fails its first comparison.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Feeds input to a started program and waits for its end.
Run finished(QProcess &process, const QByteArray &input)
{
    // QProcess keeps the input in a buffer and feeds it to the child while waitForFinished runs,
    // reading both outputs meanwhile, so an input of 32 MiB does not block here.
    process.write(input);
    // The channel closes once the buffered input has gone out. Without this, a program reading "-"
    // would wait for an end of input that does not come, until the 60 seconds below run out.
    process.closeWriteChannel();
    // An exit code means something only after a normal exit, so a crash is turned into the default
    // Run like a timeout. A child still running then is killed when the caller's QProcess is
    // destroyed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Runs the program as a build script on a headless machine would: no display and no platform
// plugin named, so it must do without either. childSetup runs in the child before the program
// starts (to lower a limit, or close an output).
Run runConvert(const QString &workDir, const QStringList &arguments, const QByteArray &input = {},
               const QString &standardOutputFile = {}, const std::function<void()> &childSetup = {})
{
    // The modifier runs in the child after the fork, once QProcess has put the standard channels
    // in place, and just before the program starts. That order is what lets helpIntoAFailedOutput
    // close the standard output the child has just been given.
    QProcess process;
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    // Starts from the whole environment and takes three names out of it, so PATH and the rest
    // stay. Only runs made here lose these names: runInTerminal, frameGapsInTerminal and
    // namesThatAreNotUtf8 start their own process and let it inherit the environment as it is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workDir);
    // With the standard output sent to a file, QProcess has nothing to collect from it, so the out
    // of the returned Run is empty.
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    // The arguments go to the program one by one, without a shell, so blanks, quotes and empty
    // strings reach it as they are. Relative names among them are looked up in workDir.
    process.start(QStringLiteral(OMBRIX_CONVERT), arguments);
    if (!process.waitForStarted())
        return {};
    return finished(process, input);
}

// A frame whose first two bytes spell "BM", as a BMP file begins.
Frame framePrefixedBM()
{
    // Everything after the two letters stays patternFrame(0), so the data is still exactly one
    // frame of 488 bytes. Programs that tell formats apart by their first bytes must give this
    // frame back, not take it for a damaged bitmap; toBinJoinsBinFiles and
    // showDrawsAndWritesNothing both check that.
    Frame frame = patternFrame(0);
    frame.bytes[0] = 'B';
    frame.bytes[1] = 'M';
    return frame;
}

// Gives the frame's 488 bytes as a .bin file stores them. The QByteArray copies them, so the
// result outlives the frame, which is often a temporary here.
QByteArray bytesOf(const Frame &frame)
{
    return QByteArray(reinterpret_cast<const char *>(frame.bytes.data()), Bytes);
}

// A file that cannot be opened reads as empty, the same as an empty file. Comparing the result
// with data that is not empty therefore also checks that the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE leave the function they stand in by a plain return, which is why this
// helper returns nothing. When writing fails the test is marked as failed, but its caller goes on
// with the next statement.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

// Grey levels from 0 to 255 across the picture, many of them on either side of the threshold.
QImage greyRamp()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // The grey climbs by 7 a column and 13 a row and wraps at 256: pixel (36, 0) is 252,
            // (37, 0) is 259 - 256 = 3, and the last pixel (121, 31) is 1250 - 4 x 256 = 226.
            // Light and dark therefore lie side by side, and a frame turned, shifted or cut at
            // another threshold differs in many places.
            const int grey = (x * 7 + y * 13) % 256;
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return image;
}

// A black and white picture that differs with seed, so that frames in the wrong order show.
QImage blackAndWhite(int seed)
{
    // Only pure black and pure white appear, so the default threshold loses nothing and the frame
    // can be turned back into the same picture. The seeds in use are 0, 1 and 2. In the top row,
    // where y is 0, seed 0 makes each pixel black, seed 1 those with x a multiple of 4 and seed 2
    // those with x a multiple of 5.
    QImage image(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            image.setPixel(x, y,
                           (x * y + seed * x + y) % (3 + seed) == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// Works on its own copy of the frame. The 122 x 32 pixels fill the 488 bytes exactly, 3904 bits,
// so complementing whole bytes turns over pixels and no spare bits. The cast is needed because ~
// works on an int: ~0x0F is 0xFFFFFFF0, of which only 0xF0 is wanted.
Frame inverted(Frame frame)
{
    for (std::uint8_t &byte : frame.bytes)
        byte = static_cast<std::uint8_t>(~byte);
    return frame;
}

// Compares colours and leaves out alpha and the storage format, so a picture of one bit a pixel
// read from a BMP can equal one drawn in RGB32. The size comes first: it keeps the loops inside
// both pictures, and it makes a picture that failed to load, of size 0 x 0, differ from the
// expected one.
bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qRgb(qRed(a.pixel(x, y)), qGreen(a.pixel(x, y)), qBlue(a.pixel(x, y))) !=
                qRgb(qRed(b.pixel(x, y)), qGreen(b.pixel(x, y)), qBlue(b.pixel(x, y))))
                return false;
    return true;
}

// A BMP header announcing 100000 x 100000 pixels of 24 bits, with no pixels after it.
QByteArray hugeBmpHeader()
{
    QByteArray header(54, '\0');
    const auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, header.data() + at); };
    header[0] = 'B';
    header[1] = 'M';
    // Both the file size and the place where pixels start are 54, the length of the two headers,
    // so the file is whole as far as it goes. The width and height ask for 30 000 000 000 bytes of
    // rows at 3 bytes a pixel: a reader that allocated before judging the header would show it
    // here.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 100000);
    put32(22, 100000);
    header[26] = 1;
    header[28] = 24;
    return header;
}

// A PNG whose header declares a 16-bit RGBA picture of width x height, over the pixel data of a
// 1 x 1 picture: enough for a reader that judges the size from the header.
QByteArray rgba16PngHeader(quint32 width, quint32 height)
{
    // The PNG writer makes a valid file first, and only the fields of its header chunk are changed
    // afterwards. The changes keep the length, so the places of the other chunks do not move.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !QImage(1, 1, QImage::Format_RGBA64).save(&buffer, "PNG"))
        return {};
    // The signature takes 8 bytes and the chunk's length 4, so its type starts at 12. Four bytes
    // of type and 13 of data end at 29, where the checksum lies. Width is thus written at 16,
    // height at 20, bit depth at 24 and colour type at 25.
    constexpr qsizetype HeaderType = 12, HeaderEnd = 12 + 4 + 13; // after the signature and a length
    qToBigEndian(width, png.data() + HeaderType + 4);
    qToBigEndian(height, png.data() + HeaderType + 8);
    png[HeaderType + 12] = 16; // bit depth
    png[HeaderType + 13] = 6;  // colour type: RGB and alpha
    // The header chunk carries a CRC-32 of its type and data, the 17 bytes from 12 to 28. It has
    // to be worked out again after the changes: with the old value, a reader would refuse the file
    // for its checksum and the declared size would not be what is tested.
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = HeaderType; i < HeaderEnd; ++i) {
        crc ^= uchar(png.at(i));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    // The checksum is stored complemented and with its high byte first, as PNG stores its numbers.
    qToBigEndian(~crc, png.data() + HeaderEnd);
    return png;
}

// A small file system mounted for the test's life (root only), filled up to its last byte.
class FullDisk {
public:
    // A mount that is not allowed is no failure here: mounted stays false and the test asks
    // isMounted() to decide whether to skip. The size of 64 KiB keeps fill short, since the filler
    // runs out of room after at most 16 blocks of 4096 bytes.
    FullDisk()
    {
        if (!folder.isValid() ||
            mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs", 0, "size=64k") != 0)
            return;
        mounted = true;
    }
    // The body of the destructor runs before the members are destroyed, so the file system is
    // unmounted first and folder can then remove an ordinary empty folder. The flag keeps a failed
    // mount from unmounting something this object did not mount.
    ~FullDisk()
    {
        if (mounted)
            umount(QFile::encodeName(folder.path()).constData());
    }
    bool isMounted() const { return mounted; }
    QString path() const { return folder.path(); }
    // Writes a filler file until no byte more fits.
    void fill() const
    {
        // Unbuffered, each write reaches the file system at once and its result tells whether
        // there was room. With QFile's buffer in between, a write could report success for bytes
        // that find no place later. Whatever has to exist on the disk must be written before this
        // call, as the old output is.
        QFile filler(folder.filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        // A last write may be taken in part and still count as progress; the loop ends at the
        // first one that takes nothing or fails.
        while (filler.write(block) > 0) {
        }
    }

private:
    QTemporaryDir folder;
    bool mounted = false;
};

// Lowers the file size limit of the child, which then gets an error instead of SIGXFSZ.
void limitFileSize()
{
    // An ignored signal stays ignored across the start of a new program, while a handler would be
    // lost, so the program inherits this setting. Its write past the limit then fails with an
    // error it can report, instead of the signal ending it.
    std::signal(SIGXFSZ, SIG_IGN);
    // 256 bytes is less than one frame of 488, so even the shortest output, a .bin of one frame,
    // cannot be written whole. The limit concerns files and not pipes, so the message on standard
    // error still arrives.
    const rlimit limit{256, 256};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Gives a display-sized GIF picture with only one row lit. Colour index 1 is the unlit page and
// index 0 a lit pixel, as toBinReadsAnAnimation checks against frames drawn with setLit. The row
// must lie from 0 to 31: nothing checks it before it indexes the pixels.
GifWriter::Picture rowLit(int row)
{
    GifWriter::Picture picture = GifWriter::filledPicture(Width, Height, 1);
    for (int x = 0; x < Width; ++x)
        picture.indices[static_cast<std::size_t>(row * Width + x)] = 0;
    return picture;
}

// A display-sized GIF picture with only column lit, and the frame it gives.
GifWriter::Picture columnLit(int column)
{
    // Same colour indices as in rowLit. The column must lie from 0 to 121; 80columns.gif uses 0 to
    // 79, so that the number of a picture can be read off its frame.
    GifWriter::Picture picture = GifWriter::filledPicture(Width, Height, 1);
    for (int y = 0; y < Height; ++y)
        picture.indices[static_cast<std::size_t>(y * Width + column)] = 0;
    return picture;
}

// Draws with setLit and goes through no GIF, so a comparison with the program's output also checks
// the decoding of the pictures made by columnLit.
Frame columnFrame(int column)
{
    Frame frame;
    for (int y = 0; y < Height; ++y)
        frame.setLit(column, y, true);
    return frame;
}

// Each pixel of blackAndWhite(seed) as a 2 x 2 block: fitted to the display, it is that picture.
QImage doubled(int seed)
{
    // The small picture is drawn once and read through halved coordinates: (0, 0), (1, 0), (0, 1)
    // and (1, 1) of the 244 x 64 picture all take its pixel (0, 0). Averaging such a block gives
    // back its colour exactly, which is why the fitted result can be compared bit for bit.
    const QImage small = blackAndWhite(seed);
    QImage big(2 * Width, 2 * Height, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, small.pixel(x / 2, y / 2));
    return big;
}

// Only pure black becomes index 0, a lit pixel; any other colour falls to index 1. That suits the
// pictures made by blackAndWhite and doubled, but a picture with greys would lose them. Inside
// this function the parameter hides the function of the same name.
GifWriter::Picture gifPictureOf(const QImage &blackAndWhite)
{
    GifWriter::Picture picture = GifWriter::filledPicture(blackAndWhite.width(), blackAndWhite.height(), 1);
    for (int y = 0; y < blackAndWhite.height(); ++y)
        for (int x = 0; x < blackAndWhite.width(); ++x)
            if (qGray(blackAndWhite.pixel(x, y)) == 0)
                picture.indices[static_cast<std::size_t>(y * blackAndWhite.width() + x)] = 0;
    return picture;
}

// Black on the left 64 columns, white on the rest: the edge lies between blocks of the JPEG
// encoder, so the picture comes back exactly.
QImage blackThenWhite(int width, int height)
{
    // The width must be at least 64, since the black columns are drawn without a check. At the
    // display's 122 columns, 58 white ones remain.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// The ramp of grey levels min(255, 2 x + y) of tests/expected/diffusion.py, each pixel a 2 x 2
// block: stretched or filled to the display, it gives that script's picture exactly.
QImage doubledDiffusionRamp()
{
    QImage image(2 * Width, 2 * Height, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Integer halves give the four pixels of a block one grey. The sum reaches 2 x 121 +
            // 31 = 273 in the last column, and the cap matters there: qRgb keeps only the low 8
            // bits, which would turn 273 into 17, nearly black in the brightest corner.
            const int grey = std::min(255, 2 * (x / 2) + y / 2);
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return image;
}

// A white picture with its top-left corner black: 16 columns by 64 rows, edges that lie between
// blocks of the JPEG encoder. No turn or flip leaves it as it was.
QImage blackCorner(int width, int height)
{
    // Needs at least 16 columns and 64 rows, so it is called with the display's sides exchanged,
    // 32 x 122, and not with the display's own 32 rows.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// The frame with the pixels of area lit and no other.
Frame litArea(const QRect &area)
{
    // The rectangle counts its own first and last pixels in: QRect(0, 0, 64, 16) lights columns 0
    // to 63 and rows 0 to 15, which is 1024 pixels.
    Frame frame;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            frame.setLit(x, y, area.contains(x, y));
    return frame;
}

// What show prints for the frames numbered in drawn: each under a rule naming it, and a rule to
// close, as wide as the drawing (61 columns for the quadrants, 122 else).
QByteArray shown(const QList<Frame> &frames, const QList<int> &drawn, PreviewCharacters characters)
{
    // The total named in each rule is the number of frames given, not of those drawn: drawing only
    // frame 1 of two gives " trame 1 (sur 2) ". The numbers in drawn index frames directly, so
    // they must lie within it. Nothing is put between a drawing and the rule after it, so
    // terminalPreview has to end its text with a line end for that rule to start a line.
    const QChar line = characters == PreviewCharacters::Ascii ? QLatin1Char('-') : QChar(u'\u2500');
    const int width = characters == PreviewCharacters::Quadrants ? 61 : 122;
    QString text;
    for (const int i : drawn)
        text += (QString(2, line) + QStringLiteral(" trame %1 (sur %2) ").arg(i).arg(frames.size()))
                    .leftJustified(width, line) +
                QLatin1Char('\n') + terminalPreview(frames[i], characters);
    return (text + QString(width, line) + QLatin1Char('\n')).toUtf8();
}

// Runs the program with its standard output on a terminal of the given width, through script(1);
// returns what the terminal received, its line ends as the program wrote them.
Run runInTerminal(const QString &workDir, int columns, const QStringList &arguments)
{
    // script hands its command to a shell as one string, so each argument is put between single
    // quotes. A quote inside closes them, adds an escaped quote and opens them again: it's becomes
    // 'it'\''s'.
    QStringList quoted;
    for (const QString &argument : QStringList{QStringLiteral(OMBRIX_CONVERT)} + arguments)
        quoted.append(QLatin1Char('\'') +
                      QString(argument).replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
                      QLatin1Char('\''));
    QProcess process;
    process.setWorkingDirectory(workDir);
    // The shell first sets the size of the new terminal, which the program can then read, and then
    // gives its place to the program, so that the exit code script passes on (-e) is the
    // program's. The option -q keeps script's own messages out, and /dev/null takes its record of
    // the session.
    process.start(
        QStringLiteral("script"),
        {QStringLiteral("-qec"),
         QStringLiteral("stty cols %1 rows 60; exec %2").arg(columns).arg(quoted.join(QLatin1Char(' '))),
         QStringLiteral("/dev/null")});
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    // The terminal turns each line feed into a carriage return and a line feed, undone here; a
    // carriage return on its own, as --play sends, is kept. The terminal carries standard error as
    // well, so those messages would be in out, and err stays empty.
    return {process.exitCode(), process.readAllStandardOutput().replace("\r\n", "\n"), {}};
}

// Runs the program with its standard output on a pseudo-terminal, through a small python3
// program, and returns how long each frame stayed on screen, in milliseconds: the time between
// the arrival of its header and of the next one's. Empty when it could not run.
QList<int> frameGapsInTerminal(const QString &workDir, const QStringList &arguments)
{
    // The script notes the time once for each " trame " that has appeared in everything received
    // so far, not in the last piece alone, so a header split between two reads counts when its end
    // arrives. Several headers in one read get the same moment. Three frames give two gaps, since
    // nothing follows the last one. The end of the program shows as an error or an empty read, and
    // its exit code becomes the script's.
    static const char watcher[] = R"(
import os, pty, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], sys.argv[1:])
seen, arrivals = b'', []
while True:
    try:
        data = os.read(fd, 65536)
    except OSError:
        break
    if not data:
        break
    seen += data
    arrivals += [time.monotonic()] * (seen.count(b' trame ') - len(arrivals))
status = os.waitpid(pid, 0)[1]
print(' '.join(str(round(1000 * (b - a))) for a, b in zip(arrivals, arrivals[1:])))
sys.exit(os.waitstatus_to_exitcode(status))
)";
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QString::fromLatin1(watcher),
                                                         QStringLiteral(OMBRIX_CONVERT)} +
                                                 arguments);
    // A program that failed makes the script fail, so the gaps of a playback that broke off are
    // not mistaken for a full measure.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QList<int> gaps;
    for (const QByteArray &gap : process.readAllStandardOutput().simplified().split(' '))
        gaps.append(gap.toInt());
    return gaps;
}

// Frames of bytes no two frames share in the same place, from a small linear congruential
// generator: a frame out of place or out of order shows.
QByteArray scrambledFrames(int count)
{
    // The start value is fixed, so each call gives the same bytes: tests write the file once and
    // call this again to know what it holds. A shorter result is the beginning of a longer one, so
    // the frames of scrambled12.bin are the first 12 of scrambled67.bin.
    QByteArray bytes(count * Bytes, Qt::Uninitialized);
    quint32 state = 12345;
    for (char &byte : bytes) {
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 of the state are used, because the lowest bits of such a generator repeat
        // after very few steps: the lowest one merely alternates.
        byte = char(state >> 16);
    }
    return bytes;
}

// Pictures with no pixel lit, for tests where only their number counts. Each gives a frame of
// zeros.
QList<GifWriter::Picture> blankPictures(int count)
{
    return QList<GifWriter::Picture>(count, GifWriter::filledPicture(Width, Height, 1));
}

} // namespace

// Qt Test calls the slot of the same name ending in _data first, then runs the test once for each
// row it added. The rows share one folder, and only out.bin is restored between them: other files
// stay for the tests after. A new test must therefore not write over a fixture's name, and the
// checks for stray files compare the folder before and after a run, not with a fixed list.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void helpAndVersion_data();
    void helpAndVersion();
    void toBinMatchesTheApplication_data();
    void toBinMatchesTheApplication();
    void toBinKeepsTheOrder();
    void toBinReadsAnAnimation();
    void roundTripGivesTheSamePixels_data();
    void roundTripGivesTheSamePixels();
    void toImageDrawsWithTheBackground_data();
    void toImageDrawsWithTheBackground();
    void toImageWritesEveryFrame_data();
    void toImageWritesEveryFrame();
    void framesListChoosesAmongTheInputs_data();
    void framesListChoosesAmongTheInputs();
    void toBinJoinsBinFiles_data();
    void toBinJoinsBinFiles();
    void exportMatchesTheApplication_data();
    void exportMatchesTheApplication();
    void exportAtStartSettings();
    void exportOfManyFramesCompiles_data();
    void exportOfManyFramesCompiles();
    void exportOfManyFramesAssembles();
    void exportOfManyFramesReadsBack_data();
    void exportOfManyFramesReadsBack();
    void exportPreparesAsToBin();
    void flatFramesAreToldOf_data();
    void flatFramesAreToldOf();
    void exportKeepsTheAnimationsDelays_data();
    void exportKeepsTheAnimationsDelays();
    void exportOfAPicture();
    void dumpIsTheApplicationsDump();
    void fromTextClosesTheRoundTrip_data();
    void fromTextClosesTheRoundTrip();
    void badInputChangesNothing_data();
    void badInputChangesNothing();
    void animationOfTheMostFramesKept();
    void failedWritesAreReported_data();
    void failedWritesAreReported();
    void fullStandardOutputIsReported();
    void helpIntoAFailedOutput_data();
    void helpIntoAFailedOutput();
    void fullDiskKeepsTheOldOutput_data();
    void fullDiskKeepsTheOldOutput();
    void devicesAndPipesAreWrittenInto_data();
    void devicesAndPipesAreWrittenInto();
    void plantedLinkIsNotFollowed();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
    void toBinPreparesAnyPicture_data();
    void toBinPreparesAnyPicture();
    void showDrawsAndWritesNothing_data();
    void showDrawsAndWritesNothing();
    void showFitsTheTerminal_data();
    void showFitsTheTerminal();
    void showPlaysInPlace();
    void showPlaysForTheDelays_data();
    void showPlaysForTheDelays();
    void patternWritesTestFrames_data();
    void patternWritesTestFrames();
    void patternBytesRoundTripsThroughDump();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    // The fixtures' folder is the working directory, so arguments name files without a path, and
    // messages from the program quote the short names the tests look for.
    Run run(const QStringList &arguments, const QByteArray &input = {}) const
    {
        return runConvert(dir.path(), arguments, input);
    }

    // Created with the test object and removed with it, along with what the tests wrote there.
    QTemporaryDir dir;
    // Neither a frame, a picture nor an exported text, so an out.bin that still equals it has not
    // been written to.
    const QByteArray sentinel = QByteArrayLiteral("an output that must stay whole");
};

// Order matters here: cut, padded and altered files are made from fixtures written earlier, such
// as cut.png from ramp.png or longtext.png from doubled.png. When a check in this function fails,
// Qt Test runs none of the tests.
void TestCommandLine::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(greyRamp().save(path(QStringLiteral("ramp.png")), "PNG"));
    QVERIFY(greyRamp().save(path(QStringLiteral("ramp.bmp")), "BMP"));
    for (int seed = 0; seed < 3; ++seed)
        QVERIFY(blackAndWhite(seed).save(path(QStringLiteral("bw%1.png").arg(seed)), "PNG"));
    // The pixels of these three pictures are left as they come, since their size alone is to be
    // refused: one column too many, one row too many, and the display's sides exchanged.
    QVERIFY(QImage(Width + 1, Height, QImage::Format_RGB32).save(path(QStringLiteral("wide.png")), "PNG"));
    QVERIFY(QImage(Width, Height + 1, QImage::Format_RGB32).save(path(QStringLiteral("tall.bmp")), "BMP"));
    QVERIFY(QImage(Height, Width, QImage::Format_RGB32).save(path(QStringLiteral("turned.png")), "PNG"));
    QVERIFY(greyRamp().save(path(QStringLiteral("ramp.ppm")), "PPM"));
    // The last chunk of a PNG takes 12 bytes, so cutting 20 removes it and the end of the chunk
    // before.
    writeAll(path(QStringLiteral("cut.png")), readAll(path(QStringLiteral("ramp.png"))).chopped(20));
    // The ramp followed by zeros up to each file size limit, and one byte past it.
    for (const qint64 limit : {qint64(4) << 20, qint64(32) << 20}) {
        // A PNG ends at its last chunk, so the zeros after it change the size of the file and not
        // the picture. The names come from the limit in MiB: ramp4mib.png and ramp32mib.png sit
        // exactly on a limit and must be read, the ones with +1 must be refused.
        const QByteArray ramp = readAll(path(QStringLiteral("ramp.png")));
        const QByteArray padded = ramp + QByteArray(limit - ramp.size(), '\0');
        writeAll(path(QStringLiteral("ramp%1mib.png").arg(limit >> 20)), padded);
        writeAll(path(QStringLiteral("ramp%1mib+1.png").arg(limit >> 20)), padded + '\0');
    }
    writeAll(path(QStringLiteral("huge.bmp")), hugeBmpHeader());
    // 2897 x 2896 pixels of 8 bytes: 67 117 696 bytes of rows, past the 64 MiB a PNG may inflate to.
    writeAll(path(QStringLiteral("rgba16.png")), rgba16PngHeader(2897, 2896));

    writeAll(path(QStringLiteral("empty.bin")), {});
    // A .bin file holds whole frames of 488 bytes, and 67 of them at most. 500 is no multiple of
    // 488, 68 frames make 33184 bytes, one frame too many, and StoreBytes is the largest size
    // accepted, 67 x 488 = 32696.
    writeAll(path(QStringLiteral("500.bin")), QByteArray(500, '\0'));
    writeAll(path(QStringLiteral("68frames.bin")), QByteArray(68 * Bytes, '\0'));
    writeAll(path(QStringLiteral("67frames.bin")), QByteArray(StoreBytes, '\0'));
    // The common input of the tests that need frames: two different ones, so that taking number 0
    // for number 1 shows.
    writeAll(path(QStringLiteral("two.bin")), bytesOf(patternFrame(0)) + bytesOf(patternFrame(1)));
    writeAll(path(QStringLiteral("scrambled67.bin")), scrambledFrames(MaxFrames));
    writeAll(path(QStringLiteral("scrambled12.bin")), scrambledFrames(12));
    writeAll(path(QStringLiteral("bm.bin")), bytesOf(framePrefixedBM()));

    QVERIFY(doubled(0).save(path(QStringLiteral("doubled.png")), "PNG"));
    QVERIFY(doubledDiffusionRamp().save(path(QStringLiteral("ramp2x.png")), "PNG"));
    writeAll(path(QStringLiteral("doubled.gif")),
             GifWriter::gifFile(2 * Width, 2 * Height, {gifPictureOf(doubled(1)), gifPictureOf(doubled(2))}));
    QVERIFY(blackThenWhite(Width, Height).save(path(QStringLiteral("display.jpg")), "JPEG", 100));
    QVERIFY(blackCorner(Height, Width).save(path(QStringLiteral("turned.jpg")), "JPEG", 100));
    // Its headers stay, so its size can still be read, but the last 40 bytes are missing, the end
    // mark among them. The refusal has to come from decoding.
    writeAll(path(QStringLiteral("cut.jpg")), readAll(path(QStringLiteral("display.jpg"))).chopped(40));
    // Its headers and an end mark, no picture data: the JPEG decoder complains in its own words.
    writeAll(path(QStringLiteral("hollow.jpg")),
             readAll(path(QStringLiteral("display.jpg"))).left(300) + "\xFF\xD9");
    // Valid files past a limit of the readers: a JPEG of 101 scans, a PNG with a text chunk of
    // 8 MiB + 1 before its pixels.
    writeAll(path(QStringLiteral("scans101.jpg")), greyJpegInScans(101, 16));
    writeAll(path(QStringLiteral("longtext.png")),
             withTextChunk(readAll(path(QStringLiteral("doubled.png"))), 8 * 1024 * 1024 + 1, true));
    // The only picture is smaller than the screen and lies within it: the screen's 200 x 100 is
    // the size that must be judged, not the picture's 122 x 32.
    writeAll(path(QStringLiteral("screen200.gif")), GifWriter::gifFile(200, 100, {rowLit(0)}));
    // 65535 x 65535 makes 4 294 836 225 pixels, far over the limit of 16 777 216, while neither
    // side exceeds 65535. The file itself is tiny: what has to be refused is the memory its screen
    // would take.
    writeAll(path(QStringLiteral("bigscreen.gif")),
             GifWriter::gifFile(65535, 65535, {GifWriter::filledPicture(1, 1, 0)}));
    // Black is the transparent colour: the page shows white through every pixel.
    GifWriter::Picture clearBlack = rowLit(0);
    clearBlack.transparentIndex = 0;
    std::fill(clearBlack.indices.begin(), clearBlack.indices.end(), 0);
    writeAll(path(QStringLiteral("clearblack.gif")), GifWriter::gifFile(Width, Height, {clearBlack}));
    // Two pictures, the second of which loses its end together with the mark that closes the file,
    // when 30 bytes are cut below.
    const QByteArray oneRow = GifWriter::gifFile(Width, Height, {rowLit(0), rowLit(1)});
    writeAll(path(QStringLiteral("cut.gif")), oneRow.chopped(30));
    writeAll(path(QStringLiteral("nopicture.gif")), GifWriter::gifFile(Width, Height, {}));
    // 20 columns starting at column 112 end at 132, ten past the screen's 122.
    GifWriter::Picture beyond = GifWriter::filledPicture(20, 10, 0);
    beyond.left = Width - 10;
    writeAll(path(QStringLiteral("beyond.gif")), GifWriter::gifFile(Width, Height, {beyond}));
    writeAll(path(QStringLiteral("68pictures.gif")), GifWriter::gifFile(Width, Height, blankPictures(68)));
    // 68 pictures of one pixel, the last one's codes no decoder reads: counted, it is refused for
    // its count before any picture is decoded.
    QByteArray countedFirst =
        QByteArrayLiteral("GIF89a\x7A\x00\x20\x00\x80\x00\x00") + QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
    for (int picture = 0; picture < 68; ++picture)
        countedFirst += QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02", 12) +
                        (picture < 67 ? QByteArray("\x44\x01\x00", 3) : QByteArray("\xFF\xFF\x00", 3));
    writeAll(path(QStringLiteral("68counted.gif")), countedFirst + ';');
    writeAll(path(QStringLiteral("8pictures.gif")), GifWriter::gifFile(Width, Height, blankPictures(8)));
    // 80 pictures, picture i lighting column i: which frames a list keeps shows in the output.
    QList<GifWriter::Picture> columns;
    for (int column = 0; column < 80; ++column)
        columns.append(columnLit(column));
    writeAll(path(QStringLiteral("80columns.gif")), GifWriter::gifFile(Width, Height, columns));

    // One separator and its number, 6 characters, are taken out of the table, which leaves 487
    // numbers in a text that is otherwise well formed. remove changes shortText itself and returns
    // it.
    QString shortText = exportText({presetDelimiters(ExportPreset::C), 16, true}, Frame());
    writeAll(path(QStringLiteral("short.txt")),
             shortText.remove(shortText.indexOf(QLatin1String(", 0x00")), 6).toLatin1());
    // With several tables in one text, each start has to carry its number. The loop includes
    // MaxFrames itself, so it makes 68 tables, one more than a .bin file can take.
    ExportSettings numbered = presetSettings(ExportPreset::C);
    numbered.delimiters.tableStart = presetTableStart(ExportPreset::C, DefaultTableName, true);
    QList<NumberedFrame> tables;
    for (int n = 0; n <= MaxFrames; ++n)
        tables.append({n, Frame()});
    writeAll(path(QStringLiteral("68tables.c")), exportFramesText(numbered, tables).toLatin1());
    writeAll(path(QStringLiteral("c.txt")),
             exportText({presetDelimiters(ExportPreset::C), 16, true}, Frame()).toLatin1());
    QByteArray said;
    // Unlike the other fixtures, this one is written by the program under test. If export --pack
    // breaks, it is here that the failure appears, and the tests do not start.
    QCOMPARE(runTool(QStringLiteral(OMBRIX_CONVERT),
                     {QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--all"),
                      QStringLiteral("--pack"), QStringLiteral("-o"), QStringLiteral("packed.c")},
                     dir.path(), &said),
             0);
}

void TestCommandLine::init()
{
    // Called by Qt Test before each row, not only before each test, so a row that wrote out.bin
    // does not leave its output to the next one. Opening the file for writing empties it first.
    writeAll(path(QStringLiteral("out.bin")), sentinel);
}

void TestCommandLine::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("start");

    QTest::newRow("--version") << QStringList{QStringLiteral("--version")}
                               << QStringLiteral("ombrix-convert " OMBRIX_VERSION "\n");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")}
                            << QStringLiteral("Utilisation : ombrix-convert COMMANDE");
    // The blank after the command's name is part of what is expected, so that help for another
    // command, or general help, does not pass for it.
    for (const char *command : {"to-bin", "to-image", "export", "dump", "from-text", "show", "pattern"})
        QTest::addRow("%s --help", command)
            << QStringList{QString::fromLatin1(command), QStringLiteral("--help")}
            << QStringLiteral("Utilisation : ombrix-convert %1 ").arg(command);
}

// Help that was asked for goes to standard output with status 0 and leaves standard error empty.
// The same kind of text shown for a missing command goes to standard error with status 2, as
// badInputChangesNothing checks.
void TestCommandLine::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);

    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(QString::fromUtf8(result.out).startsWith(start), result.out.constData());
    QVERIFY(result.err.isEmpty());
}

// A pixel is lit when its grey is below the threshold. The ends of the range are therefore 0,
// which lights nothing, and 256, which lights even white. The option is given both as two
// arguments and joined with "=".
void TestCommandLine::toBinMatchesTheApplication_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("invert");

    QTest::newRow("png") << QStringLiteral("ramp.png") << QStringList() << LitThreshold << false;
    QTest::newRow("bmp") << QStringLiteral("ramp.bmp") << QStringList() << LitThreshold << false;
    QTest::newRow("threshold 128") << QStringLiteral("ramp.png")
                                   << QStringList{QStringLiteral("--threshold"), QStringLiteral("128")} << 128
                                   << false;
    QTest::newRow("threshold 0") << QStringLiteral("ramp.png")
                                 << QStringList{QStringLiteral("--threshold"), QStringLiteral("0")} << 0
                                 << false;
    QTest::newRow("threshold 256") << QStringLiteral("ramp.png")
                                   << QStringList{QStringLiteral("--threshold=256")} << 256 << false;
    QTest::newRow("invert") << QStringLiteral("ramp.bmp") << QStringList{QStringLiteral("--invert")}
                            << LitThreshold << true;
    QTest::newRow("invert at 200") << QStringLiteral("ramp.png")
                                   << QStringList{QStringLiteral("--invert"), QStringLiteral("--threshold"),
                                                  QStringLiteral("200")}
                                   << 200 << true;
}

void TestCommandLine::toBinMatchesTheApplication()
{
    QFETCH(QString, picture);
    QFETCH(QStringList, options);
    QFETCH(int, threshold);
    QFETCH(bool, invert);

    // Written over an existing file, which must be replaced whole.
    const Run result =
        run(QStringList{QStringLiteral("to-bin"), picture, QStringLiteral("-o"), QStringLiteral("out.bin")} +
            options);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.isEmpty());
    // The expected frame is made from the picture in memory, so the comparison covers the reading
    // of the file and of the options. Inversion is the complement of the finished frame, not a
    // change of the threshold.
    const Frame expected = imageToFrame(greyRamp(), threshold);
    QCOMPARE(readAll(path(QStringLiteral("out.bin"))), bytesOf(invert ? inverted(expected) : expected));
    // At both ends of the range the answer is known without imageToFrame: 488 bytes of zeros, or
    // of 0xFF. This holds even if the function that made the expected frame were wrong too.
    if (threshold == 0 || threshold == 256)
        QCOMPARE(readAll(path(QStringLiteral("out.bin"))), QByteArray(Bytes, threshold == 0 ? '\0' : '\xFF'));
}

void TestCommandLine::toBinKeepsTheOrder()
{
    // The second picture comes from standard input in the middle of the list, so the "-" has to
    // take its place among the files and not go first or last. Each seed gives another frame,
    // which makes an exchange visible.
    const QByteArray expected = bytesOf(imageToFrame(blackAndWhite(0))) +
                                bytesOf(imageToFrame(blackAndWhite(1))) +
                                bytesOf(imageToFrame(blackAndWhite(2)));
    const Run toFile = run({QStringLiteral("to-bin"), QStringLiteral("bw0.png"), QStringLiteral("-"),
                            QStringLiteral("bw2.png"), QStringLiteral("-o"), QStringLiteral("out.bin")},
                           readAll(path(QStringLiteral("bw1.png"))));
    QCOMPARE(toFile.exitCode, 0);
    QCOMPARE(readAll(path(QStringLiteral("out.bin"))), expected);

    const Run toStandardOutput =
        run({QStringLiteral("to-bin"), QStringLiteral("bw0.png"), QStringLiteral("bw1.png"),
             QStringLiteral("bw2.png"), QStringLiteral("-o"), QStringLiteral("-")});
    QCOMPARE(toStandardOutput.exitCode, 0);
    QCOMPARE(toStandardOutput.out, expected);
}

void TestCommandLine::toBinReadsAnAnimation()
{
    // Row 0 lit, then a block drawn over it, then a picture wholly transparent, which leaves the
    // animation as it was. A first picture whose pixels are transparent shows the blank page.
    GifWriter::Picture block = GifWriter::filledPicture(20, 10, 0);
    // 20 columns from 10 and 10 rows from 4 cover columns 10 to 29 and rows 4 to 13, the ranges
    // drawn into second below.
    block.left = 10;
    block.top = 4;
    GifWriter::Picture clear = GifWriter::filledPicture(Width, Height, 0);
    clear.transparentIndex = 0;
    writeAll(path(QStringLiteral("anim.gif")), GifWriter::gifFile(Width, Height, {rowLit(0), block, clear}));
    writeAll(path(QStringLiteral("transparent.gif")), GifWriter::gifFile(Width, Height, {clear}));

    Frame first;
    for (int x = 0; x < Width; ++x)
        first.setLit(x, 0, true);
    Frame second = first;
    for (int y = 4; y < 14; ++y)
        for (int x = 10; x < 30; ++x)
            second.setLit(x, y, true);

    const Run result =
        run({QStringLiteral("to-bin"), QStringLiteral("anim.gif"), QStringLiteral("transparent.gif"),
             QStringLiteral("-o"), QStringLiteral("out.bin")});
    QCOMPARE(result.exitCode, 0);
    // Four frames from two inputs: the row, the row with the block, the same again for the
    // transparent picture, and a blank one for the second file. The last shows that an animation
    // starts from an empty page, not from what the file before it left.
    QCOMPARE(readAll(path(QStringLiteral("out.bin"))),
             bytesOf(first) + bytesOf(second) + bytesOf(second) + bytesOf(Frame()));
}

void TestCommandLine::roundTripGivesTheSamePixels_data()
{
    QTest::addColumn<QStringList>("formatOptions");
    QTest::newRow("bmp, the default") << QStringList();
    QTest::newRow("png") << QStringList{QStringLiteral("--format"), QStringLiteral("png")};
}

void TestCommandLine::roundTripGivesTheSamePixels()
{
    QFETCH(QStringList, formatOptions);

    QCOMPARE(run({QStringLiteral("to-bin"), QStringLiteral("bw1.png"), QStringLiteral("-o"),
                  QStringLiteral("out.bin")})
                 .exitCode,
             0);
    // The name's extension does not choose the format: the option does.
    const Run result = run(QStringList{QStringLiteral("to-image"), QStringLiteral("out.bin"),
                                       QStringLiteral("-o"), QStringLiteral("back.img")} +
                           formatOptions);
    QCOMPARE(result.exitCode, 0);
    QImage back;
    // The format is named to the loader, so a file written in the other format fails to load.
    QVERIFY(back.load(path(QStringLiteral("back.img")), formatOptions.isEmpty() ? "BMP" : "PNG"));
    // The picture has only black and white, which lie on either side of the default threshold, so
    // turning it into a frame and back loses nothing and the comparison can be exact.
    QVERIFY(samePixels(back, blackAndWhite(1)));
}

void TestCommandLine::toImageDrawsWithTheBackground_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QColor>("background");

    QTest::newRow("white by default") << QStringList() << QColor(Qt::white);
    // Given without the "#" here and with it in the next row: both spellings must be taken.
    QTest::newRow("RRGGBB") << QStringList{QStringLiteral("--background"), QStringLiteral("0000ff")}
                            << QColor(0, 0, 255);
    QTest::newRow("#RRGGBB") << QStringList{QStringLiteral("--background"), QStringLiteral("#336699")}
                             << QColor(0x33, 0x66, 0x99);
}

void TestCommandLine::toImageDrawsWithTheBackground()
{
    QFETCH(QStringList, options);
    QFETCH(QColor, background);

    // Frames on standard input, a frame other than the first, and the picture on standard output:
    // the one run covers all three. The picture is then read as BMP, the format written when none
    // is asked for.
    const Run result =
        run(QStringList{QStringLiteral("to-image"), QStringLiteral("-"), QStringLiteral("--frame"),
                        QStringLiteral("1"), QStringLiteral("-o"), QStringLiteral("-")} +
                options,
            readAll(path(QStringLiteral("two.bin"))));
    QCOMPARE(result.exitCode, 0);
    QVERIFY(samePixels(QImage::fromData(result.out, "BMP"), frameToImage(patternFrame(1), background)));
    // One bit a pixel and two colours, lit first: the depth every BMP reader knows.
    const BmpHeader header = readBmpHeader(result.out);
    QCOMPARE(header.bitsPerPixel, 1);
    QCOMPARE(header.colours, (QList<QRgb>{qRgb(0, 0, 0), background.rgb()}));
}

void TestCommandLine::toImageWritesEveryFrame_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("written"); // the frames written, each under its own number

    QTest::newRow("--all") << QStringList{QStringLiteral("--all")} << QList<int>{0, 1};
    QTest::newRow("--frames") << QStringList{QStringLiteral("--frames"), QStringLiteral("1")}
                              << QList<int>{1};
}

void TestCommandLine::toImageWritesEveryFrame()
{
    QFETCH(QStringList, options);
    QFETCH(QList<int>, written);

    // Each row gets a folder of its own, "all" or "frames", so that the files of one row cannot
    // satisfy, or spoil, the checks of the other.
    const QString folder = QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char('-'));
    QVERIFY(QDir(dir.path()).mkpath(folder));
    const Run result =
        run(QStringList{QStringLiteral("to-image"), QStringLiteral("two.bin"), QStringLiteral("--format"),
                        QStringLiteral("png"), QStringLiteral("-o"), folder + QStringLiteral("/frames.png")} +
            options);
    QCOMPARE(result.exitCode, 0);
    // The number goes between the name and its extension, with two digits: frames-00.png,
    // frames-01.png. The loop goes one past the two frames of the file, to check that no third
    // picture appears, and --frames 1 must give frames-01.png, not a file renumbered from 00.
    for (int n = 0; n < 3; ++n) {
        const QString name = path(folder + QStringLiteral("/frames-%1.png").arg(n, 2, 10, QLatin1Char('0')));
        QCOMPARE(QFile::exists(name), written.contains(n));
        QImage picture;
        if (written.contains(n)) {
            QVERIFY(picture.load(name, "PNG"));
            QVERIFY(samePixels(picture, frameToImage(patternFrame(n), Qt::white)));
        }
    }
}

void TestCommandLine::framesListChoosesAmongTheInputs_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<int>>("columns"); // the lit column of each frame written, in order

    const QString gif = QStringLiteral("80columns.gif");
    // Numbers 0 to 9, 20 and 30 to 79 make 10 + 1 + 50 = 61 frames. The GIF has 80, more than a
    // .bin file holds, so this row also shows that the limit applies to the frames kept and not to
    // those read.
    QList<int> expected;
    for (int column = 0; column < 80; ++column)
        if (column <= 9 || column == 20 || column >= 30)
            expected.append(column);
    QTest::newRow("numbers and ranges, the last one open") << QStringList{gif} << "0-9,20,30-" << expected;
    QTest::newRow("out of order and repeated: kept in order, once")
        << QStringList{gif} << "5,3,3,4-5" << QList<int>{3, 4, 5};
    // The second file's frames are numbered on from the first's 80, so 80 and 81 are its pictures
    // 0 and 1.
    QTest::newRow("numbered across the inputs")
        << QStringList{gif, gif} << "78-81" << QList<int>{78, 79, 0, 1};
    QTest::newRow("the last frame") << QStringList{gif} << "79-" << QList<int>{79};
    QTest::newRow("a one-frame range") << QStringList{gif} << "40-40" << QList<int>{40};
    QTest::newRow("a one-frame range on the last frame") << QStringList{gif} << "79-79" << QList<int>{79};
}

void TestCommandLine::framesListChoosesAmongTheInputs()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, list);
    QFETCH(QList<int>, columns);

    QByteArray expected;
    for (const int column : columns)
        expected += bytesOf(columnFrame(column));
    // The columns of the row tell which pictures must come out and in what order, since picture i
    // lights column i.
    const Run result =
        run(QStringList{QStringLiteral("to-bin")} + inputs +
            QStringList{QStringLiteral("--frames"), list, QStringLiteral("-o"), QStringLiteral("-")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, expected);
}

// .bin inputs give all their frames, in order, among pictures' frames; --frames numbers them all.
void TestCommandLine::toBinJoinsBinFiles_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QByteArray>("standardInput");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray two = bytesOf(patternFrame(0)) + bytesOf(patternFrame(1));
    QTest::newRow("two files, one that starts like a bitmap")
        << QStringList{QStringLiteral("two.bin"), QStringLiteral("bm.bin")} << QByteArray()
        << two + bytesOf(framePrefixedBM());
    // The GIF takes numbers 0 to 79, so 79 is its last picture and 80 the first frame of two.bin.
    // No file name or option marks where one input ends.
    QTest::newRow("frames across a GIF and a .bin")
        << QStringList{QStringLiteral("80columns.gif"), QStringLiteral("two.bin"), QStringLiteral("--frames"),
                       QStringLiteral("79-80")}
        << QByteArray() << bytesOf(columnFrame(79)) + bytesOf(patternFrame(0));
    // The file counts twice: its frames are 0 and 1, then 2 and 3. The range takes the last of the
    // first reading and the first of the second, which come out in the reverse of their order in
    // the file.
    QTest::newRow("the same file twice, chosen across the two")
        << QStringList{QStringLiteral("two.bin"), QStringLiteral("two.bin"), QStringLiteral("--frames"),
                       QStringLiteral("1-2")}
        << QByteArray() << bytesOf(patternFrame(1)) + bytesOf(patternFrame(0));
    // Nothing names the kind of data on standard input: the program has to recognise frames from
    // the bytes alone.
    QTest::newRow("frames on standard input, then a file")
        << QStringList{QStringLiteral("-"), QStringLiteral("two.bin")} << bytesOf(columnFrame(5))
        << bytesOf(columnFrame(5)) + two;
    QTest::newRow("67 frames, all kept") << QStringList{QStringLiteral("scrambled67.bin")} << QByteArray()
                                         << readAll(dir.filePath(QStringLiteral("scrambled67.bin")));
}

void TestCommandLine::toBinJoinsBinFiles()
{
    QFETCH(QStringList, inputs);
    QFETCH(QByteArray, standardInput);
    QFETCH(QByteArray, expected);

    const Run result = run(QStringList{QStringLiteral("to-bin")} + inputs +
                               QStringList{QStringLiteral("-o"), QStringLiteral("-")},
                           standardInput);
    QCOMPARE(result.exitCode, 0);
    // An empty standard error is expected as well, so frames from .bin files must raise no warning
    // about their content.
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, expected);
}

void TestCommandLine::exportMatchesTheApplication_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<ExportSettings>("settings");
    QTest::addColumn<int>("frame");

    const ExportDelimiters c = presetDelimiters(ExportPreset::C);
    const ExportDelimiters assembler = presetDelimiters(ExportPreset::Assembler);
    const ExportDelimiters basic = presetDelimiters(ExportPreset::Custom);
    // The last member of the settings tells whether a separator stays at the end of a line: it
    // does for C and basic and is dropped for the assembler. The numbers a line are 16 unless
    // given, and the rows reach both ends of the range accepted, 1 and 96.
    QTest::newRow("start settings") << QStringList() << ExportSettings{c, 16, true} << 0;
    QTest::newRow("c, one a line") << QStringList{QStringLiteral("--preset"), QStringLiteral("c"),
                                                  QStringLiteral("--per-line"), QStringLiteral("1")}
                                   << ExportSettings{c, 1, true} << 0;
    QTest::newRow("asm drops line-end separators")
        << QStringList{QStringLiteral("--preset"), QStringLiteral("asm")}
        << ExportSettings{assembler, 16, false} << 0;
    QTest::newRow("asm, 61 a line") << QStringList{QStringLiteral("--preset"), QStringLiteral("asm"),
                                                   QStringLiteral("--per-line"), QStringLiteral("61")}
                                    << ExportSettings{assembler, 61, false} << 0;
    QTest::newRow("basic, 96 a line, frame 1")
        << QStringList{QStringLiteral("--preset"), QStringLiteral("basic"),   QStringLiteral("--per-line"),
                       QStringLiteral("96"),       QStringLiteral("--frame"), QStringLiteral("1")}
        << ExportSettings{basic, 96, true} << 1;

    // Each of the six delimiters is replaced, while what the preset decides besides them stays: 16
    // numbers a line and no separator at line ends. The accented letter in the table start can be
    // written in Latin-1, and the empty line start must count as a value, not as an option left
    // out.
    ExportDelimiters edited = assembler;
    edited.comment = QStringLiteral("$tab");
    edited.tableStart = QStringLiteral("données:");
    edited.tableEnd = QStringLiteral("END");
    edited.lineStart = QString();
    edited.hexPrefix = QStringLiteral("$");
    edited.separator = QStringLiteral(",$tab");
    QTest::newRow("every delimiter edited over asm")
        << QStringList{QStringLiteral("--preset"),      QStringLiteral("asm"),
                       QStringLiteral("--comment"),     QStringLiteral("$tab"),
                       QStringLiteral("--table-start"), QStringLiteral("données:"),
                       QStringLiteral("--table-end"),   QStringLiteral("END"),
                       QStringLiteral("--line-start"),  QString(),
                       QStringLiteral("--hex-prefix"),  QStringLiteral("$"),
                       QStringLiteral("--separator"),   QStringLiteral(",$tab")}
        << ExportSettings{edited, 16, false} << 0;
}

void TestCommandLine::exportMatchesTheApplication()
{
    QFETCH(QStringList, options);
    QFETCH(ExportSettings, settings);
    QFETCH(int, frame);

    const QByteArray expected = exportText(settings, patternFrame(frame)).toLatin1();
    // Without -o the text goes to standard output; with it, to the file alone, and standard output
    // must stay empty.
    const Run toStandardOutput =
        run(QStringList{QStringLiteral("export"), QStringLiteral("two.bin")} + options);
    QCOMPARE(toStandardOutput.exitCode, 0);
    QCOMPARE(toStandardOutput.out, expected);

    const Run toFile = run(QStringList{QStringLiteral("export"), QStringLiteral("two.bin"),
                                       QStringLiteral("-o"), QStringLiteral("out.bin")} +
                           options);
    QCOMPARE(toFile.exitCode, 0);
    QVERIFY(toFile.out.isEmpty());
    QCOMPARE(readAll(path(QStringLiteral("out.bin"))), expected);
}

void TestCommandLine::exportOfManyFramesCompiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("choice");
    QTest::addColumn<QList<int>>("expected"); // the frames of the file walked, in order

    QList<int> every;
    for (int n = 0; n < MaxFrames; ++n)
        every.append(n);
    QTest::newRow("67 frames, --all")
        << QStringLiteral("scrambled67.bin") << QStringList{QStringLiteral("--all")} << every;
    // Positions in the list are no longer frame numbers: image_frames[1] is image_10.
    QTest::newRow("frames chosen") << QStringLiteral("scrambled12.bin")
                                   << QStringList{QStringLiteral("--frames"), QStringLiteral("3,10-")}
                                   << QList<int>{3, 10, 11};
}

// The C text of many frames is taken by the host C compiler as it stands, warnings as errors, and
// a program that walks its list of tables, as a firmware does, gives back the frames in order.
void TestCommandLine::exportOfManyFramesCompiles()
{
    QFETCH(QString, file);
    QFETCH(QStringList, choice);
    QFETCH(QList<int>, expected);

    // Any C compiler found as cc on the PATH will do; without one the row is skipped and not
    // failed.
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("cc"));
    if (compiler.isEmpty())
        QSKIP("no host C compiler (cc)");
    const Run exported =
        run(QStringList{QStringLiteral("export"), file, QStringLiteral("-o"), QStringLiteral("frames.c")} +
            choice);
    QCOMPARE(exported.exitCode, 0);
    // Including the exported file, as a small firmware may do, brings its list of tables and their
    // count into the same unit. The 488 is written out, so it must go on agreeing with the size of
    // a frame.
    writeAll(path(QStringLiteral("walk.c")), "#include <stdio.h>\n"
                                             "#include \"frames.c\"\n"
                                             "int main(void)\n"
                                             "{\n"
                                             "    FILE *out = fopen(\"walked.bin\", \"wb\");\n"
                                             "    for (unsigned int i = 0; i < image_count; ++i)\n"
                                             "        fwrite(image_frames[i], 1, 488, out);\n"
                                             "    return fclose(out) != 0;\n"
                                             "}\n");
    QByteArray output;
    QCOMPARE(runTool(compiler,
                     {QStringLiteral("-std=c11"), QStringLiteral("-Wall"), QStringLiteral("-Wextra"),
                      QStringLiteral("-pedantic-errors"), QStringLiteral("-Werror"), QStringLiteral("walk.c"),
                      QStringLiteral("-o"), QStringLiteral("walk")},
                     dir.path(), &output),
             0);
    // An exit code of 0 is not enough: the compiler must have had nothing to say either.
    QVERIFY2(output.isEmpty(), output.constData());
    QCOMPARE(runTool(path(QStringLiteral("walk")), {}, dir.path(), &output), 0);
    const QByteArray all = readAll(path(file));
    // Wanted frames are cut out of the input file by their numbers, frame n starting at byte 488
    // n. For "3,10-" these are the frames at 1464, 4880 and 5368.
    QByteArray wanted;
    for (const int n : expected)
        wanted += all.mid(n * Bytes, Bytes);
    QCOMPARE(readAll(path(QStringLiteral("walked.bin"))), wanted);
}

// The assembler text of 12 frames assembles as it stands; its program memory holds the frames'
// bytes as retlw words (0x34nn), one after the other, in order.
void TestCommandLine::exportOfManyFramesAssembles()
{
    const QString assembler = QStandardPaths::findExecutable(QStringLiteral("gpasm"));
    if (assembler.isEmpty())
        QSKIP("gpasm (Debian package gputils) is not installed");
    const Run exported = run({QStringLiteral("export"), QStringLiteral("scrambled12.bin"),
                              QStringLiteral("--all"), QStringLiteral("--preset"), QStringLiteral("asm"),
                              QStringLiteral("-o"), QStringLiteral("frames.inc")});
    QCOMPARE(exported.exitCode, 0);
    // A PIC16 with 8K words of program memory: 12 frames take 5856 of them.
    writeAll(path(QStringLiteral("frames.asm")),
             "\tprocessor 16f877a\n\torg 0\n#include \"frames.inc\"\n\tend\n");
    // Without -q, gpasm prints its warnings: the text has none.
    QByteArray output;
    QCOMPARE(runTool(assembler, {QStringLiteral("frames.asm")}, dir.path(), &output), 0);
    QVERIFY2(!output.contains("Warning"), output.constData());
    // From here on the words are looked up by their address in program memory. Their number must
    // equal the number of bytes, which shows that the text adds nothing before, between or after
    // the frames.
    const std::map<int, int> words = hexWords(readAll(path(QStringLiteral("frames.hex"))));
    const QByteArray bytes = scrambledFrames(12);
    QCOMPARE(int(words.size()), bytes.size());
    for (int i = 0; i < bytes.size(); ++i) {
        // Checked before the lookup, since at() throws on an address that is missing, which would
        // end the test program instead of failing this test.
        QVERIFY(words.count(i));
        // The cast keeps a byte above 127 from being extended with its sign: 0xF0 as a signed char
        // would become 0xFFFFFFF0 and cover the instruction's bits, where 0x34F0 is expected.
        QCOMPARE(words.at(i), 0x3400 | quint8(bytes.at(i)));
    }
}

void TestCommandLine::exportOfManyFramesReadsBack_data()
{
    QTest::addColumn<QStringList>("options"); // for both commands
    QTest::addColumn<QString>("frames");      // the --frames list, or --all when empty
    QTest::addColumn<QList<int>>("expected"); // the frames of scrambled12.bin read back, in order

    // The same options go to both commands, because from-text has to know the delimiters and the
    // name that export used to find where the tables start.
    QList<int> every;
    for (int n = 0; n < 12; ++n)
        every.append(n);
    for (const char *preset : {"c", "asm", "basic"})
        QTest::addRow("%s, every frame", preset)
            << QStringList{QStringLiteral("--preset"), QString::fromLatin1(preset)} << QString() << every;
    for (const char *preset : {"c", "asm", "basic"})
        QTest::addRow("%s, frames chosen, named logo", preset)
            << QStringList{QStringLiteral("--preset"), QString::fromLatin1(preset), QStringLiteral("--name"),
                           QStringLiteral("logo")}
            << QStringLiteral("3,10-") << QList<int>{3, 10, 11};
    // The first and last character of each range a name takes.
    for (const char *preset : {"c", "asm", "basic"})
        QTest::addRow("%s, named _azAZ09", preset)
            << QStringList{QStringLiteral("--preset"), QString::fromLatin1(preset), QStringLiteral("--name"),
                           QStringLiteral("_azAZ09")}
            << QStringLiteral("0,11") << QList<int>{0, 11};
    // The most tables a text may hold for a .bin, each of the 67 frames of scrambled67.bin.
    QList<int> sixtySeven;
    for (int n = 0; n < MaxFrames; ++n)
        sixtySeven.append(n);
    QTest::newRow("c, 67 frames") << QStringList{QStringLiteral("--preset"), QStringLiteral("c")} << QString()
                                  << sixtySeven;
    QTest::newRow("custom table start and end, numbered")
        << QStringList{QStringLiteral("--preset"),      QStringLiteral("basic"),
                       QStringLiteral("--table-start"), QStringLiteral("DATA trame$n"),
                       QStringLiteral("--table-end"),   QStringLiteral("FIN")}
        << QStringLiteral("0-2") << QList<int>{0, 1, 2};
}

// Export then from-text gives the frames back, for every preset: the tables are told apart by
// their numbered starts, and the list after them is skipped.
void TestCommandLine::exportOfManyFramesReadsBack()
{
    QFETCH(QStringList, options);
    QFETCH(QString, frames);
    QFETCH(QList<int>, expected);

    const QStringList choice = frames.isEmpty() ? QStringList{QStringLiteral("--all")}
                                                : QStringList{QStringLiteral("--frames"), frames};
    // The frames of scrambled12.bin, or of scrambled67.bin for a row that wants more.
    const int count = expected.size() > 12 ? MaxFrames : 12;
    const Run exported =
        run(QStringList{QStringLiteral("export"), QStringLiteral("scrambled%1.bin").arg(count)} + choice +
            options);
    QCOMPARE(exported.exitCode, 0);
    // No list of frames is given for reading back: the text holds only the tables chosen, and each
    // becomes a frame, in the order of the text.
    const Run readBack = run(QStringList{QStringLiteral("from-text"), QStringLiteral("-"),
                                         QStringLiteral("-o"), QStringLiteral("-")} +
                                 options,
                             exported.out);
    QVERIFY2(readBack.exitCode == 0, readBack.err.constData());
    const QByteArray all = scrambledFrames(count);
    QByteArray wanted;
    for (const int n : expected)
        wanted += all.mid(n * Bytes, Bytes);
    QCOMPARE(readBack.out, wanted);
}

// A picture exported with preparation options gives the text that to-bin then export give.
void TestCommandLine::exportPreparesAsToBin()
{
    // The source has only black and white and halves exactly, so neither resizing nor dithering
    // has anything to approximate: there is no error to spread, and the frame is known in advance.
    const QStringList preparation{QStringLiteral("--size"), QStringLiteral("fit"), QStringLiteral("--dither"),
                                  QStringLiteral("atkinson")};
    const Run direct = run(QStringList{QStringLiteral("export"), QStringLiteral("doubled.png"),
                                       QStringLiteral("--preset"), QStringLiteral("c")} +
                           preparation);
    QCOMPARE(direct.exitCode, 0);
    const Run converted = run(QStringList{QStringLiteral("to-bin"), QStringLiteral("doubled.png"),
                                          QStringLiteral("-o"), QStringLiteral("prepared.bin")} +
                              preparation);
    QCOMPARE(converted.exitCode, 0);
    const Run twoSteps = run({QStringLiteral("export"), QStringLiteral("prepared.bin"),
                              QStringLiteral("--preset"), QStringLiteral("c")});
    QCOMPARE(twoSteps.exitCode, 0);
    QCOMPARE(direct.out, twoSteps.out);
    // The picture, a 2 x 2 enlargement of a black and white picture, comes back.
    QCOMPARE(readAll(path(QStringLiteral("prepared.bin"))), bytesOf(imageToFrame(blackAndWhite(0))));
}

void TestCommandLine::flatFramesAreToldOf_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("warning"); // empty: none

    // Two greys, 100 and 200: both above the threshold of 40, so not a pixel is lit.
    QImage twoGreys(Width, Height, QImage::Format_RGB32);
    twoGreys.fill(qRgb(200, 200, 200));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width / 2; ++x)
            twoGreys.setPixel(x, y, qRgb(100, 100, 100));
    QVERIFY(twoGreys.save(path(QStringLiteral("twogreys.png")), "PNG"));
    QImage oneGrey(Width, Height, QImage::Format_RGB32);
    oneGrey.fill(qRgb(200, 200, 200));
    QVERIFY(oneGrey.save(path(QStringLiteral("onegrey.png")), "PNG"));
    // Greys 100 and 100 + spread: contrast is 64 levels or more.
    for (const int spread : {63, 64}) {
        // Filling covers the whole picture with the lighter grey first, then the left half gets
        // 100. With spread 63 the greys are 100 and 163 and no warning is due; with 64 they are
        // 100 and 164 and it is.
        QImage greys = twoGreys.copy();
        greys.fill(qRgb(100 + spread, 100 + spread, 100 + spread));
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width / 2; ++x)
                greys.setPixel(x, y, qRgb(100, 100, 100));
        QVERIFY(greys.save(path(QStringLiteral("spread%1.png").arg(spread)), "PNG"));
    }

    // The whole message, line end included, since the test compares standard error exactly. It
    // names the file and the number of the picture, and ends with the options that would help.
    const QString unlit =
        QStringLiteral("ombrix-convert : twogreys.png : la trame de l'image 0 n'a aucun pixel "
                       "allumé alors que l'image a des contrastes ; un tramage (--dither "
                       "atkinson) ou un autre seuil (--threshold N) les rendrait\n");
    const QStringList toBin{QStringLiteral("to-bin"), QStringLiteral("twogreys.png"), QStringLiteral("-o"),
                            QStringLiteral("-")};
    QTest::newRow("to-bin, no pixel lit") << toBin << unlit;
    QTest::newRow("export") << QStringList{QStringLiteral("export"), QStringLiteral("twogreys.png")} << unlit;
    QTest::newRow("show") << QStringList{QStringLiteral("show"), QStringLiteral("twogreys.png")} << unlit;
    QTest::newRow("every pixel lit") << toBin + QStringList{QStringLiteral("--invert")}
                                     << QString(unlit).replace(QStringLiteral("n'a aucun pixel allumé"),
                                                               QStringLiteral("a tous ses pixels allumés"));
    // At 150 the grey of 100 is lit and that of 200 is not, so the frame shows the contrast and
    // nothing is said.
    QTest::newRow("a threshold that renders it")
        << toBin + QStringList{QStringLiteral("--threshold"), QStringLiteral("150")} << QString();
    // Here too no pixel is lit, as 100 and 200 both exceed 50, but the threshold was given by the
    // user: the advice to try another one is kept for the default.
    QTest::newRow("a threshold chosen that lights nothing")
        << toBin + QStringList{QStringLiteral("--threshold"), QStringLiteral("50")} << QString();
    QTest::newRow("a picture without contrast")
        << QStringList{QStringLiteral("to-bin"), QStringLiteral("onegrey.png"), QStringLiteral("-o"),
                       QStringLiteral("-")}
        << QString();
    // Resized, the frame is made while the picture is decoded, its contrast noted on the way.
    const QStringList resized{QStringLiteral("--size"), QStringLiteral("fit")};
    QTest::newRow("resized, no pixel lit") << toBin + resized << unlit;
    // The limit of 64 levels must be the same on both paths, the one that keeps the decoded
    // picture and the one that measures contrast while resizing, so each spread is tried on both.
    for (const QStringList &how : {QStringList(), resized}) {
        const QString path = how.isEmpty() ? QStringLiteral("as it is") : QStringLiteral("resized");
        QTest::addRow("%s, contrast of exactly 64 levels", qPrintable(path))
            << QStringList{QStringLiteral("to-bin"), QStringLiteral("spread64.png"), QStringLiteral("-o"),
                           QStringLiteral("-")} +
                   how
            << QString(unlit).replace(QStringLiteral("twogreys.png"), QStringLiteral("spread64.png"));
        QTest::addRow("%s, contrast of 63 levels", qPrintable(path))
            << QStringList{QStringLiteral("to-bin"), QStringLiteral("spread63.png"), QStringLiteral("-o"),
                           QStringLiteral("-")} +
                   how
            << QString();
    }
    QTest::newRow("resized, a picture without contrast")
        << QStringList{QStringLiteral("to-bin"), QStringLiteral("onegrey.png"), QStringLiteral("-o"),
                       QStringLiteral("-")} +
               resized
        << QString();
}

// A frame that lost all its picture shows is told of on standard error with the cure; the
// command still succeeds.
void TestCommandLine::flatFramesAreToldOf()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, warning);

    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    // The frame is still written although the warning appears, and the status stays 0, so that a
    // build script does not stop over it.
    QVERIFY(!result.out.isEmpty());
    QCOMPARE(QString::fromUtf8(result.err), warning);
}

void TestCommandLine::exportKeepsTheAnimationsDelays_data()
{
    QTest::addColumn<QString>("gif");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("delaysMs"); // of the frames exported, in order

    // Three pictures of 7, 25 and 300 hundredths of a second; in nodelay.gif the second has no
    // graphic control block at all, so no delay.
    QList<GifWriter::Picture> pictures{rowLit(0), rowLit(1), rowLit(2)};
    const int hundredths[] = {7, 25, 300};
    for (int i = 0; i < 3; ++i)
        pictures[i].delayHundredths = hundredths[i];
    writeAll(path(QStringLiteral("delays.gif")), GifWriter::gifFile(Width, Height, pictures));
    // The list is changed only after the first file has been written from it, so delays.gif keeps
    // its 25 hundredths and the two files differ in this one picture.
    pictures[1].delayHundredths = -1;
    writeAll(path(QStringLiteral("nodelay.gif")), GifWriter::gifFile(Width, Height, pictures));

    const QStringList fit{QStringLiteral("--size"), QStringLiteral("fit")};
    const QStringList all{QStringLiteral("--all")};
    // Decoded whole at the display's size or turned; brought to the display picture by picture,
    // as decoded, under --size.
    QTest::newRow("decoded") << QStringLiteral("delays.gif") << all << QList<int>{70, 250, 3000};
    QTest::newRow("turned") << QStringLiteral("delays.gif")
                            << all + QStringList{QStringLiteral("--rotate"), QStringLiteral("180")}
                            << QList<int>{70, 250, 3000};
    QTest::newRow("streamed under --size")
        << QStringLiteral("delays.gif") << all + fit << QList<int>{70, 250, 3000};
    QTest::newRow("frames chosen") << QStringLiteral("delays.gif")
                                   << QStringList{QStringLiteral("--frames"), QStringLiteral("0,2")}
                                   << QList<int>{70, 3000};
    QTest::newRow("frames chosen, streamed")
        << QStringLiteral("delays.gif") << QStringList{QStringLiteral("--frames"), QStringLiteral("1-")} + fit
        << QList<int>{250, 3000};
    QTest::newRow("a picture without a delay")
        << QStringLiteral("nodelay.gif") << all << QList<int>{70, 0, 3000};
    QTest::newRow("a picture without a delay, streamed")
        << QStringLiteral("nodelay.gif") << all + fit << QList<int>{70, 0, 3000};
}

// The delays of an animation's pictures go with its frames: in C an array of milliseconds, for
// the assembler a table of hundredths, low byte then high.
void TestCommandLine::exportKeepsTheAnimationsDelays()
{
    QFETCH(QString, gif);
    QFETCH(QStringList, options);
    QFETCH(QList<int>, delaysMs);

    QStringList milliseconds;
    for (const int delay : delaysMs)
        milliseconds << QString::number(delay);
    const Run c = run(QStringList{QStringLiteral("export"), gif} + options);
    QCOMPARE(c.exitCode, 0);
    // For three pictures the line reads "image_delays_ms[3]" followed by "70, 250, 3000". A
    // picture without a delay keeps its place as 0, so that index i of the array still belongs to
    // frame i.
    const QByteArray array =
        QStringLiteral("const unsigned int image_delays_ms[%1] image_PLACE = {\n\t%2\n};\n")
            .arg(delaysMs.size())
            .arg(milliseconds.join(QStringLiteral(", ")))
            .toLatin1();
    QVERIFY2(c.out.contains(array), c.out.right(200));
    // Reading the text back must yield frames only: the array of delays after the tables is not to
    // be taken for one more frame.
    const Run readBack = run(
        {QStringLiteral("from-text"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")}, c.out);
    QCOMPARE(readBack.exitCode, 0);
    QCOMPARE(readBack.out.size(), delaysMs.size() * Bytes);

    // The C text has been checked by this point, so a machine without the assembler skips only the
    // second half, although the row is then reported as skipped.
    const QString assembler = QStandardPaths::findExecutable(QStringLiteral("gpasm"));
    if (assembler.isEmpty())
        QSKIP("gpasm (Debian package gputils) is not installed");
    const Run exported =
        run(QStringList{QStringLiteral("export"), gif, QStringLiteral("--preset"), QStringLiteral("asm"),
                        QStringLiteral("-o"), QStringLiteral("delays.inc")} +
            options);
    QCOMPARE(exported.exitCode, 0);
    writeAll(path(QStringLiteral("delays.asm")),
             "\tprocessor 16f877a\n\torg 0\n#include \"delays.inc\"\n\tend\n");
    QByteArray output;
    QVERIFY2(runTool(assembler, {QStringLiteral("delays.asm")}, dir.path(), &output) == 0 &&
                 !output.contains("Warning"),
             output.constData());
    const std::map<int, int> words = hexWords(readAll(path(QStringLiteral("delays.hex"))));
    const int frameWords = int(delaysMs.size()) * Bytes;
    // The delays follow the frames, two words each. Three frames give 1464 words and their delays
    // 6 more, 1470 in all.
    QCOMPARE(int(words.size()), frameWords + 2 * int(delaysMs.size()));
    for (int i = 0; i < delaysMs.size(); ++i) {
        // Milliseconds are brought back to hundredths and split: 3000 ms is 300, or 0x012C, so the
        // words are 0x342C and then 0x3401. A delay of 300 hundredths is in the rows because it
        // needs the high byte.
        QCOMPARE(words.at(frameWords + 2 * i), 0x3400 | (delaysMs.at(i) / 10 & 0xFF));
        QCOMPARE(words.at(frameWords + 2 * i + 1), 0x3400 | (delaysMs.at(i) / 10 >> 8));
    }
}

void TestCommandLine::exportAtStartSettings()
{
    writeAll(path(QStringLiteral("blank.bin")), QByteArray(Bytes, '\0'));
    const Run result = run({QStringLiteral("export"), QStringLiteral("blank.bin")});
    QCOMPARE(result.exitCode, 0);
    const QList<QByteArray> lines = result.out.split('\n');
    // The text ends with a line feed, so splitting gives one empty piece after the last line. Five
    // lines come before the table start; 488 numbers at 16 a line take 31 lines, at indices 6 to
    // 36; then come the closing line and an empty one: 5 + 1 + 31 + 1 + 1 = 39.
    QCOMPARE(lines.size(), 40); // 39 lines, each ended by a line feed
    QCOMPARE(lines.at(5), QByteArray("const unsigned char image[488] = {"));
    // Index 35 is the last full line and keeps its separator because more numbers follow; index 36
    // holds the remaining 488 - 30 x 16 = 8 numbers and ends without one.
    QVERIFY(lines.at(35).endsWith("0x00, "));
    QCOMPARE(lines.at(36), QByteArray("\t") + QByteArray("0x00, ").repeated(7) + "0x00");
    QCOMPARE(lines.at(37), QByteArray("};"));
    QVERIFY(lines.at(38).isEmpty());
}

void TestCommandLine::exportOfAPicture()
{
    const QByteArray expected =
        exportText({presetDelimiters(ExportPreset::C), 16, true}, imageToFrame(greyRamp())).toLatin1();
    const Run fromFile = run({QStringLiteral("export"), QStringLiteral("ramp.bmp")});
    QCOMPARE(fromFile.exitCode, 0);
    QCOMPARE(fromFile.out, expected);
    const Run fromStandardInput =
        run({QStringLiteral("export"), QStringLiteral("-")}, readAll(path(QStringLiteral("ramp.png"))));
    QCOMPARE(fromStandardInput.exitCode, 0);
    QCOMPARE(fromStandardInput.out, expected);
    // Standard input is read up to 32 MiB, the most a picture may have with options: exactly
    // that much is read.
    const Run atTheLimit = run(
        {QStringLiteral("export"), QStringLiteral("-"), QStringLiteral("--rotate"), QStringLiteral("180")},
        readAll(path(QStringLiteral("ramp32mib.png"))));
    QCOMPARE(atTheLimit.exitCode, 0);
    QCOMPARE(atTheLimit.out, exportText({presetDelimiters(ExportPreset::C), 16, true},
                                        imageToFrame(greyRamp().mirrored(true, true)))
                                 .toLatin1());
}

void TestCommandLine::dumpIsTheApplicationsDump()
{
    const Run result = run(
        {QStringLiteral("dump"), QStringLiteral("two.bin"), QStringLiteral("--frame"), QStringLiteral("1")});
    QCOMPARE(result.exitCode, 0);
    // The same 31 lines as the application's view, each ended by a line feed.
    QCOMPARE(QString::fromLatin1(result.out), hexDump(patternFrame(1)).mid(1) + QLatin1Char('\n'));
    QCOMPARE(result.out.count('\n'), 31);
}

void TestCommandLine::fromTextClosesTheRoundTrip_data()
{
    QTest::addColumn<QStringList>("delimiterOptions");
    QTest::addColumn<int>("perLine");
    QTest::addColumn<QByteArray>("before"); // put before the text, as an editor may

    // Five numbers a line leave a last line of three, since 488 = 97 x 5 + 3. from-text is not
    // told how many there are: it has to read on across line ends until the table is complete.
    for (const char *preset : {"c", "asm", "basic"})
        for (const int perLine : {16, 5})
            QTest::addRow("%s, %d a line", preset, perLine)
                << QStringList{QStringLiteral("--preset"), QString::fromLatin1(preset)} << perLine
                << QByteArray();
    QTest::newRow("c, after a UTF-8 byte order mark")
        << QStringList{QStringLiteral("--preset"), QStringLiteral("c")} << 16 << QByteArray("\xEF\xBB\xBF");
    // Six delimiters can be set and five are given here, so the line start keeps its default. With
    // an empty prefix nothing in front of a number marks it as hexadecimal, and the separator is a
    // mere blank.
    QTest::newRow("own delimiters") << QStringList{QStringLiteral("--comment"),     QStringLiteral("# "),
                                                   QStringLiteral("--table-start"), QStringLiteral("T="),
                                                   QStringLiteral("--table-end"),   QStringLiteral(";"),
                                                   QStringLiteral("--hex-prefix"),  QString(),
                                                   QStringLiteral("--separator"),   QStringLiteral(" ")}
                                    << 16 << QByteArray();
}

void TestCommandLine::fromTextClosesTheRoundTrip()
{
    QFETCH(QStringList, delimiterOptions);
    QFETCH(int, perLine);
    QFETCH(QByteArray, before);

    const Run exported =
        run(QStringList{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--frame"),
                        QStringLiteral("1"), QStringLiteral("--per-line"), QString::number(perLine)} +
            delimiterOptions);
    QCOMPARE(exported.exitCode, 0);
    // The same delimiter options as for export, but not the number a line. The bytes put before
    // the text reach the program as part of its standard input.
    const Run read = run(QStringList{QStringLiteral("from-text"), QStringLiteral("-"), QStringLiteral("-o"),
                                     QStringLiteral("-")} +
                             delimiterOptions,
                         before + exported.out);
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(read.out, bytesOf(patternFrame(1)));
}

// An animation of exactly as many pictures as a .bin file holds is counted and then read whole.
void TestCommandLine::animationOfTheMostFramesKept()
{
    writeAll(path(QStringLiteral("67pictures.gif")), GifWriter::gifFile(Width, Height, blankPictures(67)));
    const Run read = run({QStringLiteral("to-bin"), QStringLiteral("67pictures.gif"), QStringLiteral("-o"),
                          QStringLiteral("-")});
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(read.out, QByteArray(67 * Bytes, '\0'));
}

// Two kinds of refusal are told apart by their status: 1 for input that was understood as a
// request but cannot be used, 2 for a command line that is wrong in itself. message is a part of
// what standard error must contain, and input is what the program finds on its standard input.
void TestCommandLine::badInputChangesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    const auto toBin = [](const QString &picture) {
        return QStringList{QStringLiteral("to-bin"), picture, QStringLiteral("-o"),
                           QStringLiteral("out.bin")};
    };
    const auto dump = [](const QString &file) { return QStringList{QStringLiteral("dump"), file}; };
    // A picture whose header cannot be read whole; one of another size gets its size and the cure.
    const QString sizeMessage = QStringLiteral("Taille de l'image différente de 122 * 32 pixels");
    const auto ofSize = [](int width, int height) {
        return QStringLiteral("image de %1 x %2 pixels ; l'afficheur en a 122 x 32 : --size fit, fill ou "
                              "stretch la met à sa taille")
            .arg(width)
            .arg(height);
    };

    // Refused input: status 1, a message naming the file.
    QTest::newRow("no such picture") << toBin(QStringLiteral("missing.png")) << QByteArray() << 1
                                     << QStringLiteral("missing.png : Fichier Introuvable !");
    QTest::newRow("123 x 32") << toBin(QStringLiteral("wide.png")) << QByteArray() << 1
                              << QStringLiteral("wide.png : ") + ofSize(123, 32);
    QTest::newRow("122 x 33") << toBin(QStringLiteral("tall.bmp")) << QByteArray() << 1
                              << QStringLiteral("tall.bmp : ") + ofSize(122, 33);
    QTest::newRow("32 x 122") << toBin(QStringLiteral("turned.png")) << QByteArray() << 1
                              << QStringLiteral("turned.png : ") + ofSize(32, 122);
    // A JPEG's size too comes from its header, before any of its scans is decoded.
    QTest::newRow("JPEG turned") << toBin(QStringLiteral("turned.jpg")) << QByteArray() << 1
                                 << QStringLiteral("turned.jpg : ") + ofSize(32, 122);
    QTest::newRow("PPM picture")
        << toBin(QStringLiteral("ramp.ppm")) << QByteArray() << 1
        << QStringLiteral("ramp.ppm : Format d'image inconnu (Bitmap, PNG, JPEG, GIF, XBM ou PBM uniquement)");
    // One byte past the file size limits: 4 MiB at the display's size, 32 MiB with options.
    const QString tooBigForDisplay =
        QStringLiteral("fichier trop volumineux pour une image de 122 * 32 pixels (plus de 4194304 octets)");
    const QString tooBigForAny =
        QStringLiteral("fichier trop volumineux pour une image (plus de 33554432 octets)");
    // One byte decides: the files of exactly 4 and 32 MiB are read in toBinPreparesAnyPicture and
    // exportOfAPicture. The two messages differ because the limit rises from 4194304 to 33554432
    // bytes once a preparation option is given.
    QTest::newRow("PNG of 4 MiB and a byte") << toBin(QStringLiteral("ramp4mib+1.png")) << QByteArray() << 1
                                             << QStringLiteral("ramp4mib+1.png : ") + tooBigForDisplay;
    QTest::newRow("PNG of 4 MiB and a byte on standard input")
        << toBin(QStringLiteral("-")) << readAll(path(QStringLiteral("ramp4mib+1.png"))) << 1
        << QStringLiteral("entrée standard : ") + tooBigForDisplay;
    QTest::newRow("PNG of 32 MiB and a byte, turned")
        << toBin(QStringLiteral("ramp32mib+1.png")) +
               QStringList{QStringLiteral("--rotate"), QStringLiteral("180")}
        << QByteArray() << 1 << QStringLiteral("ramp32mib+1.png : ") + tooBigForAny;
    QTest::newRow("PNG of 32 MiB and a byte, under --size")
        << toBin(QStringLiteral("ramp32mib+1.png")) +
               QStringList{QStringLiteral("--size"), QStringLiteral("fit")}
        << QByteArray() << 1 << QStringLiteral("ramp32mib+1.png : ") + tooBigForAny;
    QTest::newRow("cut PNG") << toBin(QStringLiteral("cut.png")) << QByteArray() << 1
                             << QStringLiteral("cut.png : ") + sizeMessage;
    QTest::newRow("huge BMP header") << toBin(QStringLiteral("huge.bmp")) << QByteArray() << 1
                                     << QStringLiteral("huge.bmp : ") + sizeMessage;
    // Within the pixels, not within the bytes a PNG may decode to: no preparation takes it.
    QTest::newRow("16-bit RGBA PNG of 2897 x 2896") << toBin(QStringLiteral("rgba16.png")) << QByteArray()
                                                    << 1 << QStringLiteral("rgba16.png : ") + sizeMessage;
    QTest::newRow("16-bit RGBA PNG of 2897 x 2896, under --size")
        << toBin(QStringLiteral("rgba16.png")) + QStringList{QStringLiteral("--size"), QStringLiteral("fit")}
        << QByteArray() << 1
        << QStringLiteral(
               "rgba16.png : image trop grande (plus de 16777216 pixels ou de 65535 pixels de côté, "
               "ou PNG de plus de 64 Mio une fois décodé)");
    QTest::newRow("16-bit RGBA PNG of 2897 x 2896, turned")
        << toBin(QStringLiteral("rgba16.png")) + QStringList{QStringLiteral("--rotate"), QStringLiteral("90")}
        << QByteArray() << 1
        << QStringLiteral(
               "rgba16.png : image trop grande (plus de 16777216 pixels ou de 65535 pixels de côté, "
               "ou PNG de plus de 64 Mio une fois décodé)");
    // A GIF screen of 65 535 x 65 535 pixels, over the pixel limit: no preparation takes it,
    // and its one picture lies within it.
    const QString bigScreenMessage = QStringLiteral(
        "bigscreen.gif : image trop grande (plus de 16777216 pixels ou de 65535 pixels de côté, ou PNG de "
        "plus de 64 Mio une fois décodé)");
    QTest::newRow("GIF screen over the pixels")
        << toBin(QStringLiteral("bigscreen.gif")) << QByteArray() << 1 << bigScreenMessage;
    QTest::newRow("GIF screen over the pixels, under --size")
        << toBin(QStringLiteral("bigscreen.gif")) +
               QStringList{QStringLiteral("--size"), QStringLiteral("fit")}
        << QByteArray() << 1 << bigScreenMessage;
    QTest::newRow("GIF screen over the pixels, turned")
        << toBin(QStringLiteral("bigscreen.gif")) +
               QStringList{QStringLiteral("--rotate"), QStringLiteral("90")}
        << QByteArray() << 1 << bigScreenMessage;
    QTest::newRow("JPEG without picture data")
        << toBin(QStringLiteral("hollow.jpg")) << QByteArray() << 1
        << QStringLiteral("hollow.jpg : données de l'image incomplètes ou illisibles");
    const QStringList fitted{QStringLiteral("--size"), QStringLiteral("fit")};
    QTest::newRow("JPEG of 101 scans")
        << toBin(QStringLiteral("scans101.jpg")) + fitted << QByteArray() << 1
        << QStringLiteral("scans101.jpg : JPEG trop long à décoder (plus de 100 passes, ou plus de 8388608 "
                          "blocs de 8 x 8 pixels lus par toutes les passes)");
    QTest::newRow("PNG with a chunk of 8 MiB + 1 before its pixels")
        << toBin(QStringLiteral("longtext.png")) + fitted << QByteArray() << 1
        << QStringLiteral("longtext.png : PNG dont un bloc annexe avant les pixels dépasse 8 Mio (profil de "
                          "couleur, texte ou autres données)");
    QTest::newRow("a folder") << toBin(QStringLiteral(".")) << QByteArray() << 1
                              << QStringLiteral(". : n'est pas un fichier ordinaire");
    QTest::newRow("empty standard input") << toBin(QStringLiteral("-")) << QByteArray() << 1
                                          << QStringLiteral("entrée standard : Format d'image inconnu");
    // The same picture 68 times, so that each input alone is good and only their number is at
    // fault.
    QStringList tooMany(68, QStringLiteral("bw0.png"));
    QTest::newRow("68 pictures") << QStringList{QStringLiteral("to-bin")} + tooMany +
                                        QStringList{QStringLiteral("-o"), QStringLiteral("out.bin")}
                                 << QByteArray() << 1
                                 << QStringLiteral("68 trames ; un fichier .bin en contient 67 au plus : "
                                                   "choisissez-en avec --frames");
    QTest::newRow("GIF screen of 200 x 100") << toBin(QStringLiteral("screen200.gif")) << QByteArray() << 1
                                             << QStringLiteral("screen200.gif : ") + ofSize(200, 100);
    QTest::newRow("cut GIF") << toBin(QStringLiteral("cut.gif")) << QByteArray() << 1
                             << QStringLiteral("cut.gif : animation GIF tronquée");
    QTest::newRow("GIF without a picture")
        << toBin(QStringLiteral("nopicture.gif")) << QByteArray() << 1
        << QStringLiteral("nopicture.gif : animation GIF sans aucune image");
    QTest::newRow("GIF picture beyond the screen")
        << toBin(QStringLiteral("beyond.gif")) << QByteArray() << 1
        << QStringLiteral("beyond.gif : une image de l'animation dépasse de son écran de 122 x 32 pixels");
    QTest::newRow("GIF picture beyond the screen, under --size")
        << toBin(QStringLiteral("beyond.gif")) + QStringList{QStringLiteral("--size"), QStringLiteral("fit")}
        << QByteArray() << 1
        << QStringLiteral("beyond.gif : une image de l'animation dépasse de son écran de 122 x 32 pixels");
    QTest::newRow("GIF of 68 pictures")
        << toBin(QStringLiteral("68pictures.gif")) << QByteArray() << 1
        << QStringLiteral("68 trames ; un fichier .bin en contient 67 au plus");
    QTest::newRow("GIF of 68 pictures, the last one unreadable: counted before any is decoded")
        << toBin(QStringLiteral("68counted.gif")) << QByteArray() << 1
        << QStringLiteral("68 trames ; un fichier .bin en contient 67 au plus");
    QTest::newRow("GIF of 80 pictures, shown")
        << QStringList{QStringLiteral("show"), QStringLiteral("80columns.gif")} << QByteArray() << 1
        << QStringLiteral("80 trames ; un fichier .bin en contient 67 au plus : choisissez-en avec --frames");
    // From 12 to the last one, 79, makes 68 frames. Starting at 13 would give 67 and be accepted.
    QTest::newRow("68 frames chosen")
        << toBin(QStringLiteral("80columns.gif")) +
               QStringList{QStringLiteral("--frames"), QStringLiteral("12-")}
        << QByteArray() << 1 << QStringLiteral("68 trames ; un fichier .bin en contient 67 au plus");
    QStringList sixty(60, QStringLiteral("bw0.png"));
    // Two files that are each acceptable, the first exactly full: 67 + 2 = 69 shows that the
    // frames of the inputs are added up before anything is written.
    QTest::newRow("67 frames of a .bin and 2 of another")
        << QStringList{QStringLiteral("to-bin"), QStringLiteral("67frames.bin"), QStringLiteral("two.bin"),
                       QStringLiteral("-o"), QStringLiteral("out.bin")}
        << QByteArray() << 1
        << QStringLiteral("69 trames ; un fichier .bin en contient 67 au plus : choisissez-en avec --frames");
    QTest::newRow("a .bin of 500 bytes among pictures")
        << QStringList{QStringLiteral("to-bin"), QStringLiteral("bw0.png"), QStringLiteral("500.bin"),
                       QStringLiteral("-o"), QStringLiteral("out.bin")}
        << QByteArray() << 1 << QStringLiteral("500.bin : Mauvais Format (500 octets");
    QTest::newRow("preparation options for .bin inputs only")
        << toBin(QStringLiteral("two.bin")) + QStringList{QStringLiteral("--size"), QStringLiteral("fit")}
        << QByteArray() << 2 << QStringLiteral("les options de préparation ne s'appliquent qu'à une image");
    // Pictures and the frames of an animation are counted together, 60 + 8 = 68.
    QTest::newRow("60 pictures and a GIF of 8")
        << QStringList{QStringLiteral("to-bin")} + sixty +
               QStringList{QStringLiteral("8pictures.gif"), QStringLiteral("-o"), QStringLiteral("out.bin")}
        << QByteArray() << 1 << QStringLiteral("68 trames ; un fichier .bin en contient 67 au plus");
    QTest::newRow("0-byte .bin") << dump(QStringLiteral("empty.bin")) << QByteArray() << 1
                                 << QStringLiteral("empty.bin : Mauvais Format (0 octets");
    QTest::newRow("500-byte .bin") << dump(QStringLiteral("500.bin")) << QByteArray() << 1
                                   << QStringLiteral("500.bin : Mauvais Format (500 octets");
    QTest::newRow("68 frames") << dump(QStringLiteral("68frames.bin")) << QByteArray() << 1
                               << QStringLiteral("68frames.bin : Mauvais Format (33184 octets");
    // On standard input the program stops reading once the limit is passed, so the message can say
    // only "more than 32696 bytes", where a file gets its exact size.
    QTest::newRow("68 frames on standard input")
        << dump(QStringLiteral("-")) << QByteArray(68 * Bytes, '\0') << 1
        << QStringLiteral("entrée standard : Mauvais Format (plus de 32696 octets");
    // Frames are numbered from 0, so the number 2 is the first one missing in a file of two. A
    // single --frame out of range gives status 1, while the same number in a --frames list gives
    // status 2 further down.
    QTest::newRow("frame 2 of 2")
        << dump(QStringLiteral("two.bin")) + QStringList{QStringLiteral("--frame"), QStringLiteral("2")}
        << QByteArray() << 1
        << QStringLiteral("two.bin : pas de trame 2 : le fichier en contient 2, numérotées de 0 à 1");
    QTest::newRow("frame 67 of 67") << QStringList{QStringLiteral("to-image"), QStringLiteral("67frames.bin"),
                                                   QStringLiteral("--frame"),  QStringLiteral("67"),
                                                   QStringLiteral("-o"),       QStringLiteral("out.bin")}
                                    << QByteArray() << 1 << QStringLiteral("67frames.bin : pas de trame 67");
    QTest::newRow("export of a wrong-sized picture")
        << QStringList{QStringLiteral("export"), QStringLiteral("wide.png"), QStringLiteral("-o"),
                       QStringLiteral("out.bin")}
        << QByteArray() << 1 << QStringLiteral("wide.png : ") + ofSize(123, 32);
    QTest::newRow("export of a damaged JPEG, no .bin")
        << QStringList{QStringLiteral("export"), QStringLiteral("cut.jpg")} << QByteArray() << 1
        << QStringLiteral("cut.jpg : données de l'image incomplètes ou illisibles");
    QTest::newRow("frame 1 of a picture") << QStringList{QStringLiteral("export"), QStringLiteral("bw0.png"),
                                                         QStringLiteral("--frame"), QStringLiteral("1")}
                                          << QByteArray() << 1 << QStringLiteral("bw0.png : pas de trame 1");
    QTest::newRow("text of 487 numbers")
        << QStringList{QStringLiteral("from-text"), QStringLiteral("short.txt"), QStringLiteral("-o"),
                       QStringLiteral("out.bin")}
        << QByteArray() << 1
        << QStringLiteral("short.txt : ligne 38, colonne 1 : 487 nombres seulement, il en faut 488");
    QTest::newRow("text of 68 tables")
        << QStringList{QStringLiteral("from-text"), QStringLiteral("68tables.c"), QStringLiteral("-o"),
                       QStringLiteral("out.bin")}
        << QByteArray() << 1
        << QStringLiteral("68tables.c : 68 tables ; un fichier .bin contient 67 trames au plus");
    QTest::newRow("text of another preset")
        << QStringList{QStringLiteral("from-text"), QStringLiteral("c.txt"), QStringLiteral("--preset"),
                       QStringLiteral("asm"),       QStringLiteral("-o"),    QStringLiteral("out.bin")}
        << QByteArray() << 1
        << QStringLiteral("c.txt : ligne 1, colonne 1 : début de tableau « image: » attendu");
    // A table start given says what the tables start with: a packed text has none such.
    QTest::newRow("packed text, a table start given")
        << QStringList{QStringLiteral("from-text"),
                       QStringLiteral("packed.c"),
                       QStringLiteral("--table-start"),
                       QStringLiteral("DATA"),
                       QStringLiteral("-o"),
                       QStringLiteral("out.bin")}
        << QByteArray() << 1 << QStringLiteral("début de tableau « DATA » attendu");
    QTest::newRow("number above 255 on standard input")
        << QStringList{QStringLiteral("from-text"), QStringLiteral("-"), QStringLiteral("-o"),
                       QStringLiteral("out.bin")}
        << readAll(path(QStringLiteral("c.txt"))).replace("{\n\t0x00", "{\n\t0x1FF") << 1
        << QStringLiteral("entrée standard : ligne 7, colonne 2 : le nombre « 0x1FF » dépasse 255");

    // Usage errors: status 2.
    const auto framesList = [&](const QString &list) {
        // 80 pictures are numbered 0 to 79, so 80 is the first number out of range in the rows
        // below. When a range runs past the end, as 70-90 does, the message names 80 and not 90.
        return toBin(QStringLiteral("80columns.gif")) + QStringList{QStringLiteral("--frames"), list};
    };
    QTest::newRow("--frames beyond the last frame")
        << framesList(QStringLiteral("0,80")) << QByteArray() << 2
        << QStringLiteral("--frames : pas de trame 80 ; il y en a 80, numérotées de 0 à 79");
    QTest::newRow("--frames range past the end")
        << framesList(QStringLiteral("70-90")) << QByteArray() << 2 << QStringLiteral("pas de trame 80 ;");
    QTest::newRow("--frames open range naming none")
        << framesList(QStringLiteral("85-")) << QByteArray() << 2 << QStringLiteral("pas de trame 85 ;");
    QTest::newRow("--frames open range one past the last")
        << framesList(QStringLiteral("80-")) << QByteArray() << 2
        << QStringLiteral("--frames : pas de trame 80 ; il y en a 80, numérotées de 0 à 79");
    QTest::newRow("--frames one-frame range one past the last")
        << framesList(QStringLiteral("80-80")) << QByteArray() << 2 << QStringLiteral("pas de trame 80 ;");
    QTest::newRow("--frames of a .bin")
        << QStringList{QStringLiteral("to-image"), QStringLiteral("two.bin"), QStringLiteral("--frames"),
                       QStringLiteral("2"),        QStringLiteral("-o"),      QStringLiteral("out.bmp")}
        << QByteArray() << 2 << QStringLiteral("pas de trame 2 ; il y en a 2");
    // In turn: nothing at all, a range that goes down, one without a start, an empty item, a range
    // of three numbers, a letter, a blank before the number, and a number too large for 32 bits.
    // Each must be refused as a list, before it is asked whether the frames exist.
    for (const char *wrong : {"", "5-3", "-3", "1,,2", "1-2-3", "x", " 1", "99999999999"})
        QTest::addRow("--frames \"%s\"", wrong)
            << framesList(QString::fromLatin1(wrong)) << QByteArray() << 2
            << QStringLiteral("--frames : liste « %1 » incorrecte").arg(QString::fromLatin1(wrong));
    QTest::newRow("--ascii with --compact")
        << QStringList{QStringLiteral("show"), QStringLiteral("two.bin"), QStringLiteral("--ascii"),
                       QStringLiteral("--compact")}
        << QByteArray() << 2 << QStringLiteral("--ascii, --compact et --full s'excluent");
    QTest::newRow("--fps without --play")
        << QStringList{QStringLiteral("show"), QStringLiteral("two.bin"), QStringLiteral("--fps"),
                       QStringLiteral("5")}
        << QByteArray() << 2 << QStringLiteral("--fps ne s'emploie qu'avec --play");
    QTest::newRow("--frames with --frame")
        << QStringList{QStringLiteral("show"), QStringLiteral("two.bin"),  QStringLiteral("--frame"),
                       QStringLiteral("1"),    QStringLiteral("--frames"), QStringLiteral("1")}
        << QByteArray() << 2 << QStringLiteral("--frame et --frames s'excluent");
    QTest::newRow("no command") << QStringList() << QByteArray() << 2 << QStringLiteral("Utilisation");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("convert")} << QByteArray() << 2
                                     << QStringLiteral("commande « convert » inconnue");
    QTest::newRow("unknown option") << dump(QStringLiteral("two.bin")) +
                                           QStringList{QStringLiteral("--bogus")}
                                    << QByteArray() << 2 << QStringLiteral("option inconnue : « bogus »");
    QTest::newRow("no -o") << QStringList{QStringLiteral("to-bin"), QStringLiteral("bw0.png")} << QByteArray()
                           << 2 << QStringLiteral("l'option --output est obligatoire");
    QTest::newRow("-o without a value")
        << QStringList{QStringLiteral("to-bin"), QStringLiteral("bw0.png"), QStringLiteral("-o")}
        << QByteArray() << 2 << QStringLiteral("valeur manquante après « -o »");
    QTest::newRow("no input") << QStringList{QStringLiteral("dump")} << QByteArray() << 2
                              << QStringLiteral("argument manquant");
    QTest::newRow("two inputs") << dump(QStringLiteral("two.bin")) + QStringList{QStringLiteral("two.bin")}
                                << QByteArray() << 2 << QStringLiteral("argument en trop");
    QTest::newRow("negative frame") << dump(QStringLiteral("two.bin")) +
                                           QStringList{QStringLiteral("--frame"), QStringLiteral("-1")}
                                    << QByteArray() << 2
                                    << QStringLiteral("--frame : valeur « -1 » incorrecte");
    QTest::newRow("threshold 257") << toBin(QStringLiteral("bw0.png")) +
                                          QStringList{QStringLiteral("--threshold"), QStringLiteral("257")}
                                   << QByteArray() << 2
                                   << QStringLiteral("--threshold : valeur « 257 » incorrecte");
    QTest::newRow("0 a line") << QStringList{QStringLiteral("export"), QStringLiteral("two.bin"),
                                             QStringLiteral("--per-line"), QStringLiteral("0")}
                              << QByteArray() << 2 << QStringLiteral("--per-line : valeur « 0 » incorrecte");
    QTest::newRow("97 a line") << QStringList{QStringLiteral("export"), QStringLiteral("two.bin"),
                                              QStringLiteral("--per-line"), QStringLiteral("97")}
                               << QByteArray() << 2
                               << QStringLiteral("--per-line : valeur « 97 » incorrecte");
    QTest::newRow("unknown preset") << QStringList{QStringLiteral("export"), QStringLiteral("two.bin"),
                                                   QStringLiteral("--preset"), QStringLiteral("pascal")}
                                    << QByteArray() << 2
                                    << QStringLiteral("--preset : type « pascal » inconnu");
    // A table name is an ASCII letter or "_", then letters, digits or "_": each character just
    // outside those ranges is refused, as is a digit first.
    for (const char *name : {"9a", "a@", "a[", "a`", "a{", "a/", "a:", "a-b", "\u00E9t\u00E9"})
        QTest::addRow("--name %s", name)
            << QStringList{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--name"),
                           QString::fromUtf8(name)}
            << QByteArray() << 2
            << QStringLiteral("--name : « %1 » n'est pas un nom de table").arg(QString::fromUtf8(name));
    // The exported text is written in Latin-1, which has no euro sign. It is refused at the
    // option, so that no text appears with another character in its place.
    QTest::newRow("delimiter beyond Latin-1")
        << QStringList{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--comment"),
                       QStringLiteral("€ ")}
        << QByteArray() << 2 << QStringLiteral("--comment : le caractère « € » ne s'écrit pas en Latin-1");
    const QStringList toImage{QStringLiteral("to-image"), QStringLiteral("two.bin"), QStringLiteral("-o"),
                              QStringLiteral("out.bin")};
    QTest::newRow("bad background") << toImage + QStringList{QStringLiteral("--background"),
                                                             QStringLiteral("0x1234")}
                                    << QByteArray() << 2
                                    << QStringLiteral("--background : couleur « 0x1234 » incorrecte");
    QTest::newRow("unknown format") << toImage +
                                           QStringList{QStringLiteral("--format"), QStringLiteral("gif")}
                                    << QByteArray() << 2
                                    << QStringLiteral("--format : format « gif » inconnu");
    QTest::newRow("--frame with --all")
        << toImage + QStringList{QStringLiteral("--all"), QStringLiteral("--frame"), QStringLiteral("1")}
        << QByteArray() << 2 << QStringLiteral("--frame et --all ne vont pas ensemble");
    QTest::newRow("--all to standard output")
        << QStringList{QStringLiteral("to-image"), QStringLiteral("two.bin"), QStringLiteral("--all"),
                       QStringLiteral("-o"), QStringLiteral("-")}
        << QByteArray() << 2 << QStringLiteral("--all écrit un fichier par trame");
    QTest::newRow("--all into a folder's name")
        << QStringList{QStringLiteral("to-image"), QStringLiteral("two.bin"), QStringLiteral("--all"),
                       QStringLiteral("-o"), QStringLiteral("sub/")}
        << QByteArray() << 2 << QStringLiteral("-output : « sub/ » ne nomme aucun fichier");
    // An empty argument is a value that was given, so the complaint is about the name and not
    // about a missing value.
    QTest::newRow("empty output name")
        << QStringList{QStringLiteral("to-bin"), QStringLiteral("bw0.png"), QStringLiteral("-o"), QString()}
        << QByteArray() << 2 << QStringLiteral("--output : «  » ne nomme aucun fichier");
    // Standard input can be read to its end only once, so a second "-" would find nothing. This is
    // refused from the arguments alone, before anything is read.
    QTest::newRow("standard input twice")
        << QStringList{QStringLiteral("to-bin"), QStringLiteral("-"), QStringLiteral("-"),
                       QStringLiteral("-o"), QStringLiteral("out.bin")}
        << QByteArray() << 2 << QStringLiteral("l'entrée standard « - » ne se lit qu'une fois");

    // Preparation options, show and pattern.
    const auto option = [&](const QString &name, const QString &value) {
        return toBin(QStringLiteral("doubled.png")) + QStringList{name, value};
    };
    const auto badValue = [](const char *name, const char *value) {
        return QStringLiteral("%1 : valeur « %2 » incorrecte").arg(QLatin1String(name), QLatin1String(value));
    };
    QTest::newRow("--size huge") << option(QStringLiteral("--size"), QStringLiteral("huge")) << QByteArray()
                                 << 2 << badValue("--size", "huge");
    QTest::newRow("--dither random") << option(QStringLiteral("--dither"), QStringLiteral("random"))
                                     << QByteArray() << 2 << badValue("--dither", "random");
    QTest::newRow("--rotate 45") << option(QStringLiteral("--rotate"), QStringLiteral("45")) << QByteArray()
                                 << 2 << badValue("--rotate", "45");
    QTest::newRow("--flip diagonal") << option(QStringLiteral("--flip"), QStringLiteral("diagonal"))
                                     << QByteArray() << 2 << badValue("--flip", "diagonal");
    QTest::newRow("--threshold with a dithering")
        << option(QStringLiteral("--dither"), QStringLiteral("atkinson")) +
               QStringList{QStringLiteral("--threshold"), QStringLiteral("80")}
        << QByteArray() << 2 << QStringLiteral("--threshold ne s'emploie qu'avec --dither none");
    QTest::newRow("--levels manual") << option(QStringLiteral("--levels"), QStringLiteral("manual"))
                                     << QByteArray() << 2 << badValue("--levels", "manual");
    QTest::newRow("--brightness 101") << option(QStringLiteral("--brightness"), QStringLiteral("101"))
                                      << QByteArray() << 2 << badValue("--brightness", "101");
    QTest::newRow("--contrast -101") << option(QStringLiteral("--contrast"), QStringLiteral("-101"))
                                     << QByteArray() << 2 << badValue("--contrast", "-101");
    // toBinPreparesAnyPicture takes gamma at 0.2 and at 5, the ends of the range; 0.1 and 5.5 lie
    // outside it. "nan" has its own row because it converts to a number for which both "below the
    // least" and "above the most" are false.
    QTest::newRow("--gamma 0.1") << option(QStringLiteral("--gamma"), QStringLiteral("0.1")) << QByteArray()
                                 << 2 << badValue("--gamma", "0.1");
    QTest::newRow("--gamma 5.5") << option(QStringLiteral("--gamma"), QStringLiteral("5.5")) << QByteArray()
                                 << 2 << badValue("--gamma", "5.5");
    QTest::newRow("--gamma nan") << option(QStringLiteral("--gamma"), QStringLiteral("nan")) << QByteArray()
                                 << 2 << badValue("--gamma", "nan");
    QTest::newRow("doubled picture, exact size") << toBin(QStringLiteral("doubled.png")) << QByteArray() << 1
                                                 << QStringLiteral("doubled.png : ") + ofSize(244, 64);
    QTest::newRow("dithered picture of the wrong size")
        << option(QStringLiteral("--dither"), QStringLiteral("bayer8")) << QByteArray() << 1
        << QStringLiteral("doubled.png : ") + ofSize(244, 64);
    // Turned and kept at its size, a picture is judged by its header's size as turned.
    QTest::newRow("turned picture of the wrong size")
        << option(QStringLiteral("--rotate"), QStringLiteral("90")) << QByteArray() << 1
        << QStringLiteral("doubled.png : ") + ofSize(64, 244);
    // Starts from the arguments for doubled.png and exchanges the name, the one argument that
    // contains it, so this row runs with --size fit on the cut JPEG.
    QTest::newRow("cut JPEG") << option(QStringLiteral("--size"), QStringLiteral("fit"))
                                     .replaceInStrings(QStringLiteral("doubled.png"),
                                                       QStringLiteral("cut.jpg"))
                              << QByteArray() << 1
                              << QStringLiteral("cut.jpg : données de l'image incomplètes ou illisibles");
    const QStringList show{QStringLiteral("show"), QStringLiteral("two.bin")};
    QTest::newRow("show --frame --all")
        << show + QStringList{QStringLiteral("--frame"), QStringLiteral("1"), QStringLiteral("--all")}
        << QByteArray() << 2 << QStringLiteral("--frame et --all s'excluent");
    QTest::newRow("show frames with a dithering")
        << show + QStringList{QStringLiteral("--dither"), QStringLiteral("bayer4")} << QByteArray() << 2
        << QStringLiteral("les options de préparation ne s'appliquent qu'à une image");
    // Every preparation option is refused on frames, not only the dithering.
    for (const QStringList &preparation : {QStringList{QStringLiteral("--size"), QStringLiteral("fit")},
                                           QStringList{QStringLiteral("--rotate"), QStringLiteral("90")},
                                           QStringList{QStringLiteral("--flip"), QStringLiteral("vertical")},
                                           QStringList{QStringLiteral("--threshold"), QStringLiteral("80")},
                                           QStringList{QStringLiteral("--invert")}})
        QTest::addRow("show frames with %s", qPrintable(preparation.constFirst()))
            << show + preparation << QByteArray() << 2
            << QStringLiteral("les options de préparation ne s'appliquent qu'à une image");
    QTest::newRow("show frame 2 of 2") << show + QStringList{QStringLiteral("--frame"), QStringLiteral("2")}
                                       << QByteArray() << 1 << QStringLiteral("two.bin : pas de trame 2");
    QTest::newRow("unknown pattern") << QStringList{QStringLiteral("pattern"), QStringLiteral("stripes"),
                                                    QStringLiteral("-o"), QStringLiteral("out.bin")}
                                     << QByteArray() << 2 << QStringLiteral("motif « stripes » inconnu");
    QTest::newRow("pattern without -o")
        << QStringList{QStringLiteral("pattern"), QStringLiteral("walk")} << QByteArray() << 2
        << QStringLiteral("l'option --output est obligatoire");
}

void TestCommandLine::badInputChangesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, message);

    // Taken just before the run and compared after it. Since earlier rows and tests may have added
    // files to the shared folder, only a difference made by this run counts.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    const Run result = run(arguments, input);
    QCOMPARE(result.exitCode, status);
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(err.contains(message), qPrintable(err));
    // Refused input gets one line, the program's own: no decoder's message in another language.
    if (status == 1)
        QVERIFY2(err.startsWith(QLatin1String("ombrix-convert : ")) && err.count(QLatin1Char('\n')) == 1,
                 qPrintable(err));
    // A refused command must leave nothing on standard output either, where a script might already
    // be reading.
    QVERIFY(result.out.isEmpty());
    QCOMPARE(readAll(path(QStringLiteral("out.bin"))), sentinel);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), filesBefore);
}

void TestCommandLine::failedWritesAreReported_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("into a missing folder")
        << QStringList{QStringLiteral("to-bin"), QStringLiteral("bw0.png"), QStringLiteral("-o"),
                       QStringLiteral("no/such/out.bin")}
        << QStringLiteral("no/such/out.bin : Erreur fichier !");
    QTest::newRow("onto a folder") << QStringList{QStringLiteral("from-text"), QStringLiteral("c.txt"),
                                                  QStringLiteral("-o"), QStringLiteral(".")}
                                   << QStringLiteral(". : Erreur fichier !");
    // With several files to write, the command must stop at the first one, so the message names
    // frame-00.
    QTest::newRow("every frame into a missing folder")
        << QStringList{QStringLiteral("to-image"), QStringLiteral("two.bin"), QStringLiteral("--all"),
                       QStringLiteral("-o"), QStringLiteral("no/such/frame.bmp")}
        << QStringLiteral("no/such/frame-00.bmp : Erreur fichier !");
}

void TestCommandLine::failedWritesAreReported()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // The names must be the same after the failure: no temporary file left in the folder and no
    // missing folder made up as a file.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(QString::fromUtf8(result.err).contains(message), result.err.constData());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), filesBefore);
}

void TestCommandLine::fullStandardOutputIsReported()
{
    // Linux offers /dev/full, a device that refuses each write for lack of room, so a full output
    // can be had without filling a disk.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    const Run result = runConvert(dir.path(), {QStringLiteral("export"), QStringLiteral("two.bin")}, {},
                                  QStringLiteral("/dev/full"));
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(QString::fromUtf8(result.err).contains(QStringLiteral("sortie standard : Erreur fichier !")),
             result.err.constData());
}

void TestCommandLine::helpIntoAFailedOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("closed");
    for (const bool closed : {false, true})
        for (const QStringList &arguments :
             {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("--version")},
              QStringList{QStringLiteral("to-bin"), QStringLiteral("--help")}})
            QTest::addRow("%s into a %s output", qPrintable(arguments.join(QLatin1Char(' '))),
                          closed ? "closed" : "full")
                << arguments << closed;
}

// Help that could not be written is a failure, as any other output.
void TestCommandLine::helpIntoAFailedOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, closed);
    if (!closed && !QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    // An output can fail in two ways: closed before the program starts, so that there is nothing
    // to write to, or open but without room. The modifier closes the child's descriptor only; the
    // test's own output is not touched.
    const Run result = closed ? runConvert(dir.path(), arguments, {}, {}, [] { close(STDOUT_FILENO); })
                              : runConvert(dir.path(), arguments, {}, QStringLiteral("/dev/full"));
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("sortie standard : Erreur fichier !"), result.err.constData());
}

void TestCommandLine::fullDiskKeepsTheOldOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("fullFileSystem"); // else a file size limit
    const QString out = QStringLiteral("out.bin");
    const QString o = QStringLiteral("-o");
    // Inputs are named by their full path because the command runs in another folder, the one
    // whose room is limited, while out.bin is relative and falls into that folder. Each of the
    // outputs is at least 488 bytes long, over the limit of 256; the 33 pictures make 33 x 488 =
    // 16104 bytes.
    const QStringList commands[] = {
        QStringList{QStringLiteral("to-bin")} + QStringList(33, path(QStringLiteral("bw0.png"))) +
            QStringList{o, out},
        {QStringLiteral("from-text"), path(QStringLiteral("c.txt")), o, out},
        {QStringLiteral("export"), path(QStringLiteral("two.bin")), o, out},
        {QStringLiteral("to-image"), path(QStringLiteral("two.bin")), o, out},
        {QStringLiteral("to-image"), path(QStringLiteral("two.bin")), QStringLiteral("--all"), o, out},
    };
    for (const bool fullFileSystem : {false, true})
        for (const QStringList &command : commands)
            QTest::addRow("%s%s, %s", qPrintable(command.constFirst()),
                          command.contains(QStringLiteral("--all")) ? " --all" : "",
                          fullFileSystem ? "full file system" : "file size limit")
                << command << fullFileSystem;
}

// A write that fails for want of room fails the command with the system's reason, and leaves
// the old output whole and no new file: not even one of several.
void TestCommandLine::fullDiskKeepsTheOldOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, fullFileSystem);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // Created in each row, also in those that use the file size limit: there it is simply not
    // used, whether or not the mount succeeded.
    FullDisk disk;
    if (fullFileSystem && !disk.isMounted())
        QSKIP("mounting a small file system needs root");
    const QString folder = fullFileSystem ? disk.path() : scratch.path();
    // Must come before fill(), as afterwards not a byte more would fit and there would be no old
    // output to protect.
    writeAll(folder + QStringLiteral("/out.bin"), sentinel);
    if (fullFileSystem)
        disk.fill();
    // Hidden files are listed too, so that a temporary file left behind under a name with a
    // leading dot counts as a difference.
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    // For the full file system the modifier is null, which gives an empty function that runConvert
    // does not install: there the disk, not a limit, makes the write fail.
    const Run result = runConvert(folder, arguments, {}, {}, fullFileSystem ? nullptr : limitFileSize);
    QCOMPARE(result.exitCode, 1);
    // "Unknown error" is the text Qt gives when no reason was recorded, so its absence shows that
    // the system's own reason reached the message.
    QVERIFY2(result.err.contains("Erreur fichier !") && !result.err.contains("Unknown error"),
             result.err.constData());
    QCOMPARE(readAll(folder + QStringLiteral("/out.bin")), sentinel);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), filesBefore);
}

void TestCommandLine::devicesAndPipesAreWrittenInto_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("character device") << QStringLiteral("device");
    QTest::newRow("/dev/stdout") << QStringLiteral("stdout");
}

// An output that is no regular file is written into, as a shell's redirection would, and stays
// what it was.
void TestCommandLine::devicesAndPipesAreWrittenInto()
{
    QFETCH(QString, kind);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QString node = scratch.filePath(QStringLiteral("node"));
    const QByteArray name = QFile::encodeName(node);
    // Stays -1 unless the row makes a FIFO, and so tells the checks at the end whether there is
    // something to read and close.
    int reader = -1;
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(name.constData(), 0600), 0);
        // Opening a FIFO for writing waits until someone has it open for reading, so the reader
        // has to be there before the program runs. Without waiting, this open returns at once
        // although nobody writes yet. The 488 bytes fit into the pipe's buffer, so the program can
        // finish before they are read.
        reader = open(name.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
    } else if (kind == QLatin1String("device")) {
        if (mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) // a copy of /dev/null
            QSKIP("making a device needs root");
    } else {
        node = QStringLiteral("/dev/stdout");
    }
    // The kind and permissions of the node and its device number are noted before and after. A
    // program that wrote a temporary file and renamed it over the node would leave a regular file
    // there, and the comparison would fail.
    struct stat before {};
    QCOMPARE(stat(QFile::encodeName(node).constData(), &before), 0);

    const Run result = run({QStringLiteral("to-bin"), QStringLiteral("bw0.png"), QStringLiteral("-o"), node});
    QCOMPARE(result.exitCode, 0);
    struct stat after {};
    QCOMPARE(stat(QFile::encodeName(node).constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_rdev, before.st_rdev);
    if (reader >= 0) {
        // Room for two frames, so that output longer than the one frame expected is seen in the
        // length and not cut off to the right size.
        QByteArray received(2 * Bytes, '\0');
        const ssize_t length = read(reader, received.data(), received.size());
        close(reader);
        QCOMPARE(length, ssize_t(Bytes));
    } else if (kind == QLatin1String("stdout")) {
        QCOMPARE(result.out.size(), Bytes);
    }
}

// Root follows no link that another user planted in a shared folder such as /tmp.
void TestCommandLine::plantedLinkIsNotFollowed()
{
    if (geteuid() != 0)
        QSKIP("planting a link as another user needs root");
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    // Open to every user and with the sticky bit set, the permissions of /tmp.
    QCOMPARE(chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QString target = shared.filePath(QStringLiteral("target"));
    writeAll(target, sentinel);
    const QString link = shared.filePath(QStringLiteral("out.bin"));
    QVERIFY(QFile::link(target, link));
    // Changes the owner of the link itself; chown would follow it and change the target instead.
    // The link now belongs to a user other than root, who runs the program.
    QCOMPARE(lchown(QFile::encodeName(link).constData(), 4321, 4321), 0);

    const Run result = run({QStringLiteral("to-bin"), QStringLiteral("bw0.png"), QStringLiteral("-o"), link});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(QString::fromUtf8(result.err).contains(QStringLiteral("lien symbolique")),
             result.err.constData());
    // Both ends are checked: the file the link points to keeps its content, and the link has not
    // been replaced by a new output.
    QCOMPARE(readAll(target), sentinel);
    QVERIFY(QFileInfo(link).isSymLink());
}

void TestCommandLine::namesThatAreNotUtf8_data()
{
    QTest::addColumn<QByteArray>("arguments"); // as the shell gets them
    QTest::newRow("input") << QByteArray("to-bin 'caf\xE9.png' -o out.bin");
    QTest::newRow("output") << QByteArray("to-bin bw0.png -o 'caf\xE9.bin'");
}

// A name that is not UTF-8 is refused before anything is written, never taken for another one.
void TestCommandLine::namesThatAreNotUtf8()
{
    QFETCH(QByteArray, arguments);
    // Arguments reach a program as text: a shell script gives it the bytes themselves.
    QTemporaryDir scripts;
    QVERIFY(scripts.isValid());
    const QString script = scripts.filePath(QStringLiteral("run.sh"));
    // The script runs the program, its first argument, with the arguments of the row written into
    // it as raw bytes. exec makes the program take the shell's place, so the exit code is its own.
    writeAll(script, "exec \"$1\" " + arguments + '\n');
    // The byte 0xE9 followed by a full stop is not valid UTF-8, so this name cannot be held in a
    // QString without change. The file is therefore created and removed with system calls on its
    // bytes. It is a good picture, so the name is the one reason left to refuse it.
    const QByteArray latin1Picture = QFile::encodeName(dir.path()) + "/caf\xE9.png";
    const int picture = open(latin1Picture.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(picture >= 0);
    const QByteArray pictureBytes = readAll(path(QStringLiteral("bw0.png")));
    QCOMPARE(write(picture, pictureBytes.constData(), pictureBytes.size()), ssize_t(pictureBytes.size()));
    close(picture);
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files, QDir::Name);

    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral("sh"), {script, QStringLiteral(OMBRIX_CONVERT)});
    QVERIFY(process.waitForStarted());
    // Shares only the waiting with runConvert: the process is started here because runConvert
    // takes its arguments as text.
    const Run result = finished(process, {});
    unlink(latin1Picture.constData());
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(QString::fromUtf8(result.err).contains(QStringLiteral("n'est pas de l'UTF-8")),
             result.err.constData());
    QCOMPARE(readAll(path(QStringLiteral("out.bin"))), sentinel);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), filesBefore);
}

void TestCommandLine::toBinPreparesAnyPicture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");

    const auto toBin = [](const QString &picture, const QStringList &options) {
        return QStringList{QStringLiteral("to-bin"), picture, QStringLiteral("-o"),
                           QStringLiteral("out.bin")} +
               options;
    };
    const QStringList fit{QStringLiteral("--size"), QStringLiteral("fit")};
    QTest::newRow("244 x 64 of 2 x 2 blocks, fitted")
        << toBin(QStringLiteral("doubled.png"), fit) << bytesOf(imageToFrame(blackAndWhite(0)));
    // Both pictures of the animation have to be brought to the display's size, and in their order.
    QTest::newRow("every GIF frame fitted")
        << toBin(QStringLiteral("doubled.gif"), fit)
        << bytesOf(imageToFrame(blackAndWhite(1))) + bytesOf(imageToFrame(blackAndWhite(2)));
    // Turned or flipped at the display's size, an animation is shown over white as without options.
    for (const QStringList &turn :
         {QStringList(), QStringList{QStringLiteral("--rotate"), QStringLiteral("180")},
          QStringList{QStringLiteral("--flip"), QStringLiteral("horizontal")}})
        QTest::newRow(qPrintable(QStringLiteral("GIF transparent black, %1").arg(turn.join(' '))))
            << toBin(QStringLiteral("clearblack.gif"), turn) << bytesOf(Frame());
    QTest::newRow("JPEG of 122 x 32")
        << toBin(QStringLiteral("display.jpg"), {}) << bytesOf(imageToFrame(blackThenWhite(Width, Height)));
    // Files exactly at the size limits are read.
    QTest::newRow("PNG of exactly 4 MiB")
        << toBin(QStringLiteral("ramp4mib.png"), {}) << bytesOf(imageToFrame(greyRamp()));
    QTest::newRow("PNG of exactly 32 MiB, turned half a turn")
        << toBin(QStringLiteral("ramp32mib.png"), {QStringLiteral("--rotate"), QStringLiteral("180")})
        << bytesOf(imageToFrame(greyRamp().mirrored(true, true)));
    // turned.jpg is 32 x 122 with its corner x < 16, y < 64 black. Turned a quarter anticlockwise,
    // pixel (x, y) goes to (y, 31 - x): the corner to columns 0 to 63, rows 16 to 31, which the
    // vertical flip then takes to rows 0 to 15. Flipped first, it would end in columns 58 to 121.
    QTest::newRow("JPEG turned back")
        << toBin(QStringLiteral("turned.jpg"), {QStringLiteral("--rotate"), QStringLiteral("270"),
                                                QStringLiteral("--flip"), QStringLiteral("vertical")})
        << bytesOf(litArea(QRect(0, 0, 64, 16)));
    // A quarter clockwise, (x, y) goes to (121 - y, x): columns 58 to 121, rows 0 to 15; the
    // horizontal flip then takes the corner to columns 0 to 63.
    QTest::newRow("JPEG turned a quarter clockwise, flipped horizontally")
        << toBin(QStringLiteral("turned.jpg"), {QStringLiteral("--rotate"), QStringLiteral("90"),
                                                QStringLiteral("--flip"), QStringLiteral("horizontal")})
        << bytesOf(litArea(QRect(0, 0, 64, 16)));
    // Both flips make half a turn more: three quarters in all, the corner in rows 16 to 31.
    QTest::newRow("JPEG turned a quarter clockwise, flipped both ways")
        << toBin(QStringLiteral("turned.jpg"),
                 {QStringLiteral("--rotate"), QStringLiteral("90"), QStringLiteral("--flip"),
                  QStringLiteral("horizontal"), QStringLiteral("--flip"), QStringLiteral("vertical")})
        << bytesOf(litArea(QRect(0, 16, 64, 16)));

    // The expected frame comes from prepareFrame with the settings that the options should lead
    // to, so this row checks how the options are read. The row after it compares with stored rows
    // instead, and so checks the dithering itself.
    Preparation dithered;
    dithered.size = SizeMode::Fill;
    dithered.dithering = Dithering::FloydSteinberg;
    dithered.invert = true;
    Frame expected;
    QCOMPARE(prepareFrame(greyRamp(), dithered, &expected), PreparationError::None);
    QTest::newRow("fill, floyd-steinberg, invert")
        << toBin(QStringLiteral("ramp.png"), {QStringLiteral("--size=fill"), QStringLiteral("--dither"),
                                              QStringLiteral("floyd-steinberg"), QStringLiteral("--invert")})
        << bytesOf(expected);
    QTest::newRow("ramp of 2 x 2 blocks filled, atkinson, invert")
        << toBin(QStringLiteral("ramp2x.png"),
                 {QStringLiteral("--size"), QStringLiteral("fill"), QStringLiteral("--dither"),
                  QStringLiteral("atkinson"), QStringLiteral("--invert")})
        << bytesOf(inverted(frameOfRows(storedFrameRows(QStringLiteral("atkinson-ramp.txt")))));

    // Tone adjustments, each read back as the plain threshold it amounts to on the ramp's greys g:
    // g + 51 < 128 for g < 77; 128 + 3 (g - 128) < 44 for g < 100; 255 sqrt(g / 255) < 128 for
    // g <= 64.
    QTest::newRow("brightness 20") << toBin(QStringLiteral("ramp.png"),
                                            {QStringLiteral("--brightness"), QStringLiteral("20"),
                                             QStringLiteral("--threshold"), QStringLiteral("128")})
                                   << bytesOf(imageToFrame(greyRamp(), 77));
    QTest::newRow("contrast 50") << toBin(QStringLiteral("ramp.png"),
                                          {QStringLiteral("--contrast=50"), QStringLiteral("--threshold=44")})
                                 << bytesOf(imageToFrame(greyRamp(), 100));
    QTest::newRow("gamma 2") << toBin(QStringLiteral("ramp.bmp"),
                                      {QStringLiteral("--gamma"), QStringLiteral("2"),
                                       QStringLiteral("--threshold"), QStringLiteral("128")})
                             << bytesOf(imageToFrame(greyRamp(), 65));
    // The middle grey is on the light side of the hardest contrast: nothing lit. At the display's
    // size, so that no resizing brings its greys a hair off 128.
    QImage middleGrey(Width, Height, QImage::Format_RGB32);
    middleGrey.fill(qRgb(128, 128, 128));
    QVERIFY(middleGrey.save(path(QStringLiteral("grey128.png")), "PNG"));
    QTest::newRow("contrast 100, the middle grey")
        << toBin(QStringLiteral("grey128.png"), {QStringLiteral("--contrast"), QStringLiteral("100")})
        << bytesOf(Frame());
    // Each tone option at the last value it takes. Brightness 100 makes every grey white,
    // -100 black; contrast -100 makes every grey the middle one, 128.
    Frame allLit;
    // Each bit set is a lit pixel, so this is the frame of a picture that is black throughout.
    allLit.bytes.fill(0xFF);
    QTest::newRow("brightness 100") << toBin(QStringLiteral("ramp.png"), {QStringLiteral("--brightness=100")})
                                    << bytesOf(Frame());
    QTest::newRow("brightness -100") << toBin(QStringLiteral("ramp.png"),
                                              {QStringLiteral("--brightness=-100")})
                                     << bytesOf(allLit);
    QTest::newRow("contrast -100, under 129")
        << toBin(QStringLiteral("ramp.png"),
                 {QStringLiteral("--contrast=-100"), QStringLiteral("--threshold=129")})
        << bytesOf(allLit);
    // 255 (g / 255)^(1/5) < 100 for g <= 2 (96.7; 104.9 at 3); 255 (g / 255)^5 < 100 for g <= 211
    // (98.9; 101.3 at 212).
    QTest::newRow("gamma 5") << toBin(QStringLiteral("ramp.png"),
                                      {QStringLiteral("--gamma=5"), QStringLiteral("--threshold=100")})
                             << bytesOf(imageToFrame(greyRamp(), 3));
    QTest::newRow("gamma 0.2") << toBin(QStringLiteral("ramp.png"),
                                        {QStringLiteral("--gamma=0.2"), QStringLiteral("--threshold=100")})
                               << bytesOf(imageToFrame(greyRamp(), 212));
    Preparation levelled;
    levelled.size = SizeMode::Fit;
    levelled.dithering = Dithering::Atkinson;
    levelled.tone.autoLevels = true;
    levelled.tone.gamma = 0.5;
    // Writes over the frame used for the earlier row. That row is not affected, since bytesOf
    // copied the bytes when it was added.
    QCOMPARE(prepareFrame(greyRamp(), levelled, &expected), PreparationError::None);
    QTest::newRow("levels auto, gamma 0.5, fit, atkinson")
        << toBin(QStringLiteral("ramp.png"),
                 {QStringLiteral("--levels"), QStringLiteral("auto"), QStringLiteral("--gamma=0.5"),
                  QStringLiteral("--size=fit"), QStringLiteral("--dither=atkinson")})
        << bytesOf(expected);
}

void TestCommandLine::toBinPreparesAnyPicture()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);

    const Run result = run(arguments);
    // The program's own message is shown on failure, which tells more than the two exit codes
    // would.
    QVERIFY2(result.exitCode == 0, result.err.constData());
    QCOMPARE(readAll(path(QStringLiteral("out.bin"))), expected);
}

void TestCommandLine::showDrawsAndWritesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");

    const QList<Frame> two{patternFrame(0), patternFrame(1)};
    QTest::newRow("frame 0") << QStringList{QStringLiteral("show"), QStringLiteral("two.bin")}
                             << shown(two, {0}, PreviewCharacters::Unicode);
    QTest::newRow("every frame in ASCII") << QStringList{QStringLiteral("show"), QStringLiteral("two.bin"),
                                                         QStringLiteral("--all"), QStringLiteral("--ascii")}
                                          << shown(two, {0, 1}, PreviewCharacters::Ascii);
    QTest::newRow("frame 1 from standard input")
        << QStringList{QStringLiteral("show"), QStringLiteral("-"), QStringLiteral("--frame"),
                       QStringLiteral("1"), QStringLiteral("--ascii")}
        << shown(two, {1}, PreviewCharacters::Ascii);
    QTest::newRow("a GIF fitted, as to-bin would write it")
        << QStringList{QStringLiteral("show"), QStringLiteral("doubled.gif"), QStringLiteral("--all"),
                       QStringLiteral("--size"), QStringLiteral("fit")}
        << shown({imageToFrame(blackAndWhite(1)), imageToFrame(blackAndWhite(2))}, {0, 1},
                 PreviewCharacters::Unicode);
    // Choosing a frame does not renumber it: the rule must still say frame 1 of 2, although a
    // single frame is drawn.
    QTest::newRow("frames chosen, with their own numbers")
        << QStringList{QStringLiteral("show"), QStringLiteral("two.bin"), QStringLiteral("--frames"),
                       QStringLiteral("1-"), QStringLiteral("--ascii")}
        << shown(two, {1}, PreviewCharacters::Ascii);
    QTest::newRow("compact") << QStringList{QStringLiteral("show"), QStringLiteral("two.bin"),
                                            QStringLiteral("--all"), QStringLiteral("--compact")}
                             << shown(two, {0, 1}, PreviewCharacters::Quadrants);
    QTest::newRow("a ramp of 2 x 2 blocks stretched, floyd-steinberg")
        << QStringList{QStringLiteral("show"),     QStringLiteral("ramp2x.png"),
                       QStringLiteral("--size"),   QStringLiteral("stretch"),
                       QStringLiteral("--dither"), QStringLiteral("floyd-steinberg"),
                       QStringLiteral("--ascii")}
        << shown({frameOfRows(storedFrameRows(QStringLiteral("floyd-steinberg-ramp.txt")))}, {0},
                 PreviewCharacters::Ascii);
    QTest::newRow("a .bin whose first bytes read \"BM\"")
        << QStringList{QStringLiteral("show"), QStringLiteral("bm.bin")}
        << shown({framePrefixedBM()}, {0}, PreviewCharacters::Unicode);
}

void TestCommandLine::showDrawsAndWritesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);

    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // two.bin is offered on standard input in each row, but only the row that names "-" reads it;
    // the others must come out the same whatever waits there.
    const Run result = run(arguments, readAll(path(QStringLiteral("two.bin"))));
    QVERIFY2(result.exitCode == 0, result.err.constData());
    // Compared as text and not as bytes, so that a difference in the block characters is readable
    // in the report.
    QCOMPARE(QString::fromUtf8(result.out), QString::fromUtf8(expected));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), filesBefore);
}

void TestCommandLine::showFitsTheTerminal_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<PreviewCharacters>("characters");

    // A frame is 122 columns wide, or 61 in quadrants, which pair two pixels in a character. 122
    // columns are just enough for the wide drawing and 121 are not. The options --full and --ascii
    // keep the wide form even where it does not fit.
    QTest::newRow("80 columns: compact") << 80 << QStringList() << PreviewCharacters::Quadrants;
    QTest::newRow("80 columns, --full")
        << 80 << QStringList{QStringLiteral("--full")} << PreviewCharacters::Unicode;
    QTest::newRow("80 columns, --ascii")
        << 80 << QStringList{QStringLiteral("--ascii")} << PreviewCharacters::Ascii;
    QTest::newRow("121 columns, one short: compact") << 121 << QStringList() << PreviewCharacters::Quadrants;
    QTest::newRow("122 columns") << 122 << QStringList() << PreviewCharacters::Unicode;
}

// Into a terminal narrower than a frame, show draws compact unless told otherwise.
void TestCommandLine::showFitsTheTerminal()
{
    QFETCH(int, columns);
    QFETCH(QStringList, options);
    QFETCH(PreviewCharacters, characters);
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        QSKIP("script(1) (Debian package bsdutils) is not installed");

    // Both frames are drawn, so the choice of characters has to hold for each of them and for the
    // rules between.
    const Run result = runInTerminal(
        dir.path(), columns,
        QStringList{QStringLiteral("show"), QStringLiteral("two.bin"), QStringLiteral("--all")} + options);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, shown({patternFrame(0), patternFrame(1)}, {0, 1}, characters));
}

// --play draws each frame over the one before, the cursor hidden meanwhile and shown after;
// into a pipe it is refused, since nothing could be drawn in place.
void TestCommandLine::showPlaysInPlace()
{
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        QSKIP("script(1) (Debian package bsdutils) is not installed");
    // 200 columns leave room for the 122 of a drawing, so no line wraps and the count of lines to
    // go back up stays right. At 100 frames a second the playback ends at once.
    const Run result =
        runInTerminal(dir.path(), 200,
                      {QStringLiteral("show"), QStringLiteral("two.bin"), QStringLiteral("--play"),
                       QStringLiteral("--fps"), QStringLiteral("100"), QStringLiteral("--ascii")});
    QCOMPARE(result.exitCode, 0);
    const QByteArray one = shown({patternFrame(0), patternFrame(1)}, {0}, PreviewCharacters::Ascii);
    const QByteArray two = shown({patternFrame(0), patternFrame(1)}, {1}, PreviewCharacters::Ascii);
    // 18 lines a drawing: the header, 16 of pixels, the closing rule.
    QCOMPARE(result.out, "\x1b[?25l" + one + "\x1b[18A\r" + two + "\x1b[?25h");

    // run connects standard output to a pipe, so this is the case without a terminal. It counts as
    // a usage error, status 2.
    const Run piped = run({QStringLiteral("show"), QStringLiteral("two.bin"), QStringLiteral("--play")});
    QCOMPARE(piped.exitCode, 2);
    QVERIFY(piped.err.contains("--play ne s'emploie que dans un terminal"));
}

void TestCommandLine::showPlaysForTheDelays_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("delaysMs"); // how long each frame but the last shows

    // 1.2 s, then a picture without a delay, which shows for a tenth of a second.
    QList<GifWriter::Picture> pictures{rowLit(0), rowLit(1), rowLit(2)};
    // Delays are in hundredths of a second: 120 is 1200 ms. The third picture's time is not
    // measured, since no header follows it, so a row lists two values for three frames.
    pictures[0].delayHundredths = 120;
    pictures[1].delayHundredths = -1;
    writeAll(path(QStringLiteral("play.gif")), GifWriter::gifFile(Width, Height, pictures));

    QTest::newRow("the GIF's delays") << QStringList() << QList<int>{1200, 100};
    QTest::newRow("the GIF's delays, streamed under --size")
        << QStringList{QStringLiteral("--size"), QStringLiteral("fit")} << QList<int>{1200, 100};
    // Four frames a second make 250 ms each, for the slow picture as for the one without a delay:
    // the option replaces the file's delays altogether.
    QTest::newRow("--fps over the GIF's delays")
        << QStringList{QStringLiteral("--fps"), QStringLiteral("4")} << QList<int>{250, 250};
}

// How long each frame stays on screen, measured in a terminal. The margins are wide, so that a
// loaded machine passes: at least half the delay, and less than a second more than it.
void TestCommandLine::showPlaysForTheDelays()
{
    QFETCH(QStringList, options);
    QFETCH(QList<int>, delaysMs);
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        QSKIP("python3 is not installed");

    const QList<int> gaps =
        frameGapsInTerminal(dir.path(), QStringList{QStringLiteral("show"), QStringLiteral("play.gif"),
                                                    QStringLiteral("--play"), QStringLiteral("--ascii")} +
                                            options);
    // Also catches a playback that could not run, for which the list is empty: without this check
    // the loop would have nothing to compare and the test would pass.
    QCOMPARE(gaps.size(), delaysMs.size());
    for (int i = 0; i < gaps.size(); ++i) {
        const QByteArray shown = QByteArray::number(gaps.at(i)) + " ms";
        // For 1200 ms the measure may lie from 600 to 2199 ms, for 100 ms from 50 to 1099. The
        // lower bound is enough to tell 1200 from 100, which is what using the wrong delay would
        // give.
        QVERIFY2(gaps.at(i) >= delaysMs.at(i) / 2, shown);
        QVERIFY2(gaps.at(i) < delaysMs.at(i) + 1000, shown);
    }
}

void TestCommandLine::patternWritesTestFrames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TestPattern>("pattern");

    // Pairs each name the command accepts with the pattern it must draw; a pattern added to the
    // program needs its row here to be covered.
    QTest::newRow("bytes") << QStringLiteral("bytes") << TestPattern::Bytes;
    QTest::newRow("halves") << QStringLiteral("halves") << TestPattern::Halves;
    QTest::newRow("pages") << QStringLiteral("pages") << TestPattern::Pages;
    QTest::newRow("checker") << QStringLiteral("checker") << TestPattern::Checker;
    QTest::newRow("border") << QStringLiteral("border") << TestPattern::Border;
    QTest::newRow("walk") << QStringLiteral("walk") << TestPattern::Walk;
}

void TestCommandLine::patternWritesTestFrames()
{
    QFETCH(QString, kind);
    QFETCH(TestPattern, pattern);

    const Run result =
        run({QStringLiteral("pattern"), kind, QStringLiteral("-o"), QStringLiteral("out.bin")});
    QCOMPARE(result.exitCode, 0);
    // Every frame, with its bytes worked out from the layout rather than by the code that draws them.
    QByteArray expected;
    // A pattern may have several frames, and the file must hold them one after the other with
    // nothing more, as the comparison is with the whole content.
    for (const Frame &frame : expectedPatternFrames(pattern))
        expected += bytesOf(frame);
    QCOMPARE(readAll(path(QStringLiteral("out.bin"))), expected);
}

void TestCommandLine::patternBytesRoundTripsThroughDump()
{
    const Run written =
        run({QStringLiteral("pattern"), QStringLiteral("bytes"), QStringLiteral("-o"), QStringLiteral("-")});
    QCOMPARE(written.exitCode, 0);
    // The output of one command is fed to the next without a file between, so this also shows that
    // the frames survive standard output and standard input as raw bytes.
    const Run dumped = run({QStringLiteral("dump"), QStringLiteral("-")}, written.out);
    QCOMPARE(dumped.exitCode, 0);
    const QList<QByteArray> lines = dumped.out.split('\n');
    // Byte i holds i modulo 256: the first line counts from 00, the one at byte 256 starts again.
    QVERIFY2(lines.first().startsWith("00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F"),
             lines.first().constData());
    QVERIFY2(lines[16].startsWith("00,01,02,03"), lines[16].constData());
    Frame bytes;
    // The pattern is rebuilt from its rule alone: bytes 0 to 255 hold their own number, and the
    // remaining 232 count from 0 up to 231, or 0xE7.
    for (int i = 0; i < Bytes; ++i)
        bytes.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 256);
    QCOMPARE(QString::fromLatin1(dumped.out), hexDump(bytes).mid(1) + QLatin1Char('\n'));
}

// Starts the tests with a core application, without a window system, so they run on a machine
// without a display. The class is declared in a source file and not in a header, so the code that
// moc makes for it has to be included at the end, after the class is complete.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
