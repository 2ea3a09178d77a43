/*
 * Builds small GIF files in memory with GifWriter, feeds them to decodeAnimation, and judges the
 * images it returns by turning them back into display frames with imageToFrame. Black pixels come
 * out lit and white ones unlit, so a single pixel is often enough to tell which picture, or which
 * layer of it, was drawn. The data-driven tests take their inputs and the expected AnimationError
 * from the matching _data method. Accepted files are checked for the number and content of their
 * pictures, refused ones for the exact error and for an output list left as it was.
 */
#include "frames/animation.h"
#include "frames/frame.h"
#include "gifwriter.h"

#include <QtTest>

// Declared as metatypes so that both enums can be columns of the data tables and be read back with
// QFETCH.
Q_DECLARE_METATYPE(AnimationError)
Q_DECLARE_METATYPE(GifWriter::Disposal)

using namespace FrameGeometry;

char *toString(const AnimationError &error)
{
    static const char *const names[] = {"None",      "NotGif",        "WrongSize",  "Corrupt",
                                        "NoPicture", "TooManyFrames", "Undecodable"};
    // Qt Test frees the returned text with delete[], so it must be a fresh copy and not the
    // literal itself.
    return qstrdup(names[static_cast<int>(error)]);
}

namespace {

// The writer's colour indexes.
constexpr unsigned char Black = 0;
constexpr unsigned char White = 1;

// A picture that covers the whole display in one colour, so nothing drawn before it shows through.
GifWriter::Picture screenOf(unsigned char index)
{
    return GifWriter::filledPicture(Width, Height, index);
}

// Works on its own copy. The writer does not clip or check positions, which lets the tests put a
// picture partly outside the screen.
GifWriter::Picture placed(GifWriter::Picture picture, int left, int top)
{
    picture.left = left;
    picture.top = top;
    return picture;
}

// Pictures that tell themselves apart: picture k has column k lit, on white.
QList<GifWriter::Picture> numberedPictures(int count)
{
    // The count must stay within Width, since k is used as a column: past it, the index would run
    // into the next row and finally beyond the picture.
    QList<GifWriter::Picture> pictures;
    for (int k = 0; k < count; ++k) {
        // Starting from a full white screen erases the column of the picture before, so each
        // result has one lit column even though nothing is disposed of.
        GifWriter::Picture picture = screenOf(White);
        for (int y = 0; y < Height; ++y)
            picture.indices[static_cast<std::size_t>(y * Width + k)] = Black;
        pictures.append(picture);
    }
    return pictures;
}

// Uses the display's own size as the logical screen, the size decodeAnimation requires unless it
// is given AnimationScreen::Any.
QByteArray animation(const QList<GifWriter::Picture> &pictures)
{
    return GifWriter::gifFile(Width, Height, pictures);
}

// Goes through the same conversion to a frame for every picture, so the tests do not depend on the
// pixel format the decoder returns.
bool isLitIn(const QImage &picture, int x, int y)
{
    return imageToFrame(picture).isLit(x, y);
}

} // namespace

class TestAnimation : public QObject {
    Q_OBJECT

private slots:
    void readsEveryPicture_data();
    void readsEveryPicture();
    void drawsAsTheDisposalSays_data();
    void drawsAsTheDisposalSays();
    void transparentPixelsShowWhatIsBelow();
    void refuses_data();
    void refuses();
    void refusesEveryCutOfAFile();
    void boundsScreensOfAnySize_data();
    void boundsScreensOfAnySize();
};

void TestAnimation::readsEveryPicture_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maxFrames");
    QTest::newRow("one picture") << 1 << MaxFrames;
    QTest::newRow("three pictures") << 3 << MaxFrames;
    // The limit is inclusive: five pictures pass with a maximum of five, while the refusal table
    // has three against a maximum of two.
    QTest::newRow("exactly as many as allowed") << 5 << 5;
    QTest::newRow("67 pictures") << MaxFrames << MaxFrames;
}

void TestAnimation::readsEveryPicture()
{
    QFETCH(int, count);
    QFETCH(int, maxFrames);
    QList<QImage> pictures;
    QCOMPARE(decodeAnimation(animation(numberedPictures(count)), maxFrames, &pictures), AnimationError::None);
    QCOMPARE(pictures.size(), count);
    for (int k = 0; k < count; ++k) {
        const QImage &picture = pictures.at(k);
        QCOMPARE(picture.size(), QSize(Width, Height));
        QVERIFY(!picture.hasAlphaChannel());
        // Each picture in its place: its own column lit, the others not.
        QVERIFY(isLitIn(picture, k, Height - 1));
        // Column k + 1 belongs to the next picture, so a list shifted by one would be caught here.
        QVERIFY(!isLitIn(picture, k + 1, 0));
    }
}

// A full screen, then a 20 x 10 block at the top left with a disposal method, then a single
// pixel at the far corner: the third picture shows what became of the block.
void TestAnimation::drawsAsTheDisposalSays_data()
{
    // The colours travel as int, and the rows convert them explicitly, because a value streamed
    // into a row must have exactly its column's type.
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("block");
    QTest::addColumn<GifWriter::Disposal>("disposal");
    QTest::addColumn<bool>("blockAreaLit");

    QTest::newRow("unspecified: the block stays")
        << int(White) << int(Black) << GifWriter::Unspecified << true;
    QTest::newRow("keep: the block stays") << int(White) << int(Black) << GifWriter::Keep << true;
    QTest::newRow("restore background: white")
        << int(White) << int(Black) << GifWriter::RestoreBackground << false;
    // The white-screen row above rules out a block that stayed, but would also pass if the earlier
    // screen came back. Here the earlier screen is black, so only clearing to white, and not
    // restoring it, leaves the area unlit once the block is gone.
    QTest::newRow("restore background over black: white")
        << int(Black) << int(White) << GifWriter::RestoreBackground << false;
    QTest::newRow("restore previous: the screen before the block")
        << int(Black) << int(White) << GifWriter::RestorePrevious << true;
    QTest::newRow("restore previous over white")
        << int(White) << int(Black) << GifWriter::RestorePrevious << false;
}

void TestAnimation::drawsAsTheDisposalSays()
{
    QFETCH(int, screen);
    QFETCH(int, block);
    QFETCH(GifWriter::Disposal, disposal);
    QFETCH(bool, blockAreaLit);

    GifWriter::Picture second = GifWriter::filledPicture(20, 10, static_cast<unsigned char>(block));
    second.disposal = disposal;
    // One pixel in the far corner touches neither the block nor the two points probed below, so
    // the third image shows the disposal's result undisturbed.
    const GifWriter::Picture third = placed(GifWriter::filledPicture(1, 1, Black), Width - 1, Height - 1);
    QList<QImage> pictures;
    QCOMPARE(decodeAnimation(animation({screenOf(static_cast<unsigned char>(screen)), second, third}),
                             MaxFrames, &pictures),
             AnimationError::None);
    QCOMPARE(pictures.size(), 3);
    // Disposal takes effect only before the next picture, so the second image must still show the
    // block, whatever the method. Point (5, 5) lies inside its 20 x 10 area.
    QCOMPARE(isLitIn(pictures.at(1), 5, 5), block == Black);
    QCOMPARE(isLitIn(pictures.at(2), 5, 5), blockAreaLit);
    QCOMPARE(isLitIn(pictures.at(2), 30, 20), screen == Black); // outside the block: the screen
    QVERIFY(isLitIn(pictures.at(2), Width - 1, Height - 1));
}

void TestAnimation::transparentPixelsShowWhatIsBelow()
{
    // Black, then a picture whose left half is transparent and right half white.
    GifWriter::Picture halves = screenOf(White);
    for (int y = 0; y < Height; ++y)
        std::fill_n(halves.indices.begin() + y * Width, Width / 2, Black);
    // The left half is stored as index 0, the same index as black. If transparency were ignored it
    // would be drawn black, which the black screen below would hide; the second decoding, over
    // nothing, tells the two apart.
    halves.transparentIndex = Black;
    QList<QImage> pictures;
    QCOMPARE(decodeAnimation(animation({screenOf(Black), halves}), MaxFrames, &pictures),
             AnimationError::None);
    QVERIFY(isLitIn(pictures.at(1), 0, 0));
    QVERIFY(!isLitIn(pictures.at(1), Width - 1, 0));

    // Transparent over nothing: the white of a blank page.
    QCOMPARE(decodeAnimation(animation({halves}), MaxFrames, &pictures), AnimationError::None);
    // The list held two pictures from the first decoding, so a size of one also shows that a
    // successful call replaces the content and does not append to it.
    QCOMPARE(pictures.size(), 1);
    QVERIFY(!isLitIn(pictures.at(0), 0, 0));
    QVERIFY(!pictures.at(0).hasAlphaChannel());
}

void TestAnimation::refuses_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("maxFrames");
    QTest::addColumn<AnimationError>("error");

    const QByteArray one = animation({screenOf(White)});
    // mid(6) drops the six bytes of "GIF89a", leaving an otherwise valid file behind a foreign
    // signature.
    QTest::newRow("a PNG signature") << QByteArray("\x89PNG\r\n\x1a\n", 8) + one.mid(6) << MaxFrames
                                     << AnimationError::NotGif;
    QTest::newRow("an unknown GIF version")
        << QByteArray("GIF88a") + one.mid(6) << MaxFrames << AnimationError::NotGif;
    QTest::newRow("a screen of 200 x 100")
        << GifWriter::gifFile(200, 100, {screenOf(White)}) << MaxFrames << AnimationError::WrongSize;
    QTest::newRow("a screen one row short")
        << GifWriter::gifFile(Width, Height - 1, {GifWriter::filledPicture(Width, Height - 1, White)})
        << MaxFrames << AnimationError::WrongSize;
    // Starting at Width - 19, a picture 20 wide ends one column past the edge, the smallest
    // overrun. The next row does the same downwards, with 10 rows from Height - 9.
    QTest::newRow("a picture reaching past the right edge")
        << animation({placed(GifWriter::filledPicture(20, 10, Black), Width - 19, 0)}) << MaxFrames
        << AnimationError::WrongSize;
    QTest::newRow("a picture reaching past the bottom")
        << animation({placed(GifWriter::filledPicture(20, 10, Black), 0, Height - 9)}) << MaxFrames
        << AnimationError::WrongSize;
    QTest::newRow("no picture") << animation({}) << MaxFrames << AnimationError::NoPicture;
    QTest::newRow("one picture more than allowed")
        << animation(numberedPictures(3)) << 2 << AnimationError::TooManyFrames;
    QTest::newRow("room for none") << one << 0 << AnimationError::TooManyFrames;
    // chopped(1) removes the trailer 0x3B, so the unknown byte 0x99 stands where a block or the
    // trailer is expected; the trailer is then put back after it.
    QTest::newRow("an unknown block") << one.chopped(1) + "\x99\x3B" << MaxFrames << AnimationError::Corrupt;
    QTest::newRow("data after the trailer is ignored") << one + "junk" << MaxFrames << AnimationError::None;
}

void TestAnimation::refuses()
{
    QFETCH(QByteArray, data);
    QFETCH(int, maxFrames);
    QFETCH(AnimationError, error);
    // A list that is not empty, with an image of a size no row uses, so that clearing or partly
    // filling the output would show.
    const QList<QImage> before{QImage(3, 3, QImage::Format_Mono)};
    QList<QImage> pictures = before;
    QCOMPARE(decodeAnimation(data, maxFrames, &pictures), error);
    if (error != AnimationError::None)
        QCOMPARE(pictures, before); // a refused animation changes nothing
}

// However a download or a copy cut the file short, it is refused whole, never read in part.
void TestAnimation::refusesEveryCutOfAFile()
{
    const QByteArray whole = animation(numberedPictures(2));
    QList<QImage> pictures;
    for (qsizetype length = 0; length < whole.size(); ++length) {
        const AnimationError error = decodeAnimation(whole.left(length), MaxFrames, &pictures);
        // The first six bytes are the signature and version; without all of them the data is not
        // recognised as GIF. From length 6 on it is a damaged GIF, up to the last cut, which lacks
        // only the trailer byte.
        const AnimationError expected = length < 6 ? AnimationError::NotGif : AnimationError::Corrupt;
        // Compared by hand first so that the cut's length is printed before QCOMPARE fails and
        // leaves the test.
        if (error != expected) {
            qWarning("cut at %lld of %lld bytes", qlonglong(length), qlonglong(whole.size()));
            QCOMPARE(error, expected); // names both errors
        }
        QVERIFY(pictures.isEmpty());
    }
    QCOMPARE(decodeAnimation(whole, MaxFrames, &pictures), AnimationError::None);
}

void TestAnimation::boundsScreensOfAnySize_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("count");
    QTest::addColumn<AnimationError>("error");
    QTest::newRow("one screen of 2048 x 2048") << 2048 << 1 << AnimationError::None;
    // Eight screens of 2048 x 2048 hold as many pixels as two of 4096 x 4096, 33554432, so the
    // ninth is the first to exceed the bound.
    QTest::newRow("nine screens of 2048 x 2048") << 2048 << 9 << AnimationError::TooLarge;
    // 2 x 4096 x 4096 pixels: exactly the bound, which is still read.
    QTest::newRow("two screens of 4096 x 4096") << 4096 << 2 << AnimationError::None;
    QTest::newRow("three screens of 4096 x 4096") << 4096 << 3 << AnimationError::TooLarge;
}

// Every picture is decoded at the screen's size, so a few bytes of one-pixel pictures on a large
// screen would cost gigabytes: the pictures together are bounded, before any is decoded.
void TestAnimation::boundsScreensOfAnySize()
{
    QFETCH(int, side);
    QFETCH(int, count);
    QFETCH(AnimationError, error);
    // Each picture is a single pixel, so the file stays tiny at any side: only the screen's area
    // times the count can trigger the refusal.
    const QByteArray data =
        GifWriter::gifFile(side, side, QList<GifWriter::Picture>(count, GifWriter::filledPicture(1, 1, Black)));
    QList<QImage> pictures;
    QCOMPARE(decodeAnimation(data, MaxFrames, &pictures, AnimationScreen::Any), error);
    QCOMPARE(pictures.size(), error == AnimationError::None ? count : 0);
}

// Decoding into QImage needs no window system, so the test runs with a core application only. The
// moc file is included because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestAnimation)
#include "tst_animation.moc"
