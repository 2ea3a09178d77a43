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

#include <cmath>
#include <vector>

#include <functional>

using namespace FrameGeometry;

Q_DECLARE_METATYPE(Dithering)
Q_DECLARE_METATYPE(SizeMode)
Q_DECLARE_METATYPE(TestPattern)
Q_DECLARE_METATYPE(ToneAdjustment)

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

ToneAdjustment toneOf(bool autoLevels, int brightness, int contrast, double gamma)
{
    ToneAdjustment tone;
    tone.autoLevels = autoLevels;
    tone.brightness = brightness;
    tone.contrast = contrast;
    tone.gamma = gamma;
    return tone;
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
    void turnedInPlaceAsTurnedCopy_data();
    void turnedInPlaceAsTurnedCopy();
    void wideRowsAveraged_data();
    void wideRowsAveraged();
    void exactRefusesOtherSizes();
    void toneMovesAFlatGrey_data();
    void toneMovesAFlatGrey();
    void autoLevelsStretchALowContrastRamp_data();
    void autoLevelsStretchALowContrastRamp();
    void shrinkingKeepsEightPixelsASide_data();
    void shrinkingKeepsEightPixelsASide();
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
    QTest::addColumn<int>("threshold"); // any other than the default is tried without dithering only
    QTest::addColumn<QRect>("lit");
    QTest::addColumn<ToneAdjustment>("tone");

    const ToneAdjustment none;
    const ToneAdjustment darkest = toneOf(false, -100, 0, 1.0);
    const ToneAdjustment lightest = toneOf(false, 100, 0, 1.0);
    const QImage black = filled(64, 64, qRgb(0, 0, 0));
    const QImage white = filled(64, 64, qRgb(255, 255, 255));
    const QImage clear = filled(64, 64, qRgba(0, 0, 0, 0), QImage::Format_ARGB32);
    QImage halfClear = filled(64, 32, qRgb(0, 0, 0), QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x)
            halfClear.setPixel(x, y, qRgba(0, 0, 0, 0));
    const int plain = LitThreshold;
    const QRect square(45, 0, 32, 32);
    const QRect leftHalf(0, 0, HalfWidth, Height);
    QTest::newRow("fit, square margins") << black << SizeMode::Fit << false << plain << square << none;
    QTest::newRow("fit, inverted") << white << SizeMode::Fit << true << plain << square << none;
    QTest::newRow("fill, transparent") << clear << SizeMode::Fill << false << plain << QRect() << none;
    QTest::newRow("fill, transparent, inverted")
        << clear << SizeMode::Fill << true << plain << QRect() << none;
    QTest::newRow("stretch, right half transparent")
        << halfClear << SizeMode::Stretch << false << plain << leftHalf << none;
    // Thresholds that light every grey, white and black included: the background still stays unlit.
    QTest::newRow("fit, threshold 256") << white << SizeMode::Fit << false << 256 << square << none;
    QTest::newRow("fit, threshold 0, inverted") << black << SizeMode::Fit << true << 0 << square << none;
    QTest::newRow("fill, transparent, threshold 256")
        << clear << SizeMode::Fill << false << 256 << QRect() << none;
    QTest::newRow("stretch, right half transparent, threshold 0, inverted")
        << halfClear << SizeMode::Stretch << true << 0 << leftHalf << none;
    // A tone adjustment reaches the picture only: the margin and what is transparent stay unlit.
    QTest::newRow("fit, white made black") << white << SizeMode::Fit << false << plain << square << darkest;
    QTest::newRow("fit, black made white, inverted")
        << black << SizeMode::Fit << true << plain << square << lightest;
    QTest::newRow("fill, transparent, darkest")
        << clear << SizeMode::Fill << false << plain << QRect() << darkest;
    QTest::newRow("fill, transparent, lightest, inverted")
        << clear << SizeMode::Fill << true << plain << QRect() << lightest;
    QTest::newRow("stretch, right half transparent, auto levels and contrast")
        << halfClear << SizeMode::Stretch << false << plain << leftHalf << toneOf(true, 0, 100, 0.2);
}

void TestPreparation::marginsAndTransparencyStayUnlit()
{
    QFETCH(QImage, picture);
    QFETCH(SizeMode, size);
    QFETCH(bool, invert);
    QFETCH(int, threshold);
    QFETCH(QRect, lit);
    QFETCH(ToneAdjustment, tone);

    Preparation preparation;
    preparation.size = size;
    preparation.invert = invert;
    preparation.tone = tone;
    preparation.threshold = threshold;
    for (const Dithering dithering : {Dithering::None, Dithering::FloydSteinberg, Dithering::Bayer8}) {
        if (threshold != LitThreshold && dithering != Dithering::None)
            continue;
        preparation.dithering = dithering;
        const Frame frame = prepared(picture, preparation);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                QVERIFY2(frame.isLit(x, y) == lit.contains(x, y),
                         qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
    }
}

void TestPreparation::turnedInPlaceAsTurnedCopy_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("flipHorizontal");
    QTest::addColumn<bool>("flipVertical");
    for (const int rotation : {0, 90, 180, 270})
        for (const bool flipHorizontal : {false, true})
            for (const bool flipVertical : {false, true})
                if (rotation != 0 || flipHorizontal || flipVertical)
                    QTest::newRow(qPrintable(QStringLiteral("%1%2%3")
                                                 .arg(rotation)
                                                 .arg(flipHorizontal ? " horizontal" : "")
                                                 .arg(flipVertical ? " vertical" : "")))
                        << rotation << flipHorizontal << flipVertical;
}

// Outside the exact size the picture is turned as it is read, never copied: the frame is the one
// the toolkit's turned copy gives, whatever the size mode and the tones.
void TestPreparation::wideRowsAveraged_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("rotation");
    QTest::newRow("32-bit") << QImage::Format_RGB32 << 0;
    QTest::newRow("8-bit grey") << QImage::Format_Grayscale8 << 0;
    QTest::newRow("8-bit grey, upside down") << QImage::Format_Grayscale8 << 180;
    QTest::newRow("1-bit") << QImage::Format_Mono << 0;
}

// A row of 12 200 pixels, stretched onto 122 display columns, gives each column the plain mean of
// its 100 pixels, worked out here in double precision: rows that long are read in pieces, and no
// pixel may be lost or counted twice where one piece ends and the next begins.
void TestPreparation::wideRowsAveraged()
{
    QFETCH(QImage::Format, format);
    QFETCH(int, rotation);
    constexpr int Group = 100;
    QImage grey(Width * Group, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const int level = (x * 37 + y * 11 + (x / 999) * 64) % 256;
            grey.setPixel(x, y, qRgb(level, level, level));
        }
    const QImage picture = grey.convertToFormat(format, Qt::ThresholdDither);
    std::vector<double> means(std::size_t(Width * Height), 0.0);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < picture.width(); ++x)
            means[std::size_t(y * Width + x / Group)] += qGray(picture.pixel(x, y)) / double(Group);
    Preparation stretched;
    stretched.size = SizeMode::Stretch;
    stretched.rotation = rotation;
    stretched.threshold = 128;
    Frame frame;
    QCOMPARE(prepareFrame(picture, stretched, &frame), PreparationError::None);
    int compared = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // Turned upside down, the display pixel (x, y) shows the source's mirrored one.
            const double mean = rotation == 0 ? means[std::size_t(y * Width + x)]
                                              : means[std::size_t((Height - 1 - y) * Width + Width - 1 - x)];
            if (std::abs(mean - 128) < 0.01)
                continue; // too near the threshold for float sums to be judged
            QVERIFY2(frame.isLit(x, y) == (mean < 128), qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            ++compared;
        }
    QVERIFY(compared > Width * Height * 9 / 10);
}

void TestPreparation::turnedInPlaceAsTurnedCopy()
{
    QFETCH(int, rotation);
    QFETCH(bool, flipHorizontal);
    QFETCH(bool, flipVertical);

    // Uneven sides, a transparent corner and grey edges from the shrinking.
    QImage picture = noise(97, 41, 11).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    const QImage turned =
        picture.transformed(QTransform().rotate(rotation)).mirrored(flipHorizontal, flipVertical);
    for (const SizeMode size : {SizeMode::Fit, SizeMode::Fill, SizeMode::Stretch})
        for (const Dithering dithering : {Dithering::None, Dithering::Bayer8}) {
            Preparation asIs;
            asIs.size = size;
            asIs.dithering = dithering;
            Preparation turning = asIs;
            turning.rotation = rotation;
            turning.flipHorizontal = flipHorizontal;
            turning.flipVertical = flipVertical;
            QCOMPARE(prepared(picture, turning), prepared(turned, asIs));
        }
}

void TestPreparation::shrinkingKeepsEightPixelsASide_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<SizeMode>("size");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("factor");
    // Source pixels a display pixel spans, worked by hand: fit takes the larger of width / 122 and
    // height / 32, fill and stretch the smaller; a factor leaves at least 8 of them a side.
    QTest::newRow("4096 x 4096 fitted: 128 a side") << QSize(4096, 4096) << SizeMode::Fit << 0 << 8;
    QTest::newRow("4096 x 4096 filled: 33.6 a side") << QSize(4096, 4096) << SizeMode::Fill << 0 << 4;
    QTest::newRow("1952 x 512 stretched: 16 a side") << QSize(1952, 512) << SizeMode::Stretch << 0 << 2;
    QTest::newRow("1951 x 512 stretched: just under 16") << QSize(1951, 512) << SizeMode::Stretch << 0 << 1;
    QTest::newRow("512 x 1952 filled: 4.2 across") << QSize(512, 1952) << SizeMode::Fill << 0 << 1;
    QTest::newRow("512 x 1952 turned, filled: 16 a side") << QSize(512, 1952) << SizeMode::Fill << 90 << 2;
    QTest::newRow("512 x 1952 turned half a turn, filled: 4.2 across")
        << QSize(512, 1952) << SizeMode::Fill << 180 << 1;
    QTest::newRow("the display's size, exact") << QSize(Width, Height) << SizeMode::Exact << 0 << 1;
    QTest::newRow("8192 x 2048, exact") << QSize(8192, 2048) << SizeMode::Exact << 0 << 1;
}

void TestPreparation::shrinkingKeepsEightPixelsASide()
{
    QFETCH(QSize, picture);
    QFETCH(SizeMode, size);
    QFETCH(int, rotation);
    QFETCH(int, factor);
    Preparation preparation;
    preparation.size = size;
    preparation.rotation = rotation;
    QCOMPARE(shrinkingFor(picture, preparation), factor);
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

void TestPreparation::toneMovesAFlatGrey_data()
{
    QTest::addColumn<int>("grey");
    QTest::addColumn<ToneAdjustment>("tone");
    QTest::addColumn<double>("expected"); // the grey the adjustment gives, worked by hand

    QTest::newRow("none") << 100 << ToneAdjustment() << 100.0;
    // A flat picture has no spread to stretch.
    QTest::newRow("auto levels, flat") << 100 << toneOf(true, 0, 0, 1.0) << 100.0;
    QTest::newRow("brightness +20") << 100 << toneOf(false, 20, 0, 1.0) << 151.0; // 100 + 51
    QTest::newRow("brightness -30") << 100 << toneOf(false, -30, 0, 1.0) << 23.5; // 100 - 76.5
    QTest::newRow("brightness -100") << 200 << toneOf(false, -100, 0, 1.0) << 0.0;
    QTest::newRow("brightness +100") << 10 << toneOf(false, 100, 0, 1.0) << 255.0;
    QTest::newRow("contrast +50") << 100 << toneOf(false, 0, 50, 1.0) << 44.0;     // 128 - 28 x 3
    QTest::newRow("contrast -50") << 100 << toneOf(false, 0, -50, 1.0) << 118.667; // 128 - 28 / 3
    QTest::newRow("contrast -100") << 10 << toneOf(false, 0, -100, 1.0) << 128.0;
    QTest::newRow("contrast +100, dark") << 127 << toneOf(false, 0, 100, 1.0) << 0.0;
    QTest::newRow("contrast +100, light") << 129 << toneOf(false, 0, 100, 1.0) << 255.0;
    // The middle grey itself, left where it is by any finite contrast.
    QTest::newRow("contrast +50, the middle grey") << 128 << toneOf(false, 0, 50, 1.0) << 128.0;
    QTest::newRow("contrast -50, the middle grey") << 128 << toneOf(false, 0, -50, 1.0) << 128.0;
    QTest::newRow("gamma 2") << 100 << toneOf(false, 0, 0, 2.0) << 159.687;  // 255 sqrt(100/255)
    QTest::newRow("gamma 0.5") << 100 << toneOf(false, 0, 0, 0.5) << 39.216; // 255 (100/255)^2
    QTest::newRow("gamma 5, black stays") << 0 << toneOf(false, 0, 0, 5.0) << 0.0;
    QTest::newRow("gamma 0.2, white stays") << 255 << toneOf(false, 0, 0, 0.2) << 255.0;
    // In order: brightness 100 + 25.5, then contrast 128 - 2.5 x 3, then gamma 255 sqrt(120.5/255).
    QTest::newRow("all three") << 100 << toneOf(false, 10, 50, 2.0) << 175.290;
}

void TestPreparation::toneMovesAFlatGrey()
{
    QFETCH(int, grey);
    QFETCH(ToneAdjustment, tone);
    QFETCH(double, expected);

    // Read through thresholds just below and just above the expected grey: every pixel is lit
    // under the one above, none under the one below.
    const int below = int(std::floor(expected - 0.01));
    const int above = int(std::floor(expected)) + 1;
    for (const SizeMode size : {SizeMode::Exact, SizeMode::Stretch}) {
        Preparation preparation;
        preparation.size = size;
        preparation.tone = tone;
        const QImage flat = filled(size == SizeMode::Exact ? Width : 300, Height, qRgb(grey, grey, grey));
        if (below >= 0) {
            preparation.threshold = below;
            QCOMPARE(litCount(prepared(flat, preparation)), 0);
        }
        if (above <= 256) {
            preparation.threshold = above;
            QCOMPARE(litCount(prepared(flat, preparation)), Width * Height);
        }
    }
}

void TestPreparation::autoLevelsStretchALowContrastRamp_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("rowsALevel");
    QTest::addColumn<bool>("autoLevels");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("litRows"); // rows 0 .. litRows - 1 lit, the others not

    // Row y is grey base + y / rowsALevel. A row is 122 pixels, more than 1 % of the display's
    // 3904: with 110 + y, the darkest 1 % is row 0, the lightest row 31, so the stretch makes row y
    // grey 255 y / 31.
    QTest::newRow("as it is, threshold 1") << 110 << 1 << false << 1 << 0;
    QTest::newRow("as it is, threshold 128") << 110 << 1 << false << 128 << 18;
    QTest::newRow("stretched, threshold 1") << 110 << 1 << true << 1 << 1;
    QTest::newRow("stretched, threshold 9") << 110 << 1 << true << 9 << 2; // 8.23 for row 1
    QTest::newRow("stretched, threshold 128")
        << 110 << 1 << true << 128 << 16; // 123.4 for row 15, 131.6 for 16
    QTest::newRow("stretched, threshold 255") << 110 << 1 << true << 255 << 31;
    // Greys 100 and 101, half the picture each: exactly one level apart, stretched to black and
    // white; left as they are, both would be lit.
    QTest::newRow("one level apart, stretched") << 100 << 16 << true << 128 << 16;
    QTest::newRow("one level apart, as it is") << 100 << 16 << false << 128 << 32;
}

void TestPreparation::autoLevelsStretchALowContrastRamp()
{
    QFETCH(int, base);
    QFETCH(int, rowsALevel);
    QFETCH(bool, autoLevels);
    QFETCH(int, threshold);
    QFETCH(int, litRows);

    const auto rampOf = [&](int width) {
        QImage ramp(width, Height, QImage::Format_RGB32);
        for (int y = 0; y < Height; ++y) {
            const int grey = base + y / rowsALevel;
            for (int x = 0; x < width; ++x)
                ramp.setPixel(x, y, qRgb(grey, grey, grey));
        }
        return ramp;
    };
    // Whole, and half as wide fitted in the middle: the white margins do not count in the levels.
    for (const auto &[size, columns] : {std::pair{SizeMode::Exact, QRect(0, 0, Width, Height)},
                                        std::pair{SizeMode::Fit, QRect(30, 0, HalfWidth, Height)}}) {
        Preparation preparation;
        preparation.size = size;
        preparation.tone.autoLevels = autoLevels;
        preparation.threshold = threshold;
        Frame expected;
        for (int y = 0; y < litRows; ++y)
            for (int x = columns.left(); x <= columns.right(); ++x)
                expected.setLit(x, y, true);
        QCOMPARE(prepared(rampOf(columns.width()), preparation), expected);
    }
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
