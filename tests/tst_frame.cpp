// The frame layout and the two conversions between a frame and a picture.
#include "frames/frame.h"
#include "frames/framedrawing.h"
#include "patternframe.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace FrameGeometry;

using Drawing = std::function<void(Frame &)>;
// Registers the type with Qt's meta-type system, so that a drawing can be carried in a data table
// column and taken out again with QFETCH.
Q_DECLARE_METATYPE(Drawing)

namespace {

// Starts from an unlit frame, so the order of the points and any repeats make no difference to the
// result.
Frame litAt(const QList<QPoint> &pixels)
{
    Frame frame;
    for (const QPoint pixel : pixels)
        frame.setLit(pixel.x(), pixel.y(), true);
    return frame;
}

// One byte holds eight rows of one column, so 0xFF lights the whole display and 0x00 leaves it
// unlit.
Frame filledFrame(std::uint8_t value)
{
    Frame frame;
    frame.bytes.fill(value);
    return frame;
}

// In a format with alpha the alpha of the colour is kept, which the transparent rows of
// alphaPlaysNoPart_data depend on.
QImage filledImage(int width, int height, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// Colours whose grey levels crowd around each threshold tried below, and some anywhere, so that
// the weighted sums just under and just over every limit are met.
QRgb colourNearThresholds(QRandomGenerator &random)
{
    // About one colour in four is drawn from the whole range, so levels far from the thresholds
    // are met too.
    if (random.bounded(4) == 0)
        return qRgb(random.bounded(256), random.bounded(256), random.bounded(256));
    static const int levels[] = {1, 40, 128, 255};
    const int level = levels[random.bounded(4)];
    // The upper bound of bounded is exclusive, so the offset runs from -3 to 3. Level 1 gives
    // channels from 0 to 4 and level 255 from 252 to 255. The three channels are drawn separately,
    // so the colour is seldom a pure grey and the channel weights matter.
    auto near = [&] { return std::clamp(level + random.bounded(-3, 4), 0, 255); };
    return qRgb(near(), near(), near());
}

// A picture of the given format with every byte of its scan lines drawn at random, padding included.
QImage randomPicture(QImage::Format format, QSize size, QRandomGenerator &random)
{
    QImage picture(size, format);
    for (int y = 0; y < picture.height(); ++y) {
        uchar *line = picture.scanLine(y);
        // QImage pads scan lines to a multiple of four bytes: 17 pixels of Indexed8 take 20 bytes
        // and 13 pixels of Mono take 4. The random values past the width show up a conversion that
        // takes padding for pixels.
        for (qsizetype i = 0; i < picture.bytesPerLine(); ++i)
            line[i] = static_cast<uchar>(random.bounded(256));
    }
    return picture;
}

// Sets whole colours rather than raw bytes, because random bytes would rarely land close enough to
// a threshold to tell "below" from "equal".
QImage randomColours(QImage::Format format, QSize size, QRandomGenerator &random)
{
    QImage picture(size, format);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, colourNearThresholds(random) | (random.bounded(256u) << 24));
    return picture;
}

// The picture is taken by value and detaches when its table is set, so the caller can give the
// same pixels several tables. The table may be shorter than the indexes in use, or empty when
// colours is 0.
QImage withColourTable(QImage picture, int colours, QRandomGenerator &random)
{
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table.append(colourNearThresholds(random) | (random.bounded(256u) << 24));
    picture.setColorTable(table);
    return picture;
}

// The frame the toolkit's own conversion to 32-bit colours gives, pixel by pixel.
Frame frameOfConvertedColours(const QImage &picture, int threshold)
{
    // Serves as the independent reference for imageToFrame: slower, but it leaves formats, colour
    // tables and bit order to Qt.
    const QImage colours = picture.convertToFormat(QImage::Format_ARGB32);
    Frame frame;
    // The smaller of the two sizes bounds the loops, so a 13 x 5 picture sets 65 pixels and leaves
    // the others unlit, while a 130 x 41 one is cut to the display.
    for (int y = 0; y < std::min(colours.height(), Height); ++y)
        for (int x = 0; x < std::min(colours.width(), Width); ++x)
            frame.setLit(x, y, qGray(colours.pixel(x, y)) < threshold);
    return frame;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row. The pairing is by name, so renaming one of the two
// without the other breaks it.
class TestFrame : public QObject {
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void outsideTheDisplay();
    void everyPixelHasItsOwnBit();
    void bytePlaces_data();
    void bytePlaces();
    void columnBitsTopRowFirst_data();
    void columnBitsTopRowFirst();
    void shownPixels_data();
    void shownPixels();
    void pointsOutsideTheShownArea_data();
    void pointsOutsideTheShownArea();
    void threshold_data();
    void threshold();
    void drawnPicture_data();
    void drawnPicture();
    void roundTrip_data();
    void roundTrip();
    void alphaPlaysNoPart_data();
    void alphaPlaysNoPart();
    void pictureSizes_data();
    void pictureSizes();
    void sourceFormats_data();
    void sourceFormats();
    void readsColoursAsConverted_data();
    void drawnAsWorkedByHand_data();
    void drawnAsWorkedByHand();
    void readsColoursAsConverted();
};

// The expected addresses follow from two halves of 61 columns, each made of four pages of eight
// rows, with one byte per column of a page. For (121,31) that is 244 for the right half, 3 * 61 =
// 183 for page 3 and 60 for the column, 487 in all, with row 7 of the page as mask 0x80.
void TestFrame::positions_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("mask");
    QTest::newRow("(0,0)") << 0 << 0 << 0 << 0x01;
    QTest::newRow("(0,7)") << 0 << 7 << 0 << 0x80;
    // Row 8 is the top row of the next page, so the address moves on by 61 bytes and the mask goes
    // back to 0x01.
    QTest::newRow("(0,8)") << 0 << 8 << 61 << 0x01;
    QTest::newRow("(60,0)") << 60 << 0 << 60 << 0x01;
    QTest::newRow("(0,31)") << 0 << 31 << 183 << 0x80;
    // Column 61 is the first of the right half, which starts after the 4 * 61 = 244 bytes of the
    // left one.
    QTest::newRow("(61,0)") << 61 << 0 << 244 << 0x01;
    QTest::newRow("(121,0)") << 121 << 0 << 304 << 0x01;
    QTest::newRow("(121,31)") << 121 << 31 << 487 << 0x80;
}

// One black pixel on white lands in exactly one bit, and draws back at the same place.
void TestFrame::positions()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, byte);
    QFETCH(int, mask);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The cast is needed because the table holds the mask as an int, which braces would
    // refuse to narrow.
    QCOMPARE(pixelAddress(x, y), (PixelAddress{byte, static_cast<std::uint8_t>(mask)}));
    QCOMPARE(pixelAt(PixelAddress{byte, static_cast<std::uint8_t>(mask)}), QPoint(x, y));

    QImage picture = filledImage(Width, Height, qRgb(255, 255, 255));
    picture.setPixel(x, y, qRgb(0, 0, 0));
    Frame expected;
    expected.bytes[byte] = static_cast<std::uint8_t>(mask);
    const Frame frame = imageToFrame(picture);
    QCOMPARE(frame, expected);
    QVERIFY(frame.isLit(x, y));

    // The same bit is reached through setLit alone, and clearing it must bring back an empty
    // frame, with no other bit touched on the way.
    Frame set;
    set.setLit(x, y, true);
    QCOMPARE(set, expected);
    set.setLit(x, y, false);
    QCOMPARE(set, Frame{});

    const QImage drawn = frameToImage(frame, Qt::white);
    // Index 0 is a lit pixel and index 1 the background, the order of the colour table that
    // drawnPicture checks.
    for (int py = 0; py < Height; ++py)
        for (int px = 0; px < Width; ++px)
            QCOMPARE(drawn.pixelIndex(px, py), (px == x && py == y) ? 0 : 1);
}

void TestFrame::outsideTheDisplay()
{
    // The frame starts fully lit and the calls below clear, so a write that strayed into any byte
    // would leave a visible gap.
    Frame frame = filledFrame(0xFF);
    // Each point lies one step beyond a different edge: left, top, right and bottom.
    for (const QPoint &p : {QPoint(-1, 0), QPoint(0, -1), QPoint(Width, 0), QPoint(0, Height)}) {
        QVERIFY(!frame.isLit(p.x(), p.y()));
        frame.setLit(p.x(), p.y(), false);
    }
    QCOMPARE(frame, filledFrame(0xFF));
}

// pixelAt undoes pixelAddress for every pixel, and no two pixels share a bit.
void TestFrame::everyPixelHasItsOwnBit()
{
    QSet<int> bits;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const PixelAddress address = pixelAddress(x, y);
            QCOMPARE(pixelAt(address), QPoint(x, y));
            // The mask must be a single bit, the one that bit() numbers.
            QCOMPARE(address.mask, 1 << address.bit());
            bits.insert(address.byte * 8 + address.bit());
        }
    // A set drops repeats, and 122 * 32 pixels equal 488 * 8 = 3904 bits. Reaching that size
    // therefore proves that no bit is shared and also that none is left unused.
    QCOMPARE(bits.size(), Bytes * 8);
}

// The rows take the first and last bytes of pages and halves, where an error of one in the
// division would show. The column counts within its half, while x counts across the display, so x
// is 61 more in the right half.
void TestFrame::bytePlaces_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("half");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("firstRow");
    QTest::newRow("first") << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("end of the left half's page 0") << 60 << 0 << 0 << 60 << 60 << 0;
    QTest::newRow("left page 1") << 61 << 0 << 1 << 0 << 0 << 8;
    // 98 - 61 = 37, so this is column 37 of page 1, which holds rows 8 to 15.
    QTest::newRow("the issue's example") << 98 << 0 << 1 << 37 << 37 << 8;
    QTest::newRow("left page 3") << 183 << 0 << 3 << 0 << 0 << 24;
    QTest::newRow("last of the left half") << 243 << 0 << 3 << 60 << 60 << 24;
    QTest::newRow("first of the right half") << 244 << 1 << 0 << 0 << 61 << 0;
    QTest::newRow("end of the right half's page 0") << 304 << 1 << 0 << 60 << 121 << 0;
    QTest::newRow("right page 1") << 305 << 1 << 1 << 0 << 61 << 8;
    QTest::newRow("right page 3") << 427 << 1 << 3 << 0 << 61 << 24;
    QTest::newRow("last") << 487 << 1 << 3 << 60 << 121 << 24;
}

// A byte's place agrees with the address of each pixel it holds.
void TestFrame::bytePlaces()
{
    QFETCH(int, byte);
    QFETCH(int, half);
    QFETCH(int, page);
    QFETCH(int, column);
    QFETCH(int, x);
    QFETCH(int, firstRow);
    QCOMPARE(bytePlace(byte), (BytePlace{half, page, column, x, firstRow}));
    // Bit k stands for row firstRow + k: in byte 98, bit 3 is row 11.
    for (int k = 0; k < PageRows; ++k)
        QCOMPARE(pixelAddress(x, firstRow + k), (PixelAddress{byte, static_cast<std::uint8_t>(1 << k)}));
}

void TestFrame::columnBitsTopRowFirst_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("bits");
    QTest::newRow("none") << 0x00 << "00000000";
    QTest::newRow("top row") << 0x01 << "10000000";
    QTest::newRow("row 4") << 0x10 << "00001000";
    QTest::newRow("bottom row") << 0x80 << "00000001";
    // 0xA6 is 10100110 in binary. The text starts with the lowest bit, the top row, and so reads
    // the other way round.
    QTest::newRow("mixed") << 0xA6 << "01100101";
    QTest::newRow("all") << 0xFF << "11111111";
}

void TestFrame::columnBitsTopRowFirst()
{
    QFETCH(int, value);
    QFETCH(QString, bits);
    QCOMPARE(columnBits(static_cast<std::uint8_t>(value)), bits);
}

void TestFrame::shownPixels_data()
{
    QTest::addColumn<QRect>("area");
    QTest::newRow("1x") << QRect(0, 0, Width, Height);
    QTest::newRow("2x") << QRect(0, 0, 2 * Width, 2 * Height);
    QTest::newRow("2x, offset") << QRect(5, 7, 2 * Width, 2 * Height);
    QTest::newRow("3x by 2x") << QRect(0, 0, 3 * Width, 2 * Height);
    // 200 points over 122 columns and 50 over 32 rows do not divide evenly, so the pixels cannot
    // all be shown at the same size. This is where rounding in the two mappings could disagree.
    QTest::newRow("not a whole scale") << QRect(1, 2, 200, 50);
}

// Every point of the area shows exactly one pixel, and shownRect gives exactly the points that
// show it: the two mappings are inverses at any scale.
void TestFrame::shownPixels()
{
    QFETCH(QRect, area);
    // Counts, for each display pixel, the points of the area that were mapped to it.
    std::vector<int> pointsOf(Width * Height, 0);
    // QRect's bottom() and right() are the last points inside the rectangle, hence the inclusive
    // comparisons.
    for (int py = area.top(); py <= area.bottom(); ++py)
        for (int px = area.left(); px <= area.right(); ++px) {
            const std::optional<QPoint> pixel = displayPixelAt(area, QPoint(px, py));
            QVERIFY(pixel);
            QVERIFY(shownRect(area, QRect(*pixel, QSize(1, 1))).contains(px, py));
            ++pointsOf[pixel->y() * Width + pixel->x()];
        }
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const QRect shown = shownRect(area, QRect(x, y, 1, 1));
            // The points counted for a pixel were all found inside its rectangle above, so an
            // equal count means the rectangle holds no point belonging to another pixel.
            QCOMPARE(pointsOf[y * Width + x], shown.width() * shown.height());
        }
    QCOMPARE(shownRect(area, QRect(0, 0, Width, Height)), area);
}

// The area used by the test covers x from 5 to 248 and y from 7 to 70. The first four points miss
// it by one step on one side each.
void TestFrame::pointsOutsideTheShownArea_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::newRow("left") << QPoint(4, 10);
    QTest::newRow("above") << QPoint(10, 6);
    QTest::newRow("right") << QPoint(5 + 2 * Width, 10);
    QTest::newRow("below") << QPoint(10, 7 + 2 * Height);
    QTest::newRow("far away") << QPoint(-100000, 100000);
}

void TestFrame::pointsOutsideTheShownArea()
{
    QFETCH(QPoint, point);
    QCOMPARE(displayPixelAt(QRect(5, 7, 2 * Width, 2 * Height), point), std::nullopt);
    // A default QRect is empty, so not even its own corner shows a pixel.
    QCOMPARE(displayPixelAt(QRect(), QPoint(0, 0)), std::nullopt);
}

// Grey levels come from qGray, (11 * red + 16 * green + 5 * blue) / 32 rounded down, and a pixel
// is lit when its level is strictly below the threshold. The grey 39 and grey 40 rows pin
// LitThreshold to 40.
void TestFrame::threshold_data()
{
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("lit");
    QTest::newRow("white") << qRgb(255, 255, 255) << LitThreshold << false;
    QTest::newRow("black") << qRgb(0, 0, 0) << LitThreshold << true;
    QTest::newRow("grey 39") << qRgb(39, 39, 39) << LitThreshold << true;
    QTest::newRow("grey 40") << qRgb(40, 40, 40) << LitThreshold << false;
    QTest::newRow("mid grey") << qRgb(128, 128, 128) << LitThreshold << false;
    // 5 * 255 = 1275, and 1275 / 32 rounds down to 39, so pure blue counts as dark.
    QTest::newRow("blue gives 39") << qRgb(0, 0, 255) << LitThreshold << true;
    QTest::newRow("red gives 87") << qRgb(255, 0, 0) << LitThreshold << false;
    QTest::newRow("green gives 127") << qRgb(0, 255, 0) << LitThreshold << false;
    // 16 * 79 = 1264 gives 39 after rounding down, while 16 * 80 = 1280 gives exactly 40. The red
    // pair below works alike: 11 * 116 = 1276 gives 39 and 11 * 117 = 1287 gives 40.
    QTest::newRow("(0,79,0)") << qRgb(0, 79, 0) << LitThreshold << true;
    QTest::newRow("(0,80,0)") << qRgb(0, 80, 0) << LitThreshold << false;
    QTest::newRow("(116,0,0)") << qRgb(116, 0, 0) << LitThreshold << true;
    QTest::newRow("(117,0,0)") << qRgb(117, 0, 0) << LitThreshold << false;
    QTest::newRow("mid grey, threshold 129") << qRgb(128, 128, 128) << 129 << true;
    // No level is below 0, so with this threshold even black stays unlit.
    QTest::newRow("black, threshold 0") << qRgb(0, 0, 0) << 0 << false;
}

void TestFrame::threshold()
{
    QFETCH(QRgb, colour);
    QFETCH(int, threshold);
    QFETCH(bool, lit);
    const Frame frame = imageToFrame(filledImage(Width, Height, colour), threshold);
    QCOMPARE(frame, filledFrame(lit ? 0xFF : 0x00));
}

void TestFrame::drawnPicture_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QRgb>("unlitColour");
    QTest::newRow("white") << QColor(Qt::white) << qRgb(255, 255, 255);
    QTest::newRow("transparent colour made opaque") << QColor(10, 200, 30, 0) << qRgb(10, 200, 30);
    // Both table entries are black here, so lit and unlit pixels differ by index but not by
    // colour.
    QTest::newRow("black") << QColor(Qt::black) << qRgb(0, 0, 0);
}

// Two colours exactly: lit pixels black whatever the background, unlit ones the opaque background.
void TestFrame::drawnPicture()
{
    QFETCH(QColor, background);
    QFETCH(QRgb, unlitColour);
    const QImage blank = frameToImage(Frame{}, background);
    QCOMPARE(blank.format(), QImage::Format_Indexed8);
    QCOMPARE(blank.size(), QSize(Width, Height));
    QCOMPARE(blank.colorTable(), (QList<QRgb>{qRgb(0, 0, 0), unlitColour}));
    // Indexed pictures are compared by the colours their indexes look up, so the converted picture
    // may number its one colour differently.
    QCOMPARE(blank, filledImage(Width, Height, unlitColour).convertToFormat(QImage::Format_Indexed8));

    const QImage full = frameToImage(filledFrame(0xFF), background);
    QCOMPARE(full.convertToFormat(QImage::Format_RGB32), filledImage(Width, Height, qRgb(0, 0, 0)));
}

// backgroundLit follows from the background's grey level against the default threshold: red gives
// 87 and is unlit, blue gives 39 and is lit.
void TestFrame::roundTrip_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("backgroundLit");
    QTest::newRow("white") << QColor(Qt::white) << false;
    QTest::newRow("grey 40") << QColor(40, 40, 40) << false;
    QTest::newRow("red") << QColor(Qt::red) << false;
    QTest::newRow("grey 39") << QColor(39, 39, 39) << true;
    QTest::newRow("blue") << QColor(Qt::blue) << true;
    QTest::newRow("black") << QColor(Qt::black) << true;
}

// A drawn frame read back gives the same bytes, unless its background is itself dark enough to
// count as lit: then every pixel is lit.
void TestFrame::roundTrip()
{
    QFETCH(QColor, background);
    QFETCH(bool, backgroundLit);
    // Rebuilding the pattern from its raw bytes also checks that fromBytes keeps their order and
    // loses none.
    const Frame frame = Frame::fromBytes(patternFrame().bytes.data());
    QCOMPARE(frame, patternFrame());
    const Frame back = imageToFrame(frameToImage(frame, background));
    QCOMPARE(back, backgroundLit ? filledFrame(0xFF) : frame);
}

// Colour channels must be read as stored. Going through a premultiplied format would turn
// transparent white into black, and so into lit pixels.
void TestFrame::alphaPlaysNoPart_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("lit");
    QTest::newRow("transparent white")
        << filledImage(Width, Height, qRgba(255, 255, 255, 0), QImage::Format_ARGB32) << false;
    QTest::newRow("transparent black")
        << filledImage(Width, Height, qRgba(0, 0, 0, 0), QImage::Format_ARGB32) << true;
    QTest::newRow("transparent white, RGBA64")
        << filledImage(Width, Height, qRgba(255, 255, 255, 0), QImage::Format_RGBA64) << false;
    QImage indexed(Width, Height, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(255, 255, 255, 0)});
    // For an indexed format the fill value is an index, not a colour: every pixel takes the
    // single, transparent white entry.
    indexed.fill(0);
    QTest::newRow("indexed, transparent white entry") << indexed << false;
}

void TestFrame::alphaPlaysNoPart()
{
    QFETCH(QImage, picture);
    QFETCH(bool, lit);
    QCOMPARE(imageToFrame(picture), filledFrame(lit ? 0xFF : 0x00));
}

void TestFrame::pictureSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("placeholder 100 x 100") << QSize(100, 100);
    QTest::newRow("wide and short") << QSize(300, 20);
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("larger both ways") << QSize(500, 400);
    QTest::newRow("null picture") << QSize(0, 0);
}

// Only the top-left 122 x 32 area is read; pixels a smaller picture lacks are unlit.
void TestFrame::pictureSizes()
{
    QFETCH(QSize, size);
    // An empty size stands for a default QImage, which has no pixel data at all.
    const QImage black = size.isEmpty() ? QImage() : filledImage(size.width(), size.height(), qRgb(0, 0, 0));
    const Frame frame = imageToFrame(black);
    // The picture is black, so the lit area is its overlap with the display: 300 x 20 lights all
    // 122 columns of the first 20 rows, and a null picture lights nothing.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            QCOMPARE(frame.isLit(x, y), x < size.width() && y < size.height());
}

// The picture under test holds pure black and pure white, which one-bit and 16-bit formats keep
// exactly, so the same frame can be expected from all of these formats.
void TestFrame::sourceFormats_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("Indexed8") << QImage::Format_Indexed8;
    QTest::newRow("Mono") << QImage::Format_Mono;
    QTest::newRow("MonoLSB") << QImage::Format_MonoLSB;
    QTest::newRow("Grayscale8") << QImage::Format_Grayscale8;
    QTest::newRow("Grayscale16") << QImage::Format_Grayscale16;
    QTest::newRow("RGB888") << QImage::Format_RGB888;
    QTest::newRow("BGR888") << QImage::Format_BGR888;
    QTest::newRow("RGB16") << QImage::Format_RGB16;
    QTest::newRow("RGB32") << QImage::Format_RGB32;
    QTest::newRow("ARGB32") << QImage::Format_ARGB32;
    QTest::newRow("ARGB32 premultiplied, opaque") << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("RGBA8888") << QImage::Format_RGBA8888;
    QTest::newRow("RGBA64") << QImage::Format_RGBA64;
}

// The same black-and-white picture held in any format gives the same frame.
void TestFrame::sourceFormats()
{
    QFETCH(QImage::Format, format);
    const Frame frame = patternFrame();
    const QImage picture = frameToImage(frame, Qt::white).convertToFormat(format);
    // Makes sure the conversion really produced the format named in the row, since otherwise the
    // comparison below would test another one.
    QCOMPARE(picture.format(), format);
    QCOMPARE(imageToFrame(picture), frame);
}

void TestFrame::readsColoursAsConverted_data()
{
    QTest::addColumn<QImage>("picture");
    // The fixed seed makes a failing row come back on the next run. The pictures are drawn from
    // one generator in turn, so adding or moving a row changes the pictures of those after it.
    QRandomGenerator random(488);
    const QSize display(Width, Height);
    // For both formats the sizes are the display's own, one smaller and one larger in both
    // directions.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        const QByteArray name = format == QImage::Format_RGB32 ? "RGB32" : "ARGB32";
        QTest::newRow(name + ", 122 x 32") << randomColours(format, display, random);
        QTest::newRow(name + ", 13 x 5") << randomColours(format, QSize(13, 5), random);
        QTest::newRow(name + ", 130 x 41") << randomColours(format, QSize(130, 41), random);
    }
    const QImage indexed = randomPicture(QImage::Format_Indexed8, display, random);
    QTest::newRow("Indexed8, 256 colours") << withColourTable(indexed, 256, random);
    // The indexes run up to 255, so those from 3 on have no entry in the table.
    QTest::newRow("Indexed8, 3 colours, indexes past the table") << withColourTable(indexed, 3, random);
    QTest::newRow("Indexed8, no colour table") << withColourTable(indexed, 0, random);
    QTest::newRow("Indexed8, 17 x 9")
        << withColourTable(randomPicture(QImage::Format_Indexed8, QSize(17, 9), random), 256, random);
    QTest::newRow("Grayscale8") << randomPicture(QImage::Format_Grayscale8, display, random);
    for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_MonoLSB}) {
        const QByteArray name = format == QImage::Format_Mono ? "Mono" : "MonoLSB";
        const QImage mono = randomPicture(format, display, random);
        // The three rows share the same bits. With two colours both bit values have an entry, with
        // one the set bits point past the table, and with none the grey level rule applies.
        for (const int colours : {2, 1, 0})
            QTest::newRow(name + ", " + QByteArray::number(colours) + " colours")
                << withColourTable(mono, colours, random);
        // Left with the table QImage gives a new one-bit picture: black for 0 and white for 1.
        QTest::newRow(name + ", black and white") << mono;
        QTest::newRow(name + ", 13 x 5, padding bits set")
            << withColourTable(randomPicture(format, QSize(13, 5), random), 2, random);
        QTest::newRow(name + ", 125 x 33") << randomPicture(format, QSize(125, 33), random);
    }
}

// Each pixel format the conversion reads in place gives, at every threshold, the frame that the
// toolkit's own conversion of the picture to 32-bit colours gives: same weights, same colour
// table rules (black past its end, grey levels when there is none), same bit order, and nothing
// lit past the picture's width or height.
void TestFrame::readsColoursAsConverted()
{
    QFETCH(QImage, picture);
    // Grey levels run from 0 to 255, so -1 and 0 light nothing, 1 lights level 0 alone, and 256
    // and 257 light the whole picture. The others sit at or beside the levels that
    // colourNearThresholds favours.
    for (const int threshold : {-1, 0, 1, 2, 40, 41, 128, 255, 256, 257}) {
        const Frame expected = frameOfConvertedColours(picture, threshold);
        // Compared by hand rather than with QCOMPARE so that the failure message names the
        // threshold.
        if (imageToFrame(picture, threshold) != expected)
            QFAIL(qPrintable(QStringLiteral("threshold %1").arg(threshold)));
    }
    // The grey level of each pixel is read the same way, so it tells why a pixel is lit.
    const QImage colours = picture.convertToFormat(QImage::Format_ARGB32);
    // Runs over the whole picture, not just the part the display shows, so pictureGreyLevel is
    // also checked beyond column 121 and row 31.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (pictureGreyLevel(picture, x, y) != qGray(colours.pixel(x, y)))
                QFAIL(qPrintable(QStringLiteral("grey level of (%1, %2)").arg(x).arg(y)));
}

// Each drawing on a frame with some pixels lit, and the pixels lit afterwards, worked out by hand.
void TestFrame::drawnAsWorkedByHand_data()
{
    QTest::addColumn<QList<QPoint>>("before");
    QTest::addColumn<Drawing>("drawing");
    QTest::addColumn<QList<QPoint>>("after");

    // y = x / 3 rounded: 0 0 1 1 1 2 2, never halfway; the steep line is its mirror, drawn from
    // its far end.
    QTest::newRow("line, a third of a slope") << QList<QPoint>{} << Drawing([](Frame &f) {
        drawLine(f, {0, 0}, {6, 2}, true);
    }) << QList<QPoint>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
    QTest::newRow("steep line, drawn up and to the left") << QList<QPoint>{} << Drawing([](Frame &f) {
        drawLine(f, {2, 6}, {0, 0}, true);
    }) << QList<QPoint>{{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}};
    // The points with negative coordinates are skipped one by one, and the rest stay where the
    // full line would put them.
    QTest::newRow("line from outside, the part inside drawn") << QList<QPoint>{} << Drawing([](Frame &f) {
        drawLine(f, {-2, -2}, {2, 2}, true);
    }) << QList<QPoint>{{0, 0}, {1, 1}, {2, 2}};
    QTest::newRow("line past the bottom right corner") << QList<QPoint>{} << Drawing([](Frame &f) {
        drawLine(f, {119, 29}, {124, 34}, true);
    }) << QList<QPoint>{{119, 29}, {120, 30}, {121, 31}};
    QTest::newRow("line clearing, one point") << QList<QPoint>{{5, 5}, {6, 5}} << Drawing([](Frame &f) {
        drawLine(f, {5, 5}, {5, 5}, false);
    }) << QList<QPoint>{{6, 5}};
    // Both corners belong to the rectangle and may come in either order. The two pixels inside,
    // (2,2) and (3,2), stay unlit.
    QTest::newRow("outline, corners given bottom right first") << QList<QPoint>{} << Drawing([](Frame &f) {
        drawRectangle(f, {4, 3}, {1, 1}, false, true);
    }) << QList<QPoint>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}};
    QTest::newRow("filled rectangle over the left edge") << QList<QPoint>{} << Drawing([](Frame &f) {
        drawRectangle(f, {-3, 0}, {1, 1}, true, true);
    }) << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Left, right, up and down only: a diagonal of lit pixels holds the fill in its corner.
    const QList<QPoint> diagonal{{0, 3}, {1, 2}, {2, 1}, {3, 0}};
    QTest::newRow("fill held by a diagonal") << diagonal << Drawing([](Frame &f) {
        floodFill(f, {0, 0}, true);
    }) << diagonal + QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}};
    // The first four pixels touch side by side and are cleared together. (3,0) is unlit, so the
    // fill never reaches (4,0).
    QTest::newRow("clearing fill, a lit piece apart stays")
        << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {4, 0}} << Drawing([](Frame &f) {
               floodFill(f, {0, 0}, false);
           })
        << QList<QPoint>{{4, 0}};
    // The start already has the wanted state, so nothing changes, and the fill does not spread to
    // the unlit neighbours.
    QTest::newRow("fill on a pixel already as asked") << QList<QPoint>{{3, 3}} << Drawing([](Frame &f) {
        floodFill(f, {3, 3}, true);
    }) << QList<QPoint>{{3, 3}};
    // (121,31) moves to (122,32), which wraps round to (0,0).
    QTest::newRow("shift, round both edges")
        << QList<QPoint>{{121, 31}, {0, 5}} << Drawing([](Frame &f) { shiftFrame(f, 1, 1); })
        << QList<QPoint>{{0, 0}, {1, 6}};
    QTest::newRow("shift back") << QList<QPoint>{{0, 0}} << Drawing([](Frame &f) { shiftFrame(f, -1, -1); })
                                << QList<QPoint>{{121, 31}};
    // The area spans columns 119 to 123 and rows 29 to 33, of which 3 x 3 pixels are on the
    // display. The one lit before goes out and the other eight light up.
    QTest::newRow("invert an area half off the display")
        << QList<QPoint>{{120, 30}} << Drawing([](Frame &f) { invertPixels(f, QRect(119, 29, 5, 5)); })
        << QList<QPoint>{{119, 29}, {120, 29}, {121, 29}, {119, 30},
                         {121, 30}, {119, 31}, {120, 31}, {121, 31}};
    QList<QPoint> allButTheFirst;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (x != 0 || y != 0)
                allButTheFirst.append({x, y});
    QTest::newRow("invert, the whole display unless told")
        << QList<QPoint>{{0, 0}} << Drawing([](Frame &f) { invertPixels(f); }) << allButTheFirst;
    // A patch of 3 x 2, lit in a chequer from its top-left corner, put over the right edge: its
    // unlit pixels clear what was lit, its third column falls off.
    QTest::newRow("paste over the right edge, unlit pixels too")
        << QList<QPoint>{{121, 0}, {120, 1}} << Drawing([](Frame &f) {
               // The cells are given row by row: lit, unlit, lit, then unlit, lit, unlit. At
               // (120,0) the patch lights (120,0) and (121,1) and clears (121,0) and (120,1).
               pastePixels(f, {{3, 2}, {true, false, true, false, true, false}}, {120, 0});
           })
        << QList<QPoint>{{120, 0}, {121, 1}};
    QTest::newRow("copied, then pasted at a place partly off the top")
        << QList<QPoint>{{10, 10}, {11, 11}} << Drawing([](Frame &f) {
               // The copied (10,10) would land on (50,-1) and is lost, while (11,11) lands on
               // (51,0). The source pixels are left as they were.
               pastePixels(f, copyPixels(f, QRect(10, 10, 2, 2)), {50, -1});
           })
        << QList<QPoint>{{10, 10}, {11, 11}, {51, 0}};
    QTest::newRow("stamped unlit") << QList<QPoint>{{0, 0}, {1, 0}} << Drawing([](Frame &f) {
        // The lit pixels of the stamp choose which pixels change and the last argument gives their
        // new state. (1,0) is cleared, (2,0) was unlit already, and (0,0) is not in the stamp and
        // stays, unlike with a paste, where unlit cells count too.
        stampPixels(f, litAt({{1, 0}, {2, 0}}), false);
    }) << QList<QPoint>{{0, 0}};
}

void TestFrame::drawnAsWorkedByHand()
{
    QFETCH(QList<QPoint>, before);
    QFETCH(Drawing, drawing);
    QFETCH(QList<QPoint>, after);
    Frame frame = litAt(before);
    drawing(frame);
    QList<QPoint> lit;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (frame.isLit(x, y))
                lit.append({x, y});
    // The lit pixels were collected row by row, so the expected list is sorted by y and then x
    // before the two are compared. The tables may therefore list points in any order, but a point
    // given twice would fail.
    const auto byRows = [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); };
    std::sort(after.begin(), after.end(), byRows);
    QCOMPARE(lit, after);
}

// Makes a main() without an application object, which these tests on pictures and plain geometry
// do not need. The moc output is included below because the Q_OBJECT class is defined in this
// source file rather than in a header.
QTEST_APPLESS_MAIN(TestFrame)
#include "tst_frame.moc"
