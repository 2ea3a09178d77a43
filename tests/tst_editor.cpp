// The frame editor: drawing on frames, then the editor's window driven as a user drives it, with
// the mouse and the keyboard, its frames saved and exported, and the questions it asks.
#include "app/ombrixwindow.h"
#include "app/prompts.h"
#include "editor/editcommands.h"
#include "editor/framecanvas.h"
#include "editor/frameeditor.h"
#include "editor/framestrip.h"
#include "editor/textoptions.h"
#include "filedialoganswer.h"
#include "form/preparationdialog.h"
#include "frames/atomicsave.h"
#include "frames/framedrawing.h"
#include "frames/framefile.h"
#include "frames/maindialogimpl.h"
#include "gifwriter.h"
#include "opensfifo.h"
#include "scriptedprompts.h"
#include "storedframe.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDataStream>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUndoStack>
#include <QtTest>

namespace {

// A frame drawn in text, '#' lit: one string a row from the top, columns from the left.
Frame drawn(const QStringList &rows)
{
    // Rows left out below, and columns left out to the right, stay unlit, so a few short strings
    // describe the top-left corner of an otherwise blank frame.
    return frameOfRows(rows);
}

// An unreadable file and an empty one both give an empty array. The callers compare the result
// with bytes they expect, so a file that was never written shows up as a mismatch.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where a display pixel's centre lies on the canvas.
QPoint pointOf(const FrameCanvas *canvas, QPoint pixel)
{
    // The canvas scales the display, so the display area is asked for afresh at each call. The
    // added half puts the point in the middle of the pixel's block: with blocks 5 units wide,
    // column 10 lies at left + 52.5, clear of the borders where rounding could pick a neighbour.
    const QRectF area = canvas->displayArea();
    return QPointF(area.left() + (pixel.x() + 0.5) * area.width() / FrameGeometry::Width,
                   area.top() + (pixel.y() + 0.5) * area.height() / FrameGeometry::Height)
        .toPoint();
}

void mouse(FrameCanvas *canvas, QEvent::Type type, QPoint pixel, Qt::MouseButton button,
           Qt::MouseButtons held, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    const QPoint point = pointOf(canvas, pixel);
    QMouseEvent event(type, point, canvas->mapToGlobal(point), button, held, keys);
    QApplication::sendEvent(canvas, &event);
}

// A press on the first pixel, moves through the others with the button held, a release on the last.
void stroke(FrameCanvas *canvas, const QList<QPoint> &pixels, Qt::MouseButton button = Qt::LeftButton,
            Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    mouse(canvas, QEvent::MouseButtonPress, pixels.first(), button, button, keys);
    for (const QPoint pixel : pixels.mid(1))
        mouse(canvas, QEvent::MouseMove, pixel, Qt::NoButton, button, keys);
    mouse(canvas, QEvent::MouseButtonRelease, pixels.last(), button, Qt::NoButton, keys);
}

// A frame drawn in text as drawn() draws it, its top-left corner at a pixel.
Frame drawnAt(QPoint corner, const QStringList &rows)
{
    Frame frame;
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == QLatin1Char('#'))
                frame.setLit(corner.x() + x, corner.y() + y, true);
    return frame;
}

Frame filledSquare(QPoint corner, int side)
{
    Frame frame;
    drawRectangle(frame, corner, corner + QPoint(side - 1, side - 1), true, true);
    return frame;
}

Frame unionOf(const Frame &a, const Frame &b)
{
    Frame both = a;
    stampPixels(both, b, true);
    return both;
}

// The colour the canvas shows at the centre of a display pixel.
QRgb shownColour(FrameCanvas *canvas, QPoint pixel)
{
    const QImage shot = canvas->grab().toImage();
    return shot.pixel(QPointF(pointOf(canvas, pixel) * shot.devicePixelRatio()).toPoint()) & 0xFFFFFF;
}

// The actions are found by object name, "tool" followed by the number of the enum value. A tool
// without such an action gives null, which chooseTool() does not check for.
QAction *toolAction(FrameEditor *editor, FrameTools::Tool tool)
{
    return editor->findChild<QAction *>(QStringLiteral("tool%1").arg(int(tool)));
}

void chooseTool(FrameEditor *editor, FrameTools::Tool tool)
{
    // Triggering the action takes the same route as a click on its button or menu entry, so the
    // editor's own connections are exercised too.
    toolAction(editor, tool)->trigger();
}

// The editor's entry with this shortcut.
QAction *actionWithKey(const FrameEditor *editor, const QKeySequence &key)
{
    for (QAction *action : editor->findChildren<QAction *>())
        if (action->shortcuts().contains(key))
            return action;
    return nullptr;
}

// Reads the frame held by the document, not the one painted. A line or text still being previewed
// is seen through canvas()->frame() but not here, and several tests rely on that difference.
Frame shownFrame(const FrameEditor *editor)
{
    return editor->document()->at(editor->document()->current()).frame;
}

// Frame i of a set whose frames all differ: pixel (i, i) lit.
Frame numbered(int i)
{
    // Both coordinates wrap at the display's edges: frame 40 lights (40, 8), as 40 % 32 is 8. The
    // pair first repeats at 1952, far beyond the sets used here.
    Frame frame;
    frame.setLit(i % FrameGeometry::Width, i % FrameGeometry::Height, true);
    return frame;
}

// The frames' numbers, in the order they are in: numbered(i) is number i.
QList<int> order(const FrameDocument *document)
{
    QList<int> numbers;
    for (const EditedFrame &f : document->all())
        for (int i = 0; i < FrameGeometry::Height; ++i)
            if (f.frame == numbered(i))
                numbers << i;
    return numbers;
}

// A delay of 0 stands for a frame without a delay of its own: its thumbnail shows just its number,
// and playback gives it 100 ms.
QList<EditedFrame> numberedFrames(int count)
{
    QList<EditedFrame> frames;
    for (int i = 0; i < count; ++i)
        frames.append({numbered(i), 0});
    return frames;
}

} // namespace

class TestEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drawing_data();
    void drawing();
    void shiftWrapsRound();

    void editorNotBuiltAtStartup();
    void openedOnTheLoadedFrames();
    void animationFromPreparation();
    void editFileFromCommandLine();
    void penStroke();
    void lineMatchesCore();
    void rectanglesAndFill();
    void keyboardPixelCursor();
    void textToolOffersUsableFonts();
    void textLaidWhereClicked_data();
    void textLaidWhereClicked();
    void selectionMovedAndPasted();
    void pasteAPictureFromElsewhere();
    void floatingSelectionKeepsItsPixels();
    void floatingThroughOtherChanges();
    void undoDropsTheGestureUnderWay();
    void repeatedShiftsAreOneStep();
    void undoBringsTheSelectionBack();
    void copyThenPasteFloatsACopy();
    void transparentMoveAndPaste();
    void mirrorAndRotate();
    void ellipseAndShiftHeldShapes_data();
    void ellipseAndShiftHeldShapes();
    void zoomAndGrid();
    void pointerPlaceAndFrameCounter();
    void newAndOpenInTheEditor();
    void thumbnailsMenuAndDisabledEntries();
    void onionSkinOfBothNeighbours();
    void undoAndRedo();
    void framesDuplicatedMovedDeleted();
    void delaysAndPlayback();
    void atMostSixtySevenFrames();
    void savedAndReadBack();
    void failedSaveKeepsFileAndEdits();
    void saveThroughTheRealDialogs();
    void exportMatchesCommandLine_data();
    void exportMatchesCommandLine();
    void closingAsksFirst_data();
    void closingAsksFirst();
    void closingQuestionBox();
    void closingTheWindowAsksTheEditors();
    void sharpAtEveryScale();

    void oneEditorAFile();
    void saveOverAChangedFileAsks_data();
    void saveOverAChangedFileAsks();
    void moreThanSixtySevenPictures_data();
    void moreThanSixtySevenPictures();
    void typedDelayKept_data();
    void typedDelayKept();
    void closingAsksAfterADelayTyped();
    void delayWithinAGifsRange();
    void playedDelayExported();
    void dropDuringPlayback_data();
    void dropDuringPlayback();
    void deleteKeyFollowsTheFocus_data();
    void deleteKeyFollowsTheFocus();
    void penStrokeOffTheDisplay();
    void shiftKeys();
    void mnemonicsDoNotClash();
    void saveAddsTheSuffix_data();
    void saveAddsTheSuffix();
    void failedWriteMessages_data();
    void failedWriteMessages();
    void largePictureOnTheClipboard();
    void everyDevicePixelBelongsToItsPixel();
    void screenReaderHearsTheNewState();
    void thumbnailsInTheUnlitColour();
    void fitsOnTheScreen();

private:
    // Called without frames it gives an editor on one blank frame. The editor has no parent, and
    // cleanup() is what closes it.
    FrameEditor *openEditor(const QList<EditedFrame> &frames = {});
    // Replaced for each test, which removes the previous folder with its contents, so no test
    // finds files left by another.
    std::unique_ptr<QTemporaryDir> dir;
    // Not owned: the editor opened last owns these prompts. Opening a second editor moves this
    // pointer to the newer one's prompts, so a test with two editors must keep its own pointer to
    // the first.
    ScriptedPrompts *prompts = nullptr;
};

void TestEditor::init()
{
    // Qt's own dialogs are widgets of this process, so activeModalWidget() can find them and the
    // tests can fill them in. A native file dialog would be out of reach and would block the run.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    dir = std::make_unique<QTemporaryDir>();
}

void TestEditor::cleanup()
{
    // Editors close without asking: their changes are the test's.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<FrameEditor *>(widget)) {
            // Without this an editor left with changes would ask whether to save them, and one
            // with the real prompts would wait there for an answer that never comes.
            editor->document()->markSaved();
            editor->close();
        }
    // Control has not returned to the event loop, so any deletion scheduled during closing is
    // still pending. It is carried out here so that the next test does not find the old windows
    // among the top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The prompts belonged to an editor that may now be gone.
    prompts = nullptr;
}

FrameEditor *TestEditor::openEditor(const QList<EditedFrame> &frames)
{
    // The empty name means that no file is attached yet, so the first save has to ask for one.
    auto *editor = new FrameEditor(frames, QString(), Qt::white);
    auto scripted = std::make_unique<ScriptedPrompts>();
    // The plain pointer is taken before the move, since the unique_ptr is null afterwards. The
    // scripted prompts must be in place before a test does anything that raises a question.
    prompts = scripted.get();
    editor->setPrompts(std::move(scripted));
    // A set size keeps the canvas's scale from depending on a default or remembered one.
    editor->resize(800, 400);
    editor->show();
    // Mouse positions are worked out from the canvas's layout, which is settled once the window is
    // on screen. A window never exposed only earns a warning, and the test goes on.
    if (!QTest::qWaitForWindowExposed(editor))
        qWarning("editor not exposed");
    return editor;
}

void TestEditor::drawing_data()
{
    // A small language, split on spaces by drawing(): "line from to lit|unlit", "rect corner
    // corner filled|outline", "fill start lit|unlit", "invert corner corner" and "paste corner",
    // with points written as x,y.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    // Worked by hand on the top-left corner of the display.
    QTest::newRow("line, shallow") << "line 0,0 5,2 lit" << QStringList{}
                                   << QStringList{"##....", "..##..", "....##"};
    // The direction must not change the pixels. The row is 2x/5, so columns 0 to 5 give 0, 0.4,
    // 0.8, 1.2, 1.6 and 2, rounded to rows 0, 0, 1, 1, 2, 2 from either end.
    QTest::newRow("line, backwards") << "line 5,2 0,0 lit" << QStringList{}
                                     << QStringList{"##....", "..##..", "....##"};
    // Both ends on the same pixel still light that pixel; a line is never empty.
    QTest::newRow("line, one point") << "line 3,1 3,1 lit" << QStringList{} << QStringList{"....", "...#"};
    QTest::newRow("line clears") << "line 0,1 3,1 unlit" << QStringList{"####", "####"}
                                 << QStringList{"####", "...."};
    // Columns -2 and -1 are dropped, neither wrapped to the right edge nor a reason to refuse the
    // line, and columns 0 and 1 are still drawn.
    QTest::newRow("line past the edge") << "line -2,0 1,0 lit" << QStringList{} << QStringList{"##"};
    // The corners come in the reverse order, so this also checks that they are sorted before
    // drawing.
    QTest::newRow("rectangle outline")
        << "rect 3,2 0,0 outline" << QStringList{} << QStringList{"####", "#..#", "####"};
    QTest::newRow("rectangle filled") << "rect 1,0 2,1 filled" << QStringList{} << QStringList{".##", ".##"};
    // Only the three enclosed pixels change. The unlit row under the border shows that the fill
    // did not leak out.
    QTest::newRow("fill stops at lit pixels")
        << "fill 1,1 lit" << QStringList{"#####", "#...#", "#####", "....."}
        << QStringList{"#####", "#####", "#####", "....."};
    // Starting on a lit pixel, the fill clears (0,0), (1,0) and (0,1), which touch by their sides.
    // Column 3 is lit too but separated by unlit pixels, so it stays.
    QTest::newRow("fill of lit clears the joined ones")
        << "fill 0,0 unlit" << QStringList{"##.#", "#..#"} << QStringList{"...#", "...#"};
    // The unlit pixel (1,1) touches the start only at a corner, so it stays unlit: the fill
    // spreads through sides alone.
    QTest::newRow("fill not diagonal")
        << "fill 0,0 lit" << QStringList{".#", "#."} << QStringList{"##", "#."};
    // The second row is absent from the starting picture and so unlit, and inverting it lights its
    // three pixels.
    QTest::newRow("invert an area") << "invert 0,0 2,1" << QStringList{"#.#"} << QStringList{".#.", "###"};
    // The patch is one lit and one unlit pixel. Laid at column 1 it clears column 2, so unlit
    // pixels of a patch overwrite what lies below instead of letting it through.
    QTest::newRow("paste keeps unlit pixels") << "paste 1,0" << QStringList{"####"} << QStringList{"##.#"};
}

void TestEditor::drawing()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    Frame frame = drawn(before);
    const QStringList words = operation.split(QLatin1Char(' '));
    // Reads word i as "x,y". Word 0 is the operation's name, so points start at word 1.
    const auto point = [&](int i) {
        const QStringList xy = words.at(i).split(QLatin1Char(','));
        return QPoint(xy.at(0).toInt(), xy.at(1).toInt());
    };
    // The position of the last word depends on the operation: "line" and "rect" take two points
    // and have it at 3, "fill" takes one and has it at 2. It is therefore read only inside the
    // matching branch.
    if (words.at(0) == QLatin1String("line"))
        drawLine(frame, point(1), point(2), words.at(3) == QLatin1String("lit"));
    else if (words.at(0) == QLatin1String("rect"))
        drawRectangle(frame, point(1), point(2), words.at(3) == QLatin1String("filled"), true);
    else if (words.at(0) == QLatin1String("fill"))
        floodFill(frame, point(1), words.at(2) == QLatin1String("lit"));
    else if (words.at(0) == QLatin1String("invert"))
        invertPixels(frame, QRect(point(1), point(2)));
    else if (words.at(0) == QLatin1String("paste"))
        pastePixels(frame, PixelPatch{QSize(2, 1), {true, false}}, point(1));
    // The whole frame is compared, so a stray pixel far from the drawn corner fails the row as
    // well.
    QCOMPARE(frame, drawn(after));
}

void TestEditor::shiftWrapsRound()
{
    Frame frame;
    frame.setLit(121, 31, true);
    frame.setLit(0, 0, true);
    // One step right and down takes (121,31) to (122,32), which wraps to (0,0), while (0,0) goes
    // to (1,1). Starting with both ends of the diagonal shows that the wrapped pixel does not
    // overwrite one still to be moved.
    shiftFrame(frame, 1, 1);
    Frame expected;
    expected.setLit(0, 0, true);
    expected.setLit(1, 1, true);
    QCOMPARE(frame, expected);
    // The opposite step must restore the start exactly: (0,0) goes to (-1,-1), which wraps to
    // (121,31). Nothing is lost at the edges, unlike with a drawing operation.
    shiftFrame(frame, -1, -1);
    Frame back;
    back.setLit(121, 31, true);
    back.setLit(0, 0, true);
    QCOMPARE(frame, back);
}

void TestEditor::editorNotBuiltAtStartup()
{
    OmbrixWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Guards the loop below, which would pass without checking anything if the list were empty.
    QVERIFY(QApplication::topLevelWidgets().count() > 0);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<FrameEditor *>(widget));
    // A canvas could also have been built inside the main window without an editor around it, and
    // that would cost start-up time as well.
    QVERIFY(window.findChildren<FrameCanvas *>().isEmpty());

    // Ctrl+E builds it, on one blank frame while no .bin is loaded.
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    // The editor is a child of the main window, though shown as a window of its own, so it is
    // found through the parent.
    auto *editor = window.findChild<FrameEditor *>();
    QVERIFY(editor);
    QCOMPARE(editor->document()->count(), 1);
    QCOMPARE(shownFrame(editor), Frame());
    QVERIFY(editor->isVisible());
}

void TestEditor::openedOnTheLoadedFrames()
{
    const QString path = dir->filePath(QStringLiteral("three.bin"));
    // A .bin file is simply its frames one after another, 488 bytes each, so three frames make
    // 1464 bytes with no header.
    QByteArray bytes;
    for (int i = 0; i < 3; ++i)
        bytes += numbered(i).toByteArray();
    QVERIFY(saveFileAtomically(path, bytes));
    OmbrixWindow window;
    window.show();
    QVERIFY(window.converter->loadBin(path));
    // Moves the converter on to its second frame. The check for current frame 1 further down then
    // shows that the editor opens on the frame in view, not just on the first.
    window.converter->nextClick();

    // The context menu of the picture on "Binaire" holds the entry.
    QAction *entry = nullptr;
    for (QAction *action : window.converter->PixmapBin->actions())
        if (action->text() == QStringLiteral("Modifier les trames…"))
            entry = action;
    QVERIFY(entry);
    // Under this policy Qt builds the context menu from the widget's own actions, so having the
    // entry in that list is enough for it to appear.
    QCOMPARE(window.converter->PixmapBin->contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(window.converter->PixmapBinMini->actions().contains(entry));
    entry->trigger();
    auto *editor = window.findChild<FrameEditor *>();
    QVERIFY(editor);
    QCOMPARE(editor->document()->count(), 3);
    QCOMPARE(editor->document()->current(), 1);
    QCOMPARE(editor->document()->fileName(), path);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(editor->document()->at(i).frame, numbered(i));

    // Drawing in the editor leaves the converter's frames as they were.
    chooseTool(editor, FrameTools::Tool::Pen);
    // Pixel (50, 20) is unlit in all three frames, so this click really changes the document.
    stroke(editor->canvas(), {{50, 20}});
    QVERIFY(editor->document()->isModified());
    // Compares the first 1464 bytes of the converter's buffer with the file's, which shows that
    // the editor works on its own copy of the frames.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(window.converter->frameData.data()), bytes.size()),
             bytes);
    // No scripted prompts were given here, so a question about the unsaved stroke would wait for a
    // user.
    editor->document()->markSaved();
}

void TestEditor::animationFromPreparation()
{
    // Three pictures: all black, all white, then black over the left half only.
    GifWriter::Picture black = GifWriter::filledPicture(FrameGeometry::Width, FrameGeometry::Height, 0);
    GifWriter::Picture white = GifWriter::filledPicture(FrameGeometry::Width, FrameGeometry::Height, 1);
    // Covers just the left 61 of the 122 columns. The right half of the third frame must therefore
    // come out unlit without being in this picture.
    GifWriter::Picture half = GifWriter::filledPicture(FrameGeometry::HalfWidth, FrameGeometry::Height, 0);
    // GIF delays count hundredths of a second and the editor's count milliseconds, so 10, 20 and
    // 30 must arrive as 100, 200 and 300.
    black.delayHundredths = 10;
    white.delayHundredths = 20;
    half.delayHundredths = 30;
    const QString path = dir->filePath(QStringLiteral("three.gif"));
    QFile gif(path);
    QVERIFY(gif.open(QIODevice::WriteOnly));
    gif.write(GifWriter::gifFile(FrameGeometry::Width, FrameGeometry::Height, {black, white, half}));
    gif.close();

    OmbrixWindow window;
    window.show();
    bool offered = false;
    // Set up before prepareBmp(), which does not return until its dialog has closed. The timer
    // fires in the dialog's own event loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<PreparationDialog *>(QApplication::activeModalWidget());
        // A failed check in here leaves only this lambda, not the test. The flag "offered" then
        // stays false, and the check after the call fails.
        QVERIFY(dialog);
        auto *all = dialog->findChild<QPushButton *>(QStringLiteral("allPictures"));
        QVERIFY(all);
        offered = all->text() == QStringLiteral("Toutes les images → éditeur") && all->isEnabled();
        all->click();
    });
    // The dialog goes on to the editor; the converter shows nothing of it.
    QVERIFY(!window.converter->prepareBmp(path));
    QVERIFY(offered);
    QCOMPARE(window.converter->frameCount, 0);
    auto *editor = window.findChild<FrameEditor *>();
    QVERIFY(editor);
    FrameDocument *document = editor->document();
    QCOMPARE(document->count(), 3);
    // A byte holds eight pixels of one column, so 0xFF throughout means a frame with every pixel
    // lit: black in the picture is lit on the display.
    const QByteArray lit(FrameGeometry::Bytes, char(0xFF));
    QCOMPARE(document->at(0).frame.toByteArray(), lit);
    QCOMPARE(document->at(1).frame.toByteArray(), QByteArray(FrameGeometry::Bytes, 0));
    // The left half is the first 244 bytes.
    QCOMPARE(document->at(2).frame.toByteArray(),
             QByteArray(FrameGeometry::HalfBytes, char(0xFF)) + QByteArray(FrameGeometry::HalfBytes, 0));
    QCOMPARE((QList<int>{document->at(0).delayMs, document->at(1).delayMs, document->at(2).delayMs}),
             (QList<int>{100, 200, 300}));
    // The frames came from a picture, not a .bin file, so no name is suggested that a save could
    // overwrite with frame data.
    QVERIFY(document->fileName().isEmpty());

    // A single picture's dialog offers no such button.
    const QString single = dir->filePath(QStringLiteral("one.gif"));
    QFile one(single);
    QVERIFY(one.open(QIODevice::WriteOnly));
    one.write(GifWriter::gifFile(FrameGeometry::Width, FrameGeometry::Height, {black}));
    one.close();
    bool none = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<PreparationDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        none = !dialog->findChild<QPushButton *>(QStringLiteral("allPictures"));
        // The dialog has to be closed on this path as well, or prepareBmp() would never return.
        dialog->reject();
    });
    QVERIFY(!window.converter->prepareBmp(single));
    QVERIFY(none);
}

void TestEditor::editFileFromCommandLine()
{
    OmbrixWindow window;
    window.show();
    auto scripted = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *seen = scripted.get();
    window.converter->setPrompts(std::move(scripted));
    const auto editors = [&window] { return window.findChildren<FrameEditor *>(); };

    // A .bin file: its frames, saved back to it by default.
    const QString bin = dir->filePath(QStringLiteral("two.bin"));
    QVERIFY(saveFileAtomically(bin, numbered(5).toByteArray() + numbered(6).toByteArray()));
    QVERIFY(window.converter->editFile(bin));
    QCOMPARE(editors().size(), 1);
    QCOMPARE(editors().first()->document()->count(), 2);
    QCOMPARE(editors().first()->document()->at(1).frame, numbered(6));
    QCOMPARE(editors().first()->document()->fileName(), bin);

    // A picture of the display's size, through the preparation dialog: one frame, no file yet.
    QImage picture(FrameGeometry::Width, FrameGeometry::Height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(60, 31, qRgb(0, 0, 0));
    const QString png = dir->filePath(QStringLiteral("dot.png"));
    QVERIFY(picture.save(png));
    QTimer::singleShot(0, this, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    QVERIFY(window.converter->editFile(png));
    QCOMPARE(editors().size(), 2);
    FrameEditor *edited = editors().last();
    Frame dot;
    dot.setLit(60, 31, true);
    QCOMPARE(edited->document()->at(0).frame, dot);
    QVERIFY(edited->document()->fileName().isEmpty());

    // A .bin file not made yet: a new animation on one blank frame, saved there.
    const QString newBin = dir->filePath(QStringLiteral("new.bin"));
    QVERIFY(window.converter->editFile(newBin));
    QCOMPARE(editors().size(), 3);
    FrameEditor *fresh = editors().last();
    QCOMPARE(fresh->document()->count(), 1);
    QCOMPARE(fresh->document()->fileName(), newBin);
    QVERIFY(!QFileInfo::exists(newBin));
    chooseTool(fresh, FrameTools::Tool::Pen);
    stroke(fresh->canvas(), {{0, 0}});
    QApplication::setActiveWindow(fresh);
    QTest::keyClick(fresh, Qt::Key_S, Qt::ControlModifier);
    QByteArray one(FrameGeometry::Bytes, 0);
    one[0] = 1;
    QCOMPARE(readAll(newBin), one);

    // Files that cannot be read: a warning names them and says what is there, no editor opens;
    // a FIFO and a device are never opened (it would wait for a writer, or never end).
    const QString missingPng = dir->filePath(QStringLiteral("missing.png"));
    const QString shortBin = dir->filePath(QStringLiteral("short.bin"));
    const QString fifo = dir->filePath(QStringLiteral("pipe.gif"));
    const QString device = QStringLiteral("/dev/zero");
    QVERIFY(saveFileAtomically(shortBin, QByteArray(100, 0)));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!window.converter->editFile(missingPng));
    QVERIFY(!window.converter->editFile(shortBin));
    QVERIFY(!opensFifo(fifo, [&] { QVERIFY(!window.converter->editFile(fifo)); }));
    QVERIFY(!window.converter->editFile(device));
    QVERIFY(!window.converter->editFile(dir->path()));
    QCOMPARE(editors().size(), 3);
    QCOMPARE(seen->warningTexts(),
             (QStringList{
                 missingPng + "\nFichier Introuvable !",
                 shortBin + " : fichier de trames invalide (de 1 à 67 trames de 488 octets)\n100 octets ne "
                            "font un nombre entier de trames d'aucun afficheur connu (ombrix-convert panels "
                            "les liste ; ombrix --edit FICHIER --panel NOM en nomme un)",
                 fifo + " : ce n'est pas un fichier ordinaire (tube ou périphérique), il n'est pas lu",
                 device + " : ce n'est pas un fichier ordinaire (tube ou périphérique), il n'est pas lu",
                 dir->path() + " : c'est un dossier, pas un fichier"}));
}

void TestEditor::penStroke()
{
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Pen);
    // A stroke along row 5 from column 10 to 20 with a jump in between: the gap is drawn too.
    stroke(editor->canvas(), {{10, 5}, {11, 5}, {15, 5}, {20, 5}});
    // Row 5 is bit 5 of page 0; columns 10 to 20 are bytes 10 to 20.
    QByteArray expected(FrameGeometry::Bytes, 0);
    // In page 0 a column's byte has the same number as the column, and row 5 is bit 5: 1 << 5 is
    // 0x20. Columns 12 to 14 and 16 to 19 received no event of their own.
    for (int x = 10; x <= 20; ++x)
        expected[x] = char(0x20);
    QCOMPARE(shownFrame(editor).toByteArray(), expected);
    QCOMPARE(editor->document()->undoStack()->count(), 1); // one stroke, one change

    // The converter's pixel tip: pixel (20, 5) is byte 20, bit 5, lit.
    const QPoint tipPoint = pointOf(editor->canvas(), {20, 5});
    // Sent by hand because the real tip waits for the pointer to rest, which would make the test
    // slow and dependent on timing.
    QHelpEvent help(QEvent::ToolTip, tipPoint, editor->canvas()->mapToGlobal(tipPoint));
    QApplication::sendEvent(editor->canvas(), &help);
    QVERIFY(QToolTip::isVisible());
    // Only the start and the end of the tip are compared; the text between them is left free.
    QVERIFY2(QToolTip::text().startsWith(QStringLiteral("x 20, y 5 : octet 20")),
             qPrintable(QToolTip::text()));
    QVERIFY(QToolTip::text().endsWith(QStringLiteral(", bit 5 — allumé")));
    // The tip is a window of its own and would otherwise linger over the steps that follow.
    QToolTip::hideText();

    // The right button clears, across the halves.
    stroke(editor->canvas(), {{15, 5}, {70, 5}}, Qt::RightButton);
    // Columns 15 to 20 are cleared and 10 to 14 remain. The stroke goes on to column 70, past the
    // border between the halves at 61, over pixels already unlit: they must stay so.
    expected.fill(0);
    for (int x = 10; x <= 14; ++x)
        expected[x] = char(0x20);
    QCOMPARE(shownFrame(editor).toByteArray(), expected);
}

void TestEditor::lineMatchesCore()
{
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Line);
    // The line follows the pointer; only the last position counts.
    stroke(editor->canvas(), {{0, 0}, {60, 31}, {100, 2}, {121, 31}});
    Frame expected;
    // The editor is held to the same drawLine() that drawing() checks against pictures worked by
    // hand.
    drawLine(expected, {0, 0}, {121, 31}, true);
    QCOMPARE(shownFrame(editor), expected);

    // A diagonal of 8 pixels: one bit of each of bytes 0 to 7, worked by hand.
    editor->tools()->clear();
    stroke(editor->canvas(), {{0, 0}, {7, 7}});
    QByteArray diagonal(FrameGeometry::Bytes, 0);
    // Pixel (i, i) lies in byte i at bit i, so byte 3 holds 1 << 3, that is 8.
    for (int i = 0; i < 8; ++i)
        diagonal[i] = char(1 << i);
    QCOMPARE(shownFrame(editor).toByteArray(), diagonal);
}

void TestEditor::rectanglesAndFill()
{
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Rectangle);
    // Dragged from the bottom right up to the top left, so the corners reach the tool in the
    // reverse order.
    stroke(editor->canvas(), {{70, 20}, {60, 3}});
    chooseTool(editor, FrameTools::Tool::Fill);
    stroke(editor->canvas(), {{65, 10}});
    // An outline filled from inside is the filled rectangle.
    Frame expected;
    drawRectangle(expected, {60, 3}, {70, 20}, true, true);
    QCOMPARE(shownFrame(editor), expected);
    chooseTool(editor, FrameTools::Tool::FilledRectangle);
    // The right button draws unlit. Columns 61 to 69 and rows 4 to 19 are just the inside of the
    // rectangle from (60,3) to (70,20), so what is left is its outline, one pixel wide.
    stroke(editor->canvas(), {{61, 4}, {69, 19}}, Qt::RightButton);
    Frame outline;
    drawRectangle(outline, {60, 3}, {70, 20}, false, true);
    QCOMPARE(shownFrame(editor), outline);
}

void TestEditor::keyboardPixelCursor()
{
    FrameEditor *editor = openEditor();
    FrameCanvas *canvas = editor->canvas();
    // The arrow keys and Space are meant for the canvas, and its pixel cursor is drawn only while
    // it has the focus.
    canvas->setFocus();
    chooseTool(editor, FrameTools::Tool::Pen);
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier); // a page down
    // Two steps right from (0,0), then one page of 8 rows down.
    QCOMPARE(canvas->cursorPixel(), QPoint(2, 8));
    QTest::keyClick(canvas, Qt::Key_Space);
    Frame expected;
    expected.setLit(2, 8, true);
    QCOMPARE(shownFrame(editor), expected);
    // Space again turns it back off; the cursor stops at the edges.
    QTest::keyClick(canvas, Qt::Key_Space);
    QCOMPARE(shownFrame(editor), Frame());
    // Two steps would reach column 0 from column 2. The other three must neither leave the display
    // nor wrap round to column 121.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(canvas, Qt::Key_Left);
    QCOMPARE(canvas->cursorPixel(), QPoint(0, 8));

    // The line from the keyboard: Space, arrows, Space.
    chooseTool(editor, FrameTools::Tool::Line);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Space);
    // The cursor was left at (0, 8), so the line being previewed now ends at (3, 8).
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(canvas, Qt::Key_Right);
    QCOMPARE(shownFrame(editor), Frame()); // shown, not yet laid down
    QTest::keyClick(canvas, Qt::Key_Space);
    Frame line;
    drawLine(line, {0, 8}, {3, 8}, true);
    QCOMPARE(shownFrame(editor), line);
    QVERIFY(canvas->accessibleDescription().contains(QStringLiteral("allumé")) ||
            !canvas->accessibleDescription().isEmpty());
}

// Every font « Police » offers is one the text tool then draws with; a bitmap font of one size
// (a BDF file, 8 rows) is drawn at its size, whatever size was shown.
void TestEditor::textToolOffersUsableFonts()
{
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Text);
    auto *options = editor->findChild<TextOptions *>();
    QVERIFY(options->isVisible());
    options->textEdit()->setText(QStringLiteral("A"));
    QComboBox *fonts = options->fontChoice();
    QVERIFY(fonts->count() > 1);
    for (int item = 1; item < fonts->count(); ++item) {
        fonts->setCurrentIndex(item);
        QVERIFY2(options->marksAt({0, 0}).has_value(), qPrintable(fonts->itemText(item)));
    }
    const QString bdf = dir->filePath(QStringLiteral("eight.bdf"));
    QFile file(bdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("STARTFONT 2.1\nFONT -ombrix-eight-medium-r-normal--8-80-75-75-c-50-iso8859-1\nSIZE 8 75 75\n"
               "FONTBOUNDINGBOX 4 8 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 7\nFONT_DESCENT 1\nENDPROPERTIES\n"
               "CHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 625 0\nDWIDTH 5 0\nBBX 1 1 0 6\nBITMAP\n80\n"
               "ENDCHAR\nENDFONT\n");
    file.close();
    options->sizeChoice()->setValue(12);
    fonts->setCurrentText(bdf);
    // One lit pixel, on the top row of the 8: row 0 of column 0.
    const std::optional<Frame> marks = options->marksAt({0, 0});
    QVERIFY(marks.has_value());
    Frame expected;
    expected.setLit(0, 0, true);
    QCOMPARE(*marks, expected);
    QCOMPARE(options->sizeChoice()->value(), 8);

    // A bitmap font whose only size is taller than a glyph's column holds draws nothing and says
    // which size it has; the size shown stays.
    const QString forty = dir->filePath(QStringLiteral("forty.bdf"));
    QFile tall(forty);
    QVERIFY(tall.open(QIODevice::WriteOnly));
    tall.write("STARTFONT 2.1\nFONT -ombrix-forty-medium-r-normal--40-400-75-75-c-50-iso8859-1\n"
               "SIZE 40 75 75\nFONTBOUNDINGBOX 4 40 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 39\n"
               "FONT_DESCENT 1\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 625 0\n"
               "DWIDTH 5 0\nBBX 1 1 0 6\nBITMAP\n80\nENDCHAR\nENDFONT\n");
    tall.close();
    fonts->setCurrentText(forty);
    options->sizeChoice()->setValue(12);
    QVERIFY(!options->marksAt({0, 0}).has_value());
    QCOMPARE(options->sizeChoice()->value(), 12);
    const QList<QLabel *> labels = options->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const QLabel *label) {
        return label->text() == QStringLiteral("Cette police n'existe qu'en 40 pixels");
    }));
}

void TestEditor::textLaidWhereClicked_data()
{
    QTest::addColumn<QString>("font"); // empty: the embedded font
    QTest::addColumn<int>("size");
    QTest::addColumn<QPoint>("at");
    // The size of 0 is never used: it is passed on only together with a font name.
    QTest::newRow("embedded font") << QString() << 0 << QPoint(30, 12);
    // Ten characters starting at column 100 do not fit in the 22 columns left, so both programs
    // have to cut them in the same place. The row needs this family on the machine.
    QTest::newRow("installed family, cut at the edge") << "DejaVu Sans" << 12 << QPoint(100, 20);
}

void TestEditor::textLaidWhereClicked()
{
    QFETCH(QString, font);
    QFETCH(int, size);
    QFETCH(QPoint, at);
    const QString text = QStringLiteral("Ombrix 1.0");
    // The same text laid by ombrix-convert's text command.
    QStringList arguments{"text",   text, "-x", QString::number(at.x()), "-y", QString::number(at.y()),
                          "--clip", "-o", "-"};
    // Without a font the command falls back on its embedded one, as the editor does while its font
    // choice is untouched.
    if (!font.isEmpty())
        arguments << "--font" << font << "--size" << QString::number(size);
    QProcess convert;
    // The program's path is given by the build. It writes the frame to its standard output, so no
    // file is needed.
    convert.start(QStringLiteral(OMBRIX_CONVERT), arguments);
    QVERIFY(convert.waitForFinished(60000));
    QCOMPARE(convert.exitCode(), 0);
    const QByteArray expected = convert.readAllStandardOutput();
    // One bare frame: had the command written a message or several frames to its output, the
    // comparison below would mean nothing.
    QCOMPARE(expected.size(), FrameGeometry::Bytes);
    // If both programs drew nothing they would agree, so a blank result is ruled out first.
    QVERIFY(expected != QByteArray(FrameGeometry::Bytes, 0));

    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Text);
    auto *options = editor->findChild<TextOptions *>();
    QVERIFY(options->isVisible());
    // With no text yet, the text field waits for it.
    QTRY_VERIFY(options->textEdit()->hasFocus());
    options->textEdit()->setText(text);
    if (!font.isEmpty()) {
        options->fontChoice()->setCurrentText(font);
        options->sizeChoice()->setValue(size);
    }
    // Shown under the pointer before it is laid down.
    mouse(editor->canvas(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    // The text is on the canvas only. The document stays blank until the click, so moving the
    // pointer about makes no change to undo.
    QCOMPARE(editor->canvas()->frame().toByteArray(), expected);
    QCOMPARE(shownFrame(editor), Frame());
    // The pointer gone, so is the text; back, it shows again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(editor->canvas(), &leave);
    QCOMPARE(editor->canvas()->frame(), Frame());
    mouse(editor->canvas(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QCOMPARE(editor->canvas()->frame().toByteArray(), expected);
    // A click where the preview was shown lays down exactly what was seen.
    stroke(editor->canvas(), {at});
    QCOMPARE(shownFrame(editor).toByteArray(), expected);
}

void TestEditor::selectionMovedAndPasted()
{
    Frame square;
    drawRectangle(square, {0, 0}, {3, 3}, true, true);
    FrameEditor *editor = openEditor({{square, 0}});
    chooseTool(editor, FrameTools::Tool::Selection);
    // The corners are inclusive: from 0 to 3 is 4 columns and 4 rows.
    stroke(editor->canvas(), {{0, 0}, {3, 3}});
    QCOMPARE(editor->tools()->selection(), QRect(0, 0, 4, 4));
    // Dragged from inside: the pixels move and leave unlit ones behind.
    stroke(editor->canvas(), {{1, 1}, {5, 3}, {11, 1}});
    Frame moved;
    drawRectangle(moved, {10, 0}, {13, 3}, true, true);
    QCOMPARE(shownFrame(editor), moved);
    QCOMPARE(editor->tools()->selection(), QRect(10, 0, 4, 4));

    // Copied, then pasted into a selection elsewhere.
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    // A smaller selection of 2 by 2 pixels. Only its top-left corner matters to the paste: the 4
    // by 4 square goes in whole at (100, 20) and is not cut to fit.
    stroke(editor->canvas(), {{100, 20}, {101, 21}});
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    drawRectangle(moved, {100, 20}, {103, 23}, true, true);
    QCOMPARE(shownFrame(editor), moved);
    // Ctrl+Right moves the selected pixels a column.
    QTest::keyClick(editor, Qt::Key_Right, Qt::ControlModifier);
    // Only the square just pasted moves, from column 100 to 101, which also shows that the paste
    // left it selected. The one at column 10 stays.
    Frame nudged;
    drawRectangle(nudged, {10, 0}, {13, 3}, true, true);
    drawRectangle(nudged, {101, 20}, {104, 23}, true, true);
    QCOMPARE(shownFrame(editor), nudged);
}

void TestEditor::pasteAPictureFromElsewhere()
{
    // Another program's picture goes through the preparation dialog, then in as a paste.
    QImage picture(FrameGeometry::Width, FrameGeometry::Height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(3, 4, qRgb(0, 0, 0));
    picture.setPixel(121, 31, qRgb(0, 0, 0));
    QApplication::clipboard()->setImage(picture);
    // Over a frame with a line, a selection made elsewhere first.
    Frame line;
    drawLine(line, {0, 10}, {121, 10}, true);
    FrameEditor *editor = openEditor({{line, 0}});
    chooseTool(editor, FrameTools::Tool::Selection);
    stroke(editor->canvas(), {{50, 12}, {60, 20}});
    QString title;
    QTimer::singleShot(0, this, [&title] {
        if (auto *dialog = qobject_cast<PreparationDialog *>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->accept();
        }
    });
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(title, QStringLiteral("Préparer l'image"));
    Frame expected;
    expected.setLit(3, 4, true);
    expected.setLit(121, 31, true);
    QCOMPARE(shownFrame(editor), expected);
    // Where the dialog showed it, the whole display from its corner, not at the selection's.
    QCOMPARE(editor->tools()->selection(), QRect(0, 0, FrameGeometry::Width, FrameGeometry::Height));
    // Transparent, the line under it shows.
    QApplication::setActiveWindow(editor);
    QTest::keyClick(editor, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shownFrame(editor), unionOf(expected, line));

    // Text is no picture: nothing changes.
    QApplication::clipboard()->setText(QStringLiteral("Ombrix"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), unionOf(expected, line));
    QCOMPARE(editor->document()->undoStack()->count(), 2);
}

void TestEditor::floatingSelectionKeepsItsPixels()
{
    FrameEditor *editor = openEditor({{filledSquare({0, 0}, 4), 0}});
    chooseTool(editor, FrameTools::Tool::Selection);
    stroke(editor->canvas(), {{0, 0}, {3, 3}});
    // Pushed two columns past the left edge: half of it shows.
    QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), drawnAt({0, 0}, {"##", "##", "##", "##"}));
    QCOMPARE(editor->tools()->selection(), QRect(-2, 0, 4, 4));
    // Back again, whole: nothing was cut off.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(editor, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), filledSquare({1, 0}, 4));
    QCOMPARE(editor->tools()->selection(), QRect(1, 0, 4, 4));
    // Every move by key is one step; undone, the square is where it was, and so is the selection.
    QUndoStack *stack = editor->document()->undoStack();
    QCOMPARE(stack->count(), 1);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), filledSquare({0, 0}, 4));
    QCOMPARE(editor->tools()->selection(), QRect(0, 0, 4, 4));
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), filledSquare({1, 0}, 4));
    QCOMPARE(editor->tools()->selection(), QRect(1, 0, 4, 4));

    // Something else drawn puts the pixels down: moved past the edge then, they are cut.
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{100, 30}});
    QVERIFY(editor->tools()->selection().isEmpty());
    chooseTool(editor, FrameTools::Tool::Selection);
    stroke(editor->canvas(), {{1, 0}, {4, 3}});
    QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier);
    stroke(editor->canvas(), {{60, 20}}); // a new selection elsewhere
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier);
    Frame expected = drawnAt({0, 0}, {"###", "###", "###", "###"});
    expected.setLit(100, 30, true);
    QCOMPARE(shownFrame(editor), expected);
}

void TestEditor::floatingThroughOtherChanges()
{
    FrameEditor *editor = openEditor({{filledSquare({0, 0}, 4), 0}});
    chooseTool(editor, FrameTools::Tool::Selection);
    stroke(editor->canvas(), {{0, 0}, {3, 3}});
    QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier);
    // A delay typed leaves the frame as it is: the pixels still float, and come back whole.
    auto *delay = editor->findChild<QSpinBox *>(QStringLiteral("editorDelay"));
    delay->setFocus();
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("50"));
    QTest::keyClick(delay, Qt::Key_Return);
    QCOMPARE(editor->document()->at(0).delayMs, 50);
    QApplication::setActiveWindow(editor);
    QTest::keyClick(editor, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), filledSquare({0, 0}, 4));

    // The whole frame shifted puts them down where they show; the selection stays where it was,
    // and a move then takes what is in it: columns 0 to 3, the square being at 1 to 4.
    QTest::keyClick(editor, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(shownFrame(editor), filledSquare({1, 0}, 4));
    QTest::keyClick(editor, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), drawnAt({1, 0}, {".###", ".###", ".###", ".###"}));
    QCOMPARE(editor->tools()->selection(), QRect(1, 0, 4, 4));
}

void TestEditor::undoDropsTheGestureUnderWay()
{
    FrameEditor *editor = openEditor();
    FrameCanvas *canvas = editor->canvas();
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Space); // the pen lights (0, 0)
    chooseTool(editor, FrameTools::Tool::Line);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Space);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(canvas, Qt::Key_Right);
    // Undone while the line is under way: the line drawn on the frame as it was goes with it, and
    // the next Space begins a line instead of laying the old one (and the undone pixel) down.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(canvas->frame(), Frame());
    QTest::keyClick(canvas, Qt::Key_Space);
    QCOMPARE(shownFrame(editor), Frame());
    QCOMPARE(editor->document()->undoStack()->index(), 0);
}

void TestEditor::repeatedShiftsAreOneStep()
{
    FrameEditor *editor = openEditor({{filledSquare({0, 0}, 4), 0}});
    editor->canvas()->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(editor, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(shownFrame(editor), filledSquare({3, 1}, 4));
    QCOMPARE(editor->document()->undoStack()->count(), 1);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), filledSquare({0, 0}, 4));
    // Something else between them makes two steps.
    QTest::keyClick(editor, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(editor->document()->undoStack()->count(), 3);
}

void TestEditor::undoBringsTheSelectionBack()
{
    FrameEditor *editor = openEditor({{filledSquare({0, 0}, 4), 0}});
    chooseTool(editor, FrameTools::Tool::Selection);
    stroke(editor->canvas(), {{0, 0}, {3, 3}});
    stroke(editor->canvas(), {{1, 1}, {6, 2}, {11, 1}});
    QCOMPARE(editor->tools()->selection(), QRect(10, 0, 4, 4));
    // A click on it without moving changes nothing and adds no step.
    stroke(editor->canvas(), {{11, 1}});
    QCOMPARE(editor->document()->undoStack()->count(), 1);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), filledSquare({0, 0}, 4));
    QCOMPARE(editor->tools()->selection(), QRect(0, 0, 4, 4));
    // Dragged again from its old place, the square moves, not the empty place it had gone to.
    stroke(editor->canvas(), {{0, 0}, {20, 20}});
    QCOMPARE(shownFrame(editor), filledSquare({20, 20}, 4));
}

void TestEditor::copyThenPasteFloatsACopy()
{
    FrameEditor *editor = openEditor({{filledSquare({0, 0}, 4), 0}});
    chooseTool(editor, FrameTools::Tool::Selection);
    stroke(editor->canvas(), {{0, 0}, {3, 3}});
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // Over the original it would not show: it lands a pixel right and down, selected.
    QCOMPARE(shownFrame(editor), unionOf(filledSquare({0, 0}, 4), filledSquare({1, 1}, 4)));
    QCOMPARE(editor->tools()->selection(), QRect(1, 1, 4, 4));
    // A drag moves the copy; the original stays.
    stroke(editor->canvas(), {{2, 2}, {22, 2}});
    QCOMPARE(shownFrame(editor), unionOf(filledSquare({0, 0}, 4), filledSquare({21, 1}, 4)));
    // Two steps: the paste, the move.
    QCOMPARE(editor->document()->undoStack()->count(), 2);
    // Moved by key and back where it was: the moves leave no step.
    QTest::keyClick(editor, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(editor->document()->undoStack()->count(), 2);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), filledSquare({0, 0}, 4));

    // Suppr on the floating copy takes it away and leaves what was under it.
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    editor->canvas()->setFocus();
    QTest::keyClick(editor, Qt::Key_Delete);
    QCOMPARE(shownFrame(editor), filledSquare({0, 0}, 4));
}

void TestEditor::transparentMoveAndPaste()
{
    // A hollow square, and a line where it is moved to.
    Frame frame;
    drawRectangle(frame, {0, 0}, {3, 3}, false, true);
    drawLine(frame, {10, 1}, {20, 1}, true);
    FrameEditor *editor = openEditor({{frame, 0}});
    chooseTool(editor, FrameTools::Tool::Selection);
    stroke(editor->canvas(), {{0, 0}, {3, 3}});
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(editor, Qt::Key_Right, Qt::ControlModifier);
    Frame square;
    drawRectangle(square, {10, 0}, {13, 3}, false, true);
    // Opaque: the square's unlit inside covers the line.
    Frame opaque = square;
    drawLine(opaque, {14, 1}, {20, 1}, true);
    QCOMPARE(shownFrame(editor), opaque);
    // Made transparent while it floats: the line shows through; one more step.
    QTest::keyClick(editor, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    Frame transparent = square;
    drawLine(transparent, {10, 1}, {20, 1}, true);
    QCOMPARE(shownFrame(editor), transparent);
    QCOMPARE(editor->document()->undoStack()->count(), 2);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), opaque);
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);

    // A paste, transparent too: the copy's inside leaves the square's line as it is.
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    stroke(editor->canvas(), {{16, 0}, {17, 1}});
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    Frame pasted = transparent;
    drawRectangle(pasted, {16, 0}, {19, 3}, false, true);
    QCOMPARE(shownFrame(editor), pasted);
    auto *entry = editor->findChild<QAction *>(QStringLiteral("editorTransparent"));
    QVERIFY(entry->isChecked());
    // Put down, the pixels no longer float: turned opaque again, nothing changes until the next
    // move or paste, and no step is added.
    stroke(editor->canvas(), {{60, 20}});
    const int steps = editor->document()->undoStack()->count();
    QTest::keyClick(editor, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!entry->isChecked());
    QCOMPARE(shownFrame(editor), pasted);
    QCOMPARE(editor->document()->undoStack()->count(), steps);
}

void TestEditor::mirrorAndRotate()
{
    // Without a selection: the whole frame, mirrored left to right.
    Frame corner;
    corner.setLit(0, 0, true);
    corner.setLit(1, 0, true);
    FrameEditor *editor = openEditor({{corner, 0}});
    editor->canvas()->setFocus();
    QTest::keyClick(editor, Qt::Key_H, Qt::ShiftModifier);
    QCOMPARE(shownFrame(editor), drawnAt({120, 0}, {"##"}));
    QTest::keyClick(editor, Qt::Key_V, Qt::ShiftModifier);
    QCOMPARE(shownFrame(editor), drawnAt({120, 31}, {"##"}));
    // Twice the same mirror is one step.
    QCOMPARE(editor->document()->undoStack()->count(), 2);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), corner);
    // Undone, there is no selection, as before.
    QVERIFY(editor->tools()->selection().isEmpty());
    // A quarter turn of the whole frame takes its pixels off the display; turned back, they
    // are there again.
    editor->tools()->clearSelection();
    QTest::keyClick(editor, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), Frame());
    QCOMPARE(editor->tools()->selection(), QRect(45, -45, 32, 122));
    QTest::keyClick(editor, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shownFrame(editor), corner);

    // A selection turns about its centre: ##. over ..# at (10, 10).
    editor->tools()->clearSelection();
    editor->tools()->clear();
    Frame piece = drawnAt({10, 10}, {"##.", "..#"});
    editor->document()->undoStack()->push(new ChangePixelsCommand(editor->document(), 0, piece, "test"));
    chooseTool(editor, FrameTools::Tool::Selection);
    stroke(editor->canvas(), {{10, 10}, {12, 11}});
    QTest::keyClick(editor, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), drawnAt({10, 10}, {".#", ".#", "#."}));
    QCOMPARE(editor->tools()->selection(), QRect(10, 10, 2, 3));
    QTest::keyClick(editor, Qt::Key_R, Qt::ControlModifier);
    // A half turn: each row backwards, the rows the other way up.
    QCOMPARE(shownFrame(editor), drawnAt({10, 10}, {"#..", ".##"}));
    const int steps = editor->document()->undoStack()->count();
    QTest::keyClick(editor, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shownFrame(editor), piece);
    QCOMPARE(editor->tools()->selection(), QRect(10, 10, 3, 2));
    QCOMPARE(editor->document()->undoStack()->count(), steps + 1);
}

void TestEditor::ellipseAndShiftHeldShapes_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QStringList>("expected"); // from (10, 10)

    const int ellipse = int(FrameTools::Tool::Ellipse);
    QTest::newRow("ellipse") << ellipse << QPoint(14, 12) << false << QStringList{".###.", "#...#", ".###."};
    QTest::newRow("ellipse held round")
        << ellipse << QPoint(14, 12) << true << QStringList{".###.", "#...#", "#...#", "#...#", ".###."};
    QTest::newRow("filled ellipse") << int(FrameTools::Tool::FilledEllipse) << QPoint(14, 12) << false
                                    << QStringList{".###.", "#####", ".###."};
    QTest::newRow("rectangle held square")
        << int(FrameTools::Tool::Rectangle) << QPoint(12, 11) << true << QStringList{"###", "#.#", "###"};
    QTest::newRow("line held level") << int(FrameTools::Tool::Line) << QPoint(15, 12) << true
                                     << QStringList{"######"};
    QTest::newRow("line held diagonal") << int(FrameTools::Tool::Line) << QPoint(13, 12) << true
                                        << QStringList{"#...", ".#..", "..#.", "...#"};
    QTest::newRow("line free") << int(FrameTools::Tool::Line) << QPoint(15, 12) << false
                               << QStringList{"##....", "..##..", "....##"};
}

void TestEditor::ellipseAndShiftHeldShapes()
{
    QFETCH(int, tool);
    QFETCH(QPoint, to);
    QFETCH(bool, shift);
    QFETCH(QStringList, expected);
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool(tool));
    stroke(editor->canvas(), {{10, 10}, {30, 25}, to}, Qt::LeftButton,
           shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(shownFrame(editor), drawnAt({10, 10}, expected));
    // Every tool is in the « Outils » menu as well as on the tool bar.
    bool inMenu = false;
    for (QObject *place : toolAction(editor, FrameTools::Tool(tool))->associatedObjects())
        inMenu = inMenu || qobject_cast<QMenu *>(place);
    QVERIFY(inMenu);
}

void TestEditor::zoomAndGrid()
{
    FrameEditor *editor = openEditor();
    FrameCanvas *canvas = editor->canvas();
    const int fit = canvas->deviceZoom();
    QTest::keyClick(editor, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(canvas->deviceZoom(), fit + 1);
    QTest::keyClick(editor, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(canvas->deviceZoom(), fit - 1);
    // Ctrl and the wheel, a notch at a time; larger than the window, the canvas scrolls.
    const QPointF middle = canvas->rect().center();
    for (int i = 0; i < 12; ++i) {
        QWheelEvent wheel(middle, canvas->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
    }
    QCOMPARE(canvas->deviceZoom(), fit + 11);
    QTRY_VERIFY(canvas->width() * canvas->devicePixelRatioF() >= FrameGeometry::Width * (fit + 11));
    auto *scroller = editor->findChild<QScrollArea *>(QStringLiteral("editorScroller"));
    QVERIFY(scroller->horizontalScrollBar()->maximum() > 0);
    // The pixel under the pointer stays under it.
    const QPoint aimed(100, 20);
    const QPointF pointer = pointOf(canvas, aimed);
    const QPoint inWindow = canvas->mapTo(editor, pointer.toPoint());
    QWheelEvent closer(pointer, canvas->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &closer);
    QCOMPARE(canvas->deviceZoom(), fit + 12);
    QCOMPARE(canvas->pixelAt(canvas->mapFrom(editor, inWindow)), std::optional<QPoint>(aimed));
    // Drawing still lands on the pixel under the pointer.
    scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(canvas, {{121, 0}});
    Frame dot;
    dot.setLit(121, 0, true);
    QCOMPARE(shownFrame(editor), dot);
    // The zoom stops at 32 screen pixels a display pixel, however often more is asked for.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(editor, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(canvas->deviceZoom(), 32);
    QTest::keyClick(editor, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(canvas->zoom(), 0);
    QTRY_COMPARE(canvas->deviceZoom(), fit);

    // The grid: a faint line on the first screen pixels of every display pixel, gone when hidden.
    canvas->setZoom(8);
    QTRY_VERIFY(canvas->width() >= FrameGeometry::Width * 8 / canvas->devicePixelRatioF());
    const auto firstColumnOf = [canvas](QPoint pixel) {
        const QImage shot = canvas->grab().toImage();
        const QRectF area = canvas->displayArea();
        const qreal ratio = shot.devicePixelRatio();
        return shot.pixel(int(std::lround(area.left() * ratio)) + pixel.x() * canvas->deviceZoom(),
                          int(std::lround(area.top() * ratio)) + pixel.y() * canvas->deviceZoom() + 3) &
               0xFFFFFF;
    };
    // Grey 128 over white at 60 / 255: 225; the half's blue (0, 90, 200) at 170 / 255: (85, 145, 218).
    QCOMPARE(firstColumnOf({5, 5}), qRgb(225, 225, 225) & 0xFFFFFF);
    QCOMPARE(firstColumnOf({61, 5}), qRgb(85, 145, 218) & 0xFFFFFF);
    QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(!canvas->isGridShown());
    QCOMPARE(firstColumnOf({5, 5}), qRgb(255, 255, 255) & 0xFFFFFF);
    QCOMPARE(firstColumnOf({61, 5}), qRgb(255, 255, 255) & 0xFFFFFF);
}

void TestEditor::pointerPlaceAndFrameCounter()
{
    FrameEditor *editor = openEditor(numberedFrames(3));
    auto *place = editor->findChild<QLabel *>(QStringLiteral("editorPointer"));
    auto *counter = editor->findChild<QLabel *>(QStringLiteral("editorFrameCounter"));
    QCOMPARE(counter->text(), QStringLiteral("Trame 0 (1 / 3)"));
    // Pixel (9, 10): left half, page 1, column 9, so byte 61 + 9 = 70, bit 10 - 8 = 2.
    mouse(editor->canvas(), QEvent::MouseMove, {9, 10}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(place->text(), QStringLiteral("x 9, y 10 — octet 70 = 0x00, bit 2 : éteint"));
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{9, 10}});
    QCOMPARE(place->text(), QStringLiteral("x 9, y 10 — octet 70 = 0x04, bit 2 : allumé"));
    // Right half: x 70 is column 9 of the right half's page 3: 244 + 183 + 9 = 436.
    mouse(editor->canvas(), QEvent::MouseMove, {70, 31}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(place->text(), QStringLiteral("x 70, y 31 — octet 436 = 0x00, bit 7 : éteint"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(editor->canvas(), &leave);
    QVERIFY(place->text().isEmpty());
    // The keyboard's cursor too.
    editor->canvas()->setFocus();
    QTest::keyClick(editor->canvas(), Qt::Key_Right);
    QVERIFY(place->text().startsWith(QStringLiteral("x 10, y 10 — octet 71")));

    QTest::keyClick(editor, Qt::Key_PageDown);
    QTest::keyClick(editor, Qt::Key_PageDown);
    QCOMPARE(counter->text(), QStringLiteral("Trame 2 (3 / 3)"));
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(counter->text(), QStringLiteral("Trame 1 (2 / 2)"));
}

void TestEditor::newAndOpenInTheEditor()
{
    const QString bin = dir->filePath(QStringLiteral("two.bin"));
    QVERIFY(saveFileAtomically(bin, numbered(5).toByteArray() + numbered(6).toByteArray()));
    FrameEditor *editor = openEditor({{numbered(1), 0}});
    const auto others = [editor] {
        QList<FrameEditor *> found;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *other = qobject_cast<FrameEditor *>(widget);
                other && other != editor && other->isVisible())
                found.append(other);
        return found;
    };
    QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(others().size(), 1);
    QCOMPARE(others().first()->document()->all(), QList<EditedFrame>{EditedFrame{}});
    // A little down and right of this one, so that both show.
    QCOMPARE(others().first()->pos(), editor->pos() + QPoint(32, 32));
    QVERIFY(others().first()->document()->fileName().isEmpty());
    // This one's frames stay as they were.
    QCOMPARE(shownFrame(editor), numbered(1));
    others().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QApplication::setActiveWindow(editor);
    prompts->openNames = {bin};
    QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(others().size(), 1);
    QCOMPARE(others().first()->document()->count(), 2);
    QCOMPARE(others().first()->document()->at(1).frame, numbered(6));
    QCOMPARE(others().first()->document()->fileName(), bin);
    // Cancelled: nothing more opens.
    QApplication::setActiveWindow(editor);
    QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(others().size(), 1);
    // A file that cannot be read: a warning names it, nothing opens. A file of 67 frames, the
    // most there can be, opens whole without a word.
    const QString missing = dir->filePath(QStringLiteral("missing.png"));
    const QString full = dir->filePath(QStringLiteral("full.bin"));
    QVERIFY(saveFileAtomically(full, QByteArray(FrameGeometry::MaxFrames * FrameGeometry::Bytes, 0)));
    prompts->openNames = {missing, full};
    QApplication::setActiveWindow(editor);
    QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(others().size(), 1);
    QCOMPARE(prompts->warningTexts(), QStringList{missing + "\nFichier Introuvable !"});
    QApplication::setActiveWindow(editor);
    QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(others().size(), 2);
    const FrameEditor *whole =
        others().first()->document()->fileName() == full ? others().first() : others().last();
    QCOMPARE(whole->document()->fileName(), full);
    QCOMPARE(whole->document()->count(), FrameGeometry::MaxFrames);
    QCOMPARE(prompts->warnings.size(), 1);
    // An animation of 68 pictures, all taken: the editor keeps 67 and says so.
    QList<GifWriter::Picture> pictures;
    for (int i = 0; i < FrameGeometry::MaxFrames + 1; ++i)
        pictures.append(GifWriter::filledPicture(FrameGeometry::Width, FrameGeometry::Height, i % 2));
    const QString gif = dir->filePath(QStringLiteral("long.gif"));
    QFile file(gif);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(GifWriter::gifFile(FrameGeometry::Width, FrameGeometry::Height, pictures));
    file.close();
    QTimer::singleShot(0, this, [] {
        if (auto *dialog = qobject_cast<PreparationDialog *>(QApplication::activeModalWidget()))
            dialog->findChild<QPushButton *>(QStringLiteral("allPictures"))->click();
    });
    prompts->openNames = {gif};
    QApplication::setActiveWindow(editor);
    QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(others().size(), 3);
    QCOMPARE(prompts->warningTexts().last(),
             QStringLiteral("L'animation a 68 images ; une animation tient en 67 trames au plus : "
                            "l'éditeur n'a gardé que les 67 premières."));

    // From an editor of the main window, a file already open there brings its editor forward.
    OmbrixWindow window;
    window.show();
    QVERIFY(window.converter->editFile(bin));
    FrameEditor *first = window.findChild<FrameEditor *>();
    auto scripted = std::make_unique<ScriptedPrompts>();
    scripted->openNames = {bin};
    first->setPrompts(std::move(scripted));
    QApplication::setActiveWindow(first);
    QTest::keyClick(first, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(window.findChildren<FrameEditor *>().size(), 1);
    // « Nouveau » from it belongs to the main window too, which asks it before closing.
    QTest::keyClick(first, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(window.findChildren<FrameEditor *>().size(), 2);
}

void TestEditor::thumbnailsMenuAndDisabledEntries()
{
    FrameEditor *editor = openEditor(numberedFrames(3));
    FrameStrip *strip = editor->strip();
    // A right click on the third thumbnail: its frame, and the frames' menu.
    emit strip->customContextMenuRequested(strip->visualItemRect(strip->item(2)).center());
    QCOMPARE(editor->document()->current(), 2);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction *duplicate = actionWithKey(editor, QKeySequence(Qt::CTRL | Qt::Key_D));
    QVERIFY(menu->actions().contains(duplicate));
    // The last frame goes no lower, and there is none after it.
    QVERIFY(!actionWithKey(editor, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown))->isEnabled());
    QVERIFY(!actionWithKey(editor, QKeySequence(Qt::Key_PageDown))->isEnabled());
    QVERIFY(actionWithKey(editor, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp))->isEnabled());
    menu->close();
    duplicate->trigger();
    QCOMPARE(editor->document()->count(), 4);
    QCOMPARE(editor->document()->at(3).frame, numbered(2));

    // One frame: it cannot be deleted nor left.
    FrameEditor *single = openEditor();
    QVERIFY(!actionWithKey(single, QKeySequence(Qt::CTRL | Qt::Key_Delete))->isEnabled());
    QVERIFY(!actionWithKey(single, QKeySequence(Qt::Key_PageUp))->isEnabled());
    QVERIFY(!actionWithKey(single, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp))->isEnabled());
    QVERIFY(!actionWithKey(single, QKeySequence(Qt::Key_F5))->isEnabled());
    // No selection: nothing to move or deselect; then a selection.
    QAction *moveLeft = actionWithKey(single, QKeySequence(Qt::CTRL | Qt::Key_Left));
    QAction *deselect = actionWithKey(single, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    QVERIFY(!moveLeft->isEnabled());
    QVERIFY(!deselect->isEnabled());
    single->tools()->selectAll();
    QVERIFY(moveLeft->isEnabled());
    QVERIFY(deselect->isEnabled());
    // Text on the clipboard is no picture to paste; pixels are.
    QApplication::clipboard()->setText(QStringLiteral("Ombrix"));
    QAction *paste = actionWithKey(single, QKeySequence::Paste);
    QTRY_VERIFY(!paste->isEnabled());
    QApplication::setActiveWindow(single);
    QTest::keyClick(single, Qt::Key_C, Qt::ControlModifier);
    QTRY_VERIFY(paste->isEnabled());
}

void TestEditor::onionSkinOfBothNeighbours()
{
    // Frame i has pixel (i, i) lit: the one before at (0, 0), the one after at (2, 2).
    FrameEditor *editor = openEditor(numberedFrames(3));
    editor->document()->setCurrent(1);
    FrameCanvas *canvas = editor->canvas();
    const QRgb unlit = qRgb(255, 255, 255) & 0xFFFFFF;
    QCOMPARE(shownColour(canvas, {2, 2}), unlit);
    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    // A third of the way from white to black, and to green (0, 150, 60).
    QCOMPARE(shownColour(canvas, {0, 0}), qRgb(170, 170, 170) & 0xFFFFFF);
    QCOMPARE(shownColour(canvas, {2, 2}), qRgb(170, 220, 190) & 0xFFFFFF);
    QCOMPARE(shownColour(canvas, {1, 1}), qRgb(0, 0, 0) & 0xFFFFFF);
    // On the last frame there is no next one.
    QTest::keyClick(editor, Qt::Key_PageDown);
    QCOMPARE(shownColour(canvas, {3, 3}), unlit);
    QCOMPARE(shownColour(canvas, {1, 1}), qRgb(170, 170, 170) & 0xFFFFFF);
}

void TestEditor::undoAndRedo()
{
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{1, 1}, {4, 1}});
    // Copies are kept after each stroke, as the frame in the document goes on changing.
    const Frame first = shownFrame(editor);
    stroke(editor->canvas(), {{1, 3}});
    const Frame second = shownFrame(editor);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), first);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), Frame());
    // Undoing everything returns to the state at opening, so the document counts as unmodified
    // again although there are still changes to redo.
    QVERIFY(!editor->document()->isModified());
    QVERIFY(!editor->isWindowModified());
    // Ctrl+Shift+Z and Ctrl+Y both redo, and each of them is used once here.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shownFrame(editor), first);
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), second);
    QVERIFY(editor->isWindowModified());
}

void TestEditor::framesDuplicatedMovedDeleted()
{
    FrameEditor *editor = openEditor(numberedFrames(3));
    FrameDocument *document = editor->document();
    // Builds the list anew at each call, leaving the delays out, so that a whole order of frames
    // is compared at once.
    const auto frames = [document] {
        QList<Frame> all;
        for (const EditedFrame &f : document->all())
            all.append(f.frame);
        return all;
    };
    const Frame a = numbered(0), b = numbered(1), c = numbered(2);
    document->setCurrent(1);
    QTest::keyClick(editor, Qt::Key_D, Qt::ControlModifier); // duplicate b
    QCOMPARE(frames(), (QList<Frame>{a, b, b, c}));
    // The copy goes in after its original and becomes the current frame, so the stroke below falls
    // on the copy.
    QCOMPARE(document->current(), 2);
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{100, 30}});
    Frame b2 = b;
    // The extra pixel tells the copy from b; without it a move of the wrong one of the two would
    // go unnoticed.
    b2.setLit(100, 30, true);
    QTest::keyClick(editor, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier); // moved after c
    QCOMPARE(frames(), (QList<Frame>{a, b, c, b2}));
    QCOMPARE(document->current(), 3);
    document->setCurrent(0);
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(frames(), (QList<Frame>{b, c, b2}));
    QCOMPARE(editor->strip()->count(), 3);

    // Dragged in the list onto the first thumbnail: the list asks, the document moves it.
    FrameStrip *strip = editor->strip();
    // The signal is sent by hand in place of a real drag: from index 2 to index 0.
    emit strip->moveRequested(2, 0);
    QCOMPARE(frames(), (QList<Frame>{b2, b, c}));
    QCOMPARE(strip->count(), 3);
    QCOMPARE(editor->strip()->currentRow(), 0);

    // Every change undone, one at a time, back to the start.
    QUndoStack *stack = document->undoStack();
    // Goes back through the duplicate, the stroke, both moves and the deletion. The deleted frame
    // must return to its old place, and b2's pixel must vanish before the copy itself does.
    while (stack->canUndo())
        stack->undo();
    QCOMPARE(frames(), (QList<Frame>{a, b, c}));
    while (stack->canRedo())
        stack->redo();
    QCOMPARE(frames(), (QList<Frame>{b2, b, c}));

    // The last frame is not deleted.
    FrameEditor *single = openEditor();
    // A document holds at least one frame, so the deletion is refused and the canvas keeps
    // something to show.
    QTest::keyClick(single, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(single->document()->count(), 1);
}

void TestEditor::delaysAndPlayback()
{
    FrameEditor *editor = openEditor(numberedFrames(3));
    FrameDocument *document = editor->document();
    auto *delay = editor->findChild<QSpinBox *>(QStringLiteral("editorDelay"));
    QVERIFY(delay);
    // Typed in the field as a user does.
    delay->setFocus();
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("40"));
    QTest::keyClick(delay, Qt::Key_Return);
    QCOMPARE(document->at(0).delayMs, 40);
    QCOMPARE(editor->strip()->item(0)->text(), QStringLiteral("0 (40 ms)"));
    QVERIFY(document->isModified());
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(document->at(0).delayMs, 0);
    QCOMPARE(editor->strip()->item(0)->text(), QStringLiteral("0"));
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);

    // F5 plays the frames at their delays (100 ms for those without), round and round.
    QTest::keyClick(editor, Qt::Key_F5);
    QVERIFY(editor->isPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(document->current(), 1, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(document->current(), 0, 2000);
    QTest::keyClick(editor, Qt::Key_F5);
    QVERIFY(!editor->isPlaying());
    // A change stops it, so that the frame changed stays in view.
    QTest::keyClick(editor, Qt::Key_F5);
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{9, 9}});
    QVERIFY(!editor->isPlaying());
}

void TestEditor::atMostSixtySevenFrames()
{
    FrameEditor *editor = openEditor(numberedFrames(66));
    QTest::keyClick(editor, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(editor->document()->count(), 67);
    QVERIFY(prompts->warnings.isEmpty());
    // Full: the entries that add frames cannot act, and say so by being disabled.
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
                                    QKeySequence(Qt::CTRL | Qt::Key_D), QKeySequence(Qt::CTRL | Qt::Key_I)}) {
        QAction *entry = actionWithKey(editor, key);
        QVERIFY(entry);
        QVERIFY2(!entry->isEnabled(), qPrintable(entry->text()));
    }
    QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->document()->count(), 67);
    // One frame fewer, they act again.
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(actionWithKey(editor, QKeySequence(Qt::CTRL | Qt::Key_D))->isEnabled());
    editor->newFrame();
    // Called all the same when full, a new frame is refused with the reason.
    editor->newFrame();
    QCOMPARE(editor->document()->count(), 67);
    QCOMPARE(
        prompts->warningTexts(),
        QStringList{"Une animation tient en 67 trames au plus : 67 trames et 1 de plus n'y entrent pas.\n"
                    "Rien n'a été ajouté."});

    // A file of 3 frames does not go into 66: nothing of it is taken.
    FrameEditor *other = openEditor(numberedFrames(66));
    const QString three = dir->filePath(QStringLiteral("three.bin"));
    QVERIFY(saveFileAtomically(three, QByteArray(3 * FrameGeometry::Bytes, 0)));
    QVERIFY(!other->insertFile(three));
    QCOMPARE(other->document()->count(), 66);
    QVERIFY(!other->document()->isModified());
}

void TestEditor::savedAndReadBack()
{
    FrameEditor *editor = openEditor(numberedFrames(2));
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{61, 0}});
    QTest::keyClick(editor, Qt::Key_D, Qt::ControlModifier);
    const QString path = dir->filePath(QStringLiteral("saved.bin"));
    prompts->saveNames << path;
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!editor->document()->isModified());
    QCOMPARE(editor->document()->fileName(), path);
    QVERIFY(editor->windowTitle().contains(QStringLiteral("saved.bin")));
    // Pixel (61, 0) is the right half's first byte, 244, bit 0.
    QByteArray second = numbered(1).toByteArray();
    Frame first = numbered(0);
    first.setLit(61, 0, true);
    QCOMPARE(quint8(first.toByteArray().at(244)), quint8(0x01));
    QCOMPARE(readAll(path), first.toByteArray() + first.toByteArray() + second);

    // Read back, the file gives the same frames; the converter opens it too.
    OmbrixWindow window;
    QVERIFY(window.converter->loadBin(path));
    QCOMPARE(window.converter->frameCount, 3);

    // Saved again under its name, no question is asked.
    stroke(editor->canvas(), {{0, 31}});
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(prompts->confirmQuestions.isEmpty());
    QCOMPARE(readAll(path).size(), 3 * FrameGeometry::Bytes);

    // "Enregistrer sous" an existing file asks first, and "Non" writes nothing.
    const QString other = dir->filePath(QStringLiteral("other.bin"));
    QVERIFY(saveFileAtomically(other, "old"));
    prompts->saveNames << other;
    prompts->confirmAnswers << false;
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(prompts->confirmQuestions.size(), 1);
    QCOMPARE(prompts->confirmQuestions.first().text, other + " existe déjà\nVoulez-vous le remplacer ?");
    QCOMPARE(readAll(other), QByteArray("old"));
}

void TestEditor::failedSaveKeepsFileAndEdits()
{
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{3, 3}});
    // A folder where the file would go: the write fails, nothing is put in its place.
    const QString folder = dir->filePath(QStringLiteral("folder.bin"));
    // A folder of that name cannot be replaced by a file, which makes the write fail the same way
    // whatever rights the tests run with.
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(!editor->saveTo(folder));
    QCOMPARE(prompts->warnings.size(), 1);
    QVERIFY(prompts->warnings.first().text.contains(QStringLiteral("Le fichier d'avant reste intact")));
    QVERIFY(QFileInfo(folder).isDir());
    // The changes still count as unsaved, so closing the editor would ask about them and the user
    // can try another name.
    QVERIFY(editor->document()->isModified());
    QVERIFY(shownFrame(editor).isLit(3, 3));
}

void TestEditor::saveThroughTheRealDialogs()
{
    // The Qt file dialog given the name of a file that exists, then the overwrite question
    // answered "Oui": one question, asked by the editor once the dialog has closed.
    const QString path = dir->filePath(QStringLiteral("existing.bin"));
    QVERIFY(saveFileAtomically(path, "old"));
    QStringList seen;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            if (seen.isEmpty()) {
                seen << QStringLiteral("file dialog: ") + files->nameFilters().join(QLatin1Char(';'));
                // From the event loop, so that the box it opens meets this poll again.
                QMetaObject::invokeMethod(
                    files, [files, path] { chooseInFileDialog(files, path); }, Qt::QueuedConnection);
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen << box->windowTitle() << box->text()
                 << QStringLiteral("default: ") + box->defaultButton()->text();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == QStringLiteral("Remplacer"))
                    button->click();
        }
    });
    poll.start();
    auto *editor = new FrameEditor({}, QString(), Qt::white);
    editor->show();
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{0, 0}});
    QVERIFY(editor->save());
    poll.stop();
    // The editor's own title, not the converter's; a hasty Enter replaces nothing.
    QCOMPARE(seen, (QStringList{"file dialog: Binaire (*.bin)", "Enregistrer les trames",
                                path + " existe déjà\nVoulez-vous le remplacer ?", "default: Annuler"}));
    Frame expected;
    expected.setLit(0, 0, true);
    QCOMPARE(readAll(path), expected.toByteArray());
    QVERIFY(!editor->document()->isModified());
}

void TestEditor::exportMatchesCommandLine_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("packing");
    QTest::addColumn<QStringList>("options");
    // The numbers are positions in the dialog's lists: language 0 is assembler, 1 C and 2 BASIC;
    // packing 0 is none, 1 packed and 2 delta. The options beside them ask the command for the
    // same thing, so a reordered list breaks these rows.
    QTest::newRow("C") << 1 << 0 << QStringList{"--preset", "c"};
    QTest::newRow("assembler, packed") << 0 << 1 << QStringList{"--preset", "asm", "--pack"};
    QTest::newRow("C, delta") << 1 << 2 << QStringList{"--preset", "c", "--pack", "delta"};
    QTest::newRow("BASIC") << 2 << 0 << QStringList{"--preset", "basic"};
}

void TestEditor::exportMatchesCommandLine()
{
    QFETCH(int, language);
    QFETCH(int, packing);
    QFETCH(QStringList, options);
    FrameEditor *editor = openEditor(numberedFrames(4));
    const QString bin = dir->filePath(QStringLiteral("frames.bin"));
    // The command reads its frames from a file, so the editor's are saved first and both exports
    // start from the same bytes.
    QVERIFY(editor->saveTo(bin));
    const QString text = dir->filePath(QStringLiteral("frames.txt"));
    prompts->saveNames << text;

    // The export's questions answered in its own dialog.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QComboBox *>(QStringLiteral("exportLanguage"))->setCurrentIndex(language);
        dialog->findChild<QComboBox *>(QStringLiteral("exportPacking"))->setCurrentIndex(packing);
        // The same name as the command's --name, since it appears in the exported text.
        dialog->findChild<QLineEdit *>(QStringLiteral("exportName"))->setText(QStringLiteral("logo"));
        dialog->accept();
    });
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);

    QProcess convert;
    convert.start(QStringLiteral(OMBRIX_CONVERT),
                  QStringList{"export", bin, "--all", "--name", "logo"} + options);
    QVERIFY(convert.waitForFinished(60000));
    QCOMPARE(convert.exitCode(), 0);
    // Compared byte for byte, line ends included. If the editor wrote no file the left side is
    // empty and the check fails.
    QCOMPARE(readAll(text), convert.readAllStandardOutput());
}

void TestEditor::closingAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    // The answers are stored as int, a type the table can hold without further registration, and
    // turned back into the enum in the test.
    QTest::newRow("cancel") << int(Prompts::UnsavedChanges::Cancel) << false << false;
    QTest::newRow("discard") << int(Prompts::UnsavedChanges::Discard) << true << false;
    QTest::newRow("save") << int(Prompts::UnsavedChanges::Save) << true << true;
}

void TestEditor::closingAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    // Becomes null by itself if closing destroys the editor.
    QPointer<FrameEditor> editor = openEditor();
    const QString path = dir->filePath(QStringLiteral("closing.bin"));
    // Unchanged, it closes without a question.
    {
        // Opened second, so "prompts" now belongs to this editor and its list of questions is the
        // one to check.
        QPointer<FrameEditor> untouched = openEditor();
        QVERIFY(untouched->close());
        QVERIFY(prompts->unsavedQuestions.isEmpty());
    }
    prompts = qobject_cast<FrameEditor *>(editor.data()) ? prompts : nullptr;
    // The first editor gets prompts of its own here, because the member points at those of the
    // second.
    auto scripted = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *script = scripted.get();
    editor->setPrompts(std::move(scripted));
    script->unsavedAnswers << Prompts::UnsavedChanges(answer);
    // Queued for every row but used only by the "save" one. For the others the file must not exist
    // afterwards.
    script->saveNames << path;
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{5, 5}});
    QCOMPARE(editor->close(), closed);
    // Exactly one question, whatever the answer.
    QCOMPARE(script->unsavedQuestions,
             QStringList{"Les trames ont été modifiées.\nEnregistrer les changements ?"});
    QCOMPARE(QFile::exists(path), saved);
    if (saved) {
        Frame expected;
        expected.setLit(5, 5, true);
        QCOMPARE(readAll(path), expected.toByteArray());
    }
}

void TestEditor::closingQuestionBox()
{
    // The real box: its texts and buttons, Escape as "Annuler".
    QStringList buttons;
    QString text, escape, defaultButton;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        // The first ticks may come before the box is there, and then the timer simply tries again.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the box is touched, so that no further tick reads it again or sends a
        // second Escape.
        poll.stop();
        text = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        escape = box->escapeButton()->text();
        defaultButton = box->defaultButton()->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start();
    auto *editor = new FrameEditor({}, QString(), Qt::white);
    editor->show();
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{5, 5}});
    QVERIFY(!editor->close());
    QCOMPARE(text, QStringLiteral("Les trames ont été modifiées.\nEnregistrer les changements ?"));
    // The order of the buttons depends on the platform's style, so only their set is compared.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Annuler", "Enregistrer", "Ne pas enregistrer"}));
    QCOMPARE(escape, QStringLiteral("Annuler"));
    QCOMPARE(defaultButton, QStringLiteral("Enregistrer"));
    // Escape must keep the editor open with its changes, as "Annuler" does.
    QVERIFY(editor->isVisible());
}

void TestEditor::closingTheWindowAsksTheEditors()
{
    // "Quitter" closes every window: the editor asks first, and "Annuler" keeps both.
    OmbrixWindow window;
    window.show();
    // The editor is opened by the converter, which makes it a child of this window and part of its
    // closing.
    window.converter->editFramesClick();
    auto *editor = window.findChild<FrameEditor *>();
    auto scripted = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *script = scripted.get();
    editor->setPrompts(std::move(scripted));
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{5, 5}});
    // One answer for each of the two attempts to close: the first keeps everything open, the
    // second lets both go.
    script->unsavedAnswers << Prompts::UnsavedChanges::Cancel << Prompts::UnsavedChanges::Discard;
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(editor->isVisible());
    QVERIFY(window.close());
    // One question for each attempt, so the first answer was not remembered for the second.
    QCOMPARE(script->unsavedQuestions.size(), 2);
}

void TestEditor::sharpAtEveryScale()
{
    // Drawn at the screen's own scale (1.5 when CTest runs this test a second time): each
    // display pixel a block of whole device pixels of one colour, away from the grid lines.
    Frame checker;
    // On a checkerboard each pixel differs from the four beside it, so a block that is blurred or
    // one device pixel too wide shows the wrong colour at once.
    for (int y = 0; y < FrameGeometry::Height; ++y)
        for (int x = 0; x < FrameGeometry::Width; ++x)
            checker.setLit(x, y, (x + y) % 2 == 0);
    FrameEditor *editor = openEditor({{checker, 0}});
    FrameCanvas *canvas = editor->canvas();
    editor->strip()->setFocus(); // the pixel cursor is drawn only while the canvas has the focus
    // The grabbed image is in device pixels, while the canvas's own coordinates are logical ones.
    const QImage picture = canvas->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const int zoom = canvas->deviceZoom();
    // The inner loops start at 1, so with a zoom of 1 they would check nothing and the test would
    // pass for no reason.
    QVERIFY(zoom >= 2);
    // Brings the logical corner into the image's device pixels: at a scale of 1.5 a corner at 20
    // lies at 30.
    const QPoint corner = (canvas->displayArea().topLeft() * ratio).toPoint();
    for (int y = 0; y < FrameGeometry::Height; ++y)
        for (int x = 0; x < FrameGeometry::Width; ++x) {
            // Lit pixels are black and unlit ones the white given to the editor when it was
            // opened.
            const QRgb expected = checker.isLit(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            // Every device pixel of the block but its first row and column, where lines may go.
            for (int dy = 1; dy < zoom; ++dy)
                for (int dx = 1; dx < zoom; ++dx) {
                    // With a zoom of 4, pixel (3, 0) covers columns 12 to 15 from the corner, of
                    // which 13 to 15 are compared.
                    const QPoint at = corner + QPoint(x * zoom + dx, y * zoom + dy);
                    if (picture.pixel(at) != expected)
                        QFAIL(qPrintable(QStringLiteral("pixel %1,%2 at %3,%4: %5")
                                             .arg(x)
                                             .arg(y)
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(picture.pixel(at), 8, 16)));
                }
        }
}

void TestEditor::oneEditorAFile()
{
    // Ctrl+E twice on a loaded .bin: the second brings the first one forward, changes and all,
    // instead of opening another over it.
    const QString path = dir->filePath(QStringLiteral("one.bin"));
    QVERIFY(saveFileAtomically(path, numbered(0).toByteArray() + numbered(1).toByteArray()));
    OmbrixWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.converter->loadBin(path));
    const auto editors = [&window] { return window.findChildren<FrameEditor *>(); };
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(editors().size(), 1);
    FrameEditor *first = editors().first();
    chooseTool(first, FrameTools::Tool::Pen);
    stroke(first->canvas(), {{7, 7}});
    first->showMinimized();
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(editors().size(), 1);
    QVERIFY(!first->isMinimized());
    QVERIFY(first->document()->isModified());
    QVERIFY(shownFrame(first).isLit(7, 7));
    // The same file named another way (on the command line, say).
    QVERIFY(window.converter->editFile(dir->path() + QStringLiteral("/./one.bin")));
    QCOMPARE(editors().size(), 1);
    // The bitmap is no file: it has an editor of its own.
    window.converter->editBitmapClick();
    QCOMPARE(editors().size(), 2);
    first->document()->markSaved();
}

void TestEditor::saveOverAChangedFileAsks_data()
{
    QTest::addColumn<QString>("changedBy");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("unchanged") << "nobody" << false << false << true;
    QTest::newRow("another editor, Annuler") << "editor" << false << true << false;
    QTest::newRow("another editor, Remplacer") << "editor" << true << true << true;
    QTest::newRow("another program, Annuler") << "program" << false << true << false;
    QTest::newRow("another program, Remplacer") << "program" << true << true << true;
}

void TestEditor::saveOverAChangedFileAsks()
{
    QFETCH(QString, changedBy);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);
    const QString path = dir->filePath(QStringLiteral("shared.bin"));
    QVERIFY(saveFileAtomically(path, numbered(0).toByteArray()));
    OmbrixWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.converter->loadBin(path));
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    auto *editor = window.findChild<FrameEditor *>();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    auto scripted = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *script = scripted.get();
    editor->setPrompts(std::move(scripted));
    script->confirmAnswers << answer;

    QByteArray theirs;
    if (changedBy == QLatin1String("editor")) {
        // Another editor on the file (another Ombrix, say), saved first.
        auto *other = new FrameEditor({{numbered(0), 0}}, path, Qt::white);
        auto otherScript = std::make_unique<ScriptedPrompts>();
        ScriptedPrompts *otherPrompts = otherScript.get();
        other->setPrompts(std::move(otherScript));
        other->show();
        QVERIFY(QTest::qWaitForWindowActive(other));
        chooseTool(other, FrameTools::Tool::Pen);
        stroke(other->canvas(), {{20, 20}});
        QTest::keyClick(other, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(otherPrompts->confirmQuestions.isEmpty());
        theirs = readAll(path);
        Frame saved = numbered(0);
        saved.setLit(20, 20, true);
        QCOMPARE(theirs, saved.toByteArray());
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
    } else if (changedBy == QLatin1String("program")) {
        theirs = numbered(9).toByteArray();
        QVERIFY(saveFileAtomically(path, theirs));
    }

    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{3, 3}});
    Frame mine = numbered(0);
    mine.setLit(3, 3, true);
    editor->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), editor);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(script->confirmQuestions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(script->confirmQuestions.first().text,
                 path + " a été modifié depuis que cet éditeur l'a ouvert ou enregistré, par un autre "
                        "éditeur ou un autre programme.\nLe remplacer par les trames de cet éditeur ?");
        QCOMPARE(script->confirmQuestions.first().accept, QStringLiteral("Remplacer"));
    }
    QCOMPARE(readAll(path), replaced ? mine.toByteArray() : theirs);
    QCOMPARE(editor->document()->isModified(), !replaced);
    QCOMPARE(editor->isWindowModified(), !replaced);
    if (replaced) {
        // Written by this editor, the file is its own again: the next save asks nothing.
        stroke(editor->canvas(), {{4, 4}});
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(script->confirmQuestions.size(), asked ? 1 : 0);
        mine.setLit(4, 4, true);
        QCOMPARE(readAll(path), mine.toByteArray());
    }
    editor->document()->markSaved();
}

void TestEditor::moreThanSixtySevenPictures_data()
{
    QTest::addColumn<bool>("fromCommandLine");
    QTest::addColumn<int>("pictures");
    QTest::newRow("« Toutes les images → éditeur »") << false << 70;
    QTest::newRow("ombrix --edit") << true << 70;
    QTest::newRow("67 pictures: all kept, nothing to say") << true << 67;
}

void TestEditor::moreThanSixtySevenPictures()
{
    QFETCH(bool, fromCommandLine);
    QFETCH(int, pictures);
    // Lit and unlit in turn.
    QList<GifWriter::Picture> animation;
    for (int i = 0; i < pictures; ++i)
        animation << GifWriter::filledPicture(FrameGeometry::Width, FrameGeometry::Height, i % 2);
    const QString path = dir->filePath(QStringLiteral("seventy.gif"));
    QFile gif(path);
    QVERIFY(gif.open(QIODevice::WriteOnly));
    gif.write(GifWriter::gifFile(FrameGeometry::Width, FrameGeometry::Height, animation));
    gif.close();

    OmbrixWindow window;
    window.show();
    ScriptedPrompts *script = installScriptedPrompts(*window.converter);
    QTimer::singleShot(0, this, [] {
        if (auto *dialog = qobject_cast<PreparationDialog *>(QApplication::activeModalWidget()))
            dialog->findChild<QPushButton *>(QStringLiteral("allPictures"))->click();
    });
    if (fromCommandLine)
        window.converter->editFile(path);
    else
        window.converter->prepareBmp(path);
    auto *editor = window.findChild<FrameEditor *>();
    QVERIFY(editor);
    QCOMPARE(editor->document()->count(), 67);
    // The first 67: the 67th picture (number 66) is lit, the one before it unlit.
    QCOMPARE(editor->document()->at(66).frame.toByteArray(), QByteArray(FrameGeometry::Bytes, char(0xFF)));
    QCOMPARE(editor->document()->at(65).frame.toByteArray(), QByteArray(FrameGeometry::Bytes, 0));
    if (pictures == 67) {
        QVERIFY(script->warnings.isEmpty());
        return;
    }
    QCOMPARE(script->warningTexts(),
             QStringList{"L'animation a 70 images ; une animation tient en 67 trames au "
                         "plus : l'éditeur n'a gardé que les 67 premières."});
    QCOMPARE(script->warnings.first().parent.data(), editor);
}

void TestEditor::typedDelayKept_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("steps"); // changes on the undo stack afterwards
    QTest::newRow("Page suiv.") << int(Qt::Key_PageDown) << int(Qt::NoModifier) << 1;
    QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << 1;
    QTest::newRow("Ctrl+Maj+Page suiv.")
        << int(Qt::Key_PageDown) << int(Qt::ControlModifier | Qt::ShiftModifier) << 2;
    QTest::newRow("Ctrl+E") << int(Qt::Key_E) << int(Qt::ControlModifier) << 1;
    QTest::newRow("Ctrl+K") << int(Qt::Key_K) << int(Qt::ControlModifier) << 1;
}

void TestEditor::typedDelayKept()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, steps);
    FrameEditor *editor = openEditor(numberedFrames(3));
    FrameDocument *document = editor->document();
    auto *delay = editor->findChild<QSpinBox *>(QStringLiteral("editorDelay"));
    delay->setFocus();
    delay->selectAll();
    bool exportAsked = false;
    QTimer::singleShot(0, this, [&exportAsked] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            exportAsked = dialog->findChild<QComboBox *>(QStringLiteral("exportLanguage"));
            dialog->reject();
        }
    });
    // Typed, and the field not left: the key acts at once, as it does from anywhere else.
    QTest::keyClicks(delay, QStringLiteral("250"));
    QTest::keyClick(delay, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    editor->setPlaying(false);
    const int typed = int(order(document).indexOf(0));
    QCOMPARE(document->at(typed).delayMs, 250);
    QCOMPARE(editor->strip()->item(typed)->text(), QStringLiteral("%1 (250 ms)").arg(typed));
    // 2, 25 and 250 are one change.
    QCOMPARE(document->undoStack()->count(), steps);
    if (key == Qt::Key_E)
        QVERIFY(exportAsked);
    if (key == Qt::Key_K) {
        bool onion = false;
        for (QAction *action : editor->findChildren<QAction *>())
            if (action->text() == QStringLiteral("Pelure d'&oignon"))
                onion = action->isChecked();
        QVERIFY(onion);
    }
    if (key == Qt::Key_PageDown && modifiers != Qt::NoModifier)
        QCOMPARE(order(document), (QList<int>{1, 0, 2}));
    while (document->undoStack()->canUndo())
        document->undoStack()->undo();
    QCOMPARE(document->at(int(order(document).indexOf(0))).delayMs, 0);
}

void TestEditor::closingAsksAfterADelayTyped()
{
    // Only a delay changed, still in the field: closing asks all the same.
    FrameEditor *editor = openEditor(numberedFrames(2));
    auto *delay = editor->findChild<QSpinBox *>(QStringLiteral("editorDelay"));
    delay->setFocus();
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("30"));
    prompts->unsavedAnswers << Prompts::UnsavedChanges::Cancel;
    QVERIFY(!editor->close());
    QCOMPARE(prompts->unsavedQuestions.size(), 1);
    QCOMPARE(editor->document()->at(0).delayMs, 30);
}

void TestEditor::delayWithinAGifsRange()
{
    // A GIF keeps a delay in hundredths of a second, on 16 bits: 655 350 ms at most.
    FrameEditor *editor = openEditor(numberedFrames(2));
    auto *delay = editor->findChild<QSpinBox *>(QStringLiteral("editorDelay"));
    delay->setFocus();
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("655350"));
    QCOMPARE(editor->document()->at(0).delayMs, 655350);
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("655351"));
    QCOMPARE(editor->document()->at(0).delayMs, 65535);
    // The arrows step by a hundredth of a second, as a GIF counts.
    QTest::keyClick(delay, Qt::Key_Up);
    QCOMPARE(editor->document()->at(0).delayMs, 65545);
}

void TestEditor::playedDelayExported()
{
    // A frame without a delay plays at 100 ms: the export says 100, not 0. Exported over a file
    // that is there, under the editor's own question.
    QList<EditedFrame> frames = numberedFrames(2);
    frames[0].delayMs = 40;
    FrameEditor *editor = openEditor(frames);
    const QString text = dir->filePath(QStringLiteral("delays.c"));
    QVERIFY(saveFileAtomically(text, "old"));
    prompts->saveNames << text;
    prompts->confirmAnswers << true;
    QTimer::singleShot(0, this, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QCheckBox *>(QStringLiteral("exportDelays"))->isChecked());
        dialog->findChild<QLineEdit *>(QStringLiteral("exportName"))->setText(QStringLiteral("logo"));
        dialog->accept();
    });
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(prompts->confirmQuestions.size(), 1);
    QCOMPARE(prompts->confirmQuestions.first().title, QStringLiteral("Exporter les trames"));
    const QByteArray written = readAll(text);
    const qsizetype at = written.indexOf("logo_delays_ms[2]");
    QVERIFY(at >= 0);
    QVERIFY2(written.mid(at).startsWith("logo_delays_ms[2] logo_PLACE = {\n\t40, 100\n};"),
             written.mid(at, 80).constData());
}

void TestEditor::dropDuringPlayback_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("onto"); // -1: below every thumbnail
    QTest::addColumn<bool>("lowerHalf");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QList<int>>("expected");
    // The gap between frames 2 and 3, reached from above and from below, on either thumbnail.
    QTest::newRow("down onto the top of 3") << 0 << 3 << false << true << QList<int>{1, 2, 0, 3, 4};
    QTest::newRow("up onto the top of 3") << 4 << 3 << false << true << QList<int>{0, 1, 2, 4, 3};
    QTest::newRow("down onto the bottom of 2") << 0 << 2 << true << false << QList<int>{1, 2, 0, 3, 4};
    QTest::newRow("up onto the bottom of 2") << 4 << 2 << true << true << QList<int>{0, 1, 2, 4, 3};
    QTest::newRow("below them all") << 1 << -1 << false << true << QList<int>{0, 2, 3, 4, 1};
    QTest::newRow("onto its own place") << 2 << 2 << false << true << QList<int>{0, 1, 2, 3, 4};
}

void TestEditor::dropDuringPlayback()
{
    QFETCH(int, from);
    QFETCH(int, onto);
    QFETCH(bool, lowerHalf);
    QFETCH(bool, playing);
    QFETCH(QList<int>, expected);
    FrameEditor *editor = openEditor(numberedFrames(5));
    editor->resize(800, 600);
    FrameStrip *strip = editor->strip();
    QWidget *viewport = strip->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, strip->visualItemRect(strip->item(from)).center());
    QCOMPARE(editor->document()->current(), from);
    if (playing) {
        // Playback goes on to other frames while the thumbnail is dragged.
        editor->setPlaying(true);
        QTRY_VERIFY_WITH_TIMEOUT(editor->document()->current() != from, 2000);
    }
    QPoint at;
    if (onto < 0) {
        at = strip->visualItemRect(strip->item(4)).bottomLeft() + QPoint(10, 10);
        QVERIFY(viewport->rect().contains(at));
    } else {
        const QRect place = strip->visualItemRect(strip->item(onto));
        at = QPoint(place.center().x(), lowerHalf ? place.bottom() - 2 : place.top() + 2);
    }
    // What the list's drop does where the drag is let go (the offscreen platform delivers no drag
    // events but those of a drag it runs itself).
    strip->dropAt(at);
    QCOMPARE(order(editor->document()), expected);
    const bool moved = expected != QList<int>{0, 1, 2, 3, 4};
    QCOMPARE(editor->document()->undoStack()->count(), moved ? 1 : 0);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

void TestEditor::deleteKeyFollowsTheFocus_data()
{
    QTest::addColumn<bool>("onThumbnails");
    QTest::newRow("thumbnails: the frame goes") << true;
    QTest::newRow("canvas: its pixels are cleared") << false;
}

void TestEditor::deleteKeyFollowsTheFocus()
{
    QFETCH(bool, onThumbnails);
    FrameEditor *editor = openEditor(numberedFrames(3));
    FrameDocument *document = editor->document();
    document->setCurrent(1);
    QWidget *focus = onThumbnails ? static_cast<QWidget *>(editor->strip()) : editor->canvas();
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Delete);
    QCOMPARE(document->count(), onThumbnails ? 2 : 3);
    if (onThumbnails)
        QCOMPARE(order(document), (QList<int>{0, 2}));
    else
        QCOMPARE(document->at(1).frame, Frame());
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(order(document), (QList<int>{0, 1, 2}));
}

void TestEditor::penStrokeOffTheDisplay()
{
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Pen);
    FrameCanvas *canvas = editor->canvas();
    // From (118, 5) out over the right edge, down outside, and back in along row 20.
    mouse(canvas, QEvent::MouseButtonPress, {118, 5}, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint pixel :
         {QPoint(125, 5), QPoint(130, 5), QPoint(130, 12), QPoint(130, 20), QPoint(119, 20), QPoint(118, 20)})
        mouse(canvas, QEvent::MouseMove, pixel, Qt::NoButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, {118, 20}, Qt::LeftButton, Qt::NoButton);
    // From (10, 30) out at the bottom, let go out there.
    stroke(canvas, {{10, 30}, {10, 40}, {20, 40}});
    Frame expected;
    for (int x = 118; x < FrameGeometry::Width; ++x) {
        expected.setLit(x, 5, true);
        expected.setLit(x, 20, true);
    }
    expected.setLit(10, 30, true);
    expected.setLit(10, 31, true);
    QCOMPARE(shownFrame(editor), expected);
    QCOMPARE(editor->document()->undoStack()->count(), 2);
}

void TestEditor::shiftKeys()
{
    // Alt and the arrows, which no common desktop takes; Ctrl+Alt and the arrows are the desktop's.
    Frame dot;
    dot.setLit(0, 0, true);
    FrameEditor *editor = openEditor({{dot, 0}});
    const auto at = [editor](int x, int y) {
        Frame frame;
        frame.setLit(x, y, true);
        return shownFrame(editor) == frame;
    };
    QTest::keyClick(editor, Qt::Key_Right, Qt::AltModifier);
    QVERIFY(at(1, 0));
    QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(at(1, 1));
    QTest::keyClick(editor, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(editor, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(at(FrameGeometry::Width - 1, 1));
    QTest::keyClick(editor, Qt::Key_Up, Qt::AltModifier);
    QVERIFY(at(FrameGeometry::Width - 1, 0));
    for (QAction *action : editor->findChildren<QAction *>())
        for (const QKeySequence &key : action->shortcuts())
            QVERIFY2(!(key[0].keyboardModifiers() & Qt::ControlModifier &&
                       key[0].keyboardModifiers() & Qt::AltModifier),
                     qPrintable(action->text()));
}

void TestEditor::mnemonicsDoNotClash()
{
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Text); // its panel shown
    QStringList clashes;
    const auto add = [&clashes](QMap<QChar, QString> &taken, const QString &text) {
        const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        if (at < 0)
            return;
        const QChar letter = text.at(at + 1).toLower();
        if (taken.contains(letter))
            clashes << taken.value(letter) + QStringLiteral(" / ") + text;
        taken.insert(letter, text);
    };
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        QMap<QChar, QString> taken;
        for (QAction *action : menu->actions()) {
            add(taken, action->text());
            if (action->menu())
                walk(action->menu());
        }
    };
    // The window's own: the menu bar's titles, the labels of fields and the buttons shown.
    QMap<QChar, QString> window;
    for (QAction *title : editor->menuBar()->actions()) {
        add(window, title->text());
        walk(title->menu());
    }
    for (QLabel *label : editor->findChildren<QLabel *>())
        if (label->buddy() && label->isVisibleTo(editor))
            add(window, label->text());
    for (QAbstractButton *button : editor->findChildren<QAbstractButton *>())
        if (button->isVisibleTo(editor))
            add(window, button->text());
    QCOMPARE(clashes, QStringList());
    QVERIFY(window.size() >= 8);
}

void TestEditor::saveAddsTheSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("there");
    QTest::newRow("no suffix") << "frames"
                               << "frames.bin" << false;
    QTest::newRow("no suffix, the .bin there") << "frames"
                                               << "frames.bin" << true;
    QTest::newRow(".BIN") << "frames.BIN"
                          << "frames.BIN" << false;
    QTest::newRow("another suffix") << "frames.v2"
                                    << "frames.v2.bin" << false;
}

void TestEditor::saveAddsTheSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, there);
    const QString path = dir->filePath(written);
    if (there)
        QVERIFY(saveFileAtomically(path, "old"));
    FrameEditor *editor = openEditor(numberedFrames(2));
    prompts->saveNames << dir->filePath(typed);
    prompts->confirmAnswers << true;
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    // The question, when there is one, names the file that is replaced.
    QCOMPARE(prompts->confirmQuestions.size(), there ? 1 : 0);
    if (there)
        QCOMPARE(prompts->confirmQuestions.first().text, path + " existe déjà\nVoulez-vous le remplacer ?");
    QCOMPARE(editor->document()->fileName(), path);
    QCOMPARE(readAll(path), numbered(0).toByteArray() + numbered(1).toByteArray());
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{written});
    // The editor opens what it wrote.
    FrameEditor *other = openEditor();
    QVERIFY(other->insertFile(path));
    QCOMPARE(other->document()->count(), 3);
}

void TestEditor::failedWriteMessages_data()
{
    QTest::addColumn<bool>("exported");
    QTest::addColumn<bool>("somethingThere");
    QTest::addColumn<QString>("ending");
    const QString kept = QStringLiteral("\nLe fichier d'avant reste intact.");
    QTest::newRow("save, nothing there") << false << false << QString();
    QTest::newRow("save, a folder there") << false << true << kept;
    QTest::newRow("export, nothing there") << true << false << QString();
    QTest::newRow("export, a folder there") << true << true << kept;
}

void TestEditor::failedWriteMessages()
{
    QFETCH(bool, exported);
    QFETCH(bool, somethingThere);
    QFETCH(QString, ending);
    FrameEditor *editor = openEditor();
    // A folder where the file would go, or a folder that does not exist: the write fails.
    const QString path =
        somethingThere ? dir->filePath(QStringLiteral("taken")) : dir->filePath("none/frames");
    if (somethingThere)
        QVERIFY(QDir().mkdir(path));
    FramesExport request;
    request.settings = framesExportSettings(request.preset, request.name);
    QVERIFY(!(exported ? editor->exportTo(path, request, false) : editor->saveTo(path)));
    QCOMPARE(prompts->warnings.size(), 1);
    const QString text = prompts->warnings.first().text;
    const QString start = path + (exported ? " n'a pas été exporté : " : " n'a pas été enregistré : ");
    QVERIFY2(text.startsWith(start), qPrintable(text));
    // The system's reason, then what is left, if anything was there.
    const QString reason = text.mid(start.size(), text.size() - start.size() - ending.size());
    QVERIFY2(!reason.isEmpty() && !reason.contains(QLatin1Char('\n')), qPrintable(text));
    QVERIFY2(text.endsWith(ending), qPrintable(text));
    QCOMPARE(QFileInfo(path).isDir(), somethingThere);
}

namespace {

// The CRC of a PNG chunk, over its type and data (the polynomial PNG uses, bits taken lowest first).
quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    out << quint32(data.size());
    out.writeRawData(type.constData(), 4);
    out.writeRawData(data.constData(), int(data.size()));
    out << pngCrc(type + data);
    return chunk;
}

// The start of a PNG of width x height pixels of 8-bit colour, its header whole, no pixels.
QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out << width << height << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", QByteArray());
}

} // namespace

void TestEditor::largePictureOnTheClipboard()
{
    const QString limits =
        QStringLiteral("Image trop grande\n(plus de 16777216 pixels ou de 65535 pixels de côté,\n"
                       "fichier de plus de 32 Mio, ou PNG de plus de 64 Mio une fois décodé)");
    FrameEditor *editor = openEditor();
    // A picture past Qt's own limit: no picture comes, only its bytes, which declare its size.
    auto *declared = new QMimeData;
    declared->setImageData(QImage());
    declared->setData(QStringLiteral("image/png"), pngHeader(20000, 20000));
    QApplication::clipboard()->setMimeData(declared);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // One decoded, one pixel past the limit on each side.
    QImage wide(4097, 4097, QImage::Format_Mono);
    wide.fill(0);
    QApplication::clipboard()->setImage(wide);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(prompts->warningTexts(), (QStringList{limits, limits}));
    QCOMPARE(shownFrame(editor), Frame());
    QVERIFY(!editor->document()->isModified());
}

void TestEditor::everyDevicePixelBelongsToItsPixel()
{
    // Each device pixel where the window system puts the pointer (its edge, in logical
    // coordinates: d / ratio) falls in the display pixel whose block holds it, at every scale.
    FrameEditor *editor = openEditor();
    FrameCanvas *canvas = editor->canvas();
    const qreal ratio = canvas->devicePixelRatioF();
    const int zoom = canvas->deviceZoom();
    const QPoint corner = (canvas->displayArea().topLeft() * ratio).toPoint();
    QCOMPARE(QPointF(corner) / ratio, canvas->displayArea().topLeft());
    QStringList wrong;
    for (int d = 0; d < FrameGeometry::Width * zoom; ++d) {
        const int down = d % (FrameGeometry::Height * zoom);
        const QPointF at((corner.x() + d) / ratio, (corner.y() + down) / ratio);
        const std::optional<QPoint> pixel = canvas->pixelAt(at);
        if (pixel != QPoint(d / zoom, down / zoom))
            wrong << QStringLiteral("device %1,%2").arg(d).arg(down);
    }
    QCOMPARE(wrong, QStringList());
    // A device pixel off the display on either side is no display pixel.
    QVERIFY(!canvas->pixelAt(QPointF((corner.x() - 1) / ratio, corner.y() / ratio)));
    QVERIFY(
        !canvas->pixelAt(QPointF((corner.x() + FrameGeometry::Width * zoom) / ratio, corner.y() / ratio)));
    QVERIFY(
        !canvas->pixelAt(QPointF(corner.x() / ratio, (corner.y() + FrameGeometry::Height * zoom) / ratio)));
}

void TestEditor::screenReaderHearsTheNewState()
{
    FrameEditor *editor = openEditor();
    FrameCanvas *canvas = editor->canvas();
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Right);
    // Pixel (1, 0): byte 1, bit 0.
    QVERIFY2(canvas->accessibleDescription().startsWith(QStringLiteral("x 1, y 0 : ")),
             qPrintable(canvas->accessibleDescription()));
    QVERIFY(canvas->accessibleDescription().endsWith(QStringLiteral(", bit 0 — éteint")));
    QTest::keyClick(canvas, Qt::Key_Space);
    QVERIFY(canvas->accessibleDescription().endsWith(QStringLiteral(", bit 0 — allumé")));
    QTest::keyClick(canvas, Qt::Key_Space, Qt::ShiftModifier);
    QVERIFY(canvas->accessibleDescription().endsWith(QStringLiteral(", bit 0 — éteint")));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(canvas->accessibleDescription().endsWith(QStringLiteral(", bit 0 — allumé")));
}

void TestEditor::thumbnailsInTheUnlitColour()
{
    // The colour chosen with « Couleur », on the thumbnails too; the current one as the others.
    const QString path = dir->filePath(QStringLiteral("dot.bin"));
    QVERIFY(saveFileAtomically(path, numbered(5).toByteArray() + numbered(6).toByteArray()));
    OmbrixWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ScriptedPrompts *script = installScriptedPrompts(*window.converter);
    script->colors << QColor(255, 255, 0);
    window.converter->colorClick();
    QVERIFY(window.converter->loadBin(path));
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    auto *editor = window.findChild<FrameEditor *>();
    QVERIFY(editor);
    FrameStrip *strip = editor->strip();
    QVERIFY(strip->item(0)->isSelected());
    for (int row = 0; row < 2; ++row) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Selected}) {
            const QImage shown = strip->item(row)->icon().pixmap(strip->iconSize(), mode).toImage();
            // Inside a border of one pixel: pixel (5, 5) lit in frame 0, (6, 6) in frame 1.
            QCOMPARE(shown.pixelColor(1 + 5 + row, 1 + 5 + row), QColor(Qt::black));
            QCOMPARE(shown.pixelColor(1 + 6 - row, 1 + 6 - row), QColor(255, 255, 0));
            QCOMPARE(shown.pixelColor(1, 1), QColor(255, 255, 0));
        }
    }
}

void TestEditor::fitsOnTheScreen()
{
    // Opened from a window, at the screen's scale (1.5 and 2 in the runs CTest adds): whole in
    // the room the screen leaves.
    QWidget owner;
    owner.show();
    FrameEditor *editor = FrameEditor::open({}, QString(), Qt::white, &owner);
    const QRect room = editor->screen()->availableGeometry();
    QVERIFY2(room.contains(editor->frameGeometry()),
             qPrintable(QStringLiteral("%1 x %2 at %3, %4 in %5 x %6")
                            .arg(editor->frameGeometry().width())
                            .arg(editor->frameGeometry().height())
                            .arg(editor->frameGeometry().x())
                            .arg(editor->frameGeometry().y())
                            .arg(room.width())
                            .arg(room.height()) +
                        QStringLiteral(", at least %1 x %2")
                            .arg(editor->minimumSizeHint().width())
                            .arg(editor->minimumSizeHint().height())));
    QVERIFY(editor->canvas()->deviceZoom() >= 1);
}

// Makes the main() that creates the application and runs the slots. The class is declared in a
// .cpp file, so the code generated for its Q_OBJECT has to be included after it.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
