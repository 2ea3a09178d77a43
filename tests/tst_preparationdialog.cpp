// The preparation dialog « Préparer l'image », run for real: its defaults, its live view, OK and
// Cancel on the converter page, and its frame against what ombrix-convert to-bin writes.
#include "form/preparationdialog.h"
#include "form/zoomedview.h"
#include "frames/clipboardpicture.h"
#include "frames/maindialogimpl.h"
#include "gifwriter.h"
#include "halves.h"
#include "scriptedprompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <functional>

// Checks the preparation dialog against independent sources of truth: fixed pictures with known
// halves, the frames the ombrix-convert program writes, and the state of the converter page before
// and after. A Choices value is the common input: one helper sets it on the dialog's widgets,
// another spells it as command-line options, so that both routes should give the same bytes.
// Pictures are written once to a temporary directory that the tests share, so the set-up has to
// run before them. Tests that go through the converter page meet a modal dialog, so its answer is
// armed before the blocking call. The last test feeds clipboard data to the readers directly, with
// no dialog.
Q_DECLARE_METATYPE(SourcePictureError)

using namespace FrameGeometry;

namespace {

// The choices of the dialog, and the same choices spelled as ombrix-convert's options.
struct Choices {
    // The defaults matter: a test row states just what it changes, and the row "JPEG, defaults"
    // compares the dialog with ombrix-convert on these values as they stand.
    SizeMode size = SizeMode::Fit;
    int rotation = 0;
    bool flipHorizontal = false;
    bool flipVertical = false;
    Dithering dithering = Dithering::FloydSteinberg;
    int threshold = LitThreshold;
    bool invert = false;
    bool autoLevels = false;
    int brightness = 0;
    int contrast = 0;
    // Hundredths, as the slider holds whole numbers: 180 is a gamma of 1.8 and 20 a gamma of 0.2.
    int gammaHundredths = 100;
    int picture = 1; // of an animation, from 1 as the dialog counts
};

} // namespace

// QTest::addColumn and QFETCH need the type known to Qt's meta-type system. The macro has to stand
// at global scope after the full definition, which is why the unnamed namespace closes here and
// opens again below.
Q_DECLARE_METATYPE(Choices)

namespace {

// Builds the command-line side of the comparison. An option left out means that ombrix-convert's
// own default has to agree with the dialog's, so a choice added to Choices needs a line here as
// well as one in choose().
QStringList optionsOf(const Choices &c)
{
    // Both tables are indexed by the enum's integer value, so their order has to follow SizeMode
    // and Dithering. A value inserted in the middle of either enum would silently name the wrong
    // option.
    const char *sizes[] = {"exact", "fit", "fill", "stretch"};
    const char *ditherings[] = {"none", "floyd-steinberg", "atkinson", "bayer4", "bayer8"};
    QStringList options{QStringLiteral("--size"), QLatin1String(sizes[int(c.size)]),
                        QStringLiteral("--dither"), QLatin1String(ditherings[int(c.dithering)])};
    if (c.rotation)
        options << QStringLiteral("--rotate") << QString::number(c.rotation);
    if (c.flipHorizontal)
        options << QStringLiteral("--flip") << QStringLiteral("horizontal");
    if (c.flipVertical)
        options << QStringLiteral("--flip") << QStringLiteral("vertical");
    // The threshold is passed for plain thresholding alone, the one case where it applies; the
    // dialog likewise disables its threshold box under a dithering.
    if (c.dithering == Dithering::None)
        options << QStringLiteral("--threshold") << QString::number(c.threshold);
    if (c.invert)
        options << QStringLiteral("--invert");
    if (c.autoLevels)
        options << QStringLiteral("--levels") << QStringLiteral("auto");
    // These three are passed even when neutral. Gamma is turned from hundredths into a decimal
    // number: 180 / 100.0 is written as 1.8, and dividing by an integer 100 would lose the
    // fraction and give 1.
    options << QStringLiteral("--brightness") << QString::number(c.brightness) << QStringLiteral("--contrast")
            << QString::number(c.contrast) << QStringLiteral("--gamma")
            << QString::number(c.gammaHundredths / 100.0);
    return options;
}

// Looks a widget up by object name and type together, so a renamed widget or one of another class
// is not found. The result is never null: qFatal ends the whole run, which lets callers use the
// pointer without a check.
template <typename Widget> Widget *child(QWidget *dialog, const char *name)
{
    auto *widget = dialog->findChild<Widget *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s in the dialog", name);
    return widget;
}

// Selects by the item's data, not by its position: the rotation list is asked for 90, not for
// index 1. A missing value records a failure, but QVERIFY returns from this helper alone and the
// calling test goes on with the old selection.
void selectData(QComboBox *combo, int data)
{
    const int index = combo->findData(data);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
}

// Sets the dialog's widgets as a user would leave them.
void choose(QWidget *dialog, const Choices &c)
{
    // The box exists for an animation only, so a still picture skips this step and its Choices
    // keep picture at 1, which later selects the first frame of the .bin file.
    if (auto *picture = dialog->findChild<QSpinBox *>(QStringLiteral("picture")))
        picture->setValue(c.picture);
    selectData(child<QComboBox>(dialog, "size"), int(c.size));
    selectData(child<QComboBox>(dialog, "rotation"), c.rotation);
    child<QCheckBox>(dialog, "flipHorizontal")->setChecked(c.flipHorizontal);
    child<QCheckBox>(dialog, "flipVertical")->setChecked(c.flipVertical);
    selectData(child<QComboBox>(dialog, "tone"), int(c.dithering));
    // setValue works on a disabled box too, so the threshold can be set whatever the tone. Qt
    // clamps to the box's range, so the rows with 0 and 256 also need both ends to be accepted
    // here.
    child<QSpinBox>(dialog, "threshold")->setValue(c.threshold);
    child<QCheckBox>(dialog, "invert")->setChecked(c.invert);
    child<QCheckBox>(dialog, "autoLevels")->setChecked(c.autoLevels);
    child<QSlider>(dialog, "brightness")->setValue(c.brightness);
    child<QSlider>(dialog, "contrast")->setValue(c.contrast);
    child<QSlider>(dialog, "gamma")->setValue(c.gammaHundredths);
}

// Waits for the preparation dialog to run modally, lets act look at it and set it, then presses
// OK or Cancel.
void answerDialog(const std::function<void(PreparationDialog *)> &act, QDialogButtonBox::StandardButton press)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(10);
    // Captured by value because this function has returned by the time the timer fires. What act
    // itself captured by reference still has to outlive the dialog, as the locals of the calling
    // tests do.
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        auto *dialog = qobject_cast<PreparationDialog *>(QApplication::activeModalWidget());
        // No modal window yet, or one of another class: keep polling every 10 ms.
        if (!dialog)
            return;
        // Stopped first, so that an event loop run by act or by the click cannot enter this
        // handler a second time.
        poll->stop();
        act(dialog);
        // The click ends the modal loop, so anything act wants to read from the dialog has to be
        // read before it.
        dialog->findChild<QDialogButtonBox *>()->button(press)->click();
        // The timer is still emitting its signal here, so it is deleted later from the event loop
        // and not at once.
        poll->deleteLater();
    });
    poll->start();
}

// A made-up photo: smooth greys in both directions and a transparent corner.
QImage photo(int width, int height)
{
    // An alpha channel is needed for the clear corner, which takes an eighth of the width and a
    // quarter of the height: 80 x 120 pixels of a 640 x 480 photo.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer steps keep grey between 60 and 239. The last pixel of a 640 x 480 photo gets
            // 60 + 119 + 59 = 238, and its green 238 / 2 + 40 = 159. The opaque part thus reaches
            // neither black nor white, and its green differs from red and blue, so the weighting
            // of the channels counts.
            const int grey = 60 + (x * 120 / width + y * 60 / height);
            image.setPixel(
                x, y, x < width / 8 && y < height / 4 ? qRgba(0, 0, 0, 0) : qRgb(grey, grey / 2 + 40, grey));
        }
    return image;
}

// Colours and transparency that both change across the picture, every alpha between opaque and
// clear, 16 bits a channel: premultiplying rounds differently depending on when it is done.
QImage translucent16(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA64);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Alpha runs from 0 in the first column to 65535 in the last. Dividing by width - 1,
            // and by height - 1 below, reaches both ends exactly and requires a picture of at
            // least 2 x 2 pixels.
            const quint16 alpha = quint16(65535 * x / (width - 1));
            const quint16 red = quint16(65535 * y / (height - 1));
            // Two large multipliers and a remainder scatter green over the 16-bit range, so that
            // neighbouring pixels differ strongly and a rounding difference is not hidden by a
            // smooth slope. At 300 x 200 the sum stays near 23 million, well inside an int.
            const quint16 green = quint16((x * 7919 + y * 104729) % 65536);
            image.setPixelColor(x, y, QColor::fromRgba64(red, green, quint16(65535 - red), alpha));
        }
    return image;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers see the
// failure when they compare the contents or their size.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The frames ombrix-convert to-bin writes for the picture under the options.
QByteArray toBin(const QString &picture, const QStringList &options, const QString &output)
{
    // Runs the real program and reads back its output file. A start that fails, a run of more than
    // 60 seconds or a non-zero exit code gives an empty array, which the caller's size check turns
    // into a test failure, with the program's error text in the log.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program inherits the environment of the test except for the platform plugin chosen for
    // the test's own windows.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(OMBRIX_CONVERT),
                  QStringList{QStringLiteral("to-bin"), picture, QStringLiteral("-o"), output} + options);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("to-bin failed: %s", process.readAllStandardError().constData());
        return {};
    }
    return readAll(output);
}

} // namespace

// Qt Test calls initTestCase() first, then the other private slots in the order they are declared,
// running each matching _data slot before its test to fill the rows. The directory lives as long
// as the object, and QTemporaryDir removes it with its files at the end.
class TestPreparationDialog : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    void initTestCase();
    void clipboardPictureWithinLimits_data();
    void clipboardPictureWithinLimits();
    void defaults_data();
    void defaults();
    void sameFrameAsToBin_data();
    void sameFrameAsToBin();
    void okShowsThePreparedPicture();
    void cancelChangesNothing();
    void liveViewShowsTheFrame();
    void wholeZoomFitsTheRoom_data();
    void wholeZoomFitsTheRoom();
    void zoomedPixmapIsSharp_data();
    void zoomedPixmapIsSharp();
    void liveViewGrowsWithTheDialog();
    void problemLineSaysTheCure_data();
    void problemLineSaysTheCure();
    void unreadablePictures_data();
    void unreadablePictures();
    void contextMenuAndShortcut();
    void animationLongerThanAFile();
};

void TestPreparationDialog::initTestCase()
{
    QVERIFY(dir.isValid());
    // Exactly twice the display both ways, 244 x 64, so fitting it fills the whole display and the
    // border between its halves falls between two display pixels.
    QVERIFY(Halves::picture(2 * Width, 2 * Height).save(path(QStringLiteral("halves.jpg")), "JPEG", 95));
    QVERIFY(Halves::picture(Width, Height).save(path(QStringLiteral("display.png")), "PNG"));
    // Width and height swapped: this one matches the display only after a quarter turn, which the
    // tests of the problem line rely on.
    QVERIFY(Halves::picture(Height, Width).save(path(QStringLiteral("upright.png")), "PNG"));
    QVERIFY(photo(640, 480).save(path(QStringLiteral("photo.png")), "PNG"));
    QVERIFY(photo(300, 200).save(path(QStringLiteral("photo.jpg")), "JPEG", 90));
    // Large enough for ombrix-convert to decode it shrunk by 2: each display pixel spans 16 or more.
    QVERIFY(photo(2000, 1000).save(path(QStringLiteral("large.jpg")), "JPEG", 90));
    QVERIFY(translucent16(300, 200).save(path(QStringLiteral("translucent16.png")), "PNG"));
    // The same picture reduced to 8 bits a channel before saving, so that both depths of a
    // translucent PNG are covered.
    QVERIFY(translucent16(300, 200)
                .convertToFormat(QImage::Format_ARGB32)
                .save(path(QStringLiteral("translucent8.png")), "PNG"));
    QFile gif(path(QStringLiteral("three.gif")));
    QVERIFY(gif.open(QIODevice::WriteOnly));
    // The second picture covers just 40 x 20 pixels at 30, 10 of the 100 x 40 canvas. The row that
    // picks it therefore depends on composing it onto the canvas, and not merely on decoding its
    // own rectangle.
    GifWriter::Picture middle = GifWriter::filledPicture(40, 20, 0);
    middle.left = 30;
    middle.top = 10;
    gif.write(GifWriter::gifFile(
        100, 40, {GifWriter::filledPicture(100, 40, 1), middle, GifWriter::filledPicture(100, 40, 0)}));
    gif.close();
    // The display's picture followed by zeros up to 32 MiB, the most a picture file may have,
    // and one byte past it.
    QFile padded(path(QStringLiteral("display32mib.png")));
    QVERIFY(padded.open(QIODevice::WriteOnly));
    const QByteArray display = readAll(path(QStringLiteral("display.png")));
    // The padding is 33554432 bytes less the PNG's own size, so the file ends exactly on the
    // limit. PNG decoding stops at the image's end marker, which leaves the picture itself
    // unchanged.
    padded.write(display + QByteArray((qsizetype(32) << 20) - display.size(), '\0'));
    padded.close();
    // Copied after close(), once the buffered bytes are on disk; copying earlier could give a
    // shorter file that is under the limit.
    QVERIFY(padded.copy(path(QStringLiteral("display32mib+1.png"))));
    QFile over(path(QStringLiteral("display32mib+1.png")));
    QVERIFY(over.open(QIODevice::Append));
    over.write("", 1);
    over.close();
    QFile text(path(QStringLiteral("notes.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
}

// The expected size mode follows from the picture: Exact when it already measures 122 x 32, Fit
// otherwise. The mode travels as an int, which needs no meta-type declaration of its own.
void TestPreparationDialog::defaults_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("described");
    QTest::addColumn<int>("pictures"); // 0: no choice of picture

    QTest::newRow("display-sized PNG") << QStringLiteral("display.png") << int(SizeMode::Exact)
                                       << QStringLiteral("display.png : PNG, 122 x 32 pixels") << 0;
    QTest::newRow("JPEG of another size") << QStringLiteral("halves.jpg") << int(SizeMode::Fit)
                                          << QStringLiteral("halves.jpg : JPEG, 244 x 64 pixels") << 0;
    QTest::newRow("display-sized PNG of exactly 32 MiB")
        << QStringLiteral("display32mib.png") << int(SizeMode::Exact)
        << QStringLiteral("display32mib.png : PNG, 122 x 32 pixels") << 0;
    QTest::newRow("animated GIF") << QStringLiteral("three.gif") << int(SizeMode::Fit)
                                  << QStringLiteral("three.gif : GIF, 100 x 40 pixels") << 3;
}

void TestPreparationDialog::defaults()
{
    QFETCH(QString, file);
    QFETCH(int, size);
    QFETCH(QString, described);
    QFETCH(int, pictures);

    SourcePicture source;
    QCOMPARE(readSourcePicture(path(file), &source), SourcePictureError::None);
    PreparationDialog dialog(source, path(file), Qt::white);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Préparer l'image"));
    QCOMPARE(child<QLabel>(&dialog, "sourceName")->text(), described);
    Preparation expected;
    expected.size = SizeMode(size);
    expected.dithering = Dithering::FloydSteinberg;
    // The dialog is read as it was built, before any widget is touched, so these are the values a
    // user gets by pressing OK at once.
    const Preparation shown = dialog.preparation();
    QCOMPARE(int(shown.size), int(expected.size));
    QCOMPARE(int(shown.dithering), int(expected.dithering));
    QCOMPARE(shown.rotation, 0);
    QVERIFY(!shown.flipHorizontal && !shown.flipVertical && !shown.invert);
    QVERIFY(shown.tone.isNeutral());
    // Floyd-Steinberg is selected at this point, so the threshold does not apply and its box is
    // disabled.
    QVERIFY(!child<QSpinBox>(&dialog, "threshold")->isEnabled());
    auto *picture = dialog.findChild<QSpinBox *>(QStringLiteral("picture"));
    // A still picture has no such box and counts as 0; for the GIF the box's maximum has to be its
    // 3 pictures.
    QCOMPARE(picture ? picture->maximum() : 0, pictures);
    if (picture) {
        QCOMPARE(picture->value(), 1);
        // The number is fixed in the text because the one row that has the box is the GIF of three
        // pictures.
        QCOMPARE(picture->suffix(), QStringLiteral(" sur 3"));
    }
    // Every choice names itself to assistive technology, through its label or its own name.
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        // Limited to the kinds of widget that do not carry a caption of their own, unlike a check
        // box.
        if (!qobject_cast<QComboBox *>(widget) && !qobject_cast<QSlider *>(widget) &&
            !qobject_cast<QSpinBox *>(widget))
            continue;
        bool labelled = !widget->accessibleName().isEmpty();
        // A label counts when the widget is its buddy, the link Qt uses to name a field to a
        // screen reader. A caption merely placed beside the widget would not pass.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            labelled = labelled || label->buddy() == widget;
        QVERIFY2(labelled, qPrintable(widget->objectName()));
        QVERIFY(widget->focusPolicy() & Qt::TabFocus);
    }
}

// Every row runs both routes on one file. The rows copy c when they are added, so it can be set
// back to Choices() and reused; without that reset, a setting of one row would leak into the next.
void TestPreparationDialog::sameFrameAsToBin_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Choices>("choices");

    QTest::newRow("JPEG, defaults") << QStringLiteral("halves.jpg") << Choices();
    Choices c;
    c.size = SizeMode::Fill;
    c.rotation = 90;
    c.flipHorizontal = true;
    c.dithering = Dithering::Atkinson;
    c.invert = true;
    QTest::newRow("photo, fill, 90, flipped, atkinson, inverted") << QStringLiteral("photo.png") << c;
    c = Choices();
    c.size = SizeMode::Stretch;
    c.dithering = Dithering::None;
    c.threshold = 150;
    c.autoLevels = true;
    c.brightness = 12;
    c.contrast = -30;
    c.gammaHundredths = 180;
    QTest::newRow("photo, stretch, threshold 150, every adjustment") << QStringLiteral("photo.jpg") << c;
    c = Choices();
    c.dithering = Dithering::Bayer8;
    c.flipVertical = true;
    c.contrast = 100;
    c.gammaHundredths = 20;
    QTest::newRow("photo, fit, bayer8, hardest contrast, gamma 0.2") << QStringLiteral("photo.png") << c;
    c = Choices();
    // Counted from 1, so the test compares the second frame of the file, which starts Bytes after
    // its beginning.
    c.picture = 2;
    c.dithering = Dithering::Bayer4;
    QTest::newRow("GIF, second picture") << QStringLiteral("three.gif") << c;
    c = Choices();
    c.size = SizeMode::Exact;
    c.dithering = Dithering::None;
    c.threshold = LitThreshold;
    QTest::newRow("display-sized, exact, threshold 40") << QStringLiteral("display.png") << c;
    // The ends of the threshold's range, as ombrix-convert takes them: nothing lit, every pixel lit.
    for (const int threshold : {0, 256}) {
        // c keeps the exact size and the absence of dithering from the row above, so the threshold
        // is the one thing that changes between these three rows.
        c.threshold = threshold;
        QTest::addRow("display-sized, exact, threshold %d", threshold) << QStringLiteral("display.png") << c;
    }
    c = Choices();
    c.size = SizeMode::Stretch;
    c.dithering = Dithering::Atkinson;
    QTest::newRow("large JPEG, stretch, read shrunk") << QStringLiteral("large.jpg") << c;
    // Turned and dithered, where a grey a level off moves the diffused error and shows.
    c = Choices();
    c.size = SizeMode::Fill;
    c.rotation = 90;
    c.flipHorizontal = true;
    c.dithering = Dithering::FloydSteinberg;
    QTest::newRow("large JPEG, fill, 90, flipped, floyd-steinberg") << QStringLiteral("large.jpg") << c;
    c = Choices();
    c.rotation = 180;
    c.dithering = Dithering::Atkinson;
    c.contrast = 30;
    QTest::newRow("large JPEG, fit, 180, atkinson, contrast 30") << QStringLiteral("large.jpg") << c;
    c = Choices();
    c.size = SizeMode::Stretch;
    c.rotation = 270;
    c.dithering = Dithering::Bayer8;
    c.invert = true;
    QTest::newRow("large JPEG, stretch, 270, bayer8, inverted") << QStringLiteral("large.jpg") << c;
    c = Choices();
    c.dithering = Dithering::None;
    c.threshold = 150;
    QTest::newRow("16-bit translucent PNG, fit, threshold 150") << QStringLiteral("translucent16.png") << c;
    c = Choices();
    c.size = SizeMode::Fill;
    c.rotation = 270;
    c.flipVertical = true;
    c.dithering = Dithering::FloydSteinberg;
    QTest::newRow("16-bit translucent PNG, fill, 270, flipped") << QStringLiteral("translucent16.png") << c;
    c = Choices();
    c.size = SizeMode::Stretch;
    c.dithering = Dithering::Bayer4;
    c.autoLevels = true;
    QTest::newRow("8-bit translucent PNG, stretch, bayer4, auto levels")
        << QStringLiteral("translucent8.png") << c;
}

// The same file and the same choices go through the widgets and through the command line, and the
// frames are compared byte for byte, so a difference of a single pixel fails.
void TestPreparationDialog::sameFrameAsToBin()
{
    QFETCH(QString, file);
    QFETCH(Choices, choices);

    SourcePicture source;
    QCOMPARE(readSourcePicture(path(file), &source), SourcePictureError::None);
    PreparationDialog dialog(source, path(file), Qt::white);
    choose(&dialog, choices);
    QVERIFY(dialog.frame().has_value());
    const QByteArray written = toBin(path(file), optionsOf(choices), path(QStringLiteral("to-bin.bin")));
    // Guards the slice below. An empty result from a failed run, or a file with fewer frames than
    // the chosen picture's number, stops the test here.
    QVERIFY(written.size() >= choices.picture * Bytes);
    // to-bin is given no choice of picture, so the dialog's one is cut out of its output: for
    // picture 2 the slice starts at (2 - 1) * Bytes.
    QCOMPARE(dialog.frame()->toByteArray(), written.mid((choices.picture - 1) * Bytes, Bytes));
    // The picture OK hands over is pure black and white, and saved as the plain conversion saves it.
    const QImage picture = dialog.preparedPicture();
    QCOMPARE(picture.size(), QSize(Width, Height));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            QVERIFY(picture.pixel(x, y) == qRgb(0, 0, 0) || picture.pixel(x, y) == qRgb(255, 255, 255));
    // Converting the prepared picture again with the plain conversion has to give the same frame,
    // so nothing is lost between the dialog and the page that saves it.
    QCOMPARE(imageToFrame(picture), *dialog.frame());
}

// A JPEG of twice the display's size, left half black: fitted under a threshold, the left half of
// the display is lit, and "Sauvegarder BIN" writes exactly that.
void TestPreparationDialog::okShowsThePreparedPicture()
{
    maindialogImpl converter;
    QStatusBar bar;
    converter.setStatusBar(&bar);
    // Starts on another tab, so that finding tab 0 afterwards shows that accepting the dialog
    // switched to it.
    converter.TabBitmap->setCurrentIndex(1);
    const QString jpeg = path(QStringLiteral("halves.jpg"));
    Choices c;
    c.dithering = Dithering::None;
    // JPEG leaves values close to black and white and not exactly on them; a threshold in the
    // middle puts both halves on the right side, with no dithering noise at the border.
    c.threshold = 128;
    QImage liveView;
    answerDialog(
        [&](PreparationDialog *dialog) {
            choose(dialog, c);
            // Copied while the dialog is open, since the widget may be gone once prepareBmp()
            // returns. The capture by reference holds because prepareBmp() runs before these
            // locals go out of scope.
            liveView = child<QLabel>(dialog, "liveView")->pixmap().toImage();
        },
        QDialogButtonBox::Ok);
    // Blocks until the armed answer presses OK, and returns true for an accepted picture.
    QVERIFY(converter.prepareBmp(jpeg));
    QCOMPARE(converter.TxtBmp->text(), jpeg);
    QCOMPARE(converter.TabBitmap->currentIndex(), 0);
    QCOMPARE(bar.currentMessage(), QStringLiteral("Bitmap : %1 chargé").arg(jpeg));

    // The live view showed it: black on the left, the background colour on the right.
    QCOMPARE(liveView.size(), QSize(Width, Height) * PreparationDialog::ViewZoom);
    // At four times the display, point 10, 10 lies in display pixel 2, 2, well inside the left
    // half. The next check reads column 478, display pixel 119, on the far right.
    QCOMPARE(liveView.pixelColor(10, 10), QColor(Qt::black));
    QCOMPARE(liveView.pixelColor(liveView.width() - 10, 10), QColor(Qt::white));
    QVERIFY(converter.saveBin(path(QStringLiteral("halves.bin"))));
    QCOMPARE(readAll(path(QStringLiteral("halves.bin"))), Halves::leftHalfLit());
}

void TestPreparationDialog::cancelChangesNothing()
{
    maindialogImpl converter;
    QStatusBar bar;
    converter.setStatusBar(&bar);
    QVERIFY(converter.loadBmp(path(QStringLiteral("display.png"))));
    // Empties the bar after the load, so that a message set by the cancelled preparation could not
    // be mistaken for the earlier one.
    bar.clearMessage();
    converter.TabBitmap->setCurrentIndex(2);
    const QImage before = converter.PixmapBmp->pixmap().toImage();

    // One choice is changed before cancelling, so the test also covers choices that were made and
    // then dropped.
    answerDialog([](PreparationDialog *dialog) { child<QCheckBox>(dialog, "invert")->setChecked(true); },
                 QDialogButtonBox::Cancel);
    QVERIFY(!converter.prepareBmp(path(QStringLiteral("photo.png"))));
    QCOMPARE(converter.TxtBmp->text(), path(QStringLiteral("display.png")));
    QCOMPARE(converter.TabBitmap->currentIndex(), 2);
    QCOMPARE(bar.currentMessage(), QString());
    QCOMPARE(converter.PixmapBmp->pixmap().toImage(), before);
    QVERIFY(converter.saveBin(path(QStringLiteral("kept.bin"))));
    // The saved frame has to come from display.png, still the current picture. PNG is lossless, so
    // converting the generated picture gives the same bytes as the file.
    QCOMPARE(readAll(path(QStringLiteral("kept.bin"))),
             imageToFrame(Halves::picture(Width, Height)).toByteArray());
}

// The live view draws the frame at four times the display, lit pixels black on the converter's
// background colour, each pixel a sharp block, redrawn at each choice, with the pixel tool tip.
void TestPreparationDialog::liveViewShowsTheFrame()
{
    SourcePicture source;
    QCOMPARE(readSourcePicture(path(QStringLiteral("display.png")), &source), SourcePictureError::None);
    // A colour that is neither white nor grey, so that finding it in the view shows that the
    // constructor's argument was used.
    const QColor panel(200, 212, 180);
    PreparationDialog dialog(source, QStringLiteral("display.png"), panel);
    auto *view = child<QLabel>(&dialog, "liveView");
    // Reads the pixmap afresh at each call, as a choice replaces it. The offsets of 1 and 2 land
    // inside the block: display pixel 121, 31 is read at 485, 126, away from its edges.
    const auto colourAt = [view](int x, int y) {
        return view->pixmap().toImage().pixelColor(x * PreparationDialog::ViewZoom + 1,
                                                   y * PreparationDialog::ViewZoom + 2);
    };
    QCOMPARE(colourAt(0, 0), QColor(Qt::black));
    QCOMPARE(colourAt(HalfWidth, 0), panel);
    child<QCheckBox>(&dialog, "invert")->setChecked(true);
    QCOMPARE(colourAt(0, 0), panel);
    QCOMPARE(colourAt(Width - 1, Height - 1), QColor(Qt::black));
    // The label has no fixed tip: the text depends on the point and is made when the event
    // arrives.
    QVERIFY(view->toolTip().isEmpty());
    // Column 122 * 4 - 2 = 486 lies in display pixel 486 / 4 = 121, the last one, hence the "x
    // 121" expected in the tip.
    QHelpEvent help(QEvent::ToolTip, QPoint(Width * PreparationDialog::ViewZoom - 2, 1),
                    view->mapToGlobal(QPoint(Width * PreparationDialog::ViewZoom - 2, 1)));
    // Shown before the event is sent, and needed again below: isVisible() stays false for a child
    // of a window that has not been shown.
    dialog.show();
    QApplication::sendEvent(view, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(QStringLiteral("x 121")), qPrintable(QToolTip::text()));
    QToolTip::hideText();

    // Exact cannot take a turned picture: no frame, OK disabled, and the dialog says why.
    selectData(child<QComboBox>(&dialog, "rotation"), 90);
    QVERIFY(!dialog.frame());
    QVERIFY(!dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
    QVERIFY(child<QLabel>(&dialog, "problem")->isVisible());
    selectData(child<QComboBox>(&dialog, "size"), int(SizeMode::Fit));
    QVERIFY(dialog.frame());
    QVERIFY(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
}

void TestPreparationDialog::wholeZoomFitsTheRoom_data()
{
    QTest::addColumn<QSize>("room");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("zoom");

    // The zoom is the largest whole one that fits both ways, but never under the least: 488 x 128
    // is exactly 4 times 122 x 32, and the next row gets 4 even though its room is too small.
    QTest::newRow("the least room") << QSize(488, 128) << 1.0 << 4;
    QTest::newRow("less than the least") << QSize(100, 100) << 1.0 << 4;
    QTest::newRow("room for 5") << QSize(610, 160) << 1.0 << 5;
    // 610 x 160 is exactly 5 times the display. One column less here, or one row less in the next
    // row, drops the zoom to 4, whatever room is left the other way.
    QTest::newRow("a column short of 5") << QSize(609, 160) << 1.0 << 4;
    QTest::newRow("wide, a row short of 5") << QSize(2000, 159) << 1.0 << 4;
    QTest::newRow("tall, room for 8 across") << QSize(976, 2000) << 1.0 << 8;
    // At 1.5 device pixels a pixel, only even zooms give whole device pixels.
    QTest::newRow("room for 5 at 1.5") << QSize(610, 160) << 1.5 << 4;
    // 854 x 224 has room for 7, but 7 * 1.5 = 10.5 device pixels is not whole, so the zoom falls
    // to 6, which gives 9.
    QTest::newRow("room for 7 at 1.5") << QSize(854, 224) << 1.5 << 6;
    QTest::newRow("room for 5 at 2") << QSize(610, 160) << 2.0 << 5;
    // At 1.25 the zooms 7, 6 and 5 give 8.75, 7.5 and 6.25 device pixels; 4 is the first that
    // gives a whole number, 5. With room for 8 the result is 10 and nothing is given up.
    QTest::newRow("room for 7 at 1.25") << QSize(854, 224) << 1.25 << 4;
    QTest::newRow("room for 8 at 1.25") << QSize(976, 256) << 1.25 << 8;
}

void TestPreparationDialog::wholeZoomFitsTheRoom()
{
    QFETCH(QSize, room);
    QFETCH(double, ratio);
    QFETCH(int, zoom);

    QCOMPARE(wholeZoom(QSize(Width, Height), room, ratio, PreparationDialog::ViewZoom), zoom);
}

void TestPreparationDialog::zoomedPixmapIsSharp_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("ratio");
    // Zoom times ratio in each row, for example 4 * 1.5 = 6.
    QTest::addColumn<int>("block");      // device pixels a display pixel covers across and down
    QTest::addColumn<bool>("fixedSize"); // drawn over a label's fixed size, as the converter's previews

    QTest::newRow("4 at 1") << 4 << 1.0 << 4 << false;
    QTest::newRow("4 at 1.5") << 4 << 1.5 << 6 << false;
    QTest::newRow("4 at 2") << 4 << 2.0 << 8 << false;
    QTest::newRow("5 at 2") << 5 << 2.0 << 10 << false;
    QTest::newRow("4 at 1.25") << 4 << 1.25 << 5 << false;
    QTest::newRow("preview of twice the display at 1") << 2 << 1.0 << 2 << true;
    QTest::newRow("preview of twice the display at 1.5") << 2 << 1.5 << 3 << true;
    QTest::newRow("preview of twice the display at 2") << 2 << 2.0 << 4 << true;
}

// Each display pixel a block of whole device pixels of its own colour, the pixmap's ratio that of
// the screen, so that the label shows it unscaled: no grey at any edge.
void TestPreparationDialog::zoomedPixmapIsSharp()
{
    QFETCH(int, zoom);
    QFETCH(double, ratio);
    QFETCH(int, block);
    QFETCH(bool, fixedSize);

    // A checkerboard: every pixel's four edges are between black and white.
    QImage picture(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            picture.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    // The two functions take the same enlargement differently: one as a size in logical pixels,
    // here 244 x 64 for a zoom of 2, the other as the zoom itself. Both have to meet the same
    // expectation.
    const QPixmap pixmap =
        fixedSize ? sharpPixmap(picture, picture.size() * zoom, ratio) : zoomedPixmap(picture, zoom, ratio);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    const QImage drawn = pixmap.toImage();
    // toImage() gives device pixels, so the size is counted in blocks and not in logical pixels:
    // 732 x 192 for blocks of 6.
    QCOMPARE(drawn.size(), QSize(Width * block, Height * block));
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            // Integer division finds the display pixel a device pixel belongs to. With blocks of
            // 6, columns 0 to 5 belong to pixel 0 and column 6 starts pixel 1, so a smoothed or
            // shifted edge shows up as a wrong colour.
            const QRgb expected = (x / block + y / block) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            if (drawn.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("device pixel %1, %2").arg(x).arg(y)));
        }
}

// Enlarged, the dialog gives its extra room to the live view, which grows by whole zooms, centred,
// and still shows each display pixel where the pixel tip finds it.
void TestPreparationDialog::liveViewGrowsWithTheDialog()
{
    SourcePicture source;
    QCOMPARE(readSourcePicture(path(QStringLiteral("display.png")), &source), SourcePictureError::None);
    PreparationDialog dialog(source, QStringLiteral("display.png"), Qt::white);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *view = child<QLabel>(&dialog, "liveView");
    QCOMPARE(view->size(), QSize(Width, Height) * PreparationDialog::ViewZoom);
    // Taken once the window is exposed and its layout settled, as the base for both resizes.
    const QSize least = dialog.size();

    // Adds exactly three more displays of room, 366 x 96 pixels, enough for a zoom of 7 if the
    // whole gain goes to the view.
    dialog.resize(least + QSize(3 * Width, 3 * Height));
    // Retried, because the layout and the new zoom follow from events handled after resize()
    // returns.
    QTRY_COMPARE(view->size(), QSize(Width, Height) * (PreparationDialog::ViewZoom + 3));
    QCOMPARE(view->pixmap().size(), view->size());
    const QImage drawn = view->pixmap().toImage();
    const int zoom = PreparationDialog::ViewZoom + 3;
    // The border between the halves at zoom 7 is at 61 * 7 = 427: column 426 is the last black one
    // and column 427 the first white one.
    QCOMPARE(drawn.pixelColor(HalfWidth * zoom - 1, 0), QColor(Qt::black));
    QCOMPARE(drawn.pixelColor(HalfWidth * zoom, 0), QColor(Qt::white));
    // Centred across the room the dialog gives it.
    const QRect room = view->parentWidget()->rect();
    // One pixel of tolerance, since the centre of an integer rectangle is rounded when its width
    // is even.
    QVERIFY(qAbs(view->geometry().center().x() - room.center().x()) <= 1);

    // Shrinking has to work as well: if the enlarged view set the dialog's minimum size, the view
    // could not come back to the least zoom.
    dialog.resize(least);
    QTRY_COMPARE(view->size(), QSize(Width, Height) * PreparationDialog::ViewZoom);
}

void TestPreparationDialog::problemLineSaysTheCure_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QString>("problem"); // empty when the choices give a frame

    const QString turned = QStringLiteral(
        "Une fois tournée, l'image ne mesure pas 122 x 32 pixels :\nchoisissez une autre taille.");
    // A half turn leaves 32 x 122 as it is, so this text is expected at 0 and at 180 degrees; a
    // quarter turn cures it.
    const QString unturned = QStringLiteral("L'image mesure 32 x 122 pixels : tournez-la d'un quart de tour\n"
                                            "(rotation de 90° ou de 270°) ou choisissez une autre taille.");
    QTest::newRow("display's size, not turned") << "display.png" << 0 << QString();
    QTest::newRow("display's size, turned 90") << "display.png" << 90 << turned;
    QTest::newRow("display's size, turned 180") << "display.png" << 180 << QString();
    QTest::newRow("upright, not turned") << "upright.png" << 0 << unturned;
    QTest::newRow("upright, turned 180") << "upright.png" << 180 << unturned;
    QTest::newRow("upright, turned 270") << "upright.png" << 270 << QString();
}

// At the exact size, the problem line says what to do; it keeps its room, so that no control
// moves when it comes or goes.
void TestPreparationDialog::problemLineSaysTheCure()
{
    QFETCH(QString, file);
    QFETCH(int, rotation);
    QFETCH(QString, problem);

    SourcePicture source;
    QCOMPARE(readSourcePicture(path(file), &source), SourcePictureError::None);
    PreparationDialog dialog(source, path(file), Qt::white);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Where the controls are while the choices give a frame.
    auto *size = child<QComboBox>(&dialog, "size");
    // The starting choices give a frame for both files, Exact for display.png and Fit for
    // upright.png, so the positions recorded next are those with no problem shown.
    QVERIFY(dialog.frame());
    const QPoint sizeAt = size->mapTo(&dialog, QPoint());
    const QSize dialogSize = dialog.size();

    selectData(size, int(SizeMode::Exact));
    selectData(child<QComboBox>(&dialog, "rotation"), rotation);
    // Lets any pending layout run before positions are compared; without it, a control about to
    // move would still be found at its old place.
    QApplication::processEvents();
    // An empty text stands for no problem, and the frame and the OK button below have to agree
    // with it.
    QCOMPARE(child<QLabel>(&dialog, "problem")->text(), problem);
    QCOMPARE(dialog.frame().has_value(), problem.isEmpty());
    QCOMPARE(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled(),
             problem.isEmpty());
    QCOMPARE(size->mapTo(&dialog, QPoint()), sizeAt);
    QCOMPARE(dialog.size(), dialogSize);
}

void TestPreparationDialog::unreadablePictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("warning");

    // No file of this name is ever written to the directory.
    QTest::newRow("missing") << QStringLiteral("missing.png") << QStringLiteral("Fichier Introuvable !");
    QTest::newRow("text") << QStringLiteral("notes.txt")
                          << QStringLiteral("Format d'image inconnu\n(Bitmap, PNG, JPEG ou GIF uniquement)");
    QTest::newRow("cut JPEG") << QStringLiteral("cut.jpg") << QStringLiteral("Image incomplète ou illisible");
    QTest::newRow("PNG of 32 MiB and a byte")
        << QStringLiteral("display32mib+1.png")
        << QStringLiteral(
               "Image trop grande\n(plus de 16777216 pixels ou de 65535 pixels de côté,\nfichier de "
               "plus de 32 Mio, ou PNG de plus de 64 Mio une fois décodé)");
}

void TestPreparationDialog::unreadablePictures()
{
    QFETCH(QString, file);
    QFETCH(QString, warning);

    QFile cut(path(QStringLiteral("cut.jpg")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // The first 300 bytes keep the JPEG signature, so the file is recognised as a JPEG and fails
    // for being cut short, not for an unknown format. It is written again before each row.
    cut.write(readAll(path(QStringLiteral("photo.jpg"))).left(300));
    cut.close();

    maindialogImpl converter;
    auto prompts = std::make_unique<ScriptedPrompts>();
    // Ownership goes to the converter on the next line; this plain pointer stays usable as long as
    // the converter keeps those prompts.
    ScriptedPrompts *seen = prompts.get();
    converter.setPrompts(std::move(prompts));
    const QString textBefore = converter.TxtBmp->text();
    // No answer is armed, because the dialog is not expected to open for a file that cannot be
    // read.
    QVERIFY(!converter.prepareBmp(path(file)));
    // Comparing the whole list also checks that one warning was shown and not several.
    QCOMPARE(seen->warningTexts(), QStringList{warning});
    QCOMPARE(seen->warnings.constFirst().title, QStringLiteral("Erreur"));
    QCOMPARE(converter.TxtBmp->text(), textBefore);
}

// The context menu of the page "Bitmap"'s picture and the shortcut ask for a picture of any type,
// then prepare it; they add no widget to the form.
void TestPreparationDialog::contextMenuAndShortcut()
{
    maindialogImpl converter;
    auto prompts = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *seen = prompts.get();
    converter.setPrompts(std::move(prompts));
    // The window has to be on screen for the key press further down to reach the action's
    // shortcut.
    converter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&converter));

    // With this policy Qt builds the context menu from the widget's own actions, so checking the
    // list of actions checks the menu.
    QCOMPARE(converter.PixmapBmp->contextMenuPolicy(), Qt::ActionsContextMenu);
    // The picture's menu: the preparation, then the frame editor on the bitmap.
    QCOMPARE(converter.PixmapBmp->actions().size(), 2);
    QCOMPARE(converter.PixmapBmp->actions().at(1)->text(), QStringLiteral("Modifier comme trame…"));
    QAction *prepare = converter.PixmapBmp->actions().constFirst();
    QCOMPARE(prepare->text(), QStringLiteral("Préparer une image…"));
    QCOMPARE(prepare->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));

    prepare->trigger(); // the user cancels the file dialog
    // The filter is recorded even though no file was chosen, and no dialog answer is armed for
    // this first request.
    QCOMPARE(seen->openFilters, QStringList{QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg *.gif)")});
    seen->openNames << path(QStringLiteral("halves.jpg"));
    // Armed before the key press, as keyClick() does not return until the shortcut's whole run,
    // the modal dialog included, is over.
    answerDialog([](PreparationDialog *) {}, QDialogButtonBox::Ok);
    QTest::keyClick(&converter, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    // One request from the trigger and one from the shortcut; a third would mean the shortcut had
    // fired twice.
    QCOMPARE(seen->openFilters.size(), 2);
    QCOMPARE(converter.TxtBmp->text(), path(QStringLiteral("halves.jpg")));
}

// An animation may hold more pictures than a .bin file has frames: one of them is taken, so the
// dialog offers every one, as ombrix-convert's --frames does.
void TestPreparationDialog::animationLongerThanAFile()
{
    // The same picture 80 times over: the count is what matters here, not the content.
    const QList<GifWriter::Picture> pictures(80, GifWriter::filledPicture(100, 40, 1));
    QFile gif(path(QStringLiteral("eighty.gif")));
    QVERIFY(gif.open(QIODevice::WriteOnly));
    gif.write(GifWriter::gifFile(100, 40, pictures));
    gif.close();

    SourcePicture source;
    QCOMPARE(readSourcePicture(gif.fileName(), &source), SourcePictureError::None);
    QCOMPARE(source.pictures.size(), 80);
    PreparationDialog dialog(source, gif.fileName(), Qt::white);
    auto *picture = dialog.findChild<QSpinBox *>(QStringLiteral("picture"));
    QVERIFY(picture);
    // Neither the reader nor the dialog may cut the list short, so the last picture can be chosen
    // by its number.
    QCOMPARE(picture->maximum(), 80);
}

// Expands to main(). It may stand ahead of the last two definitions because the class is already
// fully declared; the linker finds them as usual.
QTEST_MAIN(TestPreparationDialog)
// What another program puts on the clipboard is read from its encoded bytes, as a file would be;
// pixels copied in this program within the same limits; anything else refused, the picture shown
// on the clipboard page only when read.
void TestPreparationDialog::clipboardPictureWithinLimits_data()
{
    QTest::addColumn<QString>("format"); // offered by the other program; empty: decoded pixels
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("pixels"); // with decoded pixels: the picture's size
    QTest::addColumn<SourcePictureError>("error");
    QTest::addColumn<QSize>("size"); // read, when it is

    QImage picture(300, 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QByteArray png;
    // The buffer writes straight into png, so the row holds a real encoded file without going
    // through the disk.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QTest::newRow("a PNG from another program")
        << "image/png" << png << QSize() << SourcePictureError::None << QSize(300, 80);
    QTest::newRow("bytes that are no picture") << "image/png" << QByteArray("not a picture") << QSize()
                                               << SourcePictureError::UnknownFormat << QSize();
    // One byte past 33554432. Zeros are no known picture format either, so getting TooLarge and
    // not UnknownFormat shows that the size is checked before the contents.
    QTest::newRow("past 32 MiB, refused unread") << "image/png" << QByteArray(32 * 1024 * 1024 + 1, '\0')
                                                 << QSize() << SourcePictureError::TooLarge << QSize();
    QTest::newRow("pixels of this program")
        << QString() << QByteArray() << QSize(300, 80) << SourcePictureError::None << QSize(300, 80);
    // 5000 * 4000 is 20000000 pixels, over the 16777216 allowed, while both sides stay far below
    // 65535: the pixel count alone decides.
    QTest::newRow("pixels past the limits")
        << QString() << QByteArray() << QSize(5000, 4000) << SourcePictureError::TooLarge << QSize();
}

void TestPreparationDialog::clipboardPictureWithinLimits()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, pixels);
    QFETCH(SourcePictureError, error);
    QFETCH(QSize, size);
    QMimeData data;
    if (format.isEmpty()) {
        // One bit a pixel keeps the largest row at about 2.5 MB; at 32 bits a pixel it would take
        // 80 MB.
        QImage image(pixels, QImage::Format_Mono);
        image.fill(0);
        data.setImageData(image);
    } else {
        data.setData(format, bytes);
    }
    SourcePicture source;
    QCOMPARE(readClipboardPicture(&data, &source), error);
    // On a refusal the expected size is the invalid QSize() that the row holds, so source must not
    // be left with the size of a refused picture.
    QCOMPARE(source.size, size);
    // The display function gets the same data and has to reach the same verdict: a null image
    // exactly when the reader refused it, the full size otherwise.
    const QImage shown = clipboardPictureToShow(&data);
    QCOMPARE(shown.isNull(), !size.isValid());
    if (size.isValid())
        QCOMPARE(shown.size(), size);
}

#include "tst_preparationdialog.moc"
