// The display libraries' bitmap formats and the XBM and PBM pictures: bytes against pixels worked
// by hand from each library's formula, the texts compiled or run as the libraries' users would,
// the picture files read back by other programs, and damaged pictures refused.
#include "export/bitmapformats.h"
#include "export/bitmaplayouts.h"
#include "export/pbmpicture.h"
#include "frames/picturefile.h"
#include "toolchain.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

using namespace FrameGeometry;

// QTest stores each data cell in a QVariant, so the enums used as columns must be known to Qt's
// meta-type system. The macro specialises a Qt template and therefore has to stand at global
// scope, before the tables that use it and outside the unnamed namespace below.
Q_DECLARE_METATYPE(BitmapLayout)
Q_DECLARE_METATYPE(BitmapFormat)
Q_DECLARE_METATYPE(PictureError)

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The two pixels of the layouts' worked example, the four corners, and the last pixel before a
// row's padding begins in the middle of a byte.
const Pixels Sample = {{70, 10}, {3, 27}, {0, 0}, {121, 0}, {0, 31}, {121, 31}, {120, 5}};

// Starts from a default Frame and only switches pixels on, so the tests rely on a new Frame being
// blank. layoutPlacesEachPixel would show any other state as stray bits.
Frame frameWith(const Pixels &pixels)
{
    // Default construction gives the dark background, and nothing here switches a pixel off.
    Frame frame;
    for (const auto &[x, y] : pixels)
        frame.setLit(x, y, true);
    return frame;
}

// The inverse of frameWith: asks isLit for each position of the Width by Height grid. The result
// is a set, so it compares equal to pixels printed in another order.
Pixels litPixels(const Frame &frame)
{
    Pixels lit;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (frame.isLit(x, y))
                lit.insert({x, y});
    return lit;
}

// A pattern that a mirrored, transposed or shifted reading changes: diagonals and a border.
Frame patternFrame()
{
    // Only the left column and the bottom row are drawn as edges, so a flipped reading moves them.
    // The remainder term scatters pixels over the whole area: at (121, 0) it gives 847, which is
    // 77 * 11, so the top right corner is lit too.
    Frame frame;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            frame.setLit(x, y,
                         x == 0 || y == Height - 1 || x == y || x == 3 * y + 5 || (x * 7 + y * 3) % 11 == 0);
    return frame;
}

// "x y" lines, as the programs of these tests print the lit pixels.
Pixels pixelsPrinted(const QByteArray &output)
{
    // Keeps just the lines of exactly two fields, so a "frame" marker or a longer header line
    // drops out by itself. A two-number header such as "16 2" would be taken for a pixel, which is
    // why callers cut it off first. Fields are not checked as numbers: toInt turns other text into
    // 0.
    Pixels lit;
    for (const QByteArray &line : output.split('\n')) {
        // simplified() trims the ends and joins runs of blanks, so padding cannot create extra
        // fields. An empty line splits into one empty field and is skipped by the size test.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2)
            lit.insert({fields.at(0).toInt(), fields.at(1).toInt()});
    }
    return lit;
}

// Returns the full path, or an empty string when the file cannot be opened or the write comes up
// short; callers test with isEmpty(). Folders are not created, so a name such as lvgl/lvgl.h needs
// its folder made beforehand. The file is closed, and its buffer flushed, when the QFile goes out
// of scope, before any tool reads it.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    QFile file(dir.filePath(name));
    // The order matters: the write is attempted only once the file is open, and a partial write
    // counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return {};
    return file.fileName();
}

// Builds the program "check" in dir from sources, strictly: C sources as C11, a C++ one (.cpp)
// as C++17 through g++, which links them all. 0 on success, output holding what the tools said.
int buildCheck(const QTemporaryDir &dir, const QStringList &sources, QByteArray *output)
{
    // With -Werror any warning in a generated text fails the test, so exports must stay clean
    // under -Wall, -Wextra and -pedantic. The -I. option lets includes such as "lvgl/lvgl.h" be
    // found from the folder the tools run in.
    const QStringList strict{QStringLiteral("-Wall"), QStringLiteral("-Wextra"), QStringLiteral("-pedantic"),
                             QStringLiteral("-Werror"), QStringLiteral("-I.")};
    // Collected in the order of the sources, then handed to the link step together.
    QStringList objects;
    for (const QString &source : sources) {
        const bool cxx = source.endsWith(QStringLiteral(".cpp"));
        // The suffix is added to the whole name, giving logo.c.o or draw.cpp.o, so two sources
        // that differ only by extension would not overwrite each other's object. It is appended
        // before the command is built, because constLast() below names the output.
        objects << source + QStringLiteral(".o");
        const int status = runTool(
            cxx ? QStringLiteral("g++") : QStringLiteral("gcc"),
            strict + QStringList{cxx ? QStringLiteral("-std=c++17") : QStringLiteral("-std=c11"),
                                 QStringLiteral("-c"), source, QStringLiteral("-o"), objects.constLast()},
            dir.path(), output);
        // Stopping at the first failure keeps that compiler's message in output; a further run
        // would replace it.
        if (status != 0)
            return status;
    }
    // Linking through g++ even for pure C brings in the C++ runtime when one of the objects needs
    // it, and does no harm when none does.
    return runTool(QStringLiteral("g++"),
                   objects + QStringList{QStringLiteral("-o"), QStringLiteral("check")}, dir.path(), output);
}

// An absolute path, so the interpreter does not depend on PATH. picturesReadBackElsewhere also
// needs the PIL module to be installed for this one.
const QString Python = QStringLiteral("/usr/bin/python3");

// A stand-in for MicroPython's framebuf, written from its documentation: a module run with it
// prints the lit pixels of each frame buffer it defines.
const char *const FramebufStandIn = R"(MONO_VLSB, MONO_HLSB, MONO_HMSB = 0, 3, 4
class FrameBuffer:
    def __init__(self, buf, width, height, format, stride=None):
        self.buf, self.width, self.height, self.format = buf, width, height, format
        self.stride = width if stride is None else stride
    def pixel(self, x, y):
        if self.format == MONO_VLSB:
            return self.buf[(y >> 3) * self.stride + x] >> (y & 7) & 1
        stride = (self.stride + 7) & ~7
        bit = 7 - (x & 7) if self.format == MONO_HLSB else x & 7
        return self.buf[(x + y * stride) >> 3] >> bit & 1
)";

// The module to load is named by the first argument, and its image may be one buffer or a list of
// them; both are walked as a list. The first line gives width, height, number of buffers and bytes
// in the first buffer. The word "frame" before each buffer holds the only letter f of the output,
// which lets the test split on it.
const char *const FramebufRun = R"(import sys
import framebuf
sys.path.insert(0, '.')
module = __import__(sys.argv[1])
buffers = module.image if isinstance(module.image, list) else [module.image]
print(module.WIDTH, module.HEIGHT, len(buffers), len(buffers[0].buf))
for buffer in buffers:
    print('frame')
    for y in range(module.HEIGHT):
        for x in range(module.WIDTH):
            if buffer.pixel(x, y):
                print(x, y)
)";

// Declarations of LVGL's image descriptors as its documentation gives them, enough to compile
// an export and walk its pixels by the documented formula.
const char *const LvglStandIn = R"(#include <stdint.h>
#define LV_IMG_CF_INDEXED_1BIT 7
#define LV_IMAGE_HEADER_MAGIC 0x19
#define LV_COLOR_FORMAT_I1 0x07
typedef struct {
    struct { uint32_t cf : 5, always_zero : 3, reserved : 2, w : 11, h : 11; } header;
    uint32_t data_size;
    const uint8_t *data;
} lv_img_dsc_t;
typedef struct {
    struct { uint32_t magic : 8, cf : 8, flags : 16; uint32_t w : 16, h : 16; uint32_t stride : 16, reserved_2 : 16; } header;
    uint32_t data_size;
    const uint8_t *data;
} lv_image_dsc_t;
)";

} // namespace

// QTest runs the private slots as tests. A slot ending in _data fills a table first, and the slot
// of the same name without the suffix then runs once for each row, reading it with QFETCH. The
// column names and types in the two must therefore match exactly. Tests that need files make their
// own temporary folder, so rows share nothing and may run alone or in any order.
class FormatsTest : public QObject {
    Q_OBJECT

private slots:
    void layoutPlacesEachPixel_data();
    void layoutPlacesEachPixel();
    void adafruitGfxDrawsThePixels_data();
    void adafruitGfxDrawsThePixels();
    void headersAsWritten_data();
    void headersAsWritten();
    void tablesInFlashOnAvr_data();
    void tablesInFlashOnAvr();
    void lvglDescribesThePixels_data();
    void lvglDescribesThePixels();
    void microPythonBuffersHoldThePixels_data();
    void microPythonBuffersHoldThePixels();
    void picturesReadBackElsewhere();
    void picturesReadBackHere_data();
    void picturesReadBackHere();
    void damagedPicturesRefused_data();
    void damagedPicturesRefused();
    void commandLine();
};

// Each row lights one pixel and names the one byte that may then differ from zero, with its value.
// The numbers are worked from the formulas and not taken from the encoder, so they must not be
// regenerated from its output when a layout changes.
void FormatsTest::layoutPlacesEachPixel_data()
{
    QTest::addColumn<BitmapLayout>("layout");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("value");
    // Rows, bit 7 leftmost: byte y * 16 + x / 8, mask 0x80 >> (x & 7).
    const BitmapLayout msb = BitmapLayout::RowsLeftInBit7;
    // 10 * 16 + 70 / 8 = 168, and 70 & 7 = 6 gives 0x80 >> 6 = 0x02.
    QTest::newRow("rows msb (70, 10)") << msb << 70 << 10 << 168 << 0x02;
    QTest::newRow("rows msb (3, 27)") << msb << 3 << 27 << 432 << 0x10;
    QTest::newRow("rows msb top left") << msb << 0 << 0 << 0 << 0x80;
    // 122 pixels fill 15 bytes and two bits of the sixteenth. Pixel 121 is the second of those
    // two, bit 0x40, and the six bits below it are padding.
    QTest::newRow("rows msb top right") << msb << 121 << 0 << 15 << 0x40;
    QTest::newRow("rows msb bottom left") << msb << 0 << 31 << 496 << 0x80;
    QTest::newRow("rows msb bottom right") << msb << 121 << 31 << 511 << 0x40;
    // Rows, bit 0 leftmost: the same byte, mask 1 << (x & 7).
    const BitmapLayout lsb = BitmapLayout::RowsLeftInBit0;
    // The same byte 168 as above, but the mask is now 1 << 6 = 0x40: the two row layouts differ
    // only in the order of bits within a byte.
    QTest::newRow("rows lsb (70, 10)") << lsb << 70 << 10 << 168 << 0x40;
    QTest::newRow("rows lsb (3, 27)") << lsb << 3 << 27 << 432 << 0x08;
    QTest::newRow("rows lsb top right") << lsb << 121 << 0 << 15 << 0x02;
    QTest::newRow("rows lsb bottom right") << lsb << 121 << 31 << 511 << 0x02;
    // Pages: byte (y / 8) * 122 + x, mask 1 << (y & 7).
    const BitmapLayout pages = BitmapLayout::Pages;
    // Row 10 lies in page 1, so the byte is 1 * 122 + 70 = 192, and 10 & 7 = 2 gives 0x04.
    QTest::newRow("pages (70, 10)") << pages << 70 << 10 << 192 << 0x04;
    QTest::newRow("pages (3, 27)") << pages << 3 << 27 << 369 << 0x08;
    QTest::newRow("pages top right") << pages << 121 << 0 << 121 << 0x01;
    QTest::newRow("pages bottom left") << pages << 0 << 31 << 366 << 0x80;
    // Page 3 starts at 3 * 122 = 366, and column 121 brings it to 487, the last byte of the
    // buffer. Row 31 is the eighth of its page, hence 0x80.
    QTest::newRow("pages bottom right") << pages << 121 << 31 << 487 << 0x80;
}

// Encodes a frame with a single lit pixel and compares the whole buffer, not just the named byte,
// so a stray bit anywhere, padding included, fails the row.
void FormatsTest::layoutPlacesEachPixel()
{
    QFETCH(BitmapLayout, layout);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, byte);
    QFETCH(int, value);
    const QByteArray bytes = frameInLayout(frameWith({{x, y}}), layout);
    // Pages take 4 pages * 122 columns = 488 bytes, rows take 32 * 16 = 512. Checking this first
    // also guards the write to expected below, whose length is taken from bytes.
    QCOMPARE(bytes.size(), layout == BitmapLayout::Pages ? 488 : 512);
    QByteArray expected(bytes.size(), '\0');
    expected[byte] = char(value);
    // Compared as spaced hex so that a failure prints readable byte values.
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
}

// The two rows cover the two ways of using the export: as one includable text that defines the
// table, or as a separately compiled source with a declaring header.
void FormatsTest::adafruitGfxDrawsThePixels_data()
{
    QTest::addColumn<bool>("throughHeader");
    QTest::newRow("the text included as it is, in C") << false;
    QTest::newRow("the text compiled alone, its header included in C++") << true;
}

void FormatsTest::adafruitGfxDrawsThePixels()
{
    // Two frames, each drawn by the loop of drawBitmap: byte j * byteWidth + i / 8, bit 0x80 >> (i & 7).
    QFETCH(bool, throughHeader);
    // Two different frames show that the export keeps their order and that the second starts at
    // the right offset.
    const QList<MonoPicture> frames{frameWith(Sample), patternFrame()};
    const BitmapExport request{BitmapFormat::AdafruitGfx, QStringLiteral("logo"), frames};
    QTemporaryDir dir;
    // The program unpacks the table as a drawing routine would, printing lit pixels under a
    // "frame" line. For a width of 122 its byteWidth is 129 / 8 = 16. Its exit status is 0 only if
    // one frame of the table measures logo_bytes_per_row * logo_height = 16 * 32 = 512 bytes, so
    // the status check further down also checks the declared size.
    const char *const draw = R"(#include <stdio.h>
#include "logo.h"
int main(void)
{
    const int byteWidth = (logo_width + 7) / 8;
    printf("%d %d\n", byteWidth, logo_count);
    for (int f = 0; f < logo_count; ++f) {
        printf("frame\n");
        for (int j = 0; j < logo_height; ++j)
            for (int i = 0; i < logo_width; ++i)
                if (logo[f][j * byteWidth + i / 8] & (0x80 >> (i & 7)))
                    printf("%d %d\n", i, j);
    }
    return (int)sizeof logo[0] != logo_bytes_per_row * logo_height;
}
)";
    // The drawing program must be added last in both branches, because constLast() below decides
    // the name it is written under.
    QStringList sources;
    if (throughHeader) {
        // The definition is compiled as C while the header is read by C++. This links only if the
        // header declares the table with C linkage.
        QVERIFY(!write(dir, QStringLiteral("logo.c"), bitmapFormatText(request).toLatin1()).isEmpty());
        QVERIFY(!write(dir, QStringLiteral("logo.h"), bitmapFormatHeader(request).toLatin1()).isEmpty());
        sources << QStringLiteral("logo.c") << QStringLiteral("draw.cpp");
    } else {
        // Here the text itself becomes logo.h: the table is defined inside the one program that
        // includes it, and there is no second source.
        QVERIFY(!write(dir, QStringLiteral("logo.h"), bitmapFormatText(request).toLatin1()).isEmpty());
        sources << QStringLiteral("draw.c");
    }
    QVERIFY(!write(dir, sources.constLast(), draw).isEmpty());
    QByteArray output;
    // The build's output is passed as the failure message, so a compiler error appears in the test
    // log.
    QVERIFY2(buildCheck(dir, sources, &output) == 0, output.constData());
    QCOMPARE(runTool(dir.filePath(QStringLiteral("check")), {}, dir.path(), &output), 0);
    // Apart from the word "frame" the program prints digits and blanks, so cutting at each f
    // yields the header and then one part per frame. The leftover "rame" has one field and
    // pixelsPrinted skips it.
    const QList<QByteArray> parts = output.split('f');
    QCOMPARE(parts.at(0).trimmed(), QByteArray("16 2"));
    // One header and two frames. Checking the count before reading parts 1 and 2 keeps the
    // indexing below in range.
    QCOMPARE(parts.size(), 3);
    QCOMPARE(pixelsPrinted(parts.at(1)), Sample);
    QCOMPARE(pixelsPrinted(parts.at(2)), litPixels(patternFrame()));
}

// Expected headers are spelled out in full, so any change to the generated wording, blank lines or
// macros has to be repeated here. The common pieces are kept in variables to show which parts are
// the same from row to row.
void FormatsTest::headersAsWritten_data()
{
    QTest::addColumn<BitmapFormat>("format");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("lvgl"); // the version, for LVGL
    QTest::addColumn<QByteArray>("expected");
    // The two macros describe where the table lives and how to read a byte of it, so the user may
    // replace them only as a pair; defining one alone stops the compilation. When neither is
    // given, AVR gets PROGMEM with pgm_read_byte, and other targets get an empty placement and a
    // plain dereference.
    const QByteArray flashMacros = "#if defined(logo_PLACE) != defined(logo_READ)\n"
                                   "#error \"logo_PLACE and logo_READ go together: define both or neither\"\n"
                                   "#endif\n"
                                   "#ifndef logo_PLACE\n"
                                   "#ifdef __AVR__\n"
                                   "#include <avr/pgmspace.h>\n"
                                   "#define logo_PLACE PROGMEM\n"
                                   "#define logo_READ(address) pgm_read_byte(address)\n"
                                   "#else\n"
                                   "#define logo_PLACE\n"
                                   "#define logo_READ(address) (*(address))\n"
                                   "#endif\n"
                                   "#endif\n";
    // Opens C linkage for a C++ reader, matching a table compiled as C.
    const QByteArray cxxStart = "#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n";
    // Two conditionals end here: the first #endif closes the __cplusplus test, the last one closes
    // the include guard opened at the top of each header.
    const QByteArray cxxEnd = "#ifdef __cplusplus\n}\n#endif\n\n#endif\n";
    // With one frame the table is a plain logo[512] and there is no logo_count. The 9 fills the
    // LVGL column, which has no bearing on this format.
    QTest::newRow("adafruit-gfx, one frame")
        << BitmapFormat::AdafruitGfx << 1 << 9
        << "/* logo: 122 x 32 pixels for drawBitmap, 16 bytes a row, the leftmost pixel in bit 7.\n"
           "   Written by ombrix-convert. */\n"
           "#ifndef logo_OMBRIX_H\n#define logo_OMBRIX_H\n\n" +
               flashMacros +
               "\n#define logo_width 122\n#define logo_height 32\n#define logo_bytes_per_row 16\n\n" +
               cxxStart + "extern const unsigned char logo[512] logo_PLACE;\n\n\n" + cxxEnd;
    // Several frames add logo_count and a leading dimension, logo[3][512], so logo[f] is the start
    // of frame f.
    QTest::newRow("adafruit-gfx, three frames")
        << BitmapFormat::AdafruitGfx << 3 << 9
        << "/* logo: 122 x 32 pixels for drawBitmap, 16 bytes a row, the leftmost pixel in bit 7.\n"
           "   Written by ombrix-convert. */\n"
           "#ifndef logo_OMBRIX_H\n#define logo_OMBRIX_H\n\n" +
               flashMacros +
               "\n#define logo_width 122\n#define logo_height 32\n#define logo_bytes_per_row 16\n"
               "#define logo_count 3\n\n" +
               cxxStart + "extern const unsigned char logo[3][512] logo_PLACE;\n\n\n" + cxxEnd;
    // LVGL can be installed so that its header is reached directly or through its folder, and
    // LV_LVGL_H_INCLUDE_SIMPLE selects between the two. The descriptor type comes from that
    // header, so the include must precede the declaration.
    const QByteArray lvglStart = "#ifndef logo_OMBRIX_H\n#define logo_OMBRIX_H\n\n"
                                 "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n"
                                 "#include \"lvgl/lvgl.h\"\n#endif\n";
    QTest::newRow("lvgl, one frame")
        << BitmapFormat::Lvgl << 1 << 9
        << "/* logo: 122 x 32 pixels, LVGL 9 1-bit indexed.\n   Written by ombrix-convert. */\n" + lvglStart +
               "\n" + cxxStart + "extern const lv_image_dsc_t logo;\n\n" + cxxEnd;
    QTest::newRow("lvgl, three frames")
        << BitmapFormat::Lvgl << 3 << 9
        << "/* logo: 122 x 32 pixels, LVGL 9 1-bit indexed.\n   Written by ombrix-convert. */\n" + lvglStart +
               "\n#define logo_count 3\n\n" + cxxStart + "extern const lv_image_dsc_t logo[3];\n\n" + cxxEnd;
    // Version 8 names the descriptor type lv_img_dsc_t and version 9 lv_image_dsc_t. That and the
    // number in the first comment are the only differences from the row above.
    QTest::newRow("lvgl 8, three frames")
        << BitmapFormat::Lvgl << 3 << 8
        << "/* logo: 122 x 32 pixels, LVGL 8 1-bit indexed.\n   Written by ombrix-convert. */\n" + lvglStart +
               "\n#define logo_count 3\n\n" + cxxStart + "extern const lv_img_dsc_t logo[3];\n\n" + cxxEnd;
}

// The headers, every line as written by hand: what they say of the frames and declare.
void FormatsTest::headersAsWritten()
{
    QFETCH(BitmapFormat, format);
    QFETCH(int, frames);
    QFETCH(int, lvgl);
    QFETCH(QByteArray, expected);
    // The list holds the same frame repeated: the expected text depends on how many frames there
    // are, not on their pixels.
    BitmapExport request{format, QStringLiteral("logo"), QList<MonoPicture>(frames, patternFrame())};
    // Only 8 selects version 8; any other number in the column means version 9.
    request.lvgl = lvgl == 8 ? LvglVersion::V8 : LvglVersion::V9;
    QCOMPARE(bitmapFormatHeader(request).toLatin1(), expected);
}

// The table column is the name of the array inside the text: the XBM form adds _bits to the given
// name, the other one uses it unchanged.
void FormatsTest::tablesInFlashOnAvr_data()
{
    QTest::addColumn<BitmapFormat>("format");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("cxx");
    QTest::newRow("adafruit-gfx, C") << BitmapFormat::AdafruitGfx << QStringLiteral("logo") << false;
    QTest::newRow("adafruit-gfx, C++") << BitmapFormat::AdafruitGfx << QStringLiteral("logo") << true;
    QTest::newRow("xbm of frames, C++") << BitmapFormat::Xbm << QStringLiteral("logo_bits") << true;
}

// Compiles a small user of the export for an ATmega328P, then reads the section sizes of the
// object file to see where the tables went. Nothing is executed, so no board or simulator is
// needed.
void FormatsTest::tablesInFlashOnAvr()
{
    // On AVR the calls read these tables with pgm_read_byte: the text puts them in flash, with no edit.
    QFETCH(BitmapFormat, format);
    QFETCH(QString, table);
    QFETCH(bool, cxx);
    const QString compiler =
        QStandardPaths::findExecutable(cxx ? QStringLiteral("avr-g++") : QStringLiteral("avr-gcc"));
    const QString sizeTool = QStandardPaths::findExecutable(QStringLiteral("avr-size"));
    // A machine without the AVR tools skips the test rather than failing it. Both tools are
    // required, since the object file is of no use here unless it can be measured.
    if (compiler.isEmpty() || sizeTool.isEmpty())
        QSKIP("avr-gcc and avr-libc (Debian packages gcc-avr, avr-libc) are not installed");
    QTemporaryDir dir;
    // The third frame is blank, and its 512 bytes must be counted in flash like the others.
    const QList<MonoPicture> frames{frameWith(Sample), patternFrame(), Frame{}};
    QVERIFY(!write(dir, QStringLiteral("logo.h"),
                   bitmapFormatText({format, QStringLiteral("logo"), frames}).toLatin1())
                 .isEmpty());
    // The function returns the address of a row and never reads through it. The reference is
    // needed: under optimisation the compiler may drop a static table that nobody uses, and the
    // measured size would then be 0.
    QVERIFY(!write(dir, QStringLiteral("use.c"),
                   QStringLiteral(
                       "#include \"logo.h\"\nconst unsigned char *frame(unsigned i) { return %1[i]; }\n")
                       .arg(table)
                       .toLatin1())
                 .isEmpty());
    QByteArray output;
    // The -x option sets the language in spite of the .c ending, so the same file serves for C and
    // C++. The -mmcu option makes the compiler define __AVR__, which selects the PROGMEM branch of
    // the text.
    QVERIFY2(runTool(compiler,
                     {QStringLiteral("-mmcu=atmega328p"), QStringLiteral("-Os"), QStringLiteral("-Wall"),
                      QStringLiteral("-Wextra"), QStringLiteral("-Werror"), QStringLiteral("-x"),
                      cxx ? QStringLiteral("c++") : QStringLiteral("c"), QStringLiteral("-c"),
                      QStringLiteral("use.c"), QStringLiteral("-o"), QStringLiteral("use.o")},
                     dir.path(), &output) == 0,
             output.constData());
    // The -A option lists one section per line as name, size and address.
    QCOMPARE(runTool(sizeTool, {QStringLiteral("-A"), QStringLiteral("use.o")}, dir.path(), &output), 0);
    QMap<QString, int> sections;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Three fields pick out the section lines. The column titles pass as well, but only add a
        // harmless entry whose size does not parse and becomes 0.
        if (fields.size() == 3)
            sections[QString::fromLatin1(fields.at(0))] = fields.at(1).toInt();
    }
    // Three frames of 512 bytes, 1536 in all. An exact match also rules out tables that are only
    // partly in flash.
    QCOMPARE(sections.value(QStringLiteral(".progmem.data")), 3 * 512);
    // value() gives 0 for a section that is not listed, so the check holds whether .data is absent
    // or empty.
    QCOMPARE(sections.value(QStringLiteral(".data")), 0);
}

// Covers both descriptor generations with one frame and with an array of frames, since each
// combination changes the declaration. The header rows add the C++ side.
void FormatsTest::lvglDescribesThePixels_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("throughHeader"); // the descriptors declared by the header, in C++
    QTest::newRow("LVGL 9, one frame") << 9 << 1 << false;
    QTest::newRow("LVGL 9, frames") << 9 << 2 << false;
    QTest::newRow("LVGL 8, one frame") << 8 << 1 << false;
    QTest::newRow("LVGL 8, frames") << 8 << 2 << false;
    QTest::newRow("LVGL 9, one frame, its header in C++") << 9 << 1 << true;
    QTest::newRow("LVGL 8, frames, their header in C++") << 8 << 2 << true;
}

// Builds the export against a minimal lvgl.h with a generated program that prints the descriptor's
// fields and walks its pixels, then compares both with the values worked out here.
void FormatsTest::lvglDescribesThePixels()
{
    QFETCH(int, version);
    QFETCH(int, frames);
    QFETCH(bool, throughHeader);
    BitmapExport request{BitmapFormat::Lvgl, QStringLiteral("logo"), {frameWith(Sample), patternFrame()}};
    // mid(0, 1) leaves the Sample frame alone, and mid(0, 2) keeps both, so frame 0 is the same in
    // each row.
    request.frames = request.frames.mid(0, frames);
    request.lvgl = version == 8 ? LvglVersion::V8 : LvglVersion::V9;
    QTemporaryDir dir;
    // write() does not create folders. The folder is needed because the export includes
    // "lvgl/lvgl.h" as long as LV_LVGL_H_INCLUDE_SIMPLE is not defined, and this build does not
    // define it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lvgl")));
    QVERIFY(!write(dir, QStringLiteral("lvgl/lvgl.h"), LvglStandIn).isEmpty());
    QVERIFY(!write(dir, QStringLiteral("logo.c"), bitmapFormatText(request).toLatin1()).isEmpty());
    // The palette's index 1 is black, index 0 white; then rows of ((w + 7) >> 3) bytes (the
    // stride in LVGL 9), bit 7 leftmost.
    const QString type = version == 8 ? QStringLiteral("lv_img_dsc_t") : QStringLiteral("lv_image_dsc_t");
    // The version 8 descriptor has no stride field, so the row length is computed from the width:
    // (122 + 7) >> 3 = 16. For version 9 the program trusts the exported field, and a wrong stride
    // shows up as wrong pixels.
    const QString stride =
        version == 8 ? QStringLiteral("((d->header.w + 7) >> 3)") : QStringLiteral("d->header.stride");
    // The fields that must be 0 (and LVGL 9's magic number, 0x19).
    const QString zero = version == 8 ? QStringLiteral("(d->header.always_zero | d->header.reserved)")
                                      : QStringLiteral("(d->header.flags | (d->header.magic ^ 0x19))");
    // The descriptors declared by the header, or by hand after the stand-in.
    const QString declared = throughHeader
                                 ? QStringLiteral("#include \"logo.h\"")
                                 : QStringLiteral("#include \"lvgl/lvgl.h\"\nextern const %1 logo%2;")
                                       .arg(type, frames > 1 ? QStringLiteral("[]") : QString());
    // The calls to arg() fill %1 and %2, then %3, then %4 to %6, in that order, so the numbering
    // must follow the order of the calls. The %u and %d of printf are left alone because no digit
    // follows the sign. The palette is folded into two numbers: the AND of its first four bytes is
    // 255 only if all are 0xff, and the OR of the rest is 0 only if three bytes are 0 and the
    // fourth is not.
    const QString check = QStringLiteral(R"(#include <stdio.h>
%2
int main(void)
{
    for (int f = 0; f < %3; ++f) {
        const %1 *d = &logo%4;
        const uint8_t *p = d->data;
        printf("frame %u %u %u %u %u %u %u\n", (unsigned)d->header.cf, (unsigned)d->header.w, (unsigned)d->header.h,
               (unsigned)d->data_size, (unsigned)(p[0] & p[1] & p[2] & p[3]), (unsigned)(p[4] | p[5] | p[6] | !p[7]),
               (unsigned)%6);
        for (unsigned y = 0; y < d->header.h; ++y)
            for (unsigned x = 0; x < d->header.w; ++x)
                if (p[8 + %5 * y + x / 8] & (1 << (7 - (x & 7))))
                    printf("%d %d\n", (int)x, (int)y);
    }
    return 0;
}
)")
                              .arg(type, declared)
                              .arg(frames)
                              .arg(frames > 1 ? QStringLiteral("[f]") : QString(), stride, zero);
    // The extension chooses the compiler in buildCheck, so the header is read by g++ while logo.c
    // stays C11.
    const QString checkSource = throughHeader ? QStringLiteral("check.cpp") : QStringLiteral("check.c");
    QVERIFY(!write(dir, checkSource, check.toLatin1()).isEmpty());
    if (throughHeader)
        QVERIFY(!write(dir, QStringLiteral("logo.h"), bitmapFormatHeader(request).toLatin1()).isEmpty());
    QByteArray output;
    QVERIFY2(buildCheck(dir, {QStringLiteral("logo.c"), checkSource}, &output) == 0, output.constData());
    QCOMPARE(runTool(dir.filePath(QStringLiteral("check")), {}, dir.path(), &output), 0);
    const QList<QByteArray> parts = output.split('f');
    // Each "frame" line starts a new part, and the text before the first one is empty, hence one
    // part more than there are frames.
    QCOMPARE(parts.size(), frames + 1);
    const QList<Frame> expected{frameWith(Sample), patternFrame()};
    for (int f = 0; f < frames; ++f) {
        // cf, w, h, data size (8 bytes of palette and 32 rows of 16), white at 0, black at 1, and
        // the fields that must be 0.
        QCOMPARE(parts.at(f + 1).split('\n').constFirst(), QByteArray("rame 7 122 32 520 255 0 0"));
        // The first line of the part has eight fields, so pixelsPrinted passes over it and keeps
        // the coordinates.
        QCOMPARE(pixelsPrinted(parts.at(f + 1)), litPixels(expected.at(f)));
    }
    // The first comment says what the bytes are, then LVGL is included.
    QVERIFY(bitmapFormatText(request).startsWith(
        QStringLiteral(
            "/* 122 x 32 pixels, LVGL %1 1-bit indexed: index 0 unlit (white), index 1 lit (black), "
            "rows of 16 bytes after the 8 bytes of the palette. */\n#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n")
            .arg(version)));
    // Only version 9 has a stride to fill in; the value is the 16 bytes of a 122-pixel row.
    if (version == 9)
        QVERIFY(bitmapFormatText(request).contains(QStringLiteral(".header.stride = 16,")));
}

// Gives for each constant the size of a buffer, 4 * 122 = 488 bytes in pages or 32 * 16 = 512 in
// rows, and the wording expected in the module's first line.
void FormatsTest::microPythonBuffersHoldThePixels_data()
{
    QTest::addColumn<FramebufFormat>("format");
    QTest::addColumn<QString>("constant");
    QTest::addColumn<int>("bufferBytes");
    QTest::addColumn<QString>("layout"); // as the module's first line must say it, the names misleading
    QTest::newRow("MONO_VLSB") << FramebufFormat::MonoVlsb << QStringLiteral("MONO_VLSB") << 488
                               << QStringLiteral("pages of 8 rows, a byte a column, the top row in bit 0");
    QTest::newRow("MONO_HLSB") << FramebufFormat::MonoHlsb << QStringLiteral("MONO_HLSB") << 512
                               << QStringLiteral("rows of 16 bytes, the leftmost pixel in bit 7");
    QTest::newRow("MONO_HMSB") << FramebufFormat::MonoHmsb << QStringLiteral("MONO_HMSB") << 512
                               << QStringLiteral("rows of 16 bytes, the leftmost pixel in bit 0");
}

// Imports the generated module in Python next to a small framebuf.py and reads each pixel through
// its pixel() method. For the row formats that method rounds the stride up to 128 bits, so (70,
// 10) is bit 1350, in byte 168, as in the layout table above.
void FormatsTest::microPythonBuffersHoldThePixels()
{
    QFETCH(FramebufFormat, format);
    QFETCH(QString, constant);
    QFETCH(int, bufferBytes);
    QFETCH(QString, layout);
    QTemporaryDir dir;
    QVERIFY(!write(dir, QStringLiteral("framebuf.py"), FramebufStandIn).isEmpty());
    QVERIFY(!write(dir, QStringLiteral("run.py"), FramebufRun).isEmpty());
    // One frame makes image a single buffer and two make it a list, so both shapes of the module
    // are run.
    for (const int count : {1, 2}) {
        // The name must be "image", because the script that loads the module looks up that
        // attribute.
        BitmapExport request{
            BitmapFormat::MicroPython, QStringLiteral("image"), {frameWith(Sample), patternFrame()}};
        request.frames = request.frames.mid(0, count);
        request.framebuf = format;
        const QString text = bitmapFormatText(request);
        QVERIFY(text.contains(QStringLiteral("FORMAT = framebuf.") + constant));
        QVERIFY(text.startsWith(
            QStringLiteral("# 122 x 32 pixels in framebuf.%1: %2, a set bit lit.\n").arg(constant, layout)));
        // Each count gets its own module file, image1 or image2, so the second pass cannot load
        // what the first one wrote.
        const QString module = QStringLiteral("image%1").arg(count);
        QVERIFY(!write(dir, module + QStringLiteral(".py"), text.toLatin1()).isEmpty());
        QByteArray output;
        QVERIFY2(runTool(Python, {QStringLiteral("run.py"), module}, dir.path(), &output) == 0,
                 output.constData());
        const QList<QByteArray> parts = output.split('f');
        // Width, height, number of buffers and bytes per buffer, for instance "122 32 2 488" for
        // two frames in pages. The length comes from the buffer itself and not from a constant in
        // the module.
        QCOMPARE(parts.at(0).trimmed(),
                 QStringLiteral("122 32 %1 %2").arg(count).arg(bufferBytes).toLatin1());
        QCOMPARE(parts.size(), count + 1);
        QCOMPARE(pixelsPrinted(parts.at(1)), Sample);
        if (count == 2)
            QCOMPARE(pixelsPrinted(parts.at(2)), litPixels(patternFrame()));
    }
}

// Two independent readers must agree with the frame, so an error shared by this project's own
// writer and reader would still be seen.
void FormatsTest::picturesReadBackElsewhere()
{
    // The files as ImageMagick and python3-pil read them: XBM's set bits and PBM's ones are ink.
    const Frame frame = patternFrame();
    QTemporaryDir dir;
    QVERIFY(!write(dir, QStringLiteral("logo.xbm"),
                   bitmapFormatText({BitmapFormat::Xbm, QStringLiteral("logo"), {frame}}).toLatin1())
                 .isEmpty());
    QVERIFY(!write(dir, QStringLiteral("logo.pbm"), pbmPicture(frame)).isEmpty());
    for (const QString &name : {QStringLiteral("logo.xbm"), QStringLiteral("logo.pbm")}) {
        QByteArray output;
        // Converting to PBM without compression makes ImageMagick print text, one 0 or 1 per
        // pixel, which can be compared without an image library.
        QVERIFY2(runTool(QStringLiteral("convert"),
                         {name, QStringLiteral("-compress"), QStringLiteral("none"), QStringLiteral("pbm:-")},
                         dir.path(), &output) == 0,
                 output.constData());
        QList<QByteArray> fields = output.simplified().split(' ');
        // The first three fields are the plain PBM signature, the width and the height; the rest
        // are pixels.
        QCOMPARE(fields.mid(0, 3), (QList<QByteArray>{"P1", "122", "32"}));
        fields = fields.mid(3);
        // 122 * 32 = 3904 values. A missing or extra one is caught here, before it could shift the
        // positions worked out below.
        QCOMPARE(fields.size(), Width * Height);
        Pixels magick;
        // Values run row by row, so index 125 is x = 125 % 122 = 3 on row 125 / 122 = 1.
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i) == "1")
                magick.insert({i % Width, i / Width});
        QCOMPARE(magick, litPixels(frame));

        // PIL gives an XBM's set bits as 1 and a PBM's ink as 0.
        const QString script =
            QStringLiteral(
                "from PIL import Image\nim = Image.open('%1')\nprint(im.format, im.size[0], im.size[1])\n"
                "ink = 0 if im.format == 'PPM' else 255\n"
                "for y in range(im.size[1]):\n    for x in range(im.size[0]):\n"
                "        if im.getpixel((x, y)) == ink: print(x, y)\n")
                .arg(name);
        QVERIFY2(runTool(Python, {QStringLiteral("-c"), script}, dir.path(), &output) == 0,
                 output.constData());
        // PIL reports PBM files under the format name PPM, and the script relies on the same name
        // to choose its ink value.
        QVERIFY(output.startsWith(name.endsWith(QLatin1String("xbm")) ? "XBM 122 32" : "PPM 122 32"));
        // Everything up to the first line break is the line with the format and size, checked just
        // above.
        QCOMPARE(pixelsPrinted(output.mid(output.indexOf('\n'))), litPixels(frame));
    }
}

// Small pictures written by hand, with the ink each must give. Most share the same 10 x 2 drawing,
// so different encodings are held to one result.
void FormatsTest::picturesReadBackHere_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("rows"); // '#' ink, '.' paper, rows joined by '|'
    // XBM keeps the leftmost pixel in bit 0. In row 0, 0x01 is pixel 0 and 0x02 in the second byte
    // is pixel 8 + 1 = 9; in row 1, 0x80 is pixel 7 and 0x03 pixels 8 and 9.
    QTest::newRow("XBM of bytes, comments, a hot spot and a trailing comma")
        << QByteArray("/* two rows */\n#define t_width 10\n#define t_height 2\n#define t_x_hot 1\n"
                      "static unsigned char t_bits[] = {\n  0x01, 0x02, /* row 0 */ 0x80, 0x03, };\n")
        << QByteArray("XBM") << QSize(10, 2) << QStringLiteral("#........#|.......###");
    // Each word holds two bytes, the low one first: 0x0201 stands for 0x01 then 0x02, and 0x0380
    // for 0x80 then 0x03, the same bytes as the row above.
    QTest::newRow("XBM of 16-bit words, the oldest form")
        << QByteArray(
               "#define t_width 10\n#define t_height 2\nstatic short t_bits[] = {\n 0x0201, 0x0380};\n")
        << QByteArray("XBM") << QSize(10, 2) << QStringLiteral("#........#|.......###");
    // 5 is binary 101, so pixels 0 and 2 are ink. Lines that define neither width nor height, and
    // the word PROGMEM before the brace, must not disturb the reader.
    QTest::newRow("XBM in decimal, in flash, after other lines")
        << QByteArray("#define t_width 3\n#define t_height 1\n#ifndef PROGMEM\n#define PROGMEM\n#endif\n"
                      "static const unsigned char t_bits[] PROGMEM = { 5 };")
        << QByteArray("XBM") << QSize(3, 1) << QStringLiteral("#.#");
    QTest::newRow("plain PBM, a comment, digits run together")
        << QByteArray("P1\n# made by hand\n3 2\n1 0 1\n011\n") << QByteArray("PBM") << QSize(3, 2)
        << QStringLiteral("#.#|.##");
    // Raw PBM keeps the leftmost pixel in bit 7. Of 0x7f only the top two bits lie within the
    // width: 0 for pixel 8 and 1 for pixel 9. The other six are set on purpose and must be
    // ignored.
    QTest::newRow("raw PBM, bits past the width ignored, a second picture after it")
        << QByteArray("P4 10 2\n\x80\x7f\x01\xc0P4 1 1\n\x80", 21) << QByteArray("PBM") << QSize(10, 2)
        << QStringLiteral("#........#|.......###");
}

// Decodes each sample at its own size, checks that declaredPictureSize agrees with the decoded
// image, and redraws it as text for the comparison.
void FormatsTest::picturesReadBackHere()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(QString, rows);
    Picture picture;
    QCOMPARE(decodeAnyPicture(data, &picture), PictureError::None);
    QCOMPARE(picture.format, format);
    QCOMPARE(picture.image.size(), size);
    QCOMPARE(declaredPictureSize(data), size);
    QStringList seen;
    for (int y = 0; y < size.height(); ++y) {
        QString row;
        // Gray below the middle counts as ink, so the test does not depend on the exact colours
        // the decoder uses for black and white.
        for (int x = 0; x < size.width(); ++x)
            row += qGray(picture.image.pixel(x, y)) < 128 ? QLatin1Char('#') : QLatin1Char('.');
        seen.append(row);
    }
    QCOMPARE(seen.join(QLatin1Char('|')), rows);

    // Our own files come back as the frame they were written from, at the display's size too.
    const Frame frame = patternFrame();
    // One file of each kind is decoded with PictureSize::Display and turned back into a Frame,
    // which must equal the original pixel for pixel.
    for (const QByteArray &file :
         {bitmapFormatText({BitmapFormat::Xbm, QStringLiteral("p"), {frame}}).toLatin1(),
          pbmPicture(frame)}) {
        Picture display;
        QCOMPARE(decodeAnyPicture(file, &display, PictureSize::Display), PictureError::None);
        QCOMPARE(imageToFrame(display.image), frame);
    }
}

// Each row is damaged in one way and names the error expected. Corrupt stands for malformed or
// incomplete data, TooLarge for a declared size beyond the limits, which is reported even though
// the data stops right after the header.
void FormatsTest::damagedPicturesRefused_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<PictureError>("error");
    // A width of 10 takes two bytes a row, so this head calls for exactly four values; the rows
    // built on it vary that count or the way the values are written.
    const QByteArray xbmHead("#define t_width 10\n#define t_height 2\nstatic unsigned char t_bits[] = {");
    QTest::newRow("XBM without its height")
        << QByteArray("#define t_width 8\nstatic char t_bits[] = {0};") << PictureError::Corrupt;
    QTest::newRow("XBM of width 0")
        << QByteArray("#define t_width 0\n#define t_height 1\nstatic char t_bits[] = {};")
        << PictureError::Corrupt;
    QTest::newRow("XBM a value short") << xbmHead + "1, 2, 3 };" << PictureError::Corrupt;
    QTest::newRow("XBM a value too many") << xbmHead + "1, 2, 3, 4, 5 };" << PictureError::Corrupt;
    // 0x100 is 256, one more than the unsigned char array can hold. It must be refused, not cut
    // down to 0.
    QTest::newRow("XBM value over a byte") << xbmHead + "1, 2, 0x100, 4 };" << PictureError::Corrupt;
    QTest::newRow("XBM values without commas") << xbmHead + "1 2 3 4 };" << PictureError::Corrupt;
    QTest::newRow("XBM cut short") << xbmHead + "1, 2, 3," << PictureError::Corrupt;
    QTest::newRow("XBM without its brace")
        << QByteArray("#define t_width 1\n#define t_height 1\n") << PictureError::Corrupt;
    QTest::newRow("XBM of neither bytes nor words")
        << QByteArray("#define t_width 1\n#define t_height 1\nstatic int t_bits[] = {1};")
        << PictureError::Corrupt;
    // 4097 * 4096 is 4096 pixels more than the 4096 x 4096 picture further down, which passes the
    // size check.
    QTest::newRow("XBM beyond the pixel limit")
        << QByteArray("#define t_width 4097\n#define t_height 4096\nstatic char t_bits[] = {")
        << PictureError::TooLarge;
    // Only 65536 pixels in all, far below the pixel limit, so it is the length of the side that is
    // refused.
    QTest::newRow("XBM beyond the longest side")
        << QByteArray("#define t_width 65536\n#define t_height 1\nstatic char t_bits[] = {")
        << PictureError::TooLarge;
    // The number does not fit in 64 bits. It must be reported as too large, not wrap round to a
    // small width that would be accepted.
    QTest::newRow("XBM of a number too long to hold")
        << QByteArray("#define t_width 99999999999999999999\n#define t_height 1\nstatic char t_bits[] = {")
        << PictureError::TooLarge;
    // The largest picture the limits allow, its values missing: refused at the first, in no time.
    QTest::newRow("XBM at the limits, no value")
        << QByteArray("#define t_width 4096\n#define t_height 4096\nstatic char t_bits[] = {};")
        << PictureError::Corrupt;
    QTest::newRow("PBM cut in its header") << QByteArray("P4\n122") << PictureError::Corrupt;
    QTest::newRow("PBM without a blank after its height") << QByteArray("P4 1 1") << PictureError::Corrupt;
    QTest::newRow("PBM of width 0") << QByteArray("P1 0 1\n") << PictureError::Corrupt;
    QTest::newRow("PBM of a negative height") << QByteArray("P1 1 -1\n1") << PictureError::Corrupt;
    // A width of 10 takes two bytes a row, so two rows need four bytes and only three are given.
    QTest::newRow("raw PBM a byte short") << QByteArray("P4 10 2\n\x01\x02\x03") << PictureError::Corrupt;
    QTest::newRow("plain PBM a pixel short") << QByteArray("P1 2 2\n1 0 1") << PictureError::Corrupt;
    QTest::newRow("plain PBM of another digit") << QByteArray("P1 2 1\n1 2") << PictureError::Corrupt;
    QTest::newRow("PBM beyond the pixel limit") << QByteArray("P4 4097 4096\n") << PictureError::TooLarge;
    // The size itself is accepted here, so the error comes from the missing pixels: Corrupt and
    // not TooLarge.
    QTest::newRow("PBM at the limits, no pixel") << QByteArray("P1 4096 4096\n") << PictureError::Corrupt;
}

// Checks the error, and also that a failed decode leaves the caller's Picture untouched.
void FormatsTest::damagedPicturesRefused()
{
    QFETCH(QByteArray, data);
    QFETCH(PictureError, error);
    // The format is filled with a recognisable text beforehand, so that any write to the result
    // before the failure would show.
    Picture picture{QImage(), QByteArrayLiteral("left as it was")};
    QCOMPARE(decodeAnyPicture(data, &picture), error);
    QCOMPARE(picture.format, QByteArrayLiteral("left as it was"));
    QVERIFY(picture.image.isNull());
    // At the display's size any other declared size is refused before the values.
    if (error == PictureError::TooLarge)
        QCOMPARE(decodeAnyPicture(data, &picture, PictureSize::Display), PictureError::WrongSize);
}

void FormatsTest::commandLine()
{
    QTemporaryDir dir;
    const Frame frame = patternFrame();
    // The frames are simply joined one after the other, which is the form a .bin of several frames
    // takes.
    QByteArray two = frame.toByteArray() + frameWith(Sample).toByteArray();
    QVERIFY(!write(dir, QStringLiteral("two.bin"), two).isEmpty());
    // Runs the tool inside the temporary folder, so the file names in the arguments are relative
    // to it. OMBRIX_CONVERT must be defined by the build as a string literal. Each run replaces
    // the content of output.
    const auto convert = [&dir](const QStringList &arguments, QByteArray *output) {
        return runTool(QStringLiteral(OMBRIX_CONVERT), arguments, dir.path(), output);
    };
    QByteArray output;
    // One frame of a .bin, then all of them; the text is the core's.
    QCOMPARE(convert({QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--format"),
                      QStringLiteral("XBM"), QStringLiteral("--name"), QStringLiteral("logo")},
                     &output),
             0);
    // Without --all only the first frame is exported, and the format name is accepted in capitals.
    QCOMPARE(output, bitmapFormatText({BitmapFormat::Xbm, QStringLiteral("logo"), {frame}}).toLatin1());
    QCOMPARE(convert({QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--all"),
                      QStringLiteral("--format"), QStringLiteral("micropython"), QStringLiteral("--framebuf"),
                      QStringLiteral("hmsb"), QStringLiteral("--per-line"), QStringLiteral("8")},
                     &output),
             0);
    // No --name was given, so the expected name is "image".
    BitmapExport all{BitmapFormat::MicroPython, QStringLiteral("image"), {frame, frameWith(Sample)}};
    all.framebuf = FramebufFormat::MonoHmsb;
    all.bytesPerLine = 8;
    QCOMPARE(output, bitmapFormatText(all).toLatin1());
    // With --header, the same text and beside it the declaration of what it defines.
    QCOMPARE(convert({QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--all"),
                      QStringLiteral("--format"), QStringLiteral("lvgl"), QStringLiteral("--lvgl"),
                      QStringLiteral("8"), QStringLiteral("-o"), QStringLiteral("lvgl.c"),
                      QStringLiteral("--header"), QStringLiteral("lvgl.h")},
                     &output),
             0);
    // Assigning a whole new request also puts framebuf and bytesPerLine back to their defaults;
    // without that, the settings of the previous case would carry over.
    all = {BitmapFormat::Lvgl, QStringLiteral("image"), {frame, frameWith(Sample)}};
    all.lvgl = LvglVersion::V8;
    QFile lvglText(dir.filePath(QStringLiteral("lvgl.c"))),
        lvglHeader(dir.filePath(QStringLiteral("lvgl.h")));
    // Both files must exist and open before their contents are compared.
    QVERIFY(lvglText.open(QIODevice::ReadOnly) && lvglHeader.open(QIODevice::ReadOnly));
    QCOMPARE(lvglText.readAll(), bitmapFormatText(all).toLatin1());
    QVERIFY(lvglHeader.readAll().contains(
        "\n#define image_count 2\n\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n"
        "extern const lv_img_dsc_t image[2];\n"));

    // to-image writes the two-colour files, named after the file; to-bin reads them back.
    QCOMPARE(convert({QStringLiteral("to-image"), QStringLiteral("two.bin"), QStringLiteral("--all"),
                      QStringLiteral("--format"), QStringLiteral("xbm"), QStringLiteral("-o"),
                      QStringLiteral("pic.xbm")},
                     &output),
             0);
    // With --all the frames are numbered from 00 before the extension, so 01 is the second frame.
    QFile numbered(dir.filePath(QStringLiteral("pic-01.xbm")));
    QVERIFY(numbered.open(QIODevice::ReadOnly));
    // The hyphen of the file name cannot appear in a C identifier and becomes an underscore:
    // pic-01 gives pic_01.
    QVERIFY(numbered.readAll().startsWith("#define pic_01_width 122\n#define pic_01_height 32\n"));
    QCOMPARE(convert({QStringLiteral("to-image"), QStringLiteral("two.bin"), QStringLiteral("--format"),
                      QStringLiteral("pbm"), QStringLiteral("-o"), QStringLiteral("-")},
                     &output),
             0);
    QCOMPARE(output, pbmPicture(frame));
    QCOMPARE(convert({QStringLiteral("to-bin"), QStringLiteral("pic-00.xbm"), QStringLiteral("pic-01.xbm"),
                      QStringLiteral("-o"), QStringLiteral("-")},
                     &output),
             0);
    // Reading the two numbered files in order gives back the original bytes, which closes the
    // round trip from .bin to XBM and back.
    QCOMPARE(output, two);

    // Another panel's frames in its size: the border of a 128 x 64 panel, worked by hand, as a
    // PBM (rows of 16 bytes) and for MicroPython's pages (128 columns of 8 pages).
    QCOMPARE(convert({QStringLiteral("pattern"), QStringLiteral("border"), QStringLiteral("--panel"),
                      QStringLiteral("ssd1306-128x64"), QStringLiteral("-o"), QStringLiteral("border.bin")},
                     &output),
             0);
    QCOMPARE(convert({QStringLiteral("to-image"), QStringLiteral("border.bin"), QStringLiteral("--panel"),
                      QStringLiteral("ssd1306-128x64"), QStringLiteral("--format"), QStringLiteral("pbm"),
                      QStringLiteral("-o"), QStringLiteral("-")},
                     &output),
             0);
    // A full row of 128 pixels is 16 bytes of 0xff, used for the top and the bottom edge.
    const QByteArray edge(16, '\xff');
    // The leftmost pixel is bit 7 of the first byte, 0x80, and the rightmost is bit 0 of the last,
    // 0x01, with 14 empty bytes between them.
    const QByteArray side = QByteArray("\x80", 1) + QByteArray(14, '\0') + QByteArray("\x01", 1);
    // One edge, 62 rows of sides and one edge make the 64 rows.
    QCOMPARE(output, QByteArray("P4\n128 64\n") + edge + side.repeated(62) + edge);
    QCOMPARE(
        convert({QStringLiteral("export"), QStringLiteral("border.bin"), QStringLiteral("--panel"),
                 QStringLiteral("ssd1306-128x64"), QStringLiteral("--format"), QStringLiteral("micropython")},
                &output),
        0);
    QVERIFY(output.startsWith("# 128 x 64 pixels in framebuf.MONO_VLSB"));
    // Page 0: column 0 and 127 whole (0xff), the others the top row (0x01); pages 1 to 6 the
    // sides only; page 7 the bottom row (0x80).
    QByteArray pages = QByteArray(1, '\xff') + QByteArray(126, '\x01') + QByteArray(1, '\xff');
    // In these six pages only the first and last columns are lit, over all eight rows.
    for (int page = 1; page < 7; ++page)
        pages += QByteArray(1, '\xff') + QByteArray(126, '\0') + QByteArray(1, '\xff');
    // Row 63 is the last of its page, so it falls in bit 7.
    pages += QByteArray(1, '\xff') + QByteArray(126, '\x80') + QByteArray(1, '\xff');
    // Collects the bytes back from the \x escapes of the module's text. Only escapes of two
    // lower-case hex digits are found, so a byte written in another way would be missing and the
    // comparison with the 8 * 128 = 1024 expected bytes would fail.
    QByteArray written;
    static const QRegularExpression escaped(QStringLiteral("\\\\x([0-9a-f]{2})"));
    for (const QRegularExpressionMatch &match : escaped.globalMatch(QString::fromLatin1(output)))
        written += char(match.captured(1).toInt(nullptr, 16));
    QCOMPARE(written.toHex(), pages.toHex());

    // Choices that do not go together are usage errors (status 2), naming the option.
    const QList<std::pair<QStringList, QString>> refused{
        {{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--format"),
          QStringLiteral("gif")},
         QStringLiteral("--format : format « gif » inconnu")},
        {{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--lvgl"), QStringLiteral("8")},
         QStringLiteral("--lvgl ne vaut qu'avec --format lvgl")},
        {{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--format"),
          QStringLiteral("lvgl"), QStringLiteral("--lvgl"), QStringLiteral("7")},
         QStringLiteral("--lvgl : version « 7 » inconnue")},
        {{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--format"),
          QStringLiteral("micropython"), QStringLiteral("--framebuf"), QStringLiteral("rgb")},
         QStringLiteral("--framebuf : format « rgb » inconnu")},
        {{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--format"),
          QStringLiteral("xbm"), QStringLiteral("--pack")},
         QStringLiteral("--format et --pack s'excluent")},
        {{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--format"),
          QStringLiteral("lvgl"), QStringLiteral("--preset"), QStringLiteral("asm")},
         QStringLiteral("--format et --preset s'excluent")},
        {{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--format"),
          QStringLiteral("lvgl"), QStringLiteral("--flash"), QStringLiteral("100")},
         QStringLiteral("--format et --flash s'excluent")},
        {{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--format"),
          QStringLiteral("xbm"), QStringLiteral("--header"), QStringLiteral("two.h")},
         QStringLiteral("--format xbm n'a pas d'en-tête : un fichier XBM s'inclut tel quel")},
        {{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--format"),
          QStringLiteral("micropython"), QStringLiteral("--header"), QStringLiteral("two.h")},
         QStringLiteral("--format micropython n'a pas d'en-tête : un module MicroPython s'importe")},
        {{QStringLiteral("to-image"), QStringLiteral("two.bin"), QStringLiteral("--format"),
          QStringLiteral("pbm"), QStringLiteral("--background"), QStringLiteral("000000"),
          QStringLiteral("-o"), QStringLiteral("x.pbm")},
         QStringLiteral("--background ne vaut qu'avec bmp ou png")},
    };
    // Each case is checked for both its status and its message; the message is what tells one
    // refusal from another, since they share status 2.
    for (const auto &[arguments, message] : refused) {
        QCOMPARE(convert(arguments, &output), 2);
        // Decoded as UTF-8 because the messages contain accents and French quotation marks.
        QVERIFY2(QString::fromUtf8(output).contains(message), output.constData());
    }
    // A damaged XBM names the file and what is wrong.
    QVERIFY(!write(dir, QStringLiteral("cut.xbm"),
                   "#define a_width 122\n#define a_height 32\nstatic char a_bits[] = {1,")
                 .isEmpty());
    // Status 1 marks input that cannot be read, as distinct from the 2 of a wrong command line.
    QCOMPARE(convert({QStringLiteral("to-bin"), QStringLiteral("cut.xbm"), QStringLiteral("-o"),
                      QStringLiteral("-")},
                     &output),
             1);
    // The comparison is made on the raw bytes of the output, with a fragment that is plain ASCII.
    QVERIFY2(output.contains("cut.xbm : donn"), output.constData());
}

// The guiless main creates a QCoreApplication, so the tests run without a display; QImage does not
// need one. The moc file is included after it because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(FormatsTest)
#include "tst_formats.moc"
