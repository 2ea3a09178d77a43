// The frame editor on panels other than the window's own: a document's pixels saved where each
// controller's memory map puts them, a .bin opened by its size (or asked, or named on the command
// line), the canvas, tip and keys of the panel, a document brought to another panel, and the
// export written as ombrix-convert writes it. Every expected byte was worked by hand from the
// controller's datasheet: page p of a column8 panel holds rows 8p to 8p + 7, bit 0 on top.
#include "app/launcharguments.h"
#include "app/ombrixwindow.h"
#include "app/prompts.h"
#include "app/startup.h"
#include "editor/framecanvas.h"
#include "editor/frameeditor.h"
#include "editor/framestrip.h"
#include "editor/textoptions.h"
#include "form/pixeltip.h"
#include "frames/atomicsave.h"
#include "frames/maindialogimpl.h"
#include "scriptedprompts.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

PanelProfile panelNamed(const QString &name)
{
    return *findPanel(name).profile;
}

// The editor's pen turns the pixel under the keyboard's cursor over with Space; the cursor is
// brought there with an arrow, as a user brings it.
void lightWithKeyboard(FrameEditor *editor, QPoint pixel)
{
    const bool fromLeft = pixel.x() > 0;
    editor->canvas()->setCursorPixel(pixel + QPoint(fromLeft ? -1 : 1, 0));
    QTest::keyClick(editor->canvas(), fromLeft ? Qt::Key_Right : Qt::Key_Left);
    QTest::keyClick(editor->canvas(), Qt::Key_Space);
}

// A frame of the panel with the pixels lit.
PanelPixels litOn(const PanelProfile &panel, const QList<QPoint> &pixels)
{
    PanelPixels frame(panel);
    for (const QPoint pixel : pixels)
        frame.setLit(pixel.x(), pixel.y(), true);
    return frame;
}

QList<QPoint> litPixels(const PanelPixels &frame)
{
    QList<QPoint> lit;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.isLit(x, y))
                lit.append({x, y});
    return lit;
}

} // namespace

class TestEditorPanels : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyPixelOfEveryPanel();
    void pixelSavedWhereTheDatasheetSays_data();
    void pixelSavedWhereTheDatasheetSays();
    void openedByItsSize_data();
    void openedByItsSize();
    void insertedIntoThePanel();
    void panelNamedOnTheCommandLine_data();
    void panelNamedOnTheCommandLine();
    void pictureBroughtToThePanel();
    void unknownPanelStopsTheProgram();
    void newAsksForThePanel();
    void panelQuestionThroughTheRealDialog();
    void canvasKeysAndThumbnailsFollowThePanel();
    void windowGivesRoomForThePanel_data();
    void windowGivesRoomForThePanel();
    void gridMarksControllersAndPages_data();
    void gridMarksControllersAndPages();
    void textAndTipOnThePanel();
    void quarterTurnKeepsThePanelsSize();
    void convertedKeepingThePicture();
    void packedPastTheOffsetsIsRefused();
    void exportMatchesCommandLine_data();
    void exportMatchesCommandLine();

private:
    FrameEditor *openEditor(const PanelProfile &panel, const QList<EditedFrame> &frames = {});
    std::unique_ptr<QTemporaryDir> dir;
    ScriptedPrompts *prompts = nullptr;
};

void TestEditorPanels::init()
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    dir = std::make_unique<QTemporaryDir>();
}

void TestEditorPanels::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<FrameEditor *>(widget)) {
            editor->document()->markSaved();
            editor->close();
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    prompts = nullptr;
}

FrameEditor *TestEditorPanels::openEditor(const PanelProfile &panel, const QList<EditedFrame> &frames)
{
    auto *editor = new FrameEditor(panel, frames, QString(), Qt::white);
    auto scripted = std::make_unique<ScriptedPrompts>();
    prompts = scripted.get();
    editor->setPrompts(std::move(scripted));
    editor->resize(800, 400);
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor))
        qWarning("editor not exposed");
    return editor;
}

void TestEditorPanels::everyPixelOfEveryPanel()
{
    // The editor's frames work most panels' addresses out by themselves; they must agree with the
    // profile's general walk (checked against the datasheets in the panels' own tests) on every
    // pixel, and read back what they set.
    for (const PanelProfile &panel : builtinPanels())
        for (int y = 0; y < panel.height; ++y)
            for (int x = 0; x < panel.width; ++x) {
                PanelPixels frame(panel);
                frame.setLit(x, y, true);
                QByteArray expected(panel.frameBytes(), 0);
                const PixelAddress address = pixelAddress(panel, x, y);
                expected[address.byte] = char(address.mask);
                if (frame.bytes() != expected || !frame.isLit(x, y))
                    QFAIL(qPrintable(QStringLiteral("%1 (%2, %3)").arg(panel.name).arg(x).arg(y)));
            }
}

void TestEditorPanels::pixelSavedWhereTheDatasheetSays_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("bit");
    QTest::addColumn<QString>("pointer");

    // SSD1306: 8 pages of 128 columns, page by page: byte 128 p + x.
    QTest::newRow("ssd1306, last pixel") << "ssd1306-128x64" << QPoint(127, 63) << 1024 << 1023 << 7
                                         << "x 127, y 63 — contrôleur 0, page 7, colonne 127 — octet 1023 "
                                            "= 0x80, bit 7 : allumé";
    // KS0108: two chips of 64 columns, each its 8 pages of 64 bytes: chip 1 (CS2) starts at 512.
    QTest::newRow("ks0108, first pixel of the second chip")
        << "ks0108-128x64" << QPoint(64, 0) << 1024 << 512 << 0
        << "x 64, y 0 — contrôleur 1, page 0, colonne 0 — octet 512 = 0x01, bit 0 : allumé";
    QTest::newRow("ks0108, last pixel of the first chip")
        << "ks0108-128x64" << QPoint(63, 63) << 1024 << 511 << 7
        << "x 63, y 63 — contrôleur 0, page 7, colonne 63 — octet 511 = 0x80, bit 7 : allumé";
    // Three chips: the third starts at 1024, its page 1 at 1024 + 64.
    QTest::newRow("ks0108 192, third chip, second page")
        << "ks0108-192x64" << QPoint(128, 8) << 1536 << 1088 << 0
        << "x 128, y 8 — contrôleur 2, page 1, colonne 0 — octet 1088 = 0x01, bit 0 : allumé";
    // PCD8544 with V = 0: 6 banks of 84 bytes.
    QTest::newRow("pcd8544, last pixel") << "pcd8544-84x48" << QPoint(83, 47) << 504 << 503 << 7
                                         << "x 83, y 47 — contrôleur 0, page 5, colonne 83 — octet 503 = "
                                            "0x80, bit 7 : allumé";
    QTest::newRow("pcd8544, second bank") << "nokia5110" << QPoint(0, 8) << 504 << 84 << 0
                                          << "x 0, y 8 — contrôleur 0, page 1, colonne 0 — octet 84 = 0x01, "
                                             "bit 0 : allumé";
    // The window's panel page by page: page 0 of chip 0 (61 bytes), then page 0 of chip 1.
    QTest::newRow("sed1520 by page, right half")
        << "sed1520-122x32-bypage" << QPoint(61, 0) << 488 << 61 << 0
        << "x 61, y 0 — contrôleur 1, page 0, colonne 0 — octet 61 = "
           "0x01, bit 0 : allumé";
    // ST7567, one controller of 122 columns: page 1 starts at 122.
    QTest::newRow("st7567 122, second page") << "st7567-122x32" << QPoint(61, 9) << 488 << 183 << 1
                                             << "x 61, y 9 — contrôleur 0, page 1, colonne 61 — octet 183 = "
                                                "0x02, bit 1 : allumé";
    QTest::newRow("uc1608, second page") << "uc1608-240x64" << QPoint(239, 9) << 1920 << 479 << 1
                                         << "x 239, y 9 — contrôleur 0, page 1, colonne 239 — octet 479 = "
                                            "0x02, bit 1 : allumé";
    // A panel of rows described on the command line: 16 x 8, a byte is 8 pixels of a row, two a
    // row; (9, 2) is row 2's second byte, its second pixel from the left in bit 1 (bit 6 when bit
    // 7 holds the leftmost).
    QTest::newRow("rows, bit 0 on the left") << "16x8,unit=row8" << QPoint(9, 2) << 16 << 5 << 1
                                             << "x 9, y 2 — contrôleur 0, ligne 2, colonne 1 — octet 5 = "
                                                "0x02, bit 1 : allumé";
    QTest::newRow("rows, bit 7 on the left") << "16x8,unit=row8,top-bit=7" << QPoint(9, 2) << 16 << 5 << 6
                                             << "x 9, y 2 — contrôleur 0, ligne 2, colonne 1 — octet 5 = "
                                                "0x40, bit 6 : allumé";
    // The window's own panel: the right half starts at 244, and the words are the window's.
    QTest::newRow("sed1520, the window's own") << "sed1520-122x32" << QPoint(61, 0) << 488 << 244 << 0
                                               << "x 61, y 0 — octet 244 = 0x01, bit 0 : allumé";
}

void TestEditorPanels::pixelSavedWhereTheDatasheetSays()
{
    QFETCH(QString, panel);
    QFETCH(QPoint, pixel);
    QFETCH(int, fileSize);
    QFETCH(int, byte);
    QFETCH(int, bit);
    QFETCH(QString, pointer);
    FrameEditor *editor = openEditor(panelNamed(panel));
    lightWithKeyboard(editor, pixel);
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("editorPointer"))->text(), pointer);
    const QString bin = dir->filePath(QStringLiteral("drawn.bin"));
    QVERIFY(editor->saveTo(bin));
    QByteArray expected(fileSize, 0);
    expected[byte] = char(1 << bit);
    QCOMPARE(readAll(bin), expected);
}

void TestEditorPanels::openedByItsSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("answers"); // the panel chosen in the list, -1 to cancel
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("panel"); // empty: no editor
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("warning");

    // 488 is a frame of three 122 x 32 layouts: the window's own opens at once.
    QTest::newRow("488: the window's panel at once")
        << 488 << QList<int>{} << 0 << "sed1520-122x32" << 1 << "";
    QTest::newRow("three of the window's frames")
        << 3 * 488 << QList<int>{} << 0 << "sed1520-122x32" << 3 << "";
    QTest::newRow("504: only the PCD8544") << 504 << QList<int>{} << 0 << "pcd8544-84x48" << 1 << "";
    QTest::newRow("1920: only the UC1608") << 1920 << QList<int>{} << 0 << "uc1608-240x64" << 1 << "";
    // 1024 bytes: a frame of seven 128 x 64 panels or two of the SSD1306 128 x 32 (second in the
    // list); the KS0108 is the eighth.
    QTest::newRow("1024: asked, the KS0108 chosen")
        << 1024 << QList<int>{7} << 1 << "ks0108-128x64" << 1 << "";
    QTest::newRow("1024: asked, the first offered")
        << 1024 << QList<int>{} << 1 << "ssd1306-128x64" << 1 << "";
    QTest::newRow("1024: asked, cancelled") << 1024 << QList<int>{-1} << 1 << "" << 0 << "";
    // 31232 bytes: 64 of the window's frames or 61 of the SSD1306 128 x 32's.
    QTest::newRow("31232: the window's frames or another's")
        << 31232 << QList<int>{3} << 1 << "ssd1306-128x32" << 61 << "";
    QTest::newRow("100: no panel's frames")
        << 100 << QList<int>{} << 0 << "" << 0
        << "fichier de trames invalide (de 1 à 67 trames de 488 octets)\n"
           "100 octets ne font un nombre entier de trames d'aucun afficheur "
           "connu (ombrix-convert panels les liste ; ombrix --edit FICHIER "
           "--panel NOM en nomme un)";
}

void TestEditorPanels::openedByItsSize()
{
    QFETCH(int, size);
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    QFETCH(QString, panel);
    QFETCH(int, frames);
    QFETCH(QString, warning);
    OmbrixWindow window;
    window.show();
    ScriptedPrompts *seen = installScriptedPrompts(*window.converter);
    seen->itemAnswers = answers;
    const QString bin = dir->filePath(QStringLiteral("frames.bin"));
    QByteArray bytes(size, 0);
    bytes[0] = 1; // pixel (0, 0) on every one of these panels
    QVERIFY(saveFileAtomically(bin, bytes));

    QCOMPARE(window.converter->editFile(bin), !panel.isEmpty());
    QCOMPARE(seen->itemQuestions.size(), questions);
    if (questions > 0) {
        // Every panel the size fits, each with its size and frame bytes, the first chosen at first.
        const ScriptedPrompts::Choice &asked = seen->itemQuestions.first();
        QCOMPARE(asked.current, 0);
        QCOMPARE(asked.title, QStringLiteral("Ouvrir frames.bin"));
        QVERIFY(asked.label.contains(QString::number(size)));
        for (const QString &name : panelsFitting(size))
            QVERIFY2(std::any_of(asked.items.cbegin(), asked.items.cend(),
                                 [&](const QString &item) { return item.startsWith(name + " — "); }),
                     qPrintable(name));
        QCOMPARE(asked.items.size(), panelsFitting(size).size());
    }
    const QList<FrameEditor *> editors = window.findChildren<FrameEditor *>();
    QCOMPARE(seen->warningTexts(), warning.isEmpty() ? QStringList() : QStringList{bin + " : " + warning});
    if (panel.isEmpty()) {
        QVERIFY(editors.isEmpty());
        return;
    }
    QCOMPARE(editors.size(), 1);
    const FrameDocument *document = editors.first()->document();
    QCOMPARE(document->panel().name, panel);
    QCOMPARE(document->count(), frames);
    QCOMPARE(litPixels(document->at(0).frame), QList<QPoint>{QPoint(0, 0)});
    QCOMPARE(document->fileName(), bin);
}

void TestEditorPanels::insertedIntoThePanel()
{
    // Into a PCD8544 document: a file of its frames as they are, asking nobody; one of the
    // window's frames (488 bytes) read as such and brought to 84 x 48, pixel (100, 0) lost; 1024
    // bytes asked, then brought to it too.
    const PanelProfile pcd8544 = panelNamed("pcd8544-84x48");
    // Frames of another layout given at the start are brought to the panel as well.
    FrameEditor *editor = openEditor(pcd8544, {{litOn(defaultPanel(), {{0, 0}, {100, 0}}), 0}});
    QCOMPARE(editor->document()->at(0).frame.bytes().size(), 504);
    QCOMPARE(litPixels(editor->document()->at(0).frame), QList<QPoint>{QPoint(0, 0)});
    const QString own = dir->filePath(QStringLiteral("own.bin"));
    QVERIFY(saveFileAtomically(own, litOn(pcd8544, {{83, 47}}).bytes() + litOn(pcd8544, {{1, 1}}).bytes()));
    QVERIFY(editor->insertFile(own));
    QCOMPARE(editor->document()->count(), 3);
    QCOMPARE(litPixels(editor->document()->at(1).frame), QList<QPoint>{QPoint(83, 47)});
    QVERIFY(prompts->itemQuestions.isEmpty());

    const QString window = dir->filePath(QStringLiteral("window.bin"));
    QVERIFY(saveFileAtomically(window, litOn(defaultPanel(), {{0, 0}, {100, 0}}).bytes()));
    QVERIFY(editor->insertFile(window));
    QCOMPARE(editor->document()->count(), 4);
    QCOMPARE(litPixels(editor->document()->at(2).frame), QList<QPoint>{QPoint(0, 0)});
    QCOMPARE(editor->document()->at(2).frame.bytes().size(), 504);
    QVERIFY(prompts->itemQuestions.isEmpty());

    const QString other = dir->filePath(QStringLiteral("other.bin"));
    QVERIFY(saveFileAtomically(other, litOn(panelNamed("ks0108-128x64"), {{64, 0}, {2, 3}}).bytes()));
    prompts->itemAnswers = {7}; // the KS0108
    QVERIFY(editor->insertFile(other));
    QCOMPARE(prompts->itemQuestions.size(), 1);
    QCOMPARE(litPixels(editor->document()->at(3).frame), (QList<QPoint>{{64, 0}, {2, 3}}));
    QCOMPARE(editor->document()->panel().name, QStringLiteral("pcd8544-84x48"));
}

void TestEditorPanels::panelNamedOnTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("error");

    QTest::newRow("a name") << QStringList{"--edit", "a.bin", "--panel", "ks0108-128x64"} << "ks0108-128x64"
                            << "";
    QTest::newRow("an alias, before --edit")
        << QStringList{"--panel", "nokia5110", "--edit", "a.bin"} << "pcd8544-84x48"
        << "";
    QTest::newRow("unknown") << QStringList{"--edit", "a.bin", "--panel", "ssd9999"} << ""
                             << "--panel : afficheur « ssd9999 » inconnu (ombrix-convert panels les liste ; "
                                "ou LARGEURxHAUTEUR)";
    QTest::newRow("no name") << QStringList{"--edit", "a.bin", "--panel"} << ""
                             << "--panel attend un nom d'afficheur, une seule fois";
    QTest::newRow("twice") << QStringList{"--edit",         "a.bin",   "--panel",
                                          "ssd1306-128x64", "--panel", "ks0108-128x64"}
                           << ""
                           << "--panel attend un nom d'afficheur, une seule fois";
    QTest::newRow("without --edit") << QStringList{"--panel", "ssd1306-128x64", "a.bin"} << ""
                                    << "--panel nomme l'afficheur du fichier de --edit";
}

void TestEditorPanels::panelNamedOnTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, panel);
    QFETCH(QString, error);
    const LaunchArguments launch = splitLaunchArguments(arguments);
    QCOMPARE(launch.error, error);
    if (!error.isEmpty())
        return;
    QCOMPARE(launch.panel->name, panel);

    // The frames of the file are read as the panel's, whatever else its size fits: 1024 bytes
    // asked of nobody. The window opens it as start-up does.
    OmbrixWindow window;
    ScriptedPrompts *seen = installScriptedPrompts(*window.converter);
    const QString bin = dir->filePath(QStringLiteral("a.bin"));
    const int frameBytes = launch.panel->frameBytes();
    QVERIFY(saveFileAtomically(bin, QByteArray(2 * frameBytes, char(0xFF))));
    LaunchArguments opened = launch;
    opened.edited = bin;
    openLaunchedFilesOnceShown(window, opened);
    QTRY_VERIFY(window.findChild<FrameEditor *>());
    QVERIFY(seen->itemQuestions.isEmpty());
    const FrameDocument *document = window.findChild<FrameEditor *>()->document();
    QCOMPARE(document->panel().name, panel);
    QCOMPARE(document->count(), 2);

    // A .bin not made yet: a new animation of that panel, one blank frame.
    const QString fresh = dir->filePath(QStringLiteral("new.bin"));
    QVERIFY(window.converter->editFile(fresh, launch.panel));
    const FrameEditor *made = window.findChildren<FrameEditor *>().last();
    QCOMPARE(made->document()->fileName(), fresh);
    QCOMPARE(made->document()->panel().name, panel);
    QCOMPARE(made->document()->at(0).frame.bytes(), QByteArray(frameBytes, 0));

    // A file of another size for that panel: said, nothing opened.
    const QString odd = dir->filePath(QStringLiteral("odd.bin"));
    QVERIFY(saveFileAtomically(odd, QByteArray(frameBytes + 1, 0)));
    QVERIFY(!window.converter->editFile(odd, launch.panel));
    QCOMPARE(
        seen->warningTexts(),
        QStringList{QStringLiteral("%1 : fichier de trames invalide pour l'afficheur %2 (de 1 à 67 trames de "
                                   "%3 octets) : %4 octets")
                        .arg(odd, panel)
                        .arg(frameBytes)
                        .arg(frameBytes + 1)});
}

void TestEditorPanels::pictureBroughtToThePanel()
{
    // A picture of the panel's size opened for it (--edit dot.png --panel ssd1306-128x64): the
    // preparation dialog's choices bring it to 128 x 64, the dot where it is.
    QImage picture(128, 64, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(100, 50, qRgb(0, 0, 0));
    const QString png = dir->filePath(QStringLiteral("dot.png"));
    QVERIFY(picture.save(png));
    OmbrixWindow window;
    window.show();
    ScriptedPrompts *seen = installScriptedPrompts(*window.converter);
    QTimer::singleShot(0, this, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    QVERIFY2(window.converter->editFile(png, panelNamed("ssd1306-128x64")),
             qPrintable(seen->warningTexts().join("|")));
    const FrameDocument *document = window.findChild<FrameEditor *>()->document();
    QCOMPARE(document->panel().name, QStringLiteral("ssd1306-128x64"));
    QCOMPARE(litPixels(document->at(0).frame), QList<QPoint>{QPoint(100, 50)});
    QVERIFY(document->fileName().isEmpty());
}

void TestEditorPanels::unknownPanelStopsTheProgram()
{
    // The program itself: the message on the error output and a failure status, no window.
    QProcess ombrix;
    ombrix.setProcessChannelMode(QProcess::SeparateChannels);
    ombrix.start(QStringLiteral(OMBRIX_APP), {"--edit", dir->filePath("a.bin"), "--panel", "ssd9999"});
    QVERIFY(ombrix.waitForFinished(30000));
    QVERIFY(ombrix.exitCode() != 0);
    QCOMPARE(
        QString::fromUtf8(ombrix.readAllStandardError()).trimmed().split(QLatin1Char('\n')).last(),
        QStringLiteral("ombrix: --panel : afficheur « ssd9999 » inconnu (ombrix-convert panels les liste ; "
                       "ou LARGEURxHAUTEUR)"));
}

void TestEditorPanels::newAsksForThePanel()
{
    FrameEditor *editor = openEditor(panelNamed("pcd8544-84x48"));
    const auto others = [editor] {
        QList<FrameEditor *> found;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *other = qobject_cast<FrameEditor *>(widget); other && other != editor)
                found.append(other);
        return found;
    };
    QApplication::setActiveWindow(editor);

    // Cancelled: nothing opens.
    prompts->itemAnswers = {-1};
    QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(others().size(), 0);
    // Every built-in panel offered, this editor's own chosen to begin with.
    const ScriptedPrompts::Choice asked = prompts->itemQuestions.first();
    QCOMPARE(asked.title, QStringLiteral("Nouveau"));
    QCOMPARE(asked.label, QStringLiteral("&Afficheur des nouvelles trames :"));
    QCOMPARE(asked.items.size(), builtinPanels().size());
    QCOMPARE(
        asked.items.at(asked.current),
        QStringLiteral("pcd8544-84x48 — 84 x 48, 504 octets par trame : LCD PCD8544 (Nokia 5110), 6 bancs x "
                       "84 colonnes, adressage horizontal (V = 0)"));

    // The KS0108 of 192 columns (the thirteenth): one blank frame of 1536 bytes.
    prompts->itemAnswers = {12};
    QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(others().size(), 1);
    const FrameDocument *fresh = others().first()->document();
    QCOMPARE(fresh->panel().name, QStringLiteral("ks0108-192x64"));
    QCOMPARE(fresh->count(), 1);
    QCOMPARE(fresh->at(0).frame.bytes(), QByteArray(1536, 0));
    QVERIFY(others().first()->windowTitle().contains(QStringLiteral("(ks0108-192x64)")));
}

void TestEditorPanels::panelQuestionThroughTheRealDialog()
{
    // The real list: its label names it for the keyboard (Alt+A), the arrows choose, Enter takes;
    // Escape gives nothing.
    QtPrompts real;
    QString label, buddy, focused;
    int rows = 0;
    bool wholeLines = false;
    int buttons = 0;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *list = dialog ? dialog->findChild<QListWidget *>(QStringLiteral("chooseItemList")) : nullptr;
        if (!list) {
            if (dialog)
                dialog->reject();
            return;
        }
        focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        const QLabel *caption = dialog->findChild<QLabel *>();
        label = caption->text();
        buddy = caption->buddy() ? caption->buddy()->objectName() : QString();
        rows = list->count();
        const auto *box = dialog->findChild<QDialogButtonBox *>();
        buttons = box ? int(box->standardButtons()) : 0;
        // Every line whole, without scrolling across or down.
        wholeLines = list->viewport()->width() >= list->sizeHintForColumn(0) &&
                     list->viewport()->height() >= rows * list->sizeHintForRow(0);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    });
    const QString longLine = QStringLiteral("ks0108-192x64 — 192 x 64, 1536 octets par trame : LCD KS0108, 3 "
                                            "contrôleurs de 64 colonnes, contrôleur par contrôleur");
    QStringList lines{"a", longLine, "c"};
    for (int i = 0; i < 12; ++i)
        lines << QString::number(i);
    QCOMPARE(real.chooseItem(nullptr, "Nouveau", "&Afficheur :", lines, 1), 2);
    QVERIFY(wholeLines);
    QCOMPARE(buttons, int(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    QCOMPARE(focused, QStringLiteral("chooseItemList"));
    QCOMPARE(label, QStringLiteral("&Afficheur :"));
    QCOMPARE(buddy, QStringLiteral("chooseItemList"));
    QCOMPARE(rows, 15);

    QTimer::singleShot(0, this, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    QCOMPARE(real.chooseItem(nullptr, "Nouveau", "&Afficheur :", {"a", "b"}, 0), -1);
}

void TestEditorPanels::canvasKeysAndThumbnailsFollowThePanel()
{
    FrameEditor *editor = openEditor(panelNamed("pcd8544-84x48"));
    FrameCanvas *canvas = editor->canvas();
    canvas->setFocus();
    // The cursor stops at the panel's last column and row; Shift moves a band (8 rows).
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(canvas, Qt::Key_Right);
    QCOMPARE(canvas->cursorPixel(), QPoint(83, 0));
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(canvas->cursorPixel(), QPoint(83, 8));
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(canvas->cursorPixel(), QPoint(83, 47));
    // The last pixel, lit, comes round to the first once shifted right and down.
    QTest::keyClick(canvas, Qt::Key_Space);
    editor->tools()->shift(1, 1);
    QCOMPARE(litPixels(editor->document()->at(0).frame), QList<QPoint>{QPoint(0, 0)});
    // Everything selected is the whole panel; the thumbnails are the panel's size and a border.
    editor->tools()->selectAll();
    QCOMPARE(editor->tools()->selection(), QRect(0, 0, 84, 48));
    QCOMPARE(editor->strip()->iconSize(), QSize(86, 50));
    // The pixel under the pointer, lit only where the canvas draws it.
    QCOMPARE(canvas->pixelAt(canvas->displayArea().bottomRight() - QPointF(0.5, 0.5)), QPoint(83, 47));
    QCOMPARE(canvas->pixelAt(canvas->displayArea().bottomRight() + QPointF(1, 1)), std::nullopt);
}

void TestEditorPanels::windowGivesRoomForThePanel_data()
{
    // The window's own panel opens at 900 x 480; each column more than its 122 gets 5 screen
    // pixels (4 of canvas and 1 of thumbnail), each row more than its 32 gets 4; a smaller side
    // keeps the window's own size.
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QSize>("size");
    QTest::newRow("the window's own") << "sed1520-122x32" << QSize(900, 480);
    QTest::newRow("128 x 64") << "ssd1306-128x64" << QSize(930, 608);
    QTest::newRow("narrower, taller") << "pcd8544-84x48" << QSize(900, 544);
    QTest::newRow("192 x 64") << "ks0108-192x64" << QSize(1250, 608);
    QTest::newRow("240 x 64") << "uc1608-240x64" << QSize(1490, 608);
}

void TestEditorPanels::windowGivesRoomForThePanel()
{
    QFETCH(QString, panel);
    QFETCH(QSize, size);
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    if (room.width() < 1600 || room.height() < 700)
        QSKIP("needs a screen of at least 1600 x 700 (tst_editorpanels_large_screen gives one)");
    FrameEditor editor(panelNamed(panel), {}, QString(), Qt::white);
    QCOMPARE(editor.size(), size);
}

void TestEditorPanels::gridMarksControllersAndPages_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<bool>("blueLeft"); // a controller's (or a row panel's byte's) first column
    QTest::addColumn<bool>("blueTop");  // a page's first row

    QTest::newRow("ks0108, second chip's first column") << "ks0108-128x64" << QPoint(64, 3) << true << false;
    QTest::newRow("ks0108, within a chip") << "ks0108-128x64" << QPoint(32, 3) << false << false;
    QTest::newRow("ks0108, a page's top") << "ks0108-128x64" << QPoint(10, 8) << false << true;
    QTest::newRow("pcd8544, one controller: no line at its middle")
        << "pcd8544-84x48" << QPoint(42, 3) << false << false;
    QTest::newRow("pcd8544, the sixth bank's top") << "pcd8544-84x48" << QPoint(42, 40) << false << true;
    QTest::newRow("ks0108 192, third chip") << "ks0108-192x64" << QPoint(128, 3) << true << false;
    QTest::newRow("rows: a byte's first column, no pages")
        << "32x16,unit=row8" << QPoint(8, 8) << true << false;
}

void TestEditorPanels::gridMarksControllersAndPages()
{
    // Unlit pixels are white; the grid's lines between pixels are grey (red = green = blue), the
    // panel's parts blue. Drawn at 8 screen pixels a pixel, the line is a block's first column (or
    // row).
    QFETCH(QString, panel);
    QFETCH(QPoint, pixel);
    QFETCH(bool, blueLeft);
    QFETCH(bool, blueTop);
    FrameEditor *editor = openEditor(panelNamed(panel));
    FrameCanvas *canvas = editor->canvas();
    canvas->setZoom(8);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QImage shot = canvas->grab().toImage();
    const QPointF corner = canvas->displayArea().topLeft() * shot.devicePixelRatio();
    const QPoint block = corner.toPoint() + 8 * pixel;
    const auto blue = [&](QPoint at) {
        const QRgb colour = shot.pixel(at);
        return qBlue(colour) > qRed(colour) + 40;
    };
    QCOMPARE(blue(block + QPoint(0, 4)), blueLeft);
    QCOMPARE(blue(block + QPoint(4, 0)), blueTop);
    QCOMPARE(shot.pixel(block + QPoint(4, 4)) & 0xFFFFFF, 0xFFFFFFu);
}

void TestEditorPanels::textAndTipOnThePanel()
{
    // The text tool lays its text as ombrix-convert's text command lays it on the same panel, cut
    // at the panel's own edges: in the SSD1306's last page, past its column 127.
    const QString text = QStringLiteral("Ombrix");
    QProcess convert;
    convert.start(QStringLiteral(OMBRIX_CONVERT),
                  {"text", text, "-x", "100", "-y", "57", "--clip", "--panel", "ssd1306-128x64", "-o", "-"});
    QVERIFY(convert.waitForFinished(60000));
    QCOMPARE(convert.exitCode(), 0);
    const QByteArray expected = convert.readAllStandardOutput();
    QCOMPARE(expected.size(), 1024);
    QVERIFY(expected != QByteArray(1024, 0));

    FrameEditor *editor = openEditor(panelNamed("ssd1306-128x64"));
    editor->findChild<QAction *>(QStringLiteral("tool%1").arg(int(FrameTools::Tool::Text)))->trigger();
    editor->findChild<TextOptions *>()->textEdit()->setText(text);
    lightWithKeyboard(editor, {100, 57});
    QCOMPARE(editor->document()->at(0).frame.bytes(), expected);

    // The tip over the canvas names the byte in the panel's words.
    const PixelTip *tip = editor->canvas()->findChild<PixelTip *>();
    QVERIFY(tip);
    const QRectF area = editor->canvas()->displayArea();
    const QPoint over =
        (area.topLeft() + QPointF((127 + 0.5) * area.width() / 128, (63 + 0.5) * area.height() / 64))
            .toPoint();
    QCOMPARE(tip->tipAt(over),
             QStringLiteral("x 127, y 63 : octet 1023 (contrôleur 0, page 7, colonne 127), bit 7 — %1")
                 .arg(editor->document()->at(0).frame.isLit(127, 63) ? "allumé" : "éteint"));
}

void TestEditorPanels::quarterTurnKeepsThePanelsSize()
{
    // 84 x 48 turned clockwise about its centre is 48 x 84 from (18, -18): pixel (x, y) goes to
    // (18 + 47 - y, -18 + x). (30, 47) lands on (18, 12); (0, 0) on (65, -18), off the panel, and
    // floats there until put down; turned back first, it comes back.
    const PanelProfile pcd8544 = panelNamed("pcd8544-84x48");
    FrameEditor *editor = openEditor(pcd8544, {{litOn(pcd8544, {{0, 0}, {30, 47}}), 0}});
    editor->tools()->rotate(true);
    QCOMPARE(litPixels(editor->canvas()->frame()), QList<QPoint>{QPoint(18, 12)});
    QCOMPARE(editor->tools()->selection(), QRect(18, -18, 48, 84));
    editor->tools()->rotate(false);
    QCOMPARE(litPixels(editor->document()->at(0).frame), (QList<QPoint>{{0, 0}, {30, 47}}));
    editor->tools()->rotate(true);
    editor->tools()->clearSelection();
    QCOMPARE(litPixels(editor->document()->at(0).frame), QList<QPoint>{QPoint(18, 12)});
    QCOMPARE(editor->document()->at(0).frame.bytes().size(), 504);
}

void TestEditorPanels::convertedKeepingThePicture()
{
    const PanelProfile ssd1306 = panelNamed("ssd1306-128x64");
    FrameEditor *editor = openEditor(ssd1306, {{litOn(ssd1306, {{0, 0}, {83, 47}, {84, 10}, {127, 63}}), 120},
                                               {litOn(ssd1306, {{5, 50}}), 0}});
    QUndoStack *undo = editor->document()->undoStack();
    editor->canvas()->setCursorPixel({100, 50});
    editor->convertTo(panelNamed("pcd8544-84x48"));
    // The keyboard's cursor stays on the smaller panel.
    QCOMPARE(editor->canvas()->cursorPixel(), QPoint(83, 47));
    const FrameDocument *document = editor->document();
    // The pixels within 84 x 48 kept where they were, the others gone; delays kept.
    QCOMPARE(document->panel().name, QStringLiteral("pcd8544-84x48"));
    QCOMPARE(document->count(), 2);
    QCOMPARE(litPixels(document->at(0).frame), (QList<QPoint>{{0, 0}, {83, 47}}));
    QCOMPARE(litPixels(document->at(1).frame), QList<QPoint>{});
    QCOMPARE(document->at(0).delayMs, 120);
    // PCD8544: (83, 47) is byte 5 x 84 + 83 = 503, bit 7.
    QCOMPARE(document->at(0).frame.bytes().size(), 504);
    QCOMPARE(quint8(document->at(0).frame.bytes().at(503)), quint8(0x80));
    QCOMPARE(editor->canvas()->frame().width(), 84);
    QVERIFY(document->isModified());

    // One step undoes it whole, the pixels the smaller panel lost included.
    QCOMPARE(undo->count(), 1);
    undo->undo();
    QCOMPARE(document->panel().name, QStringLiteral("ssd1306-128x64"));
    QCOMPARE(litPixels(document->at(0).frame), (QList<QPoint>{{0, 0}, {84, 10}, {83, 47}, {127, 63}}));
    QCOMPARE(litPixels(document->at(1).frame), QList<QPoint>{QPoint(5, 50)});
    QCOMPARE(editor->canvas()->frame().width(), 128);
    QVERIFY(!document->isModified());

    // To a larger panel through the menu's question, which offers the panel of the document
    // first: what it adds is unlit.
    undo->redo();
    // The UC1608, eleventh in the list.
    prompts->itemAnswers = {10};
    for (QAction *action : editor->findChildren<QAction *>())
        if (action->text() == QStringLiteral("&Convertir vers un autre écran…"))
            action->trigger();
    QCOMPARE(prompts->itemQuestions.size(), 1);
    QCOMPARE(
        prompts->itemQuestions.first().items.at(prompts->itemQuestions.first().current),
        QStringLiteral("pcd8544-84x48 — 84 x 48, 504 octets par trame : LCD PCD8544 (Nokia 5110), 6 bancs x "
                       "84 colonnes, adressage horizontal (V = 0)"));
    QCOMPARE(document->panel().name, QStringLiteral("uc1608-240x64"));
    QCOMPARE(litPixels(document->at(0).frame), (QList<QPoint>{{0, 0}, {83, 47}}));
    QCOMPARE(editor->strip()->iconSize(), QSize(242, 66));
    const QString bin = dir->filePath(QStringLiteral("wide.bin"));
    QVERIFY(editor->saveTo(bin));
    QCOMPARE(readAll(bin).size(), 2 * 1920);
}

void TestEditorPanels::packedPastTheOffsetsIsRefused()
{
    // 67 frames of noise on the 240 x 64 panel: 128 KiB that runs cannot pack within 64 KiB. The
    // export says so and writes nothing, as ombrix-convert refuses it.
    const PanelProfile uc1608 = panelNamed("uc1608-240x64");
    QList<EditedFrame> frames;
    quint32 noise = 12345;
    for (int i = 0; i < 67; ++i) {
        QByteArray bytes(uc1608.frameBytes(), 0);
        for (char &byte : bytes) {
            noise = noise * 1103515245u + 12345u;
            byte = char(noise >> 24);
        }
        frames.append({PanelPixels(uc1608, bytes), 0});
    }
    FrameEditor *editor = openEditor(uc1608, frames);
    FramesExport request;
    request.preset = ExportPreset::C;
    request.packing = PackingMode::Runs;
    const QString text = dir->filePath(QStringLiteral("noise.c"));
    QVERIFY(!editor->exportTo(text, request, false));
    QVERIFY(!QFileInfo::exists(text));
    QCOMPARE(prompts->warnings.size(), 1);
    QVERIFY2(prompts->warnings.first().text.startsWith(
                 text + " n'a pas été exporté : la table compressée prendrait "),
             qPrintable(prompts->warnings.first().text));
}

void TestEditorPanels::exportMatchesCommandLine_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("packing");
    QTest::addColumn<QStringList>("options");

    // The language as the export dialog lists it: assembler, C, BASIC.
    QTest::newRow("ks0108, C") << "ks0108-128x64" << 1 << 0 << QStringList{};
    QTest::newRow("pcd8544, assembler") << "pcd8544-84x48" << 0 << 0 << QStringList{"--preset", "asm"};
    QTest::newRow("sh1106, BASIC") << "sh1106-128x64" << 2 << 0 << QStringList{"--preset", "basic"};
    QTest::newRow("ssd1306, C packed in runs") << "ssd1306-128x64" << 1 << 1 << QStringList{"--pack", "runs"};
    QTest::newRow("ks0108, assembler packed as changes")
        << "ks0108-128x64" << 0 << 2 << QStringList{"--preset", "asm", "--pack", "delta"};
}

void TestEditorPanels::exportMatchesCommandLine()
{
    QFETCH(QString, panel);
    QFETCH(int, language);
    QFETCH(int, packing);
    QFETCH(QStringList, options);
    const PanelProfile profile = panelNamed(panel);
    QList<EditedFrame> frames;
    for (int i = 0; i < 3; ++i)
        frames.append(
            {litOn(profile, {{i, i}, {10 + 20 * i, 40}, {profile.width - 1, profile.height - 1 - i}}), 0});
    FrameEditor *editor = openEditor(profile, frames);
    const QString bin = dir->filePath(QStringLiteral("frames.bin"));
    QVERIFY(editor->saveTo(bin));
    const QString text = dir->filePath(QStringLiteral("frames.txt"));
    prompts->saveNames << text;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QComboBox *>(QStringLiteral("exportLanguage"))->setCurrentIndex(language);
        dialog->findChild<QComboBox *>(QStringLiteral("exportPacking"))->setCurrentIndex(packing);
        dialog->findChild<QLineEdit *>(QStringLiteral("exportName"))->setText(QStringLiteral("logo"));
        dialog->accept();
    });
    QApplication::setActiveWindow(editor);
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);

    QProcess convert;
    convert.start(QStringLiteral(OMBRIX_CONVERT),
                  QStringList{"export", bin, "--all", "--panel", panel, "--name", "logo"} + options);
    QVERIFY(convert.waitForFinished(60000));
    QCOMPARE(convert.exitCode(), 0);
    QCOMPARE(readAll(text), convert.readAllStandardOutput());
}

QTEST_MAIN(TestEditorPanels)
#include "tst_editorpanels.moc"
