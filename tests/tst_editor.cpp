// The frame editor: drawing on frames, then the editor's window driven as a user drives it, with
// the mouse and the keyboard, its frames saved and exported, and the questions it asks.
#include "app/ombrixwindow.h"
#include "app/prompts.h"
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
#include "scriptedprompts.h"
#include "storedframe.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUndoStack>
#include <QtTest>

namespace {

// A frame drawn in text, '#' lit: one string a row from the top, columns from the left.
Frame drawn(const QStringList &rows)
{
    return frameOfRows(rows);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where a display pixel's centre lies on the canvas.
QPoint pointOf(const FrameCanvas *canvas, QPoint pixel)
{
    const QRectF area = canvas->displayArea();
    return QPointF(area.left() + (pixel.x() + 0.5) * area.width() / FrameGeometry::Width,
                   area.top() + (pixel.y() + 0.5) * area.height() / FrameGeometry::Height)
        .toPoint();
}

void mouse(FrameCanvas *canvas, QEvent::Type type, QPoint pixel, Qt::MouseButton button,
           Qt::MouseButtons held)
{
    const QPoint point = pointOf(canvas, pixel);
    QMouseEvent event(type, point, canvas->mapToGlobal(point), button, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

// A press on the first pixel, moves through the others with the button held, a release on the last.
void stroke(FrameCanvas *canvas, const QList<QPoint> &pixels, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(canvas, QEvent::MouseButtonPress, pixels.first(), button, button);
    for (const QPoint pixel : pixels.mid(1))
        mouse(canvas, QEvent::MouseMove, pixel, Qt::NoButton, button);
    mouse(canvas, QEvent::MouseButtonRelease, pixels.last(), button, Qt::NoButton);
}

QAction *toolAction(FrameEditor *editor, FrameTools::Tool tool)
{
    return editor->findChild<QAction *>(QStringLiteral("tool%1").arg(int(tool)));
}

void chooseTool(FrameEditor *editor, FrameTools::Tool tool)
{
    toolAction(editor, tool)->trigger();
}

Frame shownFrame(const FrameEditor *editor)
{
    return editor->document()->at(editor->document()->current()).frame;
}

// Frame i of a set whose frames all differ: pixel (i, i) lit.
Frame numbered(int i)
{
    Frame frame;
    frame.setLit(i % FrameGeometry::Width, i % FrameGeometry::Height, true);
    return frame;
}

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

private:
    FrameEditor *openEditor(const QList<EditedFrame> &frames = {});
    std::unique_ptr<QTemporaryDir> dir;
    ScriptedPrompts *prompts = nullptr;
};

void TestEditor::init()
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    dir = std::make_unique<QTemporaryDir>();
}

void TestEditor::cleanup()
{
    // Editors close without asking: their changes are the test's.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<FrameEditor *>(widget)) {
            editor->document()->markSaved();
            editor->close();
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    prompts = nullptr;
}

FrameEditor *TestEditor::openEditor(const QList<EditedFrame> &frames)
{
    auto *editor = new FrameEditor(frames, QString(), Qt::white);
    auto scripted = std::make_unique<ScriptedPrompts>();
    prompts = scripted.get();
    editor->setPrompts(std::move(scripted));
    editor->resize(800, 400);
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor))
        qWarning("editor not exposed");
    return editor;
}

void TestEditor::drawing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    // Worked by hand on the top-left corner of the display.
    QTest::newRow("line, shallow") << "line 0,0 5,2 lit" << QStringList{}
                                   << QStringList{"##....", "..##..", "....##"};
    QTest::newRow("line, backwards") << "line 5,2 0,0 lit" << QStringList{}
                                     << QStringList{"##....", "..##..", "....##"};
    QTest::newRow("line, one point") << "line 3,1 3,1 lit" << QStringList{} << QStringList{"....", "...#"};
    QTest::newRow("line clears") << "line 0,1 3,1 unlit" << QStringList{"####", "####"}
                                 << QStringList{"####", "...."};
    QTest::newRow("line past the edge") << "line -2,0 1,0 lit" << QStringList{} << QStringList{"##"};
    QTest::newRow("rectangle outline")
        << "rect 3,2 0,0 outline" << QStringList{} << QStringList{"####", "#..#", "####"};
    QTest::newRow("rectangle filled") << "rect 1,0 2,1 filled" << QStringList{} << QStringList{".##", ".##"};
    QTest::newRow("fill stops at lit pixels")
        << "fill 1,1 lit" << QStringList{"#####", "#...#", "#####", "....."}
        << QStringList{"#####", "#####", "#####", "....."};
    QTest::newRow("fill of lit clears the joined ones")
        << "fill 0,0 unlit" << QStringList{"##.#", "#..#"} << QStringList{"...#", "...#"};
    QTest::newRow("fill not diagonal")
        << "fill 0,0 lit" << QStringList{".#", "#."} << QStringList{"##", "#."};
    QTest::newRow("invert an area") << "invert 0,0 2,1" << QStringList{"#.#"} << QStringList{".#.", "###"};
    QTest::newRow("paste keeps unlit pixels") << "paste 1,0" << QStringList{"####"} << QStringList{"##.#"};
}

void TestEditor::drawing()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    Frame frame = drawn(before);
    const QStringList words = operation.split(QLatin1Char(' '));
    const auto point = [&](int i) {
        const QStringList xy = words.at(i).split(QLatin1Char(','));
        return QPoint(xy.at(0).toInt(), xy.at(1).toInt());
    };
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
    QCOMPARE(frame, drawn(after));
}

void TestEditor::shiftWrapsRound()
{
    Frame frame;
    frame.setLit(121, 31, true);
    frame.setLit(0, 0, true);
    shiftFrame(frame, 1, 1);
    Frame expected;
    expected.setLit(0, 0, true);
    expected.setLit(1, 1, true);
    QCOMPARE(frame, expected);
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
    QVERIFY(QApplication::topLevelWidgets().count() > 0);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<FrameEditor *>(widget));
    QVERIFY(window.findChildren<FrameCanvas *>().isEmpty());

    // Ctrl+E builds it, on one blank frame while no .bin is loaded.
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    auto *editor = window.findChild<FrameEditor *>();
    QVERIFY(editor);
    QCOMPARE(editor->document()->count(), 1);
    QCOMPARE(shownFrame(editor), Frame());
    QVERIFY(editor->isVisible());
}

void TestEditor::openedOnTheLoadedFrames()
{
    const QString path = dir->filePath(QStringLiteral("three.bin"));
    QByteArray bytes;
    for (int i = 0; i < 3; ++i)
        bytes += numbered(i).toByteArray();
    QVERIFY(saveFileAtomically(path, bytes));
    OmbrixWindow window;
    window.show();
    QVERIFY(window.converter->loadBin(path));
    window.converter->nextClick();

    // The context menu of the picture on "Binaire" holds the entry.
    QAction *entry = nullptr;
    for (QAction *action : window.converter->PixmapBin->actions())
        if (action->text() == QStringLiteral("Modifier les trames…"))
            entry = action;
    QVERIFY(entry);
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
    stroke(editor->canvas(), {{50, 20}});
    QVERIFY(editor->document()->isModified());
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(window.converter->frameData.data()), bytes.size()),
             bytes);
    editor->document()->markSaved();
}

void TestEditor::animationFromPreparation()
{
    // Three pictures: all black, all white, then black over the left half only.
    GifWriter::Picture black = GifWriter::filledPicture(FrameGeometry::Width, FrameGeometry::Height, 0);
    GifWriter::Picture white = GifWriter::filledPicture(FrameGeometry::Width, FrameGeometry::Height, 1);
    GifWriter::Picture half = GifWriter::filledPicture(FrameGeometry::HalfWidth, FrameGeometry::Height, 0);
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
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<PreparationDialog *>(QApplication::activeModalWidget());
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
    const QByteArray lit(FrameGeometry::Bytes, char(0xFF));
    QCOMPARE(document->at(0).frame.toByteArray(), lit);
    QCOMPARE(document->at(1).frame.toByteArray(), QByteArray(FrameGeometry::Bytes, 0));
    // The left half is the first 244 bytes.
    QCOMPARE(document->at(2).frame.toByteArray(),
             QByteArray(FrameGeometry::HalfBytes, char(0xFF)) + QByteArray(FrameGeometry::HalfBytes, 0));
    QCOMPARE((QList<int>{document->at(0).delayMs, document->at(1).delayMs, document->at(2).delayMs}),
             (QList<int>{100, 200, 300}));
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

    // Files that cannot be read: a warning names them, no editor opens.
    const QString missingBin = dir->filePath(QStringLiteral("missing.bin"));
    const QString missingPng = dir->filePath(QStringLiteral("missing.png"));
    const QString shortBin = dir->filePath(QStringLiteral("short.bin"));
    QVERIFY(saveFileAtomically(shortBin, QByteArray(100, 0)));
    QVERIFY(!window.converter->editFile(missingBin));
    QVERIFY(!window.converter->editFile(missingPng));
    QVERIFY(!window.converter->editFile(shortBin));
    QCOMPARE(editors().size(), 2);
    QCOMPARE(seen->warningTexts(),
             (QStringList{missingBin + " : fichier introuvable ou illisible",
                          missingPng + "\nFichier Introuvable !",
                          shortBin + " : fichier de trames invalide (de 1 à 67 trames de 488 octets)"}));
}

void TestEditor::penStroke()
{
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Pen);
    // A stroke along row 5 from column 10 to 20 with a jump in between: the gap is drawn too.
    stroke(editor->canvas(), {{10, 5}, {11, 5}, {15, 5}, {20, 5}});
    // Row 5 is bit 5 of page 0; columns 10 to 20 are bytes 10 to 20.
    QByteArray expected(FrameGeometry::Bytes, 0);
    for (int x = 10; x <= 20; ++x)
        expected[x] = char(0x20);
    QCOMPARE(shownFrame(editor).toByteArray(), expected);
    QCOMPARE(editor->document()->undoStack()->count(), 1); // one stroke, one change

    // The converter's pixel tip: pixel (20, 5) is byte 20, bit 5, lit.
    const QPoint tipPoint = pointOf(editor->canvas(), {20, 5});
    QHelpEvent help(QEvent::ToolTip, tipPoint, editor->canvas()->mapToGlobal(tipPoint));
    QApplication::sendEvent(editor->canvas(), &help);
    QVERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().startsWith(QStringLiteral("x 20, y 5 : octet 20")),
             qPrintable(QToolTip::text()));
    QVERIFY(QToolTip::text().endsWith(QStringLiteral(", bit 5 — allumé")));
    QToolTip::hideText();

    // The right button clears, across the halves.
    stroke(editor->canvas(), {{15, 5}, {70, 5}}, Qt::RightButton);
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
    drawLine(expected, {0, 0}, {121, 31}, true);
    QCOMPARE(shownFrame(editor), expected);

    // A diagonal of 8 pixels: one bit of each of bytes 0 to 7, worked by hand.
    editor->tools()->clear();
    stroke(editor->canvas(), {{0, 0}, {7, 7}});
    QByteArray diagonal(FrameGeometry::Bytes, 0);
    for (int i = 0; i < 8; ++i)
        diagonal[i] = char(1 << i);
    QCOMPARE(shownFrame(editor).toByteArray(), diagonal);
}

void TestEditor::rectanglesAndFill()
{
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Rectangle);
    stroke(editor->canvas(), {{70, 20}, {60, 3}});
    chooseTool(editor, FrameTools::Tool::Fill);
    stroke(editor->canvas(), {{65, 10}});
    // An outline filled from inside is the filled rectangle.
    Frame expected;
    drawRectangle(expected, {60, 3}, {70, 20}, true, true);
    QCOMPARE(shownFrame(editor), expected);
    chooseTool(editor, FrameTools::Tool::FilledRectangle);
    stroke(editor->canvas(), {{61, 4}, {69, 19}}, Qt::RightButton);
    Frame outline;
    drawRectangle(outline, {60, 3}, {70, 20}, false, true);
    QCOMPARE(shownFrame(editor), outline);
}

void TestEditor::keyboardPixelCursor()
{
    FrameEditor *editor = openEditor();
    FrameCanvas *canvas = editor->canvas();
    canvas->setFocus();
    chooseTool(editor, FrameTools::Tool::Pen);
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier); // a page down
    QCOMPARE(canvas->cursorPixel(), QPoint(2, 8));
    QTest::keyClick(canvas, Qt::Key_Space);
    Frame expected;
    expected.setLit(2, 8, true);
    QCOMPARE(shownFrame(editor), expected);
    // Space again turns it back off; the cursor stops at the edges.
    QTest::keyClick(canvas, Qt::Key_Space);
    QCOMPARE(shownFrame(editor), Frame());
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(canvas, Qt::Key_Left);
    QCOMPARE(canvas->cursorPixel(), QPoint(0, 8));

    // The line from the keyboard: Space, arrows, Space.
    chooseTool(editor, FrameTools::Tool::Line);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Space);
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
}

void TestEditor::textLaidWhereClicked_data()
{
    QTest::addColumn<QString>("font"); // empty: the embedded font
    QTest::addColumn<int>("size");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("embedded font") << QString() << 0 << QPoint(30, 12);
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
    if (!font.isEmpty())
        arguments << "--font" << font << "--size" << QString::number(size);
    QProcess convert;
    convert.start(QStringLiteral(OMBRIX_CONVERT), arguments);
    QVERIFY(convert.waitForFinished(60000));
    QCOMPARE(convert.exitCode(), 0);
    const QByteArray expected = convert.readAllStandardOutput();
    QCOMPARE(expected.size(), FrameGeometry::Bytes);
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
    QCOMPARE(editor->canvas()->frame().toByteArray(), expected);
    QCOMPARE(shownFrame(editor), Frame());
    // The pointer gone, so is the text; back, it shows again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(editor->canvas(), &leave);
    QCOMPARE(editor->canvas()->frame(), Frame());
    mouse(editor->canvas(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QCOMPARE(editor->canvas()->frame().toByteArray(), expected);
    stroke(editor->canvas(), {at});
    QCOMPARE(shownFrame(editor).toByteArray(), expected);
}

void TestEditor::selectionMovedAndPasted()
{
    Frame square;
    drawRectangle(square, {0, 0}, {3, 3}, true, true);
    FrameEditor *editor = openEditor({{square, 0}});
    chooseTool(editor, FrameTools::Tool::Selection);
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
    stroke(editor->canvas(), {{100, 20}, {101, 21}});
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    drawRectangle(moved, {100, 20}, {103, 23}, true, true);
    QCOMPARE(shownFrame(editor), moved);
    // Ctrl+Right moves the selected pixels a column.
    QTest::keyClick(editor, Qt::Key_Right, Qt::ControlModifier);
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
    FrameEditor *editor = openEditor();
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
    QCOMPARE(editor->tools()->selection(), QRect(0, 0, FrameGeometry::Width, FrameGeometry::Height));

    // Text is no picture: nothing changes.
    QApplication::clipboard()->setText(QStringLiteral("Ombrix"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), expected);
    QCOMPARE(editor->document()->undoStack()->count(), 1);
}

void TestEditor::undoAndRedo()
{
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{1, 1}, {4, 1}});
    const Frame first = shownFrame(editor);
    stroke(editor->canvas(), {{1, 3}});
    const Frame second = shownFrame(editor);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), first);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownFrame(editor), Frame());
    QVERIFY(!editor->document()->isModified());
    QVERIFY(!editor->isWindowModified());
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
    QCOMPARE(document->current(), 2);
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{100, 30}});
    Frame b2 = b;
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
    emit strip->moveRequested(2, 0);
    QCOMPARE(frames(), (QList<Frame>{b2, b, c}));
    QCOMPARE(strip->count(), 3);
    QCOMPARE(editor->strip()->currentRow(), 0);

    // Every change undone, one at a time, back to the start.
    QUndoStack *stack = document->undoStack();
    while (stack->canUndo())
        stack->undo();
    QCOMPARE(frames(), (QList<Frame>{a, b, c}));
    while (stack->canRedo())
        stack->redo();
    QCOMPARE(frames(), (QList<Frame>{b2, b, c}));

    // The last frame is not deleted.
    FrameEditor *single = openEditor();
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
    QCOMPARE(editor->strip()->item(0)->text(), QStringLiteral("1 (40 ms)"));
    QVERIFY(document->isModified());
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(document->at(0).delayMs, 0);
    QCOMPARE(editor->strip()->item(0)->text(), QStringLiteral("1"));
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
    QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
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
    QVERIFY(prompts->replaceQuestions.isEmpty());
    QCOMPARE(readAll(path).size(), 3 * FrameGeometry::Bytes);

    // "Enregistrer sous" an existing file asks first, and "Non" writes nothing.
    const QString other = dir->filePath(QStringLiteral("other.bin"));
    QVERIFY(saveFileAtomically(other, "old"));
    prompts->saveNames << other;
    prompts->replaceAnswers << false;
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(prompts->replaceQuestions, QStringList{other});
    QCOMPARE(readAll(other), QByteArray("old"));
}

void TestEditor::failedSaveKeepsFileAndEdits()
{
    FrameEditor *editor = openEditor();
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{3, 3}});
    // A folder where the file would go: the write fails, nothing is put in its place.
    const QString folder = dir->filePath(QStringLiteral("folder.bin"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(!editor->saveTo(folder));
    QCOMPARE(prompts->warnings.size(), 1);
    QVERIFY(prompts->warnings.first().text.contains(QStringLiteral("Le fichier d'avant reste intact")));
    QVERIFY(QFileInfo(folder).isDir());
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
            seen << box->text();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == QStringLiteral("Oui"))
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
    QCOMPARE(seen, (QStringList{"file dialog: Binaire (*.bin)",
                                path + " existe déjà\nVoulez-vous le remplacer ?"}));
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
    QVERIFY(editor->saveTo(bin));
    const QString text = dir->filePath(QStringLiteral("frames.txt"));
    prompts->saveNames << text;

    // The export's questions answered in its own dialog.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QComboBox *>(QStringLiteral("exportLanguage"))->setCurrentIndex(language);
        dialog->findChild<QComboBox *>(QStringLiteral("exportPacking"))->setCurrentIndex(packing);
        dialog->findChild<QLineEdit *>(QStringLiteral("exportName"))->setText(QStringLiteral("logo"));
        dialog->accept();
    });
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);

    QProcess convert;
    convert.start(QStringLiteral(OMBRIX_CONVERT),
                  QStringList{"export", bin, "--all", "--name", "logo"} + options);
    QVERIFY(convert.waitForFinished(60000));
    QCOMPARE(convert.exitCode(), 0);
    QCOMPARE(readAll(text), convert.readAllStandardOutput());
}

void TestEditor::closingAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("cancel") << int(Prompts::UnsavedChanges::Cancel) << false << false;
    QTest::newRow("discard") << int(Prompts::UnsavedChanges::Discard) << true << false;
    QTest::newRow("save") << int(Prompts::UnsavedChanges::Save) << true << true;
}

void TestEditor::closingAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QPointer<FrameEditor> editor = openEditor();
    const QString path = dir->filePath(QStringLiteral("closing.bin"));
    // Unchanged, it closes without a question.
    {
        QPointer<FrameEditor> untouched = openEditor();
        QVERIFY(untouched->close());
        QVERIFY(prompts->unsavedQuestions.isEmpty());
    }
    prompts = qobject_cast<FrameEditor *>(editor.data()) ? prompts : nullptr;
    auto scripted = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *script = scripted.get();
    editor->setPrompts(std::move(scripted));
    script->unsavedAnswers << Prompts::UnsavedChanges(answer);
    script->saveNames << path;
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{5, 5}});
    QCOMPARE(editor->close(), closed);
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
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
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
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Annuler", "Enregistrer", "Ne pas enregistrer"}));
    QCOMPARE(escape, QStringLiteral("Annuler"));
    QCOMPARE(defaultButton, QStringLiteral("Enregistrer"));
    QVERIFY(editor->isVisible());
}

void TestEditor::closingTheWindowAsksTheEditors()
{
    // "Quitter" closes every window: the editor asks first, and "Annuler" keeps both.
    OmbrixWindow window;
    window.show();
    window.converter->editFramesClick();
    auto *editor = window.findChild<FrameEditor *>();
    auto scripted = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *script = scripted.get();
    editor->setPrompts(std::move(scripted));
    chooseTool(editor, FrameTools::Tool::Pen);
    stroke(editor->canvas(), {{5, 5}});
    script->unsavedAnswers << Prompts::UnsavedChanges::Cancel << Prompts::UnsavedChanges::Discard;
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(editor->isVisible());
    QVERIFY(window.close());
    QCOMPARE(script->unsavedQuestions.size(), 2);
}

void TestEditor::sharpAtEveryScale()
{
    // Drawn at the screen's own scale (1.5 when CTest runs this test a second time): each
    // display pixel a block of whole device pixels of one colour, away from the grid lines.
    Frame checker;
    for (int y = 0; y < FrameGeometry::Height; ++y)
        for (int x = 0; x < FrameGeometry::Width; ++x)
            checker.setLit(x, y, (x + y) % 2 == 0);
    FrameEditor *editor = openEditor({{checker, 0}});
    FrameCanvas *canvas = editor->canvas();
    editor->strip()->setFocus(); // the pixel cursor is drawn only while the canvas has the focus
    const QImage picture = canvas->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const int zoom = canvas->deviceZoom();
    QVERIFY(zoom >= 2);
    const QPoint corner = (canvas->displayArea().topLeft() * ratio).toPoint();
    for (int y = 0; y < FrameGeometry::Height; ++y)
        for (int x = 0; x < FrameGeometry::Width; ++x) {
            const QRgb expected = checker.isLit(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            // Every device pixel of the block but its first row and column, where lines may go.
            for (int dy = 1; dy < zoom; ++dy)
                for (int dx = 1; dx < zoom; ++dx) {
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

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
