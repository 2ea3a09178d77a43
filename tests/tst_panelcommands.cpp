// ombrix-convert's commands with --panel: frames of other panels written, drawn, exported, read
// back and checked, and every command given the default panel writing what it writes without one.
#include "toolchain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// exitCode stays -1 when convert() can't start the program, when it outlives the wait or when it
// crashes. The tests expect 0, 1 or 2, so such a run fails the first comparison instead of passing
// for a refusal.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program to its end before returning, so a test can chain calls in which one command
// reads the file that the one before it wrote.
Run convert(const QString &dir, const QStringList &arguments)
{
    QProcess process;
    // Commands name their files without a path, and those names resolve inside the test's own
    // directory.
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral(OMBRIX_CONVERT), arguments);
    if (!process.waitForStarted() || !process.waitForFinished(60000) ||
        process.exitStatus() != QProcess::NormalExit)
        return {};
    // The two channels are kept apart and undecoded: with "-o -" the standard output is raw frame
    // bytes, which must not be mixed with messages.
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result.append(char(value));
    return result;
}

// Frames worked by hand from the memory maps: a KS0108 128 x 64 is two controllers of 8 pages of
// 64 columns, controller after controller (512 bytes each); a PCD8544 is 6 banks of 84 columns.
// In both, bit 0 is a page's top row.
QByteArray ks0108(const std::function<int(int controller, int page, int column)> &value)
{
    QByteArray frame;
    // The order of the loops is the memory map: a byte's offset is 512 * c + 64 * p + x, so
    // controller 1, page 7, column 63 of this zero-based count is 512 + 448 + 63 = 1023, the last
    // byte.
    for (int c = 0; c < 2; ++c)
        for (int p = 0; p < 8; ++p)
            for (int x = 0; x < 64; ++x)
                frame.append(char(value(c, p, x)));
    return frame;
}

QByteArray pcd8544(const std::function<int(int bank, int column)> &value)
{
    QByteArray frame;
    // Bank after bank, so a byte's offset is 84 * b + x, and the last one is 84 * 5 + 83 = 503 in
    // a frame of 504 bytes.
    for (int b = 0; b < 6; ++b)
        for (int x = 0; x < 84; ++x)
            frame.append(char(value(b, x)));
    return frame;
}

// The byte of a one-pixel outline in page p of 0..last, at a column on its left or right edge or not.
int outlineByte(int page, int lastPage, bool edgeColumn)
{
    // A side edge crosses all eight rows of every page, so the page number matters only for the
    // other columns.
    if (edgeColumn)
        return 0xFF;
    // Bit 0 is the top row, so the top edge is 0x01 in the first page and the bottom edge 0x80 in
    // the last. Pages between them give 0 here.
    return (page == 0 ? 0x01 : 0) | (page == lastPage ? 0x80 : 0);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data. A row's values are streamed in the order of the addColumn calls and fetched by
// name, so a column added in one place must be added in the other.
class TestPanelCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void patterns_data();
    void patterns();
    void picturesLandWhereTheMemoryMapSays_data();
    void picturesLandWhereTheMemoryMapSays();
    void pictureBinPictureRoundTrip();
    void picturesPreparedToThePanel_data();
    void picturesPreparedToThePanel();
    void ditheredOnAnotherPanel();
    void defaultPanelWritesWhatNoPanelWrites_data();
    void defaultPanelWritesWhatNoPanelWrites();
    void refusals_data();
    void refusals();
    void exportCarriesThePanelAndReadsBack_data();
    void exportCarriesThePanelAndReadsBack();
    void exportCompilesWithItsConstants();
    void glyphRoutinesDrawAsTheTextCommand();
    void showDrawsThePanelsSize();
    void binFileReadAsFramesWhateverItsFirstBytes();
    void panelsListsEveryBuiltIn();

private:
    QString path(const QString &name) const { return dir->filePath(name); }
    // A file that can't be opened reads as an empty array, which then fails a comparison with
    // known bytes.
    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Owns the current test's directory. Replacing or destroying the object deletes the directory
    // with its files.
    std::unique_ptr<QTemporaryDir> dir;
};

// Qt Test calls this before each test and before each data row, so every row starts in an empty
// directory and can't pass thanks to a file left by an earlier one.
void TestPanelCommands::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

// "frames" is how many frames the pattern must write in all, "number" the zero-based one that is
// compared, and "expected" that single frame's bytes.
void TestPanelCommands::patterns_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("expected");

    // With one controller full and the other only outlined, swapped controllers would show at
    // once: byte 0 is 0xFF and byte 513, the second column of controller 2, is 0x01.
    QTest::newRow("ks0108 halves: controller 1 lit, controller 2 framed")
        << "ks0108-128x64"
        << "halves" << 1 << 0
        << ks0108([](int c, int p, int x) { return c == 0 ? 0xFF : outlineByte(p, 7, x == 0 || x == 63); });
    // One frame per page of each controller, 2 x 8 = 16, with frame number 8 * c + p.
    QTest::newRow("ks0108 pages: controller 1's page 0 first")
        << "ks0108-128x64"
        << "pages" << 16 << 0 << ks0108([](int c, int p, int) { return c == 0 && p == 0 ? 0xFF : 0; });
    QTest::newRow("ks0108 pages: controller 2's last page last")
        << "ks0108-128x64"
        << "pages" << 16 << 15 << ks0108([](int c, int p, int) { return c == 1 && p == 7 ? 0xFF : 0; });
    // 64 columns: 0, 2, ..., 62 and 63, 33 a controller.
    QTest::newRow("ks0108 walk: controller 1's last column")
        << "ks0108-128x64"
        << "walk" << 66 << 32 << ks0108([](int c, int, int x) { return c == 0 && x == 63 ? 0xFF : 0; });
    // The walk starts again at column 0 in each controller, so frame 33 is the first one after
    // controller 1's 33 frames.
    QTest::newRow("ks0108 walk: controller 2's first column")
        << "ks0108-128x64"
        << "walk" << 66 << 33 << ks0108([](int c, int, int x) { return c == 1 && x == 0 ? 0xFF : 0; });
    // Unlike "halves", the outline is the whole panel's: column 63 of controller 1 and column 0 of
    // controller 2 meet in the middle and carry only the top and bottom rows.
    QTest::newRow("ks0108 border") << "ks0108-128x64"
                                   << "border" << 1 << 0 << ks0108([](int c, int p, int x) {
                                          return outlineByte(p, 7, (c == 0 && x == 0) || (c == 1 && x == 63));
                                      });
    // Each byte is its own offset in the frame modulo 256, so the 1024 bytes count from 0 to 255
    // four times and any byte out of place shows.
    QTest::newRow("ks0108 bytes") << "ks0108-128x64"
                                  << "bytes" << 1 << 0
                                  << ks0108([](int c, int p, int x) { return (512 * c + 64 * p + x) % 256; });

    // One controller: its halves, columns 0 to 41 and 42 to 83.
    QTest::newRow("pcd8544 halves") << "pcd8544-84x48"
                                    << "halves" << 1 << 0 << pcd8544([](int b, int x) {
                                           return x < 42 ? 0xFF : outlineByte(b, 5, x == 42 || x == 83);
                                       });
    // Selected by its other name, nokia5110, and held to the same six banks of 84 columns as the
    // pcd8544-84x48 rows.
    QTest::newRow("pcd8544 pages: bank 3")
        << "nokia5110"
        << "pages" << 6 << 3 << pcd8544([](int b, int) { return b == 3 ? 0xFF : 0; });
    // 84 columns: 0, 2, ..., 82 and 83.
    QTest::newRow("pcd8544 walk: column 82")
        << "pcd8544-84x48"
        << "walk" << 43 << 41 << pcd8544([](int, int x) { return x == 82 ? 0xFF : 0; });
    // The last column is odd, so steps of two miss it. It gets a frame of its own, number 42,
    // after the 42 frames of the even columns.
    QTest::newRow("pcd8544 walk: column 83")
        << "pcd8544-84x48"
        << "walk" << 43 << 42 << pcd8544([](int, int x) { return x == 83 ? 0xFF : 0; });
    // Squares of 4: a bank's rows 0-3 lit in even squares of columns, rows 4-7 in odd ones.
    QTest::newRow("pcd8544 checker") << "pcd8544-84x48"
                                     << "checker" << 1 << 0
                                     << pcd8544([](int, int x) { return (x / 4) % 2 == 0 ? 0x0F : 0xF0; });
    QTest::newRow("pcd8544 border") << "pcd8544-84x48"
                                    << "border" << 1 << 0 << pcd8544([](int b, int x) {
                                           return outlineByte(b, 5, x == 0 || x == 83);
                                       });
    // 192 columns in 3 controllers: every third column, 0 to 63, 22 a controller, 66 frames.
    QByteArray third(1536, 0);
    // Frame 45 is past the 2 x 22 frames of the first two controllers, so it is the second frame
    // of the third one, column 3. That controller starts at 2 * 512 = 1024, and the column has one
    // byte in each of the 8 pages.
    for (int p = 0; p < 8; ++p)
        third[1024 + 64 * p + 3] = char(0xFF);
    QTest::newRow("ks0108 192 walk: every third column") << "ks0108-192x64"
                                                         << "walk" << 66 << 45 << third;
    // Set bits unlit: the border's bytes inverted, padding included.
    QByteArray unlitBorder = pcd8544([](int b, int x) { return outlineByte(b, 5, x == 0 || x == 83); });
    // The loop variable must be a reference to change the array. The complement is computed as an
    // int, and the cast keeps its low eight bits: an outline byte of 0x01 becomes 0xFE and an
    // empty one 0xFF.
    for (char &byte : unlitBorder)
        byte = char(~byte);
    // The panel is given here by a description, a size and an option, instead of a built-in name.
    QTest::newRow("pcd8544 border, ink unlit") << "84x48,ink=unlit"
                                               << "border" << 1 << 0 << unlitBorder;
}

void TestPanelCommands::patterns()
{
    QFETCH(QString, panel);
    QFETCH(QString, pattern);
    QFETCH(int, frames);
    QFETCH(int, number);
    QFETCH(QByteArray, expected);
    const Run run = convert(dir->path(), {"pattern", pattern, "--panel", panel, "-o", "-"});
    QCOMPARE(run.exitCode, 0);
    // Checking the total length first catches missing or extra frames, which the comparison of a
    // single frame would miss. For the KS0108 walk it is 66 * 1024 = 67584 bytes.
    QCOMPARE(run.out.size(), frames * expected.size());
    // Hexadecimal text makes a failure readable, with three characters a byte up to the first
    // difference.
    QCOMPARE(run.out.mid(number * expected.size(), expected.size()).toHex(' '), expected.toHex(' '));
}

// "byte" is the offset in the frame where the pixel must land and "value" what that byte must
// hold, worked out from each panel's order.
void TestPanelCommands::picturesLandWhereTheMemoryMapSays_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("value");
    // Row 63 is bit 7 of page 7, and 7 * 128 + 127 = 1023.
    QTest::newRow("ssd1306, last pixel")
        << "ssd1306-128x64" << QSize(128, 64) << QPoint(127, 63) << 1023 << 0x80;
    // Column 64 is the second controller's column 0, which comes after the whole 512 bytes of the
    // first.
    QTest::newRow("ks0108, controller 2's first column")
        << "ks0108-128x64" << QSize(128, 64) << QPoint(64, 0) << 512 << 0x01;
    // Column 130 is 2 * 64 + 2 and row 9 is row 1 of page 1: two controllers of 512 bytes, one
    // page of 64, then 2 columns, with bit 1 set.
    QTest::newRow("ks0108 192, controller 3")
        << "ks0108-192x64" << QSize(192, 64) << QPoint(130, 9) << 1024 + 64 + 2 << 0x02;
    QTest::newRow("pcd8544, last pixel") << "nokia5110" << QSize(84, 48) << QPoint(83, 47) << 503 << 0x80;
    // By page, a page's 122 columns follow one another across the controllers: row 10 is row 2 of
    // page 1, so the offset is 122 + 70 = 192 and the bit 0x04.
    QTest::newRow("sed1520 by page") << "sed1520-122x32-bypage" << QSize(122, 32) << QPoint(70, 10) << 192
                                     << 0x04;
    // Row 27 is row 3 of page 3: 3 * 122 + 3 = 369, bit 3.
    QTest::newRow("st7567 122") << "st7567-122x32" << QSize(122, 32) << QPoint(3, 27) << 369 << 0x08;
    QTest::newRow("uc1608") << "uc1608-240x64" << QSize(240, 64) << QPoint(239, 8) << 479 << 0x01;
    // A row of 122 pixels takes 16 bytes, the last one partly padding. Pixel (70, 10) is in byte
    // 10 * 16 + 70 / 8 = 168, at place 6 from the left, which is bit 7 - 6 = 1.
    QTest::newRow("rows, bit 7 leftmost")
        << "122x32,unit=row8,top-bit=7" << QSize(122, 32) << QPoint(70, 10) << 168 << 0x02;
    // Byte 27 * 16 = 432 holds columns 0 to 7 of row 27. With bit 0 leftmost, column 3 is bit 3.
    QTest::newRow("rows, bit 0 leftmost")
        << "122x32,unit=row8" << QSize(122, 32) << QPoint(3, 27) << 432 << 0x08;
    // Each column's 6 bands are stored together, so column 1 starts at byte 6 and its second band
    // is byte 7.
    QTest::newRow("columns one after the other")
        << "84x48,order=column-band-controller" << QSize(84, 48) << QPoint(1, 8) << 7 << 0x01;
}

// A white picture of the panel's size with one black pixel gives a frame with that pixel's bit
// alone set.
void TestPanelCommands::picturesLandWhereTheMemoryMapSays()
{
    QFETCH(QString, panel);
    QFETCH(QSize, size);
    QFETCH(QPoint, pixel);
    QFETCH(int, byte);
    QFETCH(int, value);
    // The "bytes" pattern is one frame, and it is run here only for its length, which sizes the
    // expected frame without repeating each panel's arithmetic.
    const Run listed = convert(dir->path(), {"pattern", "bytes", "--panel", panel, "-o", "-"});
    QCOMPARE(listed.exitCode, 0);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(pixel, qRgb(0, 0, 0));
    // PNG is lossless, so the single black pixel reaches the program exactly as set.
    QVERIFY(picture.save(path("one.png")));
    const Run run = convert(dir->path(), {"to-bin", "one.png", "--panel", panel, "-o", "-"});
    QCOMPARE(run.exitCode, 0);
    // All zeros but one byte: a pixel that lands in two places, or padding that gets set, fails as
    // well as a pixel in the wrong place.
    QByteArray expected(listed.out.size(), 0);
    expected[byte] = char(value);
    QCOMPARE(run.out.toHex(' '), expected.toHex(' '));
}

// For every built-in panel, a picture of its size becomes a .bin and the .bin a picture whose
// pixels are lit where the picture's grey (qGray) is below the default threshold of 40.
void TestPanelCommands::pictureBinPictureRoundTrip()
{
    // The program's own list drives the test, so a panel added to it is covered here with no
    // change to this code.
    const Run listed = convert(dir->path(), {"panels"});
    QCOMPARE(listed.exitCode, 0);
    // The fixed seed gives the same pictures on every run, so a failure can be reproduced.
    QRandomGenerator random(36);
    // The first line of the list is its heading. The text after the last newline is empty and
    // skipped below.
    for (const QByteArray &line : listed.out.split('\n').mid(1)) {
        if (line.isEmpty())
            continue;
        // simplified() folds the padding between the list's columns into single spaces. Field 0 is
        // then the name, field 1 the size as width x height and field 2 the bytes in a frame.
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QString panel = QString::fromLatin1(fields.at(0));
        const QList<QByteArray> sides = fields.at(1).split('x');
        QImage picture(sides.at(0).toInt(), sides.at(1).toInt(), QImage::Format_RGB32);
        // The colour that must stay unlit has a qGray of (20 * 11 + 60 * 16 + 90 * 5) / 32 = 50,
        // not far above the threshold, though its red alone is below it. A conversion that looked
        // at one channel would light it.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, random.bounded(2) ? qRgb(0, 0, 0) : qRgb(20, 60, 90));
        QVERIFY(picture.save(path("in.png")));
        QCOMPARE(convert(dir->path(), {"to-bin", "in.png", "--panel", panel, "-o", "in.bin"}).exitCode, 0);
        // One picture gives one frame, so the file's size is also a check of the size that the
        // list announces.
        QCOMPARE(QFileInfo(path("in.bin")).size(), fields.at(2).toLongLong());
        QCOMPARE(
            convert(dir->path(), {"to-image", "in.bin", "--panel", panel, "--format", "png", "-o", "out.png"})
                .exitCode,
            0);
        const QImage back(path("out.png"));
        // A picture that failed to load has no size, so this stops the test before pixels are read
        // outside it.
        QCOMPARE(back.size(), picture.size());
        // Lit pixels are drawn pure black. Any other grey counts as unlit, so the test doesn't
        // depend on the background's exact colour.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                QVERIFY2((qGray(back.pixel(x, y)) == 0) == (qGray(picture.pixel(x, y)) < 40),
                         qPrintable(QStringLiteral("%1 (%2, %3)").arg(panel).arg(x).arg(y)));
    }
}

// "black" is the rectangle painted in the source picture and "lit" the one that must come out on
// the panel. An empty "lit" means no pixel at all.
void TestPanelCommands::picturesPreparedToThePanel_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("black");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QRect>("lit");
    // 200 x 100 scaled by 0.42 is 84 x 42, centred 3 rows down.
    QTest::newRow("fit leaves margins") << "pcd8544-84x48" << QSize(200, 100) << QRect(0, 0, 200, 100)
                                        << QStringList{"--size", "fit"} << QRect(0, 3, 84, 42);
    // Covering 84 x 48 with a picture twice as wide as high takes 96 x 48, so the sides are cut
    // and no margin stays white.
    QTest::newRow("fill covers") << "pcd8544-84x48" << QSize(200, 100) << QRect(0, 0, 200, 100)
                                 << QStringList{"--size", "fill"} << QRect(0, 0, 84, 48);
    // Half the picture's size: its black quarter covers the panel's top-left quarter exactly.
    QTest::newRow("a whole factor") << "ssd1306-128x64" << QSize(256, 128) << QRect(0, 0, 128, 64)
                                    << QStringList{"--size", "stretch"} << QRect(0, 0, 64, 32);
    // A quarter turn makes 48 x 84 into 84 x 48, so no --size is needed. The strip on the left
    // ends up on top, which fixes the turn as clockwise.
    QTest::newRow("turned to the panel's size") << "pcd8544-84x48" << QSize(48, 84) << QRect(0, 0, 10, 84)
                                                << QStringList{"--rotate", "90"} << QRect(0, 0, 84, 10);
    QTest::newRow("flipped") << "ks0108-128x64" << QSize(128, 64) << QRect(0, 0, 1, 64)
                             << QStringList{"--flip", "horizontal"} << QRect(127, 0, 1, 64);
    // Only the white column 127 is lit once black and white are exchanged.
    QTest::newRow("inverted") << "ks0108-128x64" << QSize(128, 64) << QRect(0, 0, 127, 64)
                              << QStringList{"--invert"} << QRect(127, 0, 1, 64);
    // A pixel is lit when its grey is below the threshold, and no grey is below 0, so even black
    // stays unlit.
    QTest::newRow("a lower threshold") << "ks0108-128x64" << QSize(128, 64) << QRect(0, 0, 64, 64)
                                       << QStringList{"--threshold", "0"} << QRect();
}

// Pictures of any size are brought to the panel's size as to the window's display.
void TestPanelCommands::picturesPreparedToThePanel()
{
    QFETCH(QString, panel);
    QFETCH(QSize, picture);
    QFETCH(QRect, black);
    QFETCH(QStringList, options);
    QFETCH(QRect, lit);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::white);
    // QRect's right() and bottom() are the last column and row inside it, hence the <= in both
    // loops.
    for (int y = black.top(); y <= black.bottom(); ++y)
        for (int x = black.left(); x <= black.right(); ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    QVERIFY(image.save(path("in.png")));
    QCOMPARE(convert(dir->path(), QStringList{"to-bin", "in.png", "--panel", panel, "-o", "in.bin"} + options)
                 .exitCode,
             0);
    // Reading back with the same panel shows where pixels went, not how bytes are ordered. The
    // order is checked by picturesLandWhereTheMemoryMapSays().
    QCOMPARE(
        convert(dir->path(), {"to-image", "in.bin", "--panel", panel, "--format", "png", "-o", "out.png"})
            .exitCode,
        0);
    const QImage back(path("out.png"));
    // The whole panel is compared, margins included. An empty rectangle contains no point, so it
    // asks for every pixel to be unlit.
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            QVERIFY2((qGray(back.pixel(x, y)) == 0) == lit.contains(x, y),
                     qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
}

// The middle grey under the 4 x 4 Bayer pattern lights the pixels whose rank is 8 or more: those
// where x + y is odd, a checkerboard of single pixels, 0xAA in even columns and 0x55 in odd ones.
void TestPanelCommands::ditheredOnAnotherPanel()
{
    // The picture already has the panel's size, so no scaling comes between the flat grey and the
    // dithering.
    QImage grey(128, 64, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    QVERIFY(grey.save(path("grey.png")));
    const Run run = convert(
        dir->path(), {"to-bin", "grey.png", "--panel", "ks0108-128x64", "--dither", "bayer4", "-o", "-"});
    QCOMPARE(run.exitCode, 0);
    // Controller and page are ignored because they start at multiples of 64 columns and 8 rows,
    // both even, so the parity of x + y is the same in each. In even columns the odd rows are lit,
    // bits 1, 3, 5 and 7, which is 0xAA.
    QCOMPARE(run.out.toHex(' '), ks0108([](int, int, int x) { return x % 2 == 0 ? 0xAA : 0x55; }).toHex(' '));
}

// Each row is a complete command without --panel that writes to standard output, where the two
// runs can be compared. The files it names are made by the test itself.
void TestPanelCommands::defaultPanelWritesWhatNoPanelWrites_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("to-bin, exact") << QStringList{"to-bin", "exact.png", "-o", "-"};
    QTest::newRow("to-bin, fitted and dithered")
        << QStringList{"to-bin", "large.png", "--size", "fit", "--dither", "atkinson", "-o", "-"};
    // Frames and a picture go into one output in the order given, here the two frames of two.bin
    // and then the picture's.
    QTest::newRow("to-bin, a .bin joined") << QStringList{"to-bin", "two.bin", "exact.png", "-o", "-"};
    QTest::newRow("to-image") << QStringList{"to-image", "two.bin", "--frame", "1", "-o", "-"};
    QTest::newRow("dump") << QStringList{"dump", "two.bin", "--frame", "1"};
    QTest::newRow("show") << QStringList{"show", "two.bin", "--all", "--ascii"};
    QTest::newRow("show a picture") << QStringList{"show", "large.png", "--size", "fill", "--compact"};
    for (const char *pattern : {"bytes", "halves", "pages", "checker", "border", "walk"})
        QTest::addRow("pattern %s", pattern) << QStringList{"pattern", pattern, "-o", "-"};
    QTest::newRow("text") << QStringList{"text", "Ombrix 36", "--align", "center", "-o", "-"};
    QTest::newRow("text inverted") << QStringList{"text", "x", "--invert", "-y", "20", "-o", "-"};
    QTest::newRow("from-text") << QStringList{"from-text", "two.c", "-o", "-"};
}

// The default panel is the window's layout: naming it changes no byte a command writes.
void TestPanelCommands::defaultPanelWritesWhatNoPanelWrites()
{
    QFETCH(QStringList, arguments);
    // This one has the default panel's size and is accepted as it is. The larger one needs a
    // --size option in the rows that use it.
    QImage exact(122, 32, QImage::Format_RGB32);
    QImage large(300, 140, QImage::Format_RGB32);
    QRandomGenerator random(7);
    // The mix of gradients and random green gives threshold, scaling and dithering many different
    // greys to decide on, so a difference between the two runs has many places to show.
    for (QImage *picture : {&exact, &large})
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x)
                picture->setPixel(x, y, qRgb(x % 256, random.bounded(256), (x * y) % 256));
    QVERIFY(exact.save(path("exact.png")) && large.save(path("large.png")));
    // These three steps depend on each other: one.bin goes into two.bin, which is exported as
    // two.c. None names a panel, and frame 1 of two.bin is the picture, frame 0 the checker.
    QCOMPARE(convert(dir->path(), {"pattern", "checker", "-o", "one.bin"}).exitCode, 0);
    QCOMPARE(convert(dir->path(), {"to-bin", "one.bin", "exact.png", "-o", "two.bin"}).exitCode, 0);
    QCOMPARE(convert(dir->path(), {"export", "two.bin", "--all", "-o", "two.c"}).exitCode, 0);
    const Run without = convert(dir->path(), arguments);
    const Run with = convert(dir->path(), arguments + QStringList{"--panel", "sed1520-122x32"});
    QCOMPARE(without.exitCode, 0);
    QCOMPARE(with.exitCode, 0);
    // Two empty outputs would be equal, so the comparison means something only once there is
    // output.
    QVERIFY(!without.out.isEmpty());
    QVERIFY(with.out == without.out);
}

// The status is 2 when the arguments themselves are refused and 1 when the file or text they give
// doesn't fit. The message is a part of the error text, in French as the program writes it.
void TestPanelCommands::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // 1024 bytes are not a whole number of 504-byte frames. The message then names panels that the
    // size does fit, among them ssd1306-128x32, for which it is two frames of 512.
    QTest::newRow("a .bin of other panels")
        << QStringList{"to-image", "oled.bin", "--panel", "pcd8544-84x48", "-o", "x.bmp"} << 1
        << "Mauvais Format (1024 octets ; un fichier .bin de pcd8544-84x48 contient de 1 à 67 trames de 504 "
           "octets ; sa taille convient à ssd1306-128x64, ssd1306-128x32, ssd1309-128x64, sh1106-128x64, "
           "st7565-128x64, st7567-128x64, uc1701-128x64, ks0108-128x64)";
    // odd.bin has 1000 bytes, which is not a multiple of 1024, so it fits neither the panel asked
    // for nor, as the message says, a known one.
    QTest::newRow("a .bin of no panel") << QStringList{"dump", "odd.bin", "--panel", "ssd1306-128x64"} << 1
                                        << "aucun afficheur connu n'a des trames de cette taille";
    // Without --size a picture must have the panel's exact size. It is refused, not scaled.
    QTest::newRow("a picture of another size")
        << QStringList{"to-bin", "oled.png", "--panel", "pcd8544-84x48", "-o", "x.bin"} << 1
        << "image de 128 x 64 pixels, l'afficheur pcd8544-84x48 en fait 84 x 48";
    QTest::newRow("unknown panel") << QStringList{"pattern", "walk", "--panel", "ssd1331", "-o", "x.bin"} << 2
                                   << "--panel : afficheur « ssd1331 » inconnu";
    // 128 / 3 leaves a remainder, so the controllers could not have equal widths.
    QTest::newRow("bad description") << QStringList{"pattern", "walk", "--panel", "128x64,controllers=3",
                                                    "-o",      "x.bin"}
                                     << 2 << "128 colonnes ne se partagent pas entre 3 contrôleurs";
    // A byte counts no further than 255, and this panel has 256 columns. oled.bin itself is
    // acceptable, as four frames of 256 bytes, so the refusal comes from --pack.
    QTest::newRow("packing a panel past what the decoders count")
        << QStringList{"export", "oled.bin", "--panel", "256x8", "--pack", "--all"} << 2
        << "le décodeur compte chaque contrôleur, bande et colonne dans un octet";
    // Only a panel's export has code after its tables; the window's one frame ends with its table.
    QTest::newRow("code after a frame's table")
        << QStringList{"from-text", "trailing.c", "-o", "x.bin"} << 1 << "« int » après la fin du tableau";
    QTest::newRow("panels takes no argument")
        << QStringList{"panels", "ssd1306-128x64"} << 2 << "argument en trop : « ssd1306-128x64 »";
    QTest::newRow("glyphs for rows") << QStringList{"font", "--panel", "128x64,unit=row8"} << 2
                                     << "range ses octets en lignes (row8)";
    QTest::newRow("glyphs for bit 7 on top")
        << QStringList{"font", "--panel", "128x64,top-bit=7"} << 2 << "n'a pas le pixel du haut au bit 0";
    // Twenty-one characters on 84 columns leave 4 columns each. Without --clip, text that passes
    // the edge is an error and not cut.
    QTest::newRow("text too wide for the panel")
        << QStringList{"text", "Bonjour tout le monde", "--panel", "pcd8544-84x48", "-o", "x.bin"} << 1
        << "le texte dépasse l'afficheur de";
    // Frames are numbered from 0, so a file of one frame has only frame 0.
    QTest::newRow("a frame past the file")
        << QStringList{"dump", "oled.bin", "--panel", "ks0108-128x64", "--frame", "1"} << 1
        << "pas de trame 1 : le fichier en contient 1";
    // small.c holds a 488-byte table of the default panel. The size in the declaration must match
    // the panel's before any number is read.
    QTest::newRow("a C table of another size")
        << QStringList{"from-text", "small.c", "--panel", "ssd1306-128x64", "-o", "x.bin"} << 1
        << "début de tableau « const unsigned char image[1024] = { » attendu";
    // The same frame as a BASIC text is refused later than the C one, once its 488 numbers have
    // been read and counted.
    QTest::newRow("a table too short for the panel")
        << QStringList{"from-text", "small.bas",      "--preset", "basic",
                       "--panel",   "ssd1306-128x64", "-o",       "x.bin"}
        << 1 << "488 nombres seulement, il en faut 1024";
}

// Every input file is made for every row, whichever the row uses, so that a refusal comes from the
// case under test and not from a missing file.
void TestPanelCommands::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFile oled(path("oled.bin"));
    QVERIFY(oled.open(QIODevice::WriteOnly) && oled.write(QByteArray(1024, 0x55)) == 1024);
    // Closing flushes the bytes to disk, which must happen before another process reads the file.
    oled.close();
    QFile odd(path("odd.bin"));
    QVERIFY(odd.open(QIODevice::WriteOnly) && odd.write(QByteArray(1000, 0)) == 1000);
    odd.close();
    QImage picture(128, 64, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QVERIFY(picture.save(path("oled.png")));
    // Made without --panel, so the frame has the default panel's 488 bytes, which the last two
    // rows of the data rely on.
    QCOMPARE(convert(dir->path(), {"pattern", "border", "-o", "small.bin"}).exitCode, 0);
    QCOMPARE(convert(dir->path(), {"export", "small.bin", "-o", "small.c"}).exitCode, 0);
    QFile trailing(path("trailing.c"));
    QVERIFY(trailing.open(QIODevice::WriteOnly));
    // The export is valid up to here; the added declaration is the only thing wrong with
    // trailing.c.
    trailing.write(readFile("small.c") + "int more;\n");
    trailing.close();
    QCOMPARE(convert(dir->path(), {"export", "small.bin", "--preset", "basic", "-o", "small.bas"}).exitCode,
             0);
    const Run run = convert(dir->path(), arguments);
    QCOMPARE(run.exitCode, status);
    // The messages hold accents and guillemets, so the bytes are decoded as UTF-8 before the
    // search.
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    // A refused command must leave no output behind, not even a partial one. The rows that write a
    // file name it x.bin or x.bmp so that this check covers them.
    QVERIFY(!QFile::exists(path("x.bin")) && !QFile::exists(path("x.bmp")));
}

// "several" chooses between one frame and a list of frames. "constants" is searched for as one
// block, so the order of its lines and its spelling count.
void TestPanelCommands::exportCarriesThePanelAndReadsBack_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("several");
    QTest::addColumn<QString>("constants");
    // The offset constant is expected for panels that have one, 2 columns here and 4 for
    // st7567-122x32 below.
    QTest::newRow("c, one frame") << "sh1106-128x64"
                                  << "c" << false
                                  << "#define image_WIDTH 128\n#define image_HEIGHT 64\n"
                                     "#define image_FRAME_BYTES 1024\n#define image_COLUMN_OFFSET 2\n";
    QTest::newRow("c, every frame") << "ks0108-128x64"
                                    << "c" << true
                                    << "#define image_WIDTH 128\n#define image_HEIGHT 64\n"
                                       "#define image_FRAME_BYTES 1024\n";
    QTest::newRow("asm") << "pcd8544-84x48"
                         << "asm" << true
                         << "image_WIDTH equ D'84'\nimage_HEIGHT equ D'48'\nimage_FRAME_BYTES equ D'504'\n";
    QTest::newRow("basic") << "st7567-122x32"
                           << "basic" << false
                           << "Const image_WIDTH=122\nConst image_HEIGHT=32\nConst image_FRAME_BYTES=488\n"
                              "Const image_COLUMN_OFFSET=4\n";
    // A row of 122 pixels is padded to 16 bytes, so the frame is 16 * 32 = 512 bytes, not the 488
    // of the same size stored in pages.
    QTest::newRow("described rows") << "122x32,unit=row8,top-bit=7"
                                    << "c" << true
                                    << "#define image_WIDTH 122\n#define image_HEIGHT 32\n"
                                       "#define image_FRAME_BYTES 512\n";
}

// The export writes each frame's bytes in the panel's order, under a table of the panel's frame
// size, and the panel's constants; from-text gives the .bin back.
void TestPanelCommands::exportCarriesThePanelAndReadsBack()
{
    QFETCH(QString, panel);
    QFETCH(QString, preset);
    QFETCH(bool, several);
    QFETCH(QString, constants);
    // Each frame of the walk lights a different column, so exporting the wrong frame, or the right
    // ones in the wrong order, changes the result.
    QCOMPARE(convert(dir->path(), {"pattern", "walk", "--panel", panel, "-o", "walk.bin"}).exitCode, 0);
    const QByteArray frames = readFile("walk.bin");
    QStringList arguments{"export", "walk.bin", "--panel", panel, "--preset", preset, "-o", "walk.txt"};
    // The list mixes a single number with a range whose two ends are included: frames 0, 2 and 3,
    // leaving out frame 1.
    if (several)
        arguments += QStringList{"--frames", "0,2-3"};
    else
        arguments += QStringList{"--frame", "3"};
    QCOMPARE(convert(dir->path(), arguments).exitCode, 0);
    const QString text = QString::fromLatin1(readFile("walk.txt"));
    // On failure the end of the text is shown, since the constants stand near it, after the
    // tables.
    QVERIFY2(text.contains(constants), qPrintable(text.right(400)));
    QCOMPARE(convert(dir->path(),
                     {"from-text", "walk.txt", "--panel", panel, "--preset", preset, "-o", "back.bin"})
                 .exitCode,
             0);
    const Run listed = convert(dir->path(), {"pattern", "bytes", "--panel", panel, "-o", "-"});
    const qsizetype frameBytes = listed.out.size();
    // Frames 2 and 3 are neighbours, so a single slice of two frames starting at frame 2 takes
    // both.
    const QByteArray expected = several
                                    ? frames.mid(0, frameBytes) + frames.mid(2 * frameBytes, 2 * frameBytes)
                                    : frames.mid(3 * frameBytes, frameBytes);
    QVERIFY(readFile("back.bin") == expected);
}

// The C text of a panel's frames compiles as strictly as every export, and its constants and
// bytes are those of the .bin.
void TestPanelCommands::exportCompilesWithItsConstants()
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("cc"));
    if (compiler.isEmpty())
        QSKIP("no C compiler");
    // One frame for each of 8 pages in 3 controllers gives 24 frames of 1536 bytes, the figures
    // the compiled program must print below.
    QCOMPARE(
        convert(dir->path(), {"pattern", "pages", "--panel", "ks0108-192x64", "-o", "pages.bin"}).exitCode,
        0);
    QCOMPARE(
        convert(dir->path(), {"export", "pages.bin", "--all", "--panel", "ks0108-192x64", "-o", "pages.c"})
            .exitCode,
        0);
    QFile host(path("host.c"));
    QVERIFY(host.open(QIODevice::WriteOnly));
    // The host program includes the export itself, so its tables and constants are compiled
    // exactly as written. It prints the constants, then writes each frame's bytes to written.bin
    // for comparison with the .bin.
    host.write("#include <stdio.h>\n#include \"pages.c\"\n"
               "int main(void)\n{\n"
               "    unsigned i, n;\n"
               "    FILE *out = fopen(\"written.bin\", \"wb\");\n"
               "    if (!out) return 1;\n"
               "    printf(\"%d %d %d %u\\n\", image_WIDTH, image_HEIGHT, image_FRAME_BYTES, image_count);\n"
               "    for (n = 0; n < image_count; ++n)\n"
               "        for (i = 0; i < image_FRAME_BYTES; ++i)\n"
               "            fputc(image_frames[n][i], out);\n"
               "    return fclose(out) != 0;\n}\n");
    host.close();
    QByteArray output;
    QCOMPARE(runTool(compiler, strictCArguments({QStringLiteral("host.c")}, QStringLiteral("host")),
                     dir->path(), &output),
             0);
    // A warning may leave the compiler's exit code at 0, so its output must be empty too.
    QVERIFY2(output.isEmpty(), output.constData());
    // The program runs in the test's directory, where it creates written.bin.
    QCOMPARE(runTool(path("host"), {}, dir->path(), &output), 0);
    QCOMPARE(output.trimmed(), QByteArray("192 64 1536 24"));
    QVERIFY(readFile("written.bin") == readFile("pages.bin"));
}

// A glyph table for a panel, its NAME_text compiled with a host program that draws texts across
// the controllers' boundary and the panel's edges, writes the frames that ombrix-convert text
// writes for the same panel, font, text and place.
void TestPanelCommands::glyphRoutinesDrawAsTheTextCommand()
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("cc"));
    if (compiler.isEmpty())
        QSKIP("no C compiler");
    // Chosen for different layouts: two controllers stored one after the other, a single one, one
    // stored page by page, and one only 32 rows high.
    const QStringList panels{"ks0108-128x64", "pcd8544-84x48", "sed1520-122x32-bypage", "ssd1306-128x32"};
    // Row 20 is not a multiple of 8, so glyphs straddle two pages, and from column 58 they run on
    // past column 64. The other places cross the left and the top edge. On the 32-row panels row
    // 41 is wholly below the panel, and nothing may be drawn.
    const QList<QPoint> places{{0, 0}, {58, 20}, {-3, 41}, {80, -2}};
    for (const QString &panel : panels) {
        // The table holds just the characters drawn below. Its name gives image_text and
        // image_FRAME_BYTES, which the host program uses.
        QCOMPARE(convert(dir->path(),
                         {"font", "--chars", "Hi!", "--name", "image", "--panel", panel, "-o", "glyphs.c"})
                     .exitCode,
                 0);
        QByteArray program = "#include <stdio.h>\n#include <string.h>\n#include \"glyphs.c\"\n"
                             "int main(void)\n{\n    unsigned char frame[image_FRAME_BYTES];\n"
                             "    FILE *out = fopen(\"drawn.bin\", \"wb\");\n    if (!out) return 1;\n";
        QByteArray expected;
        // Each place adds a drawing step to the program and the matching frame to the expected
        // bytes, in the same order, so the two files can be compared whole.
        for (const QPoint &place : places) {
            // The buffer is cleared before each text, because each frame from the text command
            // holds one text alone.
            program += "    memset(frame, 0, sizeof frame);\n    image_text(frame, " +
                       QByteArray::number(place.x()) + ", " + QByteArray::number(place.y()) +
                       ", \"Hi!\");\n    fwrite(frame, 1, sizeof frame, out);\n";
            // --clip lets the text pass the edges, as the C routine does. Without it the command
            // refuses text that doesn't fit.
            const Run text =
                convert(dir->path(), {"text", "Hi!", "--x", QString::number(place.x()), "--y",
                                      QString::number(place.y()), "--clip", "--panel", panel, "-o", "-"});
            QCOMPARE(text.exitCode, 0);
            expected += text.out;
        }
        program += "    return fclose(out) != 0;\n}\n";
        QFile host(path("host.c"));
        QVERIFY(host.open(QIODevice::WriteOnly));
        host.write(program);
        host.close();
        QByteArray output;
        QCOMPARE(runTool(compiler, strictCArguments({QStringLiteral("host.c")}, QStringLiteral("host")),
                         dir->path(), &output),
                 0);
        QVERIFY2(output.isEmpty(), output.constData());
        QCOMPARE(runTool(path("host"), {}, dir->path(), &output), 0);
        QVERIFY2(readFile("drawn.bin") == expected, qPrintable(panel));
        // Guards against a match between blank frames: at least one byte must be lit over the four
        // places.
        QVERIFY2(expected.count(char(0)) < expected.size(), qPrintable(panel));
    }
}

// A .bin file of a panel whose bytes begin as a BMP picture does is still frames, in to-bin as in
// the commands that read only frames.
void TestPanelCommands::binFileReadAsFramesWhateverItsFirstBytes()
{
    // The size is exactly one frame of the panel, and only the first two bytes imitate a picture.
    QByteArray frame(1024, 0);
    frame[0] = 'B';
    frame[1] = 'M';
    QFile file(path("bm.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(frame) == frame.size());
    file.close();
    // Both commands write the same file, and export comes second, so the text searched below is
    // its own. What to-bin writes is compared afterwards through standard output.
    for (const char *command : {"to-bin", "export"}) {
        const Run run = convert(dir->path(), {command, "bm.bin", "--panel", "ssd1306-128x64", "-o", "out"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
    }
    // These are the codes of B and M, so the export took the file's first bytes as the start of a
    // frame.
    QVERIFY(readFile("out").contains("0x42, 0x4D"));
    QCOMPARE(convert(dir->path(), {"to-bin", "bm.bin", "--panel", "ssd1306-128x64", "-o", "-"}).out, frame);
}

// show draws the panel's columns, two rows a line.
void TestPanelCommands::showDrawsThePanelsSize()
{
    const Run run = convert(dir->path(), {"pattern", "border", "--panel", "pcd8544-84x48", "-o", "b.bin"});
    QCOMPARE(run.exitCode, 0);
    const Run shown = convert(dir->path(), {"show", "b.bin", "--panel", "pcd8544-84x48", "--ascii"});
    QCOMPARE(shown.exitCode, 0);
    const QList<QByteArray> lines = shown.out.split('\n');
    // A rule above, 48 rows drawn two to a line, a rule below, and the empty piece that split()
    // leaves after the last newline.
    QCOMPARE(lines.size(), 1 + 24 + 1 + 1);
    // A character stands for two rows: '"' for the upper one lit, '.' for the lower one, '#' for
    // both and a space for none. Row 0 is the top edge and row 1 has only its two sides.
    QCOMPARE(lines.at(1), '#' + QByteArray(82, '"') + '#');
    QCOMPARE(lines.at(2), '#' + QByteArray(82, ' ') + '#');
    // Rows 46 and 47: the bottom edge is the lower row of the pair, so the same line is drawn with
    // dots.
    QCOMPARE(lines.at(24), '#' + QByteArray(82, '.') + '#');
    QCOMPARE(lines.at(25), QByteArray(84, '-'));
}

void TestPanelCommands::panelsListsEveryBuiltIn()
{
    const Run run = convert(dir->path(), {"panels"});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    // The heading and 14 panels. Adding a built-in panel means changing this count, and the
    // positions below if it goes before them.
    QCOMPARE(lines.size(), 1 + 14);
    // The space after the name makes sure that it is the whole name and not the start of a longer
    // one.
    QVERIFY(lines.at(1).startsWith("sed1520-122x32 "));
    // left() counts bytes, and the circumflexed o takes two in UTF-8: the text has 49 characters
    // but 50 bytes. simplified() makes the comparison independent of the list's padding.
    QCOMPARE(lines.at(13).simplified().left(50),
             QByteArray("ks0108-192x64 192x64 1536 3 x 64 contrôleur-page-"));
    // The 2 after the order is the column offset, the same that the export of this panel writes as
    // image_COLUMN_OFFSET.
    QCOMPARE(lines.at(7).simplified().left(61),
             QByteArray("sh1106-128x64 128x64 1024 1 x 128 contrôleur-page-colonne 2 "));
}

// The test needs no display, since QImage works without a GUI application. The moc file is
// included below because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestPanelCommands)
#include "tst_panelcommands.moc"
