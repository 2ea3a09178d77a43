// Files from outside the window, through the real window and the real dialogs: names given on the
// command line, files dropped on the window, and the preparation dialog for pictures that
// "Charger BMP" refuses for their format or size. Also: the form and menus are otherwise unchanged.
#include "app/launcharguments.h"
#include "app/ombrixwindow.h"
#include "filedialoganswer.h"
#include "form/preparationdialog.h"
#include "frames/framefile.h"
#include "frames/maindialogimpl.h"
#include "greyjpeginscans.h"
#include "halves.h"
#include "pngchunks.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace FrameGeometry;

namespace {

enum Page { BitmapPage = 0, BinaryPage = 1 };

// A frame with only pixel (n, n) lit, so that frames tell apart.
Frame markedFrame(int n)
{
    Frame frame;
    frame.setLit(n, n, true);
    return frame;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// What a modal window showed: a file dialog's filters, a message box's text, the preparation
// dialog's file; "stuck" with the window's title when the answer left it open, "unexpected" for
// any other window.
struct Modal {
    QString kind;
    QString text;
};

// Answers each modal window once, as soon as its own event loop runs: the file dialog is given
// fileToOpen, message boxes are read and closed, the preparation dialog is set to a threshold of
// 128 and confirmed, or cancelled. A window still open after its answer is recorded and rejected,
// so that a test fails on what it saw instead of waiting for its time-out.
class ModalAnswers : public QObject {
public:
    explicit ModalAnswers(QDialogButtonBox::StandardButton preparationAnswer)
        : preparationAnswer(preparationAnswer)
    {
        qApp->installEventFilter(this);
    }
    QList<Modal> seen;
    QString fileToOpen;
    QStringList kinds() const
    {
        QStringList all;
        for (const Modal &modal : seen)
            all << modal.kind;
        return all;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A dialog is shown before its exec() takes events: the answer is queued to run in that loop.
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isModal())
                QMetaObject::invokeMethod(
                    dialog, [this, dialog] { answer(dialog); }, Qt::QueuedConnection);
        return false;
    }

private:
    void answer(QDialog *modal)
    {
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            seen.append({QStringLiteral("files"), files->nameFilters().join(u';')});
            chooseInFileDialog(files, fileToOpen);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen.append({QStringLiteral("box"), box->text()});
            box->button(QMessageBox::Ok)->click();
        } else if (auto *dialog = qobject_cast<PreparationDialog *>(modal)) {
            seen.append({QStringLiteral("preparation"), dialog->findChild<QLabel *>("sourceName")->text()});
            auto *tone = dialog->findChild<QComboBox *>(QStringLiteral("tone"));
            tone->setCurrentIndex(tone->findData(int(Dithering::None)));
            dialog->findChild<QSpinBox *>(QStringLiteral("threshold"))->setValue(128);
            dialog->findChild<QDialogButtonBox *>()->button(preparationAnswer)->click();
        } else {
            seen.append({QStringLiteral("unexpected"), modal->windowTitle()});
        }
        if (modal->isVisible()) {
            seen.append({QStringLiteral("stuck"), modal->windowTitle()});
            modal->reject();
        }
    }
    QDialogButtonBox::StandardButton preparationAnswer;
};

} // namespace

class TestOutsideFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<OmbrixWindow> window;
    QString path(const QString &name) const { return dir.filePath(name); }
    maindialogImpl *converter() const { return window->converter; }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void namedFilesOpenAsTheirCommand_data();
    void namedFilesOpenAsTheirCommand();
    void picturesOfOtherFormatsOrSizesArePrepared_data();
    void picturesOfOtherFormatsOrSizesArePrepared();
    void refusedFilesWarnAsTheirCommand_data();
    void refusedFilesWarnAsTheirCommand();
    void severalFilesNameTheirWarnings_data();
    void severalFilesNameTheirWarnings();
    void commandLineEndsOptionsAtDoubleDash_data();
    void commandLineEndsOptionsAtDoubleDash();
    void droppedFilesOpen();
    void loadBmpKeepsItsWarnings();
    void contextMenuThroughTheRealFileDialog();
    void formAndMenusOtherwiseUnchanged();
};

void TestOutsideFiles::initTestCase()
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(dir.isValid());
    QVERIFY(Halves::picture(Width, Height).save(path(QStringLiteral("display.png")), "PNG"));
    QVERIFY(Halves::picture(Width, Height)
                .mirrored(true, false)
                .save(path(QStringLiteral("mirrored.bmp")), "BMP"));
    QVERIFY(Halves::picture(2 * Width, 2 * Height).save(path(QStringLiteral("doubled.jpg")), "JPEG", 95));
    QVERIFY(Halves::picture(2 * Width, 2 * Height).save(path(QStringLiteral("doubled.png")), "PNG"));
    QVERIFY(Halves::picture(Width + 1, Height).save(path(QStringLiteral("wider.png")), "PNG"));
    QVERIFY(Halves::picture(Width, Height).save(path(QStringLiteral("display.jpg")), "JPEG", 95));
    QVERIFY(writeAll(path(QStringLiteral("two.bin")),
                     markedFrame(3).toByteArray() + markedFrame(4).toByteArray()));
    QVERIFY(writeAll(path(QStringLiteral("one.bin")), markedFrame(7).toByteArray()));
    // A .bin file whose first bytes happen to be a bitmap's signature is still frames.
    Frame bm = markedFrame(9);
    bm.bytes[0] = 'B';
    bm.bytes[1] = 'M';
    QVERIFY(writeAll(path(QStringLiteral("bm.bin")), bm.toByteArray()));
    QVERIFY(writeAll(path(QStringLiteral("short.bin")), QByteArray(100, '\0')));
    // Names that say the other kind: a picture named .bin, frames named .png and .BIN.
    const QByteArray png = readAll(path(QStringLiteral("display.png")));
    QVERIFY(png.size() % Bytes != 0);
    QVERIFY(writeAll(path(QStringLiteral("picture.bin")), png));
    QVERIFY(writeAll(path(QStringLiteral("frames.png")), readAll(path(QStringLiteral("two.bin")))));
    QVERIFY(writeAll(path(QStringLiteral("frames.BIN")), readAll(path(QStringLiteral("two.bin")))));
    // A picture padded to a frame's size and named .bin is taken at its name: frames.
    QVERIFY(writeAll(path(QStringLiteral("padded.bin")), png + QByteArray(Bytes - png.size() % Bytes, '\0')));
    QVERIFY(writeAll(path(QStringLiteral("padded.png")), readAll(path(QStringLiteral("padded.bin")))));
    QVERIFY(writeAll(path(QStringLiteral("cut.png")), readAll(path(QStringLiteral("display.png"))).left(60)));
    QVERIFY(
        writeAll(path(QStringLiteral("cut.jpg")), readAll(path(QStringLiteral("doubled.jpg"))).left(300)));
    // Beyond the 16 777 216 pixels of a picture of any size; one flat grey compresses to little.
    QImage huge(5000, 4000, QImage::Format_Grayscale8);
    huge.fill(128);
    QVERIFY(huge.save(path(QStringLiteral("huge.png")), "PNG"));
    QVERIFY(huge.save(path(QStringLiteral("huge.jpg")), "JPEG", 50));
    // Valid files past a limit of the readers: a JPEG of 101 scans, a PNG with a text chunk of
    // 8 MiB + 1 before its pixels.
    QVERIFY(writeAll(path(QStringLiteral("scans101.jpg")), greyJpegInScans(101, 16)));
    QVERIFY(writeAll(path(QStringLiteral("longtext.png")),
                     withTextChunk(readAll(path(QStringLiteral("doubled.png"))), 8 * 1024 * 1024 + 1, true)));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    QVERIFY(QFile::copy(path(QStringLiteral("display.png")), path(QStringLiteral("locked.png"))));
    QVERIFY(QFile::setPermissions(path(QStringLiteral("locked.png")), QFileDevice::WriteOwner));
}

void TestOutsideFiles::init()
{
    window = std::make_unique<OmbrixWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestOutsideFiles::cleanup()
{
    window.reset();
    QVERIFY(!QApplication::activeModalWidget());
}

void TestOutsideFiles::namedFilesOpenAsTheirCommand_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("bitmap"); // TxtBmp afterwards, empty when untouched
    QTest::addColumn<QString>("binary"); // TxtBin afterwards, empty when untouched
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("status");

    QTest::newRow(".bin") << QStringList{"two.bin"} << QString() << "two.bin" << 2 << int(BinaryPage)
                          << "Binaire : %1 chargé";
    QTest::newRow("PNG") << QStringList{"display.png"} << "display.png" << QString() << 0 << int(BitmapPage)
                         << "Bitmap : %1 chargé";
    QTest::newRow("a .bin named like a bitmap inside")
        << QStringList{"bm.bin"} << QString() << "bm.bin" << 1 << int(BinaryPage) << "Binaire : %1 chargé";
    // Contents decide, but for a .bin of a .bin's size, which is frames whatever it holds.
    QTest::newRow("a PNG named .bin") << QStringList{"picture.bin"} << "picture.bin" << QString() << 0
                                      << int(BitmapPage) << "Bitmap : %1 chargé";
    QTest::newRow("frames named .png") << QStringList{"frames.png"} << QString() << "frames.png" << 2
                                       << int(BinaryPage) << "Binaire : %1 chargé";
    QTest::newRow("frames named .BIN") << QStringList{"frames.BIN"} << QString() << "frames.BIN" << 2
                                       << int(BinaryPage) << "Binaire : %1 chargé";
    QTest::newRow("a PNG padded to a frame's size, named .bin")
        << QStringList{"padded.bin"} << QString() << "padded.bin"
        << int((readAll(path("padded.bin")).size()) / Bytes) << int(BinaryPage) << "Binaire : %1 chargé";
    QTest::newRow("a PNG padded to a frame's size, named .png")
        << QStringList{"padded.png"} << "padded.png" << QString() << 0 << int(BitmapPage)
        << "Bitmap : %1 chargé";
    QTest::newRow("each in turn, the last of each kind stays")
        << QStringList{"two.bin", "display.png", "one.bin", "mirrored.bmp"} << "mirrored.bmp"
        << "one.bin" << 1 << int(BitmapPage) << "Bitmap : %1 chargé";
}

void TestOutsideFiles::namedFilesOpenAsTheirCommand()
{
    QFETCH(QStringList, files);
    QFETCH(QString, bitmap);
    QFETCH(QString, binary);
    QFETCH(int, frames);
    QFETCH(int, page);
    QFETCH(QString, status);

    const QString bitmapBefore = converter()->TxtBmp->text();
    const QString binaryBefore = converter()->TxtBin->text();
    QStringList paths;
    for (const QString &file : files)
        paths << path(file);
    ModalAnswers answers(QDialogButtonBox::Ok);
    window->openFiles(paths);
    QCOMPARE(answers.seen.size(), 0);
    QCOMPARE(converter()->TxtBmp->text(), bitmap.isEmpty() ? bitmapBefore : path(bitmap));
    QCOMPARE(converter()->TxtBin->text(), binary.isEmpty() ? binaryBefore : path(binary));
    QCOMPARE(converter()->LCDmax->intValue(), frames);
    QCOMPARE(converter()->TabBitmap->currentIndex(), page);
    QCOMPARE(window->statusBar()->currentMessage(), status.arg(paths.constLast()));
    if (binary == QLatin1String("one.bin"))
        QCOMPARE(converter()->frameData[pixelAddress(7, 7).byte], pixelAddress(7, 7).mask);
    if (!bitmap.isEmpty()) {
        QVERIFY(converter()->saveBin(path(QStringLiteral("out.bin"))));
        const QImage source(path(bitmap));
        QCOMPARE(readAll(path(QStringLiteral("out.bin"))), imageToFrame(source).toByteArray());
    }
}

void TestOutsideFiles::picturesOfOtherFormatsOrSizesArePrepared_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("described");

    QTest::newRow("JPEG of another size, OK")
        << "doubled.jpg" << true << "doubled.jpg : JPEG, 244 x 64 pixels";
    QTest::newRow("PNG of another size, OK") << "doubled.png" << true << "doubled.png : PNG, 244 x 64 pixels";
    QTest::newRow("JPEG, Cancel") << "doubled.jpg" << false << "doubled.jpg : JPEG, 244 x 64 pixels";
    // On either edge of "Charger BMP": one column too many, or the display's size in a format it
    // does not take. Fitted, the 123 columns' middle falls in display column 60, which is still
    // half black (grey 126.5, under 128).
    QTest::newRow("PNG one column wider, OK") << "wider.png" << true << "wider.png : PNG, 123 x 32 pixels";
    QTest::newRow("JPEG of the display's size, OK")
        << "display.jpg" << true << "display.jpg : JPEG, 122 x 32 pixels";
}

// Through the dialog to "Sauvegarder BIN": fitted under a threshold of 128, the picture's black
// left half lights the left half of the display.
void TestOutsideFiles::picturesOfOtherFormatsOrSizesArePrepared()
{
    QFETCH(QString, file);
    QFETCH(bool, confirmed);
    QFETCH(QString, described);

    converter()->TabBitmap->setCurrentIndex(BinaryPage);
    const QString bitmapBefore = converter()->TxtBmp->text();
    ModalAnswers answers(confirmed ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    window->openFiles({path(file)});
    QCOMPARE(answers.seen.size(), 1);
    QCOMPARE(answers.seen.constFirst().kind, QStringLiteral("preparation"));
    QCOMPARE(answers.seen.constFirst().text, described);
    if (!confirmed) {
        QCOMPARE(converter()->TxtBmp->text(), bitmapBefore);
        QCOMPARE(converter()->TabBitmap->currentIndex(), int(BinaryPage));
        QCOMPARE(window->statusBar()->currentMessage(), OmbrixWindow::attribution());
        return;
    }
    QCOMPARE(converter()->TxtBmp->text(), path(file));
    QCOMPARE(converter()->TabBitmap->currentIndex(), int(BitmapPage));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Bitmap : %1 chargé").arg(path(file)));
    QVERIFY(converter()->saveBin(path(QStringLiteral("prepared.bin"))));
    QCOMPARE(readAll(path(QStringLiteral("prepared.bin"))), Halves::leftHalfLit());
}

// Alone, a file gets its command's warning; a picture's warning names the file on its first line
// too, since the preparation's reasons do not.
void TestOutsideFiles::refusedFilesWarnAsTheirCommand_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("named");

    QTest::newRow("missing") << "missing.png"
                             << "Fichier Introuvable !" << false;
    QTest::newRow(".bin of a bad size") << "short.bin"
                                        << "Mauvais Format" << false;
    QTest::newRow("folder") << "folder.png"
                            << "Ce nom est celui d'un dossier, pas d'un fichier" << false;
    QTest::newRow("file that cannot be read") << "locked.png"
                                              << "Ce fichier ne peut pas être lu" << false;
    // Pictures "Charger BMP" does not take as they are get the preparation's own reasons.
    const QString tooLarge =
        QStringLiteral("Image trop grande\n(plus de 16777216 pixels ou de 65535 pixels de côté,\nfichier de "
                       "plus de 32 Mio, ou PNG de plus de 64 Mio une fois décodé)");
    QTest::newRow("cut PNG") << "cut.png"
                             << "Image incomplète ou illisible" << true;
    QTest::newRow("cut JPEG") << "cut.jpg"
                              << "Image incomplète ou illisible" << true;
    QTest::newRow("PNG of 5000 x 4000") << "huge.png" << tooLarge << true;
    QTest::newRow("JPEG of 5000 x 4000") << "huge.jpg" << tooLarge << true;
    QTest::newRow("JPEG of 101 scans") << "scans101.jpg"
                                       << "JPEG trop long à décoder\n(plus de 100 passes, ou plus de 8388608 "
                                          "blocs de 8 x 8 pixels lus par toutes les passes)"
                                       << true;
    QTest::newRow("PNG with a chunk of 8 MiB + 1 before its pixels")
        << "longtext.png"
        << "PNG dont un bloc annexe avant les pixels dépasse 8 Mio\n(profil de couleur, texte ou autres "
           "données)"
        << true;
}

void TestOutsideFiles::refusedFilesWarnAsTheirCommand()
{
    QFETCH(QString, file);
    QFETCH(QString, warning);
    QFETCH(bool, named);

    if (file == QLatin1String("locked.png") && QFileInfo(path(file)).isReadable())
        QSKIP("this user reads files whatever their permissions");
    const QString bitmapBefore = converter()->TxtBmp->text();
    const QString binaryBefore = converter()->TxtBin->text();
    ModalAnswers answers(QDialogButtonBox::Ok);
    window->openFiles({path(file)});
    QCOMPARE(answers.seen.size(), 1);
    QCOMPARE(answers.seen.constFirst().kind, QStringLiteral("box"));
    QCOMPARE(answers.seen.constFirst().text, named ? path(file) + u'\n' + warning : warning);
    QCOMPARE(converter()->TxtBmp->text(), bitmapBefore);
    QCOMPARE(converter()->TxtBin->text(), binaryBefore);
    QCOMPARE(converter()->LCDmax->intValue(), 0);
    // Once it is opened, a warning is the command's own again.
    QVERIFY(!converter()->loadBin(path(QStringLiteral("short.bin"))));
    QCOMPARE(answers.seen.constLast().text, QStringLiteral("Mauvais Format"));
}

// Several files at once: each warning names its file on its first line, the others open as alone.
void TestOutsideFiles::severalFilesNameTheirWarnings_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("warned"); // the files warned about, in order
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("three refused among four")
        << QStringList{"missing.png", "short.bin", "display.png", "cut.jpg"}
        << QStringList{"missing.png", "short.bin", "cut.jpg"}
        << QStringList{"Fichier Introuvable !", "Mauvais Format", "Image incomplète ou illisible"};
    QTest::newRow("a folder, then a .bin that loads")
        << QStringList{"folder.png", "two.bin"} << QStringList{"folder.png"}
        << QStringList{"Ce nom est celui d'un dossier, pas d'un fichier"};
}

void TestOutsideFiles::severalFilesNameTheirWarnings()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, warned);
    QFETCH(QStringList, warnings);

    QStringList paths;
    for (const QString &file : files)
        paths << path(file);
    ModalAnswers answers(QDialogButtonBox::Ok);
    window->openFiles(paths);
    QStringList expected;
    for (qsizetype i = 0; i < warned.size(); ++i)
        expected << path(warned.at(i)) + u'\n' + warnings.at(i);
    QStringList seen;
    for (const Modal &modal : answers.seen)
        seen << modal.kind + u':' + modal.text;
    for (QString &text : expected)
        text.prepend(QStringLiteral("box:"));
    QCOMPARE(seen, expected);
    // Once they are opened, a warning is the command's own again.
    QVERIFY(!converter()->loadBin(path(QStringLiteral("short.bin"))));
    QCOMPARE(answers.seen.constLast().text, QStringLiteral("Mauvais Format"));
}

// The window's command line: "--" ends the options and is no file; whatever follows it is a file
// and never reaches Qt, which would take "-style" and the like as its own.
void TestOutsideFiles::commandLineEndsOptionsAtDoubleDash_data()
{
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<int>("forQt"); // how many entries of argv Qt is given
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("edited"); // the file given to --edit
    QTest::addColumn<bool>("refused");   // the arguments cannot be followed

    QTest::newRow("no argument") << QStringList{"ombrix"} << 1 << QStringList() << QString() << false;
    QTest::newRow("files") << QStringList{"ombrix", "a.png", "b.bin"} << 3 << QStringList{"a.png", "b.bin"}
                           << QString() << false;
    QTest::newRow("-- then a file") << QStringList{"ombrix", "--", "photo.jpg"} << 1
                                    << QStringList{"photo.jpg"} << QString() << false;
    QTest::newRow("files named like options after --")
        << QStringList{"ombrix", "a.png", "--", "-style", "--", "-"} << 2
        << QStringList{"a.png", "-style", "--", "-"} << QString() << false;
    QTest::newRow("-- last") << QStringList{"ombrix", "a.png", "--"} << 2 << QStringList{"a.png"} << QString()
                             << false;
    QTest::newRow("--edit") << QStringList{"ombrix", "--edit", "anim.bin"} << 3 << QStringList() << "anim.bin"
                            << false;
    QTest::newRow("--edit of a name like an option")
        << QStringList{"ombrix", "a.png", "--edit", "--", "b.png"} << 3 << QStringList{"a.png", "b.png"}
        << "--" << false;
    QTest::newRow("--edit after -- is a file") << QStringList{"ombrix", "--", "--edit", "x.bin"} << 1
                                               << QStringList{"--edit", "x.bin"} << QString() << false;
    QTest::newRow("--edit without a file")
        << QStringList{"ombrix", "a.png", "--edit"} << 3 << QStringList() << QString() << true;
    QTest::newRow("--edit twice") << QStringList{"ombrix", "--edit", "a.bin", "--edit", "b.bin"} << 5
                                  << QStringList() << QString() << true;
}

void TestOutsideFiles::commandLineEndsOptionsAtDoubleDash()
{
    QFETCH(QStringList, argv);
    QFETCH(int, forQt);
    QFETCH(QStringList, files);
    QFETCH(QString, edited);
    QFETCH(bool, refused);

    QList<QByteArray> bytes;
    for (const QString &argument : argv)
        bytes << argument.toLocal8Bit();
    QList<char *> pointers;
    for (QByteArray &argument : bytes)
        pointers << argument.data();
    pointers << nullptr;
    const ArgvForQt cut = cutArgvForQt(int(argv.size()), pointers.data());
    QCOMPARE(cut.argc, forQt);
    // Qt takes none of these: what it leaves is what it was given.
    const QStringList leftByQt = argv.mid(1, forQt - 1);
    const LaunchArguments launch = splitLaunchArguments(leftByQt + cut.afterEndOfOptions);
    QCOMPARE(!launch.error.isEmpty(), refused);
    if (refused) {
        QCOMPARE(launch.error, QStringLiteral("--edit attend un fichier, une seule fois"));
        return;
    }
    QCOMPARE(launch.files, files);
    QCOMPARE(launch.edited, edited);
}

// Files dropped anywhere on the window open, even on a line edit that would take text.
void TestOutsideFiles::droppedFilesOpen()
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path(QStringLiteral("two.bin"))),
                  QUrl::fromLocalFile(path(QStringLiteral("doubled.jpg")))});
    data.setText(QStringLiteral("not to be typed in"));
    QLineEdit *target = converter()->LineDebutTab;
    const QString textBefore = target->text();
    const QPoint at = target->rect().center();

    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QVERIFY(move.isAccepted());
    ModalAnswers answers(QDialogButtonBox::Ok);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());

    QCOMPARE(converter()->TxtBin->text(), path(QStringLiteral("two.bin")));
    QCOMPARE(converter()->LCDmax->intValue(), 2);
    QCOMPARE(answers.seen.size(), 1);
    QCOMPARE(answers.seen.constFirst().kind, QStringLiteral("preparation"));
    QCOMPARE(converter()->TxtBmp->text(), path(QStringLiteral("doubled.jpg")));
    QCOMPARE(target->text(), textBefore);
    QVERIFY(converter()->saveBin(path(QStringLiteral("dropped.bin"))));
    QCOMPARE(readAll(path(QStringLiteral("dropped.bin"))), Halves::leftHalfLit());

    // Text that names no file is no drop of files: the window leaves it to the widget.
    QMimeData words;
    words.setText(QStringLiteral("words"));
    QDragEnterEvent wordsEnter(at, Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(converter()->PixmapBmp, &wordsEnter);
    QVERIFY(!wordsEnter.isAccepted());
}

// "Charger BMP" keeps refusing what it refuses: the dialog is only for files from outside.
void TestOutsideFiles::loadBmpKeepsItsWarnings()
{
    ModalAnswers answers(QDialogButtonBox::Ok);
    QVERIFY(!converter()->loadBmp(path(QStringLiteral("doubled.jpg"))));
    QVERIFY(!converter()->loadBmp(path(QStringLiteral("doubled.png"))));
    QCOMPARE(answers.seen.size(), 2);
    const QString hint = QStringLiteral(
        "\n\nPour une image d'un autre format ou d'une autre taille :\n« Préparer une image… » (Ctrl+Maj+O)");
    QCOMPARE(answers.seen.at(0).text,
             QStringLiteral("Format d'image inconnu\n(Bitmap ou PNG uniquement)") + hint);
    QCOMPARE(answers.seen.at(1).text,
             QStringLiteral("Taille de l'image différente\nde 122 * 32 pixels") + hint);
}

// The context menu's entry asks for the file with the real file dialog, then prepares it.
void TestOutsideFiles::contextMenuThroughTheRealFileDialog()
{
    QAction *prepare = converter()->PixmapBmp->actions().constFirst();
    ModalAnswers answers(QDialogButtonBox::Ok);
    answers.fileToOpen = path(QStringLiteral("doubled.jpg"));
    prepare->trigger();
    QCOMPARE(answers.kinds(), (QStringList{"files", "preparation"}));
    QCOMPARE(answers.seen.at(0).text, QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg *.gif)"));
    QCOMPARE(QFileInfo(converter()->TxtBmp->text()), QFileInfo(answers.fileToOpen));
    QVERIFY(converter()->saveBin(path(QStringLiteral("chosen.bin"))));
    QCOMPARE(readAll(path(QStringLiteral("chosen.bin"))), Halves::leftHalfLit());
}

// The additions bring no widget to the form and no entry to the menus; the preparation dialog is
// not built until it is used; their shortcuts are ones no other command uses.
void TestOutsideFiles::formAndMenusOtherwiseUnchanged()
{
    mainDialogBase form;
    QCOMPARE(converter()->findChildren<QWidget *>().size(), form.findChildren<QWidget *>().size());
    QCOMPARE(window->findChildren<PreparationDialog *>().size(), 0);
    QCOMPARE(form.PixmapBmp->contextMenuPolicy(), Qt::DefaultContextMenu);
    QCOMPARE(converter()->PixmapBmp->contextMenuPolicy(), Qt::ActionsContextMenu);

    int menuEntries = 0;
    QList<QKeySequence> shortcuts;
    for (QAction *menu : window->mainMenu->actions())
        for (QAction *entry : menu->menu()->actions()) {
            ++menuEntries;
            if (!entry->shortcut().isEmpty())
                shortcuts << entry->shortcut();
        }
    QCOMPARE(menuEntries, 7 + 1 + 5 + 3); // the specified entries, separators included
    // « Préparer une image… » and « Modifier les trames… ».
    QCOMPARE(converter()->actions().size(), 2);
    QList<QKeySequence> added;
    for (QAction *action : converter()->actions()) {
        const QKeySequence shortcut = action->shortcut();
        QVERIFY(!shortcut.isEmpty());
        QVERIFY(!shortcuts.contains(shortcut));
        QVERIFY(!added.contains(shortcut));
        added << shortcut;
        // Nor does any button of the form answer to it.
        for (QAbstractButton *button : form.findChildren<QAbstractButton *>())
            QVERIFY(button->shortcut() != shortcut);
    }
}

QTEST_MAIN(TestOutsideFiles)
#include "tst_outsidefiles.moc"
