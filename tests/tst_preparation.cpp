// The preparation that turns any picture into a frame, the test patterns and the terminal preview.
#include "frames/picturefile.h"
#include "frames/preparation.h"
#include "frames/terminalpreview.h"
#include "frames/testpattern.h"
#include "storedframe.h"
#include "testpatternbytes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using namespace FrameGeometry;

Q_DECLARE_METATYPE(Dithering)
Q_DECLARE_METATYPE(SizeMode)
Q_DECLARE_METATYPE(TestPattern)

namespace {

QImage filled(int width, int height, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// Black and white pixels at random, the same for the same seed.
QImage noise(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.bounded(2) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// Every pixel of the picture repeated over factor x factor pixels.
QImage blownUp(const QImage &image, int factor)
{
    QImage big(image.width() * factor, image.height() * factor, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, image.pixel(x / factor, y / factor));
    return big;
}

// The picture turned a quarter anticlockwise, pixel by pixel.
QImage quarterAnticlockwise(const QImage &image)
{
    QImage turned(image.height(), image.width(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            turned.setPixel(y, image.width() - 1 - x, image.pixel(x, y));
    return turned;
}

Frame prepared(const QImage &image, const Preparation &preparation)
{
    Frame frame;
    const PreparationError error = prepareFrame(image, preparation, &frame);
    if (error != PreparationError::None)
        qWarning("prepareFrame refused the picture");
    return frame;
}

Preparation dithered(Dithering dithering, SizeMode size = SizeMode::Exact)
{
    Preparation preparation;
    preparation.dithering = dithering;
    preparation.size = size;
    return preparation;
}

int litCount(const Frame &frame)
{
    int count = 0;
    for (const std::uint8_t byte : frame.bytes)
        count += std::popcount(byte);
    return count;
}

// A frame drawn from a tile of '#' (lit) and '.' (unlit) repeated over the whole display.
Frame tiled(const QStringList &tile)
{
    Frame frame;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const QString &row = tile[y % tile.size()];
            frame.setLit(x, y, row[x % row.size()] == QLatin1Char('#'));
        }
    return frame;
}

// A 122 x 32 picture of the grey level greyAt(x, y) at each pixel.
QImage greyPicture(const std::function<int(int x, int y)> &greyAt)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            image.setPixel(x, y, qRgb(greyAt(x, y), greyAt(x, y), greyAt(x, y)));
    return image;
}

// The frame as '#' (lit) and '.' (unlit) text, one string a row.
QStringList drawn(const Frame &frame)
{
    QStringList rows;
    for (int y = 0; y < Height; ++y) {
        QString row;
        for (int x = 0; x < Width; ++x)
            row += frame.isLit(x, y) ? QLatin1Char('#') : QLatin1Char('.');
        rows.append(row);
    }
    return rows;
}

QStringList fixtureFiles()
{
    QStringList files;
    for (const char *folder : {"fuzz_bmp", "fuzz_png"}) {
        const QDir corpus(QStringLiteral(OMBRIX_FUZZ_CORPUS "/") + QLatin1String(folder));
        for (const QString &name : corpus.entryList(QDir::Files, QDir::Name))
            files.append(corpus.filePath(name));
    }
    return files;
}

} // namespace

class TestPreparation : public QObject {
    Q_OBJECT

private slots:
    void defaultIsTodaysConversion_data();
    void defaultIsTodaysConversion();
    void flatGreysLightTheirShare_data();
    void flatGreysLightTheirShare();
    void diffusionGivesTheStoredFrames_data();
    void diffusionGivesTheStoredFrames();
    void bayerMatricesRankEveryPlace_data();
    void bayerMatricesRankEveryPlace();
    void orderedPatternsAreFixed_data();
    void orderedPatternsAreFixed();
    void orientationGivesThePictureBack_data();
    void orientationGivesThePictureBack();
    void wholeFactorsKeepThePixels_data();
    void wholeFactorsKeepThePixels();
    void fillCropsTheMiddle_data();
    void fillCropsTheMiddle();
    void resizedPicturesKeepTheThreshold_data();
    void resizedPicturesKeepTheThreshold();
    void marginsAndTransparencyStayUnlit_data();
    void marginsAndTransparencyStayUnlit();
    void exactRefusesOtherSizes();
    void testPatterns_data();
    void testPatterns();
    void testPatternBytes_data();
    void testPatternBytes();
    void terminalPreviewDrawsTwoRowsACharacter();
    void compactPreviewDrawsTwoByTwoACharacter();
};

void TestPreparation::defaultIsTodaysConversion_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : fixtureFiles())
        QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
}

void TestPreparation::defaultIsTodaysConversion()
{
    QFETCH(QString, file);

    Picture picture;
    if (readPictureFile(file, &picture) != PictureError::None)
        QSKIP("a fixture the picture reader refuses");
    Preparation inverted;
    inverted.invert = true;
    const Frame today = imageToFrame(picture.image);
    QCOMPARE(prepared(picture.image, Preparation()), today);
    Frame flipped = today;
    for (std::uint8_t &byte : flipped.bytes)
        byte = static_cast<std::uint8_t>(~byte);
    QCOMPARE(prepared(picture.image, inverted), flipped);
}

void TestPreparation::flatGreysLightTheirShare_data()
{
    QTest::addColumn<Dithering>("dithering");
    QTest::addColumn<int>("grey");
    QTest::addColumn<double>("tolerance"); // of the share of lit pixels

    const std::pair<const char *, Dithering> ditherings[] = {{"floyd-steinberg", Dithering::FloydSteinberg},
                                                             {"atkinson", Dithering::Atkinson},
                                                             {"bayer4", Dithering::Bayer4},
                                                             {"bayer8", Dithering::Bayer8}};
    for (const auto &[name, dithering] : ditherings)
        for (const int grey : {0, 32, 64, 96, 128, 160, 192, 224, 255}) {
            // Atkinson passes on three quarters of the error only: it trades tone for contrast,
            // pushing greys towards black and white, the more the further they are from the middle.
            const double atkinsonTolerance = grey < 64 || grey > 192 ? 0.13 : 0.09;
            const double tolerance = dithering == Dithering::Atkinson ? atkinsonTolerance : 0.03;
            QTest::addRow("%s, grey %d", name, grey) << dithering << grey << tolerance;
        }
}

void TestPreparation::flatGreysLightTheirShare()
{
    QFETCH(Dithering, dithering);
    QFETCH(int, grey);
    QFETCH(double, tolerance);

    const QImage flat = filled(Width, Height, qRgb(grey, grey, grey));
    const double expected = 1.0 - grey / 255.0;
    for (const SizeMode size : {SizeMode::Exact, SizeMode::Fit}) {
        const double share = litCount(prepared(flat, dithered(dithering, size))) / double(Width * Height);
        QVERIFY2(std::abs(share - expected) <= tolerance,
                 qPrintable(QStringLiteral("share %1, expected %2").arg(share).arg(expected)));
    }
}

void TestPreparation::diffusionGivesTheStoredFrames_data()
{
    QTest::addColumn<Dithering>("dithering");
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("expected"); // a file written by tests/expected/diffusion.py

    const std::pair<const char *, QImage> pictures[] = {
        {"flat96", greyPicture([](int, int) { return 96; })},
        {"flat128", greyPicture([](int, int) { return 128; })},
        {"flat200", greyPicture([](int, int) { return 200; })},
        {"ramp", greyPicture([](int x, int y) { return std::min(255, 2 * x + y); })}};
    const std::pair<const char *, Dithering> ditherings[] = {{"floyd-steinberg", Dithering::FloydSteinberg},
                                                             {"atkinson", Dithering::Atkinson}};
    for (const auto &[method, dithering] : ditherings)
        for (const auto &[name, picture] : pictures)
            QTest::addRow("%s, %s", method, name)
                << dithering << picture
                << QStringLiteral("%1-%2.txt").arg(QLatin1String(method), QLatin1String(name));
}

// The share of lit pixels hides where the error goes; the frames worked out beside the test do not.
void TestPreparation::diffusionGivesTheStoredFrames()
{
    QFETCH(Dithering, dithering);
    QFETCH(QImage, picture);
    QFETCH(QString, expected);

    const QStringList rows = storedFrameRows(expected);
    QCOMPARE(rows.size(), Height);
    QCOMPARE(drawn(prepared(picture, dithered(dithering))), rows);
}

void TestPreparation::bayerMatricesRankEveryPlace_data()
{
    QTest::addColumn<Dithering>("dithering");
    QTest::addColumn<QList<int>>("ranks"); // the recursive Bayer matrix, row after row

    QTest::newRow("bayer4") << Dithering::Bayer4
                            << QList<int>{0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    QTest::newRow("bayer8") << Dithering::Bayer8
                            << QList<int>{0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                                          12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                                          3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                                          15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};
}

// A place of rank r is lit by the flat greys below (r + 1/2) / side^2 of the scale: counting the
// greys 0 to 255 that light it gives its rank back.
void TestPreparation::bayerMatricesRankEveryPlace()
{
    QFETCH(Dithering, dithering);
    QFETCH(QList<int>, ranks);

    const int places = int(ranks.size());
    const int side = dithering == Dithering::Bayer4 ? 4 : 8;
    QList<int> litBy(places, 0);
    for (int grey = 0; grey < 256; ++grey) {
        const Frame frame = prepared(filled(Width, Height, qRgb(grey, grey, grey)), dithered(dithering));
        for (int i = 0; i < places; ++i)
            litBy[i] += frame.isLit(i % side, i / side);
    }
    QList<int> expected;
    for (const int rank : ranks)
        expected.append((2 * rank + 1) * 128 / places);
    QCOMPARE(litBy, expected);
}

void TestPreparation::orderedPatternsAreFixed_data()
{
    QTest::addColumn<Dithering>("dithering");
    QTest::addColumn<int>("grey");
    QTest::addColumn<QStringList>("tile");

    QTest::newRow("bayer4, half grey")
        << Dithering::Bayer4 << 128 << QStringList{".#.#", "#.#.", ".#.#", "#.#."};
    QTest::newRow("bayer4, a quarter lit")
        << Dithering::Bayer4 << 191 << QStringList{"....", "#.#.", "....", "#.#."};
    QTest::newRow("bayer4, one in 16 unlit")
        << Dithering::Bayer4 << 16 << QStringList{".###", "####", "####", "####"};
    QTest::newRow("bayer8, one in 64 lit")
        << Dithering::Bayer8 << 252 << QStringList{"........", "........", "........", "........",
                                                   "........", "........", "........", "#......."};
    QTest::newRow("bayer8, half grey") << Dithering::Bayer8 << 128 << QStringList{".#.#.#.#", "#.#.#.#."};
}

void TestPreparation::orderedPatternsAreFixed()
{
    QFETCH(Dithering, dithering);
    QFETCH(int, grey);
    QFETCH(QStringList, tile);

    // The pattern belongs to the display: a flat picture gives it whatever its size.
    QCOMPARE(prepared(filled(Width, Height, qRgb(grey, grey, grey)), dithered(dithering)), tiled(tile));
    QCOMPARE(prepared(filled(300, 200, qRgb(grey, grey, grey)), dithered(dithering, SizeMode::Fill)),
             tiled(tile));
}

void TestPreparation::orientationGivesThePictureBack_data()
{
    QTest::addColumn<int>("quarterTurns"); // anticlockwise, undone by the rotation
    QTest::addColumn<bool>("flipHorizontal");
    QTest::addColumn<bool>("flipVertical");

    QTest::newRow("90") << 1 << false << false;
    QTest::newRow("180") << 2 << false << false;
    QTest::newRow("270") << 3 << false << false;
    QTest::newRow("flip horizontal") << 0 << true << false;
    QTest::newRow("flip vertical") << 0 << false << true;
    QTest::newRow("180 and both flips") << 2 << true << true;
    // A quarter turn does not commute with a flip: these pin the order, rotation first.
    QTest::newRow("90 and flip horizontal") << 1 << true << false;
    QTest::newRow("270 and flip vertical") << 3 << false << true;
}

void TestPreparation::orientationGivesThePictureBack()
{
    QFETCH(int, quarterTurns);
    QFETCH(bool, flipHorizontal);
    QFETCH(bool, flipVertical);

    const QImage original = noise(Width, Height, 7);
    QImage turned = original.mirrored(flipHorizontal, flipVertical);
    for (int turn = 0; turn < quarterTurns; ++turn)
        turned = quarterAnticlockwise(turned);
    // Turned back clockwise, then flipped back: the order the preparation applies them.
    Preparation preparation;
    preparation.rotation = 90 * quarterTurns;
    preparation.flipHorizontal = flipHorizontal;
    preparation.flipVertical = flipVertical;
    QCOMPARE(prepared(turned, preparation), imageToFrame(original));
}

void TestPreparation::wholeFactorsKeepThePixels_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<SizeMode>("size");

    const QImage original = noise(Width, Height, 3);
    QTest::newRow("fit, 244 x 64 of 2 x 2 blocks") << blownUp(original, 2) << SizeMode::Fit;
    QTest::newRow("fill, 366 x 96 of 3 x 3 blocks") << blownUp(original, 3) << SizeMode::Fill;
    QTest::newRow("stretch, 488 x 128") << blownUp(original, 4) << SizeMode::Stretch;
    QTest::newRow("fit, the same size") << original << SizeMode::Fit;
}

void TestPreparation::wholeFactorsKeepThePixels()
{
    QFETCH(QImage, picture);
    QFETCH(SizeMode, size);

    const Frame expected = imageToFrame(noise(Width, Height, 3));
    Preparation preparation;
    preparation.size = size;
    QCOMPARE(prepared(picture, preparation), expected);

    // Enlarged by a whole factor, pixel art stays sharp: each pixel becomes a block.
    const QImage quarter = noise(Width / 2, Height / 2, 5);
    QCOMPARE(prepared(quarter, preparation), imageToFrame(blownUp(quarter, 2)));
}

void TestPreparation::fillCropsTheMiddle_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QImage>("shown"); // the part of the picture the display shows

    const QImage wide = noise(2 * Width, Height, 11);
    const QImage tall = noise(Width, 2 * Height, 12);
    QTest::newRow("244 x 32, the middle columns") << wide << wide.copy(61, 0, Width, Height);
    QTest::newRow("122 x 64, the middle rows") << tall << tall.copy(0, 16, Width, Height);
    QTest::newRow("488 x 64 of 2 x 2 blocks, halved and cropped")
        << blownUp(wide, 2) << wide.copy(61, 0, Width, Height);
}

void TestPreparation::fillCropsTheMiddle()
{
    QFETCH(QImage, picture);
    QFETCH(QImage, shown);

    QCOMPARE(prepared(picture, dithered(Dithering::None, SizeMode::Fill)), imageToFrame(shown));
}

void TestPreparation::resizedPicturesKeepTheThreshold_data()
{
    QTest::addColumn<SizeMode>("size");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<int>("grey");
    QTest::addColumn<bool>("lit");

    // Lit below the threshold, as the plain conversion: the threshold itself is unlit.
    QTest::newRow("fit, 39 under 40") << SizeMode::Fit << 40 << false << 39 << true;
    QTest::newRow("fit, 40 at 40") << SizeMode::Fit << 40 << false << 40 << false;
    QTest::newRow("stretch, 127 under 128") << SizeMode::Stretch << 128 << false << 127 << true;
    QTest::newRow("stretch, 128 at 128") << SizeMode::Stretch << 128 << false << 128 << false;
    QTest::newRow("fill, 0 at 0") << SizeMode::Fill << 0 << false << 0 << false;
    QTest::newRow("fill, 255 under 256") << SizeMode::Fill << 256 << false << 255 << true;
    QTest::newRow("fit, 200 at 200, inverted") << SizeMode::Fit << 200 << true << 200 << true;
    QTest::newRow("fit, 199 under 200, inverted") << SizeMode::Fit << 200 << true << 199 << false;
}

void TestPreparation::resizedPicturesKeepTheThreshold()
{
    QFETCH(SizeMode, size);
    QFETCH(int, threshold);
    QFETCH(bool, invert);
    QFETCH(int, grey);
    QFETCH(bool, lit);

    // Half the display's size each way, so every mode doubles it to cover the whole display.
    Preparation preparation = dithered(Dithering::None, size);
    preparation.threshold = threshold;
    preparation.invert = invert;
    const Frame frame = prepared(filled(Width / 2, Height / 2, qRgb(grey, grey, grey)), preparation);
    QCOMPARE(litCount(frame), lit ? Width * Height : 0);
}

void TestPreparation::marginsAndTransparencyStayUnlit_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<SizeMode>("size");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<QRect>("lit");

    const QImage black = filled(64, 64, qRgb(0, 0, 0));
    const QImage white = filled(64, 64, qRgb(255, 255, 255));
    const QImage clear = filled(64, 64, qRgba(0, 0, 0, 0), QImage::Format_ARGB32);
    QImage halfClear = filled(64, 32, qRgb(0, 0, 0), QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x)
            halfClear.setPixel(x, y, qRgba(0, 0, 0, 0));
    QTest::newRow("fit, square margins") << black << SizeMode::Fit << false << QRect(45, 0, 32, 32);
    QTest::newRow("fit, inverted") << white << SizeMode::Fit << true << QRect(45, 0, 32, 32);
    QTest::newRow("fill, transparent") << clear << SizeMode::Fill << false << QRect();
    QTest::newRow("fill, transparent, inverted") << clear << SizeMode::Fill << true << QRect();
    QTest::newRow("stretch, right half transparent")
        << halfClear << SizeMode::Stretch << false << QRect(0, 0, HalfWidth, Height);
}

void TestPreparation::marginsAndTransparencyStayUnlit()
{
    QFETCH(QImage, picture);
    QFETCH(SizeMode, size);
    QFETCH(bool, invert);
    QFETCH(QRect, lit);

    Preparation preparation;
    preparation.size = size;
    preparation.invert = invert;
    for (const Dithering dithering : {Dithering::None, Dithering::FloydSteinberg, Dithering::Bayer8}) {
        preparation.dithering = dithering;
        const Frame frame = prepared(picture, preparation);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                QVERIFY2(frame.isLit(x, y) == lit.contains(x, y),
                         qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
    }
}

void TestPreparation::exactRefusesOtherSizes()
{
    Frame frame = tiled({"#."});
    const Frame before = frame;
    Preparation turned;
    turned.rotation = 90;
    QCOMPARE(prepareFrame(filled(Width + 1, Height, qRgb(0, 0, 0)), Preparation(), &frame),
             PreparationError::WrongSize);
    QCOMPARE(prepareFrame(filled(Width, Height, qRgb(0, 0, 0)), turned, &frame), PreparationError::WrongSize);
    QCOMPARE(prepareFrame(QImage(), dithered(Dithering::Atkinson, SizeMode::Fit), &frame),
             PreparationError::NoPicture);
    QCOMPARE(frame, before);
    QCOMPARE(prepareFrame(filled(Height, Width, qRgb(0, 0, 0)), turned, &frame), PreparationError::None);
    QCOMPARE(litCount(frame), Width * Height);
}

void TestPreparation::testPatterns_data()
{
    QTest::addColumn<TestPattern>("pattern");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QList<QPoint>>("lit");   // in the first frame
    QTest::addColumn<QList<QPoint>>("unlit"); // in the first frame
    QTest::addColumn<int>("litPixels");       // in the first frame

    QTest::newRow("halves") << TestPattern::Halves << 1
                            << QList<QPoint>{{0, 0}, {60, 31}, {61, 5}, {121, 9}, {90, 31}}
                            << QList<QPoint>{{62, 1}, {120, 30}} << 61 * 32 + 2 * 61 + 2 * 30;
    QTest::newRow("pages") << TestPattern::Pages << 8 << QList<QPoint>{{0, 0}, {60, 7}}
                           << QList<QPoint>{{61, 0}, {0, 8}} << 61 * 8;
    QTest::newRow("checker") << TestPattern::Checker << 1 << QList<QPoint>{{0, 0}, {3, 3}, {4, 4}}
                             << QList<QPoint>{{4, 0}, {0, 4}} << 15 * 4 * 32 + 2 * 16;
    QTest::newRow("border") << TestPattern::Border << 1 << QList<QPoint>{{0, 0}, {121, 31}, {60, 31}}
                            << QList<QPoint>{{1, 1}, {61, 30}} << 2 * 122 + 2 * 30;
    QTest::newRow("walk") << TestPattern::Walk << 62 << QList<QPoint>{{0, 0}, {0, 31}}
                          << QList<QPoint>{{1, 0}} << 32;
}

void TestPreparation::testPatterns()
{
    QFETCH(TestPattern, pattern);
    QFETCH(int, frames);
    QFETCH(QList<QPoint>, lit);
    QFETCH(QList<QPoint>, unlit);
    QFETCH(int, litPixels);

    const QList<Frame> made = testPatternFrames(pattern);
    QCOMPARE(made.size(), frames);
    QVERIFY(made.size() <= MaxFrames);
    for (const QPoint &at : lit)
        QVERIFY(made.first().isLit(at.x(), at.y()));
    for (const QPoint &at : unlit)
        QVERIFY(!made.first().isLit(at.x(), at.y()));
    QCOMPARE(litCount(made.first()), litPixels);
}

void TestPreparation::testPatternBytes_data()
{
    QTest::addColumn<TestPattern>("pattern");

    QTest::newRow("bytes") << TestPattern::Bytes;
    QTest::newRow("halves") << TestPattern::Halves;
    QTest::newRow("pages") << TestPattern::Pages;
    QTest::newRow("checker") << TestPattern::Checker;
    QTest::newRow("border") << TestPattern::Border;
    QTest::newRow("walk") << TestPattern::Walk;
}

// Every frame of every pattern, against its bytes worked out from the layout.
void TestPreparation::testPatternBytes()
{
    QFETCH(TestPattern, pattern);

    const QList<Frame> made = testPatternFrames(pattern);
    const QList<Frame> expected = expectedPatternFrames(pattern);
    QCOMPARE(made.size(), expected.size());
    for (qsizetype n = 0; n < made.size(); ++n)
        QVERIFY2(made[n] == expected[n], qPrintable(QStringLiteral("frame %1").arg(n)));
}

void TestPreparation::terminalPreviewDrawsTwoRowsACharacter()
{
    Frame frame;
    frame.setLit(0, 0, true); // upper only
    frame.setLit(1, 1, true); // lower only
    frame.setLit(2, 0, true); // both
    frame.setLit(2, 1, true);
    frame.setLit(121, 31, true);
    const QStringList unicode = terminalPreview(frame, PreviewCharacters::Unicode).split(QLatin1Char('\n'));
    const QStringList ascii = terminalPreview(frame, PreviewCharacters::Ascii).split(QLatin1Char('\n'));
    QCOMPARE(unicode.size(), 17); // 16 lines, each ended by a line break
    QCOMPARE(unicode.first(), QStringLiteral("\u2580\u2584\u2588") + QString(119, QLatin1Char(' ')));
    QCOMPARE(ascii.first(), QStringLiteral("\".#") + QString(119, QLatin1Char(' ')));
    QCOMPARE(ascii[15], QString(121, QLatin1Char(' ')) + QLatin1Char('.'));
    QVERIFY(unicode.last().isEmpty());
}

// Cell k of the first line (columns 2k and 2k + 1, rows 0 and 1) lights the pixels of k's bits:
// 1 upper left, 2 upper right, 4 lower left, 8 lower right. The glyphs are the Unicode block
// elements named after the quadrants they fill.
void TestPreparation::compactPreviewDrawsTwoByTwoACharacter()
{
    Frame frame;
    for (int k = 0; k < 16; ++k) {
        frame.setLit(2 * k, 0, k & 1);
        frame.setLit(2 * k + 1, 0, k & 2);
        frame.setLit(2 * k, 1, k & 4);
        frame.setLit(2 * k + 1, 1, k & 8);
    }
    frame.setLit(121, 31, true);
    const QStringList lines = terminalPreview(frame, PreviewCharacters::Quadrants).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 17); // 16 lines, each ended by a line break
    QCOMPARE(lines.first(), QStringLiteral(" ▘▝▀▖▌▞▛▗▚▐▜▄▙▟█") + QString(45, QLatin1Char(' ')));
    QCOMPARE(lines[15], QString(60, QLatin1Char(' ')) + QStringLiteral("▗"));
    for (int line = 1; line < 15; ++line)
        QCOMPARE(lines[line], QString(61, QLatin1Char(' ')));
}

QTEST_GUILESS_MAIN(TestPreparation)
#include "tst_preparation.moc"
