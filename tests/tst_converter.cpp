// The converter's commands driven end to end: files on disk in a temporary folder, the
// questions answered by a script, the outcome read back from the widgets, the store and disk.

#include "app/prompts.h"
#include "bmpheader.h"
#include "export/exporttext.h"
#include "filedialoganswer.h"
#include "form/framelistview.h"
#include "frames/frame.h"
#include "frames/maindialogimpl.h"
#include "opensfifo.h"
#include "patternframe.h"
#include "scriptedprompts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLCDNumber>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>

namespace {

// Frame n of a .bin file or of the store starts at byte n * FrameBytes, so slices of both are cut
// at multiples of this.
constexpr int FrameBytes = FrameGeometry::Bytes;

// The bytes are copied, so the result outlives the frame; frameFileBytes relies on that when it
// passes in temporaries.
QByteArray bytesOf(const Frame &frame)
{
    return QByteArray(reinterpret_cast<const char *>(frame.bytes.data()), FrameBytes);
}

// A .bin file is its frames end to end, with no header or separator. Pattern i sits at frame i, so
// a test can tell from a dump or a picture which frame it is looking at.
QByteArray frameFileBytes(int frames)
{
    QByteArray data;
    for (int i = 0; i < frames; ++i)
        data += bytesOf(patternFrame(i));
    return data;
}

// Returns the path so that the call can be nested inside a load. A failed open or a short write
// ends the whole run, since a later check on a half-written fixture would blame the converter.
QString writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

// A file that cannot be opened reads as an empty array, so comparing the result with non-empty
// bytes also proves that the file was written.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QImage's equality takes the format into account, so two pictures with the same colours can still
// compare unequal. Bringing both sides to RGB32 leaves only size and colour to compare.
QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// A 122 x 32 picture with black, dark grey (lit) and mid grey (unlit) pixels.
QImage testPicture(int width = FrameGeometry::Width, int height = FrameGeometry::Height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // One black pixel per column, going down a diagonal that wraps at the bottom: with 32 rows, x
    // = 31 is at y = 31, x = 32 at y = 0 and x = 33 at y = 1.
    for (int x = 0; x < width; ++x)
        picture.setPixel(x, x % height, qRgb(0, 0, 0));
    // The grey blocks are drawn after the diagonal and cover it where they meet: columns 70 and 71
    // lose their black pixels at y = 6 and 7. The coordinates are fixed, so a picture must be at
    // least 100 x 28.
    for (int y = 0; y < 8; ++y) {
        for (int x = 70; x < 80; ++x)
            picture.setPixel(x, y, qRgb(128, 128, 128));
        for (int x = 90; x < 100; ++x)
            picture.setPixel(x, y + 20, qRgb(30, 30, 30));
    }
    return picture;
}

// The format is passed explicitly and wins over the file's extension. That is how the tests get a
// PNG, an XPM or a PPM into a file named .bmp.
QString savePicture(const QString &path, const QImage &picture, const char *format)
{
    if (!picture.save(path, format))
        qFatal("cannot write the picture fixture %s", qPrintable(path));
    return path;
}

// A converter reporting to its own status bar and asking its questions of a script.
struct Converter {
    // Members are built in this order and destroyed in reverse. The bar comes first so that it
    // outlives the dialog that holds a pointer to it.
    QStatusBar bar;
    maindialogImpl dialog;
    // Filled from the dialog, so it has to stay declared after it. The tests queue answers here
    // before a command and read the recorded questions and warnings after it.
    ScriptedPrompts *script;

    Converter() : script(installScriptedPrompts(dialog)) { dialog.setStatusBar(&bar); }

    QImage shownFrame() const { return displayPixels(dialog.PixmapBin); }
    QImage shownBitmap() const { return displayPixels(dialog.PixmapBmp); }
    // What a preview shows, one pixel per pixel of the display (the previews show 2 x 2 blocks).
    static QImage displayPixels(const QLabel *preview)
    {
        // FastTransformation picks one source pixel for each target pixel, so a 244 x 64 preview
        // shrinks to 122 x 32 with its exact colours. Smooth scaling would mix neighbours and
        // could hide a blurred preview.
        return rgb(preview->pixmap().toImage().scaled(FrameGeometry::Width, FrameGeometry::Height,
                                                      Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    // Reads from the start of the store whatever frameCount says, so a test can also look at what
    // lies past the count. The store holds 67 frames; asking for more would read beyond its end.
    QByteArray store(int frames) const
    {
        return QByteArray(reinterpret_cast<const char *>(dialog.frameData.data()), frames * FrameBytes);
    }
};

// The message is on the bar and its timer clears it after 3000 ms.
void checkStatus(QStatusBar &bar, const QString &message)
{
    // A check that fails in this helper returns from the helper only: the test is marked failed,
    // but its remaining lines still run.
    QCOMPARE(bar.currentMessage(), message);
    // QStatusBar creates its timer as a child of itself when a message has a timeout. A message
    // shown without one would leave nothing to find here.
    const auto *timer = bar.findChild<QTimer *>();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    // interval() is the duration the timer was started with, not the time left, so a slow machine
    // does not upset the comparison.
    QCOMPARE(timer->interval(), 3000);
}

void checkOneWarning(const Converter &c, const QString &text)
{
    // The whole list is compared, so a second warning fails as surely as none. It also has to come
    // first: the calls to first() below need a non-empty list.
    QCOMPARE(c.script->warningTexts(), QStringList{text});
    QCOMPARE(c.script->warnings.first().title, QStringLiteral("Erreur"));
    QCOMPARE(c.script->warnings.first().parent.data(), &c.dialog);
}

// The load's answer to a regular file whose size is not a whole number of frames from 1 to 67. The
// next text stands for a path that is absent or is not a regular file.
const QString badFormat = QStringLiteral("Mauvais Format");
const QString notFound = QStringLiteral("Fichier Introuvable !");
// "Charger BMP"'s two refusals, each followed by a pointer to « Préparer une image… ».
const QString preparationHint = QStringLiteral(
    "\n\nPour une image d'un autre format ou d'une autre taille :\n« Préparer une image… » (Ctrl+Maj+O)");
// The two refusals are built when the program starts, in the order they are written, so
// preparationHint has to stay defined above them.
const QString unknownPicture =
    QStringLiteral("Format d'image inconnu\n(Bitmap ou PNG uniquement)") + preparationHint;
const QString wrongSize =
    QStringLiteral("Taille de l'image différente\nde 122 * 32 pixels") + preparationHint;
const QString fileError = QStringLiteral("Erreur fichier !");

} // namespace

// Qt Test runs the private slots in the order declared, each one once per row of its _data twin. A
// test that needs a converter builds its own, so widgets and store start afresh for each row; what
// the rows share is the temporary folder below.
class TestConverter : public QObject {
    Q_OBJECT

private slots:
    void startsWithEmptyStore();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();

    void loadBinAccepted_data();
    void loadBinAccepted();
    void loadBinRefused_data();
    void loadBinRefused();
    void shorterFileAfterLongerOne();

    void navigationStopsAtBothEnds();
    void itemClick_data();
    void itemClick();
    void listClickedWithTheMouse();
    void tabChangedSetsSaveButtons_data();
    void tabChangedSetsSaveButtons();
    void colorClick_data();
    void colorClick();

    void loadBmpAccepted_data();
    void loadBmpAccepted();
    void loadBmpRefused_data();
    void loadBmpRefused();
    void loadBmpOnBitmapPageKeepsPage();
    void transparentPixelsCountByColour();
    void placeholderColumnsBeyondItsEdgeAreUnlit();
    void frameRoundTripThroughBitmap_data();
    void frameRoundTripThroughBitmap();
    void previewsShowSharpBlocks_data();
    void previewsShowSharpBlocks();

    void overwriteQuestion_data();
    void overwriteQuestion();
    void saveFailureIsReported_data();
    void saveFailureIsReported();

    void replaceExistingBox_data();
    void replaceExistingBox();
    void saveDialogAsksNoQuestionOfItsOwn();

private:
    // Lives as long as the test object and is removed with it. Files stay from one row to the
    // next: writeFile simply replaces an older one, but mkdir, mkfifo and link fail on a name
    // already taken, so those fixtures carry the row's kind in their name.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

void TestConverter::startsWithEmptyStore()
{
    Converter c;
    QCOMPARE(c.dialog.frameCount, 0);
    // The store is zero over its whole length, not just up to frameCount. Choosing a colour before
    // any file is loaded expects the picture of an empty frame, as colorClick checks.
    QVERIFY(std::all_of(c.dialog.frameData.begin(), c.dialog.frameData.end(), [](auto b) { return b == 0; }));
    QCOMPARE(c.dialog.backgroundColor, QColor(255, 255, 255));
    QCOMPARE(c.dialog.clipboard, QApplication::clipboard());
    QCOMPARE(c.dialog.LCDindex->intValue(), 0);
    QCOMPARE(c.dialog.ListView1->topLevelItemCount(), 0);
}

// "slot" is the method's name as a string, for invokeMethod. "save" tells which of the script's
// two filter lists must have recorded the dialog.
void TestConverter::cancelledDialogsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("filter");
    QTest::newRow("load bin") << QByteArray("loadBinClick") << false << "Binaire (*.bin)";
    QTest::newRow("save bin") << QByteArray("saveBinClick") << true << "Binaire (*.bin)";
    QTest::newRow("load bmp") << QByteArray("loadBmpClick") << false << "Images (*.bmp *.png)";
    QTest::newRow("save bmp") << QByteArray("saveBmpClick") << true << "Images (*.bmp)";
}

// No file name is queued in the script, which stands for a dialog closed without a choice.
void TestConverter::cancelledDialogsChangeNothing()
{
    QFETCH(QByteArray, slot);
    QFETCH(bool, save);
    QFETCH(QString, filter);
    Converter c;
    // Page 2 is one that no load or save moves to: they go to 0 or 1. A stray page change would
    // therefore show whichever slot runs.
    c.dialog.TabBitmap->setCurrentIndex(2);
    const QString binLabel = c.dialog.TxtBin->text();
    const QString bmpLabel = c.dialog.TxtBmp->text();

    // The call by name returns false if no such slot exists. Converter and test share a thread, so
    // the slot has finished when the call returns and the checks can follow at once.
    QVERIFY(QMetaObject::invokeMethod(&c.dialog, slot.constData()));

    QCOMPARE(save ? c.script->saveFilters : c.script->openFilters, QStringList{filter});
    // The other kind of dialog must not have been opened.
    QVERIFY((save ? c.script->openFilters : c.script->saveFilters).isEmpty());
    QCOMPARE(c.script->fileDialogParents.first().data(), &c.dialog);
    QVERIFY(c.script->warnings.isEmpty());
    QVERIFY(c.script->replaceQuestions.isEmpty());
    QVERIFY(c.bar.currentMessage().isEmpty());
    QCOMPARE(c.dialog.TabBitmap->currentIndex(), 2);
    QCOMPARE(c.dialog.TxtBin->text(), binLabel);
    QCOMPARE(c.dialog.TxtBmp->text(), bmpLabel);
    QCOMPARE(c.dialog.frameCount, 0);
}

void TestConverter::loadBinAccepted_data()
{
    QTest::addColumn<int>("frames");
    // With 1 frame there is nothing to step to, with 2 the navigation buttons come on, and 67 is
    // the largest count accepted; loadBinRefused tries 68.
    QTest::newRow("1 frame") << 1;
    QTest::newRow("2 frames") << 2;
    QTest::newRow("67 frames, a full store") << 67;
}

void TestConverter::loadBinAccepted()
{
    QFETCH(int, frames);
    Converter c;
    const QString file = writeFile(path(QStringLiteral("frames%1.bin").arg(frames)), frameFileBytes(frames));
    c.script->openNames << file;

    c.dialog.loadBinClick();

    QVERIFY(c.script->warnings.isEmpty());
    QCOMPARE(c.dialog.frameCount, frames);
    QCOMPARE(c.dialog.LCDmax->intValue(), frames);
    QCOMPARE(c.store(frames), frameFileBytes(frames));

    QCOMPARE(c.dialog.ListView1->topLevelItemCount(), frames);
    const QTreeWidgetItem *first = c.dialog.ListView1->topLevelItem(0);
    QCOMPARE(first->text(0), QStringLiteral(" 0"));
    QCOMPARE(first->text(1), QStringLiteral("Image 0"));
    const QTreeWidgetItem *last = c.dialog.ListView1->topLevelItem(frames - 1);
    // Numbers are padded to two characters: a file of one frame ends on " 0", one of 67 frames on
    // "66".
    QCOMPARE(last->text(0), QString::asprintf("%2d", frames - 1));
    QCOMPARE(last->text(1), QStringLiteral("Image %1").arg(frames - 1));

    // The index display counts from 0 while LCDmax shows the count, so the last of 67 frames reads
    // 66 beside 67.
    QCOMPARE(c.dialog.LCDindex->intValue(), 0);
    QCOMPARE(c.shownFrame(), rgb(frameToImage(patternFrame(0), Qt::white)));
    // The two small previews are compared without scaling. As image equality includes the size,
    // this also checks that they hold one pixel per pixel of the display.
    QCOMPARE(rgb(c.dialog.PixmapBinMini->pixmap().toImage()), c.shownFrame());
    QCOMPARE(rgb(c.dialog.PixmapBinMini2->pixmap().toImage()), c.shownFrame());
    QCOMPARE(c.dialog.TextView1->toPlainText(), hexDump(patternFrame(0)));
    QCOMPARE(c.dialog.TxtBin->text(), file);

    QCOMPARE(c.dialog.TabBitmap->currentIndex(), 1);
    // The load moved to page 1, where tabChanged leaves the bitmap save on and the binary save
    // off.
    QVERIFY(c.dialog.btnSaveBmp->isEnabled());
    QVERIFY(!c.dialog.btnSaveBin->isEnabled());
    // Both buttons follow the number of frames, not the position: with 2 frames "previous" is
    // enabled even on frame 0, and previousClick itself stops at the end.
    QCOMPARE(c.dialog.BtnPrevious->isEnabled(), frames > 1);
    QCOMPARE(c.dialog.BtnNext->isEnabled(), frames > 1);
    checkStatus(c.bar, QStringLiteral("Binaire : %1 chargé").arg(file));
}

void TestConverter::loadBinRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("warning");
    // The first three rows are regular files of the wrong size: not a multiple of the frame size,
    // one frame beyond the store, and no frame at all.
    QTest::newRow("500 bytes") << "500" << badFormat;
    QTest::newRow("68 frames") << "68" << badFormat;
    QTest::newRow("0 bytes") << "empty" << badFormat;
    QTest::newRow("missing file") << "missing" << notFound;
    QTest::newRow("directory") << "directory" << notFound;
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never comes to an end.
    // Loading either like a plain file would hang, so the refusal has to come from the kind of
    // file and not from its contents.
    QTest::newRow("fifo") << "fifo" << notFound;
    QTest::newRow("/dev/zero") << "devzero" << notFound;
    QTest::newRow("link to /dev/zero") << "devzerolink" << notFound;
}

void TestConverter::loadBinRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, warning);
    // The kinds "missing" and "devzero" have no branch below, so nothing is created under this
    // name for them.
    const QString bad = path(QStringLiteral("bad-%1.bin").arg(kind));
    if (kind == QLatin1String("500"))
        writeFile(bad, QByteArray(500, '\x55'));
    else if (kind == QLatin1String("68"))
        writeFile(bad, frameFileBytes(68));
    else if (kind == QLatin1String("empty"))
        writeFile(bad, {});
    else if (kind == QLatin1String("directory"))
        QVERIFY(QDir(dir.path()).mkdir(QFileInfo(bad).fileName()));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    else if (kind == QLatin1String("devzerolink"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), bad));
    // "devzero" hands over the device's own path; "devzerolink" keeps the link's name, so the
    // refusal has to look through the link.
    const QString target = kind == QLatin1String("devzero") ? QStringLiteral("/dev/zero") : bad;

    // A good 2-frame file first, frame 1 shown and its row selected: all of it must survive.
    Converter c;
    const QString good = writeFile(path(QStringLiteral("good2.bin")), frameFileBytes(2));
    // loadBin takes the path directly and asks the script nothing, so the script's lists are still
    // empty when the refused load begins.
    QVERIFY(c.dialog.loadBin(good));
    c.dialog.nextClick();
    // Selected after nextClick because a successful step clears the selection.
    c.dialog.ListView1->topLevelItem(1)->setSelected(true);
    c.dialog.TabBitmap->setCurrentIndex(2);
    // Without this the message of the good load would still be there, and the last check could not
    // show that a refusal posts none.
    c.bar.clearMessage();
    const QImage shown = c.shownFrame();
    const QString dump = c.dialog.TextView1->toPlainText();

    c.script->openNames << target;
    // The load runs inside opensFifo, through the lambda. The checks below look at what that call
    // did.
    QVERIFY2(!opensFifo(target, [&] { c.dialog.loadBinClick(); }), "the load opened a FIFO");

    checkOneWarning(c, warning);
    QCOMPARE(c.dialog.frameCount, 2);
    QCOMPARE(c.dialog.LCDmax->intValue(), 2);
    QCOMPARE(c.store(2), frameFileBytes(2));
    QCOMPARE(c.dialog.ListView1->topLevelItemCount(), 2);
    // Refilling the list would create new, unselected rows, so a surviving selection shows that
    // the list was left alone.
    QVERIFY(c.dialog.ListView1->topLevelItem(1)->isSelected());
    QCOMPARE(c.dialog.LCDindex->intValue(), 1);
    QCOMPARE(c.shownFrame(), shown);
    QCOMPARE(c.dialog.TextView1->toPlainText(), dump);
    QCOMPARE(c.dialog.TxtBin->text(), good);
    QCOMPARE(c.dialog.TabBitmap->currentIndex(), 2);
    QVERIFY(c.bar.currentMessage().isEmpty());
}

void TestConverter::shorterFileAfterLongerOne()
{
    Converter c;
    QVERIFY(c.dialog.loadBin(writeFile(path(QStringLiteral("five.bin")), frameFileBytes(5))));
    const QByteArray fiveFrames = c.store(5);
    // Four steps lead from frame 0 to frame 4. That index does not exist in the next file, so the
    // load has to bring it back to 0.
    for (int i = 0; i < 4; ++i)
        c.dialog.nextClick();
    QCOMPARE(c.dialog.LCDindex->intValue(), 4);

    // Two frames whose bytes differ from the first file's.
    QByteArray two = frameFileBytes(3).mid(FrameBytes);
    // mid dropped pattern 0, so this file holds patterns 1 and 2: frame 0 is pattern 1 and frame 1
    // is pattern 2.
    QVERIFY(c.dialog.loadBin(writeFile(path(QStringLiteral("two.bin")), two)));

    QCOMPARE(c.dialog.frameCount, 2);
    QCOMPARE(c.dialog.ListView1->topLevelItemCount(), 2);
    QCOMPARE(c.dialog.LCDindex->intValue(), 0);
    QCOMPARE(c.store(2), two);
    // The store beyond the new count keeps the older frames; nothing may reach them.
    QCOMPARE(c.store(5).mid(2 * FrameBytes), fiveFrames.mid(2 * FrameBytes));
    // The first step reaches frame 1 and the second must be held there, although the store still
    // has old bytes at frame 2. Those are pattern 2 as well, the same as the new frame 1, so it is
    // the index display that would give away a step too far.
    c.dialog.nextClick();
    c.dialog.nextClick();
    QCOMPARE(c.dialog.LCDindex->intValue(), 1);
    QCOMPARE(c.dialog.TextView1->toPlainText(), hexDump(patternFrame(2)));
}

void TestConverter::navigationStopsAtBothEnds()
{
    Converter c;
    // Before any file: nothing to step to.
    c.dialog.nextClick();
    c.dialog.previousClick();
    QCOMPARE(c.dialog.LCDindex->intValue(), 0);

    QVERIFY(c.dialog.loadBin(writeFile(path(QStringLiteral("three.bin")), frameFileBytes(3))));
    QTreeWidget *list = c.dialog.ListView1;
    const QString firstDump = c.dialog.TextView1->toPlainText();

    // The selection serves as a probe in this test: a step that changes the frame clears it, and a
    // step refused at either end leaves it. Selecting a row from code does not show its frame, so
    // the index stays at 0.
    list->topLevelItem(1)->setSelected(true);
    c.dialog.previousClick();
    QCOMPARE(c.dialog.LCDindex->intValue(), 0);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(c.dialog.TextView1->toPlainText(), firstDump);

    for (int expected = 1; expected <= 2; ++expected) {
        // Selected again on each pass, or the empty selection checked below would prove nothing
        // the second time.
        list->topLevelItem(0)->setSelected(true);
        c.dialog.nextClick();
        QCOMPARE(c.dialog.LCDindex->intValue(), expected);
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(c.dialog.TextView1->toPlainText(), hexDump(patternFrame(expected)));
        QCOMPARE(c.shownFrame(), rgb(frameToImage(patternFrame(expected), Qt::white)));
    }

    // Frame 2 is the last of three, so this step is refused and the selection has to stay.
    list->topLevelItem(0)->setSelected(true);
    c.dialog.nextClick();
    QCOMPARE(c.dialog.LCDindex->intValue(), 2);
    QCOMPARE(list->selectedItems().size(), 1);

    c.dialog.previousClick();
    QCOMPARE(c.dialog.LCDindex->intValue(), 1);
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(c.dialog.TextView1->toPlainText(), hexDump(patternFrame(1)));
}

void TestConverter::itemClick_data()
{
    // An int, not a Qt::MouseButton, because that is how itemClick receives the button.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("row"); // -1: a click on the list's empty part
    QTest::addColumn<int>("shown");
    QTest::newRow("left on row 2") << int(Qt::LeftButton) << 2 << 2;
    QTest::newRow("right on row 2") << int(Qt::RightButton) << 2 << 0;
    QTest::newRow("middle on row 2") << int(Qt::MiddleButton) << 2 << 0;
    QTest::newRow("left on no item") << int(Qt::LeftButton) << -1 << 0;
}

void TestConverter::itemClick()
{
    QFETCH(int, button);
    QFETCH(int, row);
    QFETCH(int, shown);
    Converter c;
    QVERIFY(c.dialog.loadBin(writeFile(path(QStringLiteral("three.bin")), frameFileBytes(3))));

    // Each row of the data passes the same point and column, so the frame shown can only follow
    // from the button and the item. A click on no item arrives as a null pointer and must change
    // nothing.
    c.dialog.itemClick(button, row < 0 ? nullptr : c.dialog.ListView1->topLevelItem(row), QPoint(3, 200), 1);

    QCOMPARE(c.dialog.LCDindex->intValue(), shown);
    QCOMPARE(c.dialog.TextView1->toPlainText(), hexDump(patternFrame(shown)));
    QCOMPARE(c.shownFrame(), rgb(frameToImage(patternFrame(shown), Qt::white)));
}

void TestConverter::listClickedWithTheMouse()
{
    Converter c;
    QVERIFY(c.dialog.loadBin(writeFile(path(QStringLiteral("full.bin")), frameFileBytes(67))));
    c.dialog.TabBitmap->setCurrentIndex(2);
    // The window has to be on screen before the clicks: item rectangles and header positions
    // depend on a finished layout.
    c.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.dialog));
    QTreeWidget *list = c.dialog.ListView1;

    // Clicking a header must not re-sort: rows are frame numbers.
    const QHeaderView *header = list->header();
    for (int section = 0; section < 2; ++section)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 4, header->height() / 2));
    // Both ends are checked, since a reversed list would put 66 at the top.
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral(" 0"));
    QCOMPARE(list->topLevelItem(66)->text(0), QStringLiteral("66"));

    // The last row, scrolled into view: the frame is the row's, whatever the rows' height.
    QTreeWidgetItem *last = list->topLevelItem(66);
    list->scrollToItem(last);
    // The rectangle is in viewport coordinates, which change with scrolling, so it is taken after
    // scrollToItem.
    const QPoint onLast = list->visualItemRect(last).center();
    // The right click comes first, while frame 0 is still shown. After the left click the display
    // would already read 66, and an ignored right click would look the same as an obeyed one.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, onLast);
    QCOMPARE(c.dialog.LCDindex->intValue(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onLast);
    QCOMPARE(c.dialog.LCDindex->intValue(), 66);
    QCOMPARE(c.dialog.TextView1->toPlainText(), hexDump(patternFrame(66)));
}

void TestConverter::tabChangedSetsSaveButtons_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("bmpBefore");
    QTest::addColumn<bool>("binBefore");
    QTest::addColumn<bool>("bmpAfter");
    QTest::addColumn<bool>("binAfter");
    // For pages 0 to 2 both buttons start in the opposite of the expected state, so a tabChanged
    // that did nothing would fail. Page 3 must leave the buttons alone, which takes one row with
    // both on and one with both off.
    QTest::newRow("Bitmap") << 0 << true << false << false << true;
    QTest::newRow("Binaire") << 1 << false << true << true << false;
    QTest::newRow("Contenu Binaire") << 2 << false << true << true << false;
    QTest::newRow("Export ASCII keeps both enabled") << 3 << true << true << true << true;
    QTest::newRow("Export ASCII keeps both disabled") << 3 << false << false << false << false;
}

void TestConverter::tabChangedSetsSaveButtons()
{
    QFETCH(int, page);
    QFETCH(bool, bmpBefore);
    QFETCH(bool, binBefore);
    QFETCH(bool, bmpAfter);
    QFETCH(bool, binAfter);
    Converter c;
    // Selecting the page already shown emits no signal, so the test starts elsewhere: on page 1
    // for page 0, on page 0 for the others.
    c.dialog.TabBitmap->setCurrentIndex(page == 0 ? 1 : 0);
    // Set after the move above, because that page change may itself run tabChanged and overwrite
    // the buttons.
    c.dialog.btnSaveBmp->setEnabled(bmpBefore);
    c.dialog.btnSaveBin->setEnabled(binBefore);

    c.dialog.TabBitmap->setCurrentIndex(page); // reaches tabChanged through the form's wiring

    QCOMPARE(c.dialog.btnSaveBmp->isEnabled(), bmpAfter);
    QCOMPARE(c.dialog.btnSaveBin->isEnabled(), binAfter);
}

void TestConverter::colorClick_data()
{
    QTest::addColumn<QColor>("chosen"); // invalid: the dialog was cancelled
    QTest::addColumn<bool>("loaded");   // a 2-frame file loaded and frame 1 shown
    QTest::addColumn<QString>("status");
    QTest::newRow("cancelled") << QColor() << true << QString();
    QTest::newRow("blue before any file") << QColor(0, 0, 255) << false << "Couleur 0 0 255";
    QTest::newRow("blue on frame 1") << QColor(0, 0, 255) << true << "Couleur 0 0 255";
    // White is also the starting colour. Choosing it must still count as a choice and be reported,
    // unlike a cancelled dialog.
    QTest::newRow("white") << QColor(255, 255, 255) << true << "Couleur 255 255 255";
}

void TestConverter::colorClick()
{
    QFETCH(QColor, chosen);
    QFETCH(bool, loaded);
    QFETCH(QString, status);
    Converter c;
    if (loaded) {
        QVERIFY(c.dialog.loadBin(writeFile(path(QStringLiteral("two.bin")), frameFileBytes(2))));
        // Frame 1 and not 0, so that a redraw that fell back to the first frame would be noticed.
        c.dialog.nextClick();
        c.bar.clearMessage();
    }
    const QPalette before = c.dialog.BtnColor->palette();
    const QImage shownBefore = c.shownFrame();
    const int shownNumber = c.dialog.LCDindex->intValue();
    c.script->colors << chosen;

    c.dialog.colorClick();

    // The dialog opens on the current background, which is white in a new converter.
    QCOMPARE(c.script->colorInitials, QList<QColor>{QColor(255, 255, 255)});
    QCOMPARE(c.dialog.LCDindex->intValue(), shownNumber);
    const QPalette after = c.dialog.BtnColor->palette();
    if (!chosen.isValid()) {
        QCOMPARE(c.dialog.backgroundColor, QColor(255, 255, 255));
        QCOMPARE(after, before);
        QCOMPARE(c.shownFrame(), shownBefore);
        QVERIFY(c.bar.currentMessage().isEmpty());
        return;
    }
    QCOMPARE(c.dialog.backgroundColor, chosen);
    QCOMPARE(after.color(QPalette::Active, QPalette::Button), chosen);
    // Only the active group takes the new colour. Each role of the inactive and disabled groups is
    // compared with its value before the click.
    for (const auto group : {QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            QCOMPARE(after.color(group, QPalette::ColorRole(role)),
                     before.color(group, QPalette::ColorRole(role)));
    // Before any file there is still a frame to draw: an empty one, so the preview is nothing but
    // background.
    const Frame shownFrame = loaded ? patternFrame(1) : Frame{};
    QCOMPARE(c.shownFrame(), rgb(frameToImage(shownFrame, chosen)));
    QCOMPARE(rgb(c.dialog.PixmapBinMini->pixmap().toImage()), c.shownFrame());
    QCOMPARE(rgb(c.dialog.PixmapBinMini2->pixmap().toImage()), c.shownFrame());
    checkStatus(c.bar, status);

    // The next dialog starts on the colour chosen this time.
    c.dialog.colorClick();
    QCOMPARE(c.script->colorInitials.last(), chosen);
}

void TestConverter::loadBmpAccepted_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("bmp") << "picture.bmp" << QByteArray("BMP");
    QTest::newRow("png") << "picture.png" << QByteArray("PNG");
    // The contents decide whether a picture is accepted, not the extension.
    QTest::newRow("png named .bmp") << "png-inside.bmp" << QByteArray("PNG");
}

void TestConverter::loadBmpAccepted()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    Converter c;
    const QImage picture = testPicture();
    const QString file = savePicture(path(name), picture, format.constData());
    // Neither the load nor the save leads to page 2, so arriving on page 0 afterwards has to be
    // their doing.
    c.dialog.TabBitmap->setCurrentIndex(2);
    c.script->openNames << file;

    c.dialog.loadBmpClick();

    QVERIFY(c.script->warnings.isEmpty());
    QCOMPARE(c.shownBitmap(), picture);
    QCOMPARE(c.dialog.TxtBmp->text(), file);
    QCOMPARE(c.dialog.TabBitmap->currentIndex(), 0);
    // Loading a picture leaves the frame store alone. The binary save below therefore has to take
    // its frame from the picture on the bitmap page, as the store is still empty.
    QCOMPARE(c.dialog.frameCount, 0);
    checkStatus(c.bar, QStringLiteral("Bitmap : %1 chargé").arg(file));

    // Saved at once as .bin: exactly the frame of that picture.
    const QString bin = path(name + QStringLiteral(".bin"));
    c.dialog.TabBitmap->setCurrentIndex(2);
    c.script->saveNames << bin;
    c.dialog.saveBinClick();
    QVERIFY(c.script->warnings.isEmpty());
    const Frame expected = imageToFrame(picture);
    QCOMPARE(readFile(bin), bytesOf(expected));
    QCOMPARE(c.dialog.TabBitmap->currentIndex(), 0);
    checkStatus(c.bar, QStringLiteral("Binaire : %1 sauvé").arg(bin));
}

void TestConverter::loadBmpRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("warning");
    QTest::newRow("XPM named .bmp") << "xpm" << unknownPicture;
    QTest::newRow("PPM") << "ppm" << unknownPicture;
    // A path that is absent or is a directory gets the "unknown format" text here, where loadBin
    // would answer "not found".
    QTest::newRow("missing file") << "missing" << unknownPicture;
    QTest::newRow("directory") << "directory" << unknownPicture;
    QTest::newRow("123 x 32") << "wide" << wrongSize;
    // Cut short, the file is still recognised as a BMP but yields no picture of the right size,
    // hence the size warning.
    QTest::newRow("truncated BMP") << "truncated" << wrongSize;
}

void TestConverter::loadBmpRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, warning);
    const QString bad = path(QStringLiteral("bad-%1.bmp").arg(kind));
    // For "truncated" the same path is read and then rewritten. That works because readFile has
    // all the bytes in memory before writeFile empties the file. The kind "missing" creates
    // nothing.
    if (kind == QLatin1String("xpm"))
        savePicture(bad, testPicture(), "XPM");
    else if (kind == QLatin1String("ppm"))
        savePicture(bad, testPicture(), "PPM");
    else if (kind == QLatin1String("directory"))
        QVERIFY(QDir(dir.path()).mkdir(QFileInfo(bad).fileName()));
    else if (kind == QLatin1String("wide"))
        savePicture(bad, testPicture(123, 32), "BMP");
    else if (kind == QLatin1String("truncated"))
        writeFile(bad, readFile(savePicture(bad, testPicture(), "BMP")).chopped(100));

    // A good picture first, then another page: the failed load must keep all of it.
    Converter c;
    QImage good = testPicture();
    // Inverted so that it differs from the picture inside the bad files. If a refused load
    // replaced the preview after all, the comparison below would see it.
    good.invertPixels();
    const QString goodFile = savePicture(path(QStringLiteral("good.png")), good, "PNG");
    QVERIFY(c.dialog.loadBmp(goodFile));
    c.dialog.TabBitmap->setCurrentIndex(2);
    c.bar.clearMessage();

    c.script->openNames << bad;
    c.dialog.loadBmpClick();

    checkOneWarning(c, warning);
    QCOMPARE(c.shownBitmap(), good);
    QCOMPARE(c.dialog.TxtBmp->text(), goodFile);
    QCOMPARE(c.dialog.TabBitmap->currentIndex(), 2);
    QVERIFY(c.bar.currentMessage().isEmpty());
    // And the binary save still converts the good picture.
    const QString bin = path(QStringLiteral("after-%1.bin").arg(kind));
    QVERIFY(c.dialog.saveBin(bin));
    const Frame expected = imageToFrame(good);
    QCOMPARE(readFile(bin), bytesOf(expected));
}

void TestConverter::loadBmpOnBitmapPageKeepsPage()
{
    Converter c;
    QCOMPARE(c.dialog.TabBitmap->currentIndex(), 0);
    // A state tabChanged would never leave on this page: it shows whether tabChanged ran.
    c.dialog.btnSaveBin->setEnabled(false);
    c.dialog.btnSaveBmp->setEnabled(true);
    // QTabWidget signals only a real change of page. The load asks for page 0, which is already
    // shown, so tabChanged does not run and the button states set above remain.
    QSignalSpy pageChanges(c.dialog.TabBitmap, &QTabWidget::currentChanged);

    QVERIFY(c.dialog.loadBmp(savePicture(path(QStringLiteral("same-page.bmp")), testPicture(), "BMP")));

    QCOMPARE(pageChanges.count(), 0);
    QVERIFY(!c.dialog.btnSaveBin->isEnabled());
    QVERIFY(c.dialog.btnSaveBmp->isEnabled());
}

void TestConverter::transparentPixelsCountByColour()
{
    // Transparent white must stay unlit and transparent black lit: alpha plays no part.
    QImage picture(FrameGeometry::Width, FrameGeometry::Height, QImage::Format_ARGB32);
    // The picture is saved as PNG further down, a format that keeps the alpha channel.
    picture.fill(qRgba(255, 255, 255, 0));
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(121, 31, qRgba(0, 0, 0, 255));
    // Opaque but nearly white: it must stay unlit, so being opaque is not enough to light a pixel.
    picture.setPixel(61, 0, qRgba(250, 250, 250, 255));
    Converter c;
    QVERIFY(c.dialog.loadBmp(savePicture(path(QStringLiteral("alpha.png")), picture, "PNG")));

    const QString bin = path(QStringLiteral("alpha.bin"));
    QVERIFY(c.dialog.saveBin(bin));

    // Only the two black pixels, in opposite corners, are expected lit.
    Frame expected;
    expected.setLit(0, 0, true);
    expected.setLit(121, 31, true);
    QCOMPARE(readFile(bin), bytesOf(expected));
}

void TestConverter::placeholderColumnsBeyondItsEdgeAreUnlit()
{
    Converter c;
    const QString bin = path(QStringLiteral("placeholder.bin"));
    c.script->saveNames << bin;

    // Saving is allowed before any picture has been loaded: the form's placeholder is converted,
    // and the file still has the size of a full frame.
    c.dialog.saveBinClick();

    QVERIFY(c.script->warnings.isEmpty());
    const QByteArray bytes = readFile(bin);
    // Checked before fromBytes, which gets a bare pointer and has no length to go by.
    QCOMPARE(bytes.size(), FrameBytes);
    const Frame frame = Frame::fromBytes(bytes.constData());
    const int placeholderWidth = c.dialog.PixmapBmp->pixmap().width();
    // A placeholder as wide as the display would leave the loop below with no column to visit, and
    // the test would pass without checking anything.
    QVERIFY(placeholderWidth < FrameGeometry::Width);
    for (int x = placeholderWidth; x < FrameGeometry::Width; ++x)
        for (int y = 0; y < FrameGeometry::Height; ++y)
            QVERIFY2(!frame.isLit(x, y), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
}

void TestConverter::frameRoundTripThroughBitmap_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("bmpName");
    QTest::addColumn<bool>("allLit");
    QTest::addColumn<bool>("sixteenBitScreen");
    // Lit pixels are saved black, so the round trip works only while the background counts as
    // unlit. The rows put that limit between grey 39 and 40, which agrees with qGray's weights (11
    // red + 16 green + 5 blue) / 32: red 255 gives 87 and stays unlit, blue 255 gives 39 and
    // counts as lit. With a dark background each pixel comes back lit, which is what "allLit"
    // expects.
    QTest::newRow("white") << QColor(255, 255, 255) << "white.bmp" << false << false;
    QTest::newRow("grey 40, the darkest unlit") << QColor(40, 40, 40) << "grey40.bmp" << false << false;
    QTest::newRow("red, saved under .png") << QColor(255, 0, 0) << "red.png" << false << false;
    QTest::newRow("grey 39") << QColor(39, 39, 39) << "grey39.bmp" << true << false;
    QTest::newRow("blue") << QColor(0, 0, 255) << "blue.bmp" << true << false;
    QTest::newRow("black") << QColor(0, 0, 0) << "black.bmp" << true << false;
    QTest::newRow("dark red on a 16-bit screen") << QColor(117, 0, 0) << "red117.bmp" << false << true;
}

void TestConverter::frameRoundTripThroughBitmap()
{
    QFETCH(QColor, background);
    QFETCH(QString, bmpName);
    QFETCH(bool, allLit);
    QFETCH(bool, sixteenBitScreen);
    Converter c;
    const QByteArray original = frameFileBytes(1);
    QVERIFY(c.dialog.loadBin(writeFile(path(bmpName + QStringLiteral(".in.bin")), original)));
    c.script->colors << background;
    c.dialog.colorClick();
    if (sixteenBitScreen) {
        // What a 16-bit screen keeps of the preview: red 117 becomes 115.
        const QImage shown = c.dialog.PixmapBin->pixmap().toImage();
        // The saved file must use the chosen colour, not the one read back from the preview. By
        // qGray, red 117 gives 1287 / 32 = 40, unlit, but the preview's 115 gives 1265 / 32 = 39,
        // lit, and the whole frame would come back lit.
        c.dialog.PixmapBin->setPixmap(QPixmap::fromImage(shown.convertToFormat(QImage::Format_RGB16)));
    }

    const QString bmp = path(bmpName);
    c.script->saveNames << bmp;
    c.dialog.saveBmpClick();
    QVERIFY(c.script->warnings.isEmpty());
    checkStatus(c.bar, QStringLiteral("Bitmap : %1 sauvé").arg(bmp));
    QCOMPARE(c.dialog.TabBitmap->currentIndex(), 1);
    QVERIFY(readFile(bmp).startsWith("BM")); // a Windows bitmap whatever the name says
    // The format is named because one row saves a bitmap under a .png name.
    const QImage saved(bmp, "BMP");
    QCOMPARE(rgb(saved), rgb(frameToImage(patternFrame(0), background)));
    const BmpHeader header = readBmpHeader(readFile(bmp));
    QCOMPARE(header.bitsPerPixel, 1);
    // Entry 0 is black and entry 1 the background, in that order. A black background still gives
    // two entries, both black.
    QCOMPARE(header.colours, (QList<QRgb>{qRgb(0, 0, 0), background.rgb()}));

    QVERIFY(c.dialog.loadBmp(bmp));
    const QString bin = path(bmpName + QStringLiteral(".out.bin"));
    QVERIFY(c.dialog.saveBin(bin));
    // The bytes can match the original only if the lit pixels and the background fall on different
    // sides of the limit; otherwise each bit is set.
    QCOMPARE(readFile(bin), allLit ? QByteArray(FrameBytes, '\xFF') : original);
}

void TestConverter::previewsShowSharpBlocks_data()
{
    QTest::addColumn<bool>("frame"); // the page "Binaire" after a .bin load, else "Bitmap"
    QTest::newRow("Binaire") << true;
    QTest::newRow("Bitmap") << false;
}

void TestConverter::previewsShowSharpBlocks()
{
    QFETCH(bool, frame);
    Converter c;
    // The picture at one pixel per pixel of the display, 122 x 32, against which the enlarged
    // preview is compared.
    QImage source;
    QLabel *preview = nullptr;
    if (frame) {
        QVERIFY(c.dialog.loadBin(writeFile(path(QStringLiteral("one.bin")), frameFileBytes(1))));
        source = rgb(frameToImage(patternFrame(0), Qt::white));
        preview = c.dialog.PixmapBin;
    } else {
        source = testPicture();
        QVERIFY(c.dialog.loadBmp(savePicture(path(QStringLiteral("sharp.bmp")), source, "BMP")));
        preview = c.dialog.PixmapBmp;
    }

    // Every pixel of the display is a 2 x 2 block of its own colour, never a blend of neighbours.
    const QImage shown = rgb(preview->pixmap().toImage());
    // The pixmap already has the label's largest size, so at that size the label draws it without
    // any scaling. hasScaledContents, checked at the end, makes the picture follow the label when
    // it is smaller.
    QCOMPARE(shown.size(), preview->maximumSize());
    // Dividing by 2 takes the four pixels of a block to the same source pixel: (140, 0), (141, 0),
    // (140, 1) and (141, 1) all go to (70, 0), a mid grey one in the test picture.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            QCOMPARE(QColor(shown.pixel(x, y)), QColor(source.pixel(x / 2, y / 2)));
    QVERIFY(preview->hasScaledContents());
}

void TestConverter::overwriteQuestion_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("answer"); // true for "Oui"; "Non" and "Annuler" both answer false
    // A bitmap starts with "BM". A .bin has no fixed start, so its rows give none and are judged
    // by size instead.
    QTest::addColumn<QByteArray>("writtenStart");
    QTest::addColumn<QString>("status");
    // For a new file no question is due. The queued answer is "no", so a question asked by mistake
    // would also stop the save.
    QTest::newRow("bin, new file") << QByteArray("saveBinClick") << false << false << QByteArray()
                                   << "Binaire : %1 sauvé";
    QTest::newRow("bin, Oui") << QByteArray("saveBinClick") << true << true << QByteArray()
                              << "Binaire : %1 sauvé";
    QTest::newRow("bin, Non or Annuler")
        << QByteArray("saveBinClick") << true << false << QByteArray() << QString();
    QTest::newRow("bmp, new file") << QByteArray("saveBmpClick") << false << false << QByteArray("BM")
                                   << "Bitmap : %1 sauvé";
    QTest::newRow("bmp, Oui") << QByteArray("saveBmpClick") << true << true << QByteArray("BM")
                              << "Bitmap : %1 sauvé";
    QTest::newRow("bmp, Non or Annuler")
        << QByteArray("saveBmpClick") << true << false << QByteArray("BM") << QString();
}

void TestConverter::overwriteQuestion()
{
    QFETCH(QByteArray, slot);
    QFETCH(bool, exists);
    QFETCH(bool, answer);
    QFETCH(QByteArray, writtenStart);
    QFETCH(QString, status);
    Converter c;
    // Both pages are filled, so either save has something of its own to write.
    QVERIFY(c.dialog.loadBin(writeFile(path(QStringLiteral("one.bin")), frameFileBytes(1))));
    QVERIFY(c.dialog.loadBmp(savePicture(path(QStringLiteral("one.bmp")), testPicture(), "BMP")));
    c.bar.clearMessage();

    // The row's tag is part of the name, so each row has its own target, and a "new file" row
    // really finds none there. The name has no extension, so the format written cannot come from
    // it.
    const QString target =
        path(QStringLiteral("target-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    const QByteArray old("the old contents");
    if (exists)
        writeFile(target, old);
    c.script->saveNames << target;
    c.script->replaceAnswers << answer;

    QVERIFY(QMetaObject::invokeMethod(&c.dialog, slot.constData()));

    // Exactly one question, about this very path, and only if the file was there before.
    QCOMPARE(c.script->replaceQuestions, exists ? QStringList{target} : QStringList{});
    QVERIFY(c.script->warnings.isEmpty());
    const QByteArray contents = readFile(target);
    // A row without a status is a refused replacement: the old contents must be intact and nothing
    // reported.
    if (status.isEmpty()) {
        QCOMPARE(contents, old);
        QVERIFY(c.bar.currentMessage().isEmpty());
        return;
    }
    QVERIFY(contents.startsWith(writtenStart));
    if (slot == "saveBinClick")
        QCOMPARE(contents.size(), FrameBytes);
    checkStatus(c.bar, status.arg(target));
}

void TestConverter::saveFailureIsReported_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::newRow("bin") << QByteArray("saveBinClick");
    QTest::newRow("bmp") << QByteArray("saveBmpClick");
}

void TestConverter::saveFailureIsReported()
{
    QFETCH(QByteArray, slot);
    Converter c;
    QVERIFY(c.dialog.loadBin(writeFile(path(QStringLiteral("one.bin")), frameFileBytes(1))));
    QVERIFY(c.dialog.loadBmp(savePicture(path(QStringLiteral("one.bmp")), testPicture(), "BMP")));
    c.dialog.TabBitmap->setCurrentIndex(2);
    c.bar.clearMessage();
    // The parent folder does not exist, so the open fails whatever rights the user has; a
    // write-protected folder would not stop root. As the target does not exist either, no question
    // about replacing it comes first.
    const QString target = path(QStringLiteral("no-such-folder/out"));
    c.script->saveNames << target;

    QVERIFY(QMetaObject::invokeMethod(&c.dialog, slot.constData()));

    checkOneWarning(c, fileError);
    QVERIFY(!QFile::exists(target));
    QVERIFY(c.bar.currentMessage().isEmpty());
    QCOMPARE(c.dialog.TabBitmap->currentIndex(), 2);
}

void TestConverter::replaceExistingBox_data()
{
    // Either the text of the button to click, or one of "Return", "Escape" and "close" for the
    // ways out without a click.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("replace");
    QTest::newRow("Oui") << "Oui" << true;
    QTest::newRow("Non") << "Non" << false;
    QTest::newRow("Annuler") << "Annuler" << false;
    QTest::newRow("Enter takes the default") << "Return" << true;
    QTest::newRow("Esc") << "Escape" << false;
    QTest::newRow("closing the box") << "close" << false;
}

void TestConverter::replaceExistingBox()
{
    QFETCH(QString, action);
    QFETCH(bool, replace);
    // What the box showed is copied here because the checks run after it has closed; a failed
    // check inside the lambda would leave only the lambda. Several fields start at a value the
    // test does not expect, such as hasParent = true, so one that was never filled in fails.
    struct Seen {
        bool shown = false;
        QString title, text, defaultButton, escapeButton;
        QStringList buttonsLeftToRight;
        bool hasParent = true;
        QMessageBox::Icon icon = QMessageBox::Warning;
        Qt::TextFormat format = Qt::AutoText;
    } seen;

    // Polls until the box runs its own event loop, notes what it shows, then answers it.
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        // Null until the box is up, in which case the next tick tries again.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the box is answered, so that no further tick meets the same box while it
        // closes.
        poll.stop();
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        seen.hasParent = box->parentWidget() != nullptr;
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
        QList<QAbstractButton *> buttons = box->buttons();
        // buttons() does not promise the order on screen, so the buttons are sorted by position.
        // They sit in a container inside the box, hence mapTo, which gives all of them coordinates
        // in the box itself.
        std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton *a, QAbstractButton *b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        QAbstractButton *chosen = nullptr;
        // All the texts are noted before any click, because the click ends the box.
        for (QAbstractButton *button : buttons) {
            seen.buttonsLeftToRight << button->text();
            if (button->text() == action)
                chosen = button;
        }
        if (chosen)
            chosen->click();
        else if (action == QLatin1String("Return"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (action == QLatin1String("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
    });
    // Started before the question, since replaceExisting does not return until the box is
    // answered. The box's own event loop keeps the timer firing.
    poll.start();

    QtPrompts prompts;
    // The tags in the name must appear as typed. With automatic text detection the box could take
    // them for markup, so the plain text format is checked too.
    const QString name = QStringLiteral("dossier/<b>nom</b>.bin");
    const bool answer = prompts.replaceExisting(name);

    QVERIFY(seen.shown);
    QCOMPARE(answer, replace);
    QCOMPARE(seen.title, QStringLiteral("Enregister Binaire sous"));
    QCOMPARE(seen.text, name + QStringLiteral(" existe déjà\nVoulez-vous le remplacer ?"));
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QVERIFY(!seen.hasParent);
    QCOMPARE(seen.buttonsLeftToRight, (QStringList{"Oui", "Non", "Annuler"}));
    QCOMPARE(seen.defaultButton, QStringLiteral("Oui"));
    // The escape button is what Esc and closing the box lead to, which is why both rows expect
    // false.
    QCOMPARE(seen.escapeButton, QStringLiteral("Annuler"));
}

void TestConverter::saveDialogAsksNoQuestionOfItsOwn()
{
    // The real save dialog given the name of a file that exists: the converter asks whether to
    // replace it once the dialog has closed, so no box may appear over the dialog.
    const QString existing = writeFile(path(QStringLiteral("existing.bin")), "old");
    QStringList otherBoxes;
    bool accepted = false;
    QTimer poll;
    poll.setInterval(10);
    // Unlike the poll in replaceExistingBox this one keeps running, since a second modal window
    // may appear on top of the first.
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto *fileDialog = qobject_cast<QFileDialog *>(modal);
        // Any other modal window is the box that must not appear. Its title is kept for the
        // failure message, and it is rejected so that control can return to the file dialog.
        if (!fileDialog) {
            otherBoxes << modal->windowTitle();
            qobject_cast<QDialog *>(modal)->reject();
        } else if (accepted) { // back in the dialog after a stray box
            fileDialog->reject();
        } else {
            // Set before the choice is made, so the name is entered only once. A later tick that
            // finds the dialog still open rejects it, and the test fails instead of hanging.
            accepted = true;
            // Accepted from the event loop, so that a box it opens meets this poll again.
            QMetaObject::invokeMethod(
                fileDialog, [fileDialog, existing] { chooseInFileDialog(fileDialog, existing); },
                Qt::QueuedConnection);
        }
    });
    poll.start();

    QtPrompts prompts;
    const QString chosen = prompts.saveFileName(nullptr, QStringLiteral("Binaire (*.bin)"));

    QVERIFY2(otherBoxes.isEmpty(), qPrintable(otherBoxes.join(u',')));
    // Compared as files and not as strings, because the dialog may spell the same path
    // differently.
    QCOMPARE(QFileInfo(chosen), QFileInfo(existing));
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestConverter)
#include "tst_converter.moc"
