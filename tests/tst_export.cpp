/*
 * Tests the converter window's exports and copies by clicking its buttons and calling its slots,
 * then reading back what reached the disk, the clipboard and the status bar. A fresh window,
 * status bar and temporary folder are built before each test and torn down after it, so no
 * settings carry over. File names, overwrite answers and colours are queued on the prompts object
 * before the action that asks for them, and what the window asked or warned is read from the same
 * object afterwards. Expected texts come from the export functions themselves or from short
 * literals.
 */
#include "export/exporttext.h"
#include "frames/maindialogimpl.h"
#include "scriptedprompts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A file that can't be opened reads as empty, the same as an empty file, so tests that care
// whether a file exists ask QFile::exists as well.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the path so that the call can stand inside loadBin(). It stops the whole run with qFatal
// because QVERIFY expands to a plain return, which a function returning a QString can't contain.
// The file is closed, and so flushed, before the caller opens it.
QString writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

// Frame i of the fixture has every byte set to 0x11 * (i + 1), so each frame's numbers in
// the export text tell which frame was written.
QByteArray framesFile(int frames)
{
    QByteArray bytes;
    // Three frames get 0x11, 0x22 and 0x33. The values stay distinct up to fifteen frames, where
    // the last is 0xFF; a sixteenth would overflow the byte.
    for (int i = 0; i < frames; ++i)
        bytes.append(QByteArray(FrameGeometry::Bytes, char(0x11 * (i + 1))));
    return bytes;
}

// A frame with lit and unlit pixels in both halves, to tell a picture from its mirror or a
// blank one.
QByteArray patternFrame()
{
    QByteArray bytes(FrameGeometry::Bytes, '\0');
    // The first bytes are 0x0B, 0x30 and 0x55. As 37 is odd, 256 consecutive bytes all differ, so
    // a shifted or reordered frame can't match by chance.
    for (int i = 0; i < FrameGeometry::Bytes; ++i)
        bytes[i] = char((i * 37 + 11) & 0xFF);
    return bytes;
}

// The order is comment, table start, table end, line start, number prefix, separator.
// presetTexts() and setFields() use the same order, so their lists can be compared or passed on
// directly; change all three together.
QStringList fieldTexts(const maindialogImpl &c)
{
    return {c.LineComment->text(),    c.LineDebutTab->text(),  c.LineFinTab->text(),
            c.LineDebutLigne->text(), c.LineDebutHexa->text(), c.LineSeparateur->text()};
}

QStringList presetTexts(ExportPreset preset)
{
    const ExportDelimiters d = presetDelimiters(preset);
    return {d.comment, d.tableStart, d.tableEnd, d.lineStart, d.hexPrefix, d.separator};
}

// Needs six texts, in the order of fieldTexts(). Call it after clicking a type button, since that
// click refills the fields and would undo the edits.
void setFields(maindialogImpl &c, const QStringList &texts)
{
    c.LineComment->setText(texts[0]);
    c.LineDebutTab->setText(texts[1]);
    c.LineFinTab->setText(texts[2]);
    c.LineDebutLigne->setText(texts[3]);
    c.LineDebutHexa->setText(texts[4]);
    c.LineSeparateur->setText(texts[5]);
}

QRadioButton *typeButton(maindialogImpl &c, ExportPreset preset)
{
    switch (preset) {
    case ExportPreset::Assembler:
        return c.BtnPICasm;
    case ExportPreset::C:
        return c.BtnPICc;
    case ExportPreset::Custom:
        return c.BtnPerso;
    }
    // Reached only for a value outside the three presets. Callers click the result without testing
    // it, so a new preset needs its own case above.
    return nullptr;
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

// Lets the preset travel through the QVariant-based test tables read by QFETCH. The macro has to
// stand outside any namespace, hence its place after the anonymous one.
Q_DECLARE_METATYPE(ExportPreset)

class TestExport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportAtStartWritesWorkedExample();
    void fileAndClipboardGiveSameText_data();
    void fileAndClipboardGiveSameText();
    void fileIsLatin1WithoutCarriageReturns();
    void characterBeyondLatin1IsRefused_data();
    void characterBeyondLatin1IsRefused();
    void unwritableFileIsReported();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void cancelledDialogDoesNothing();
    void filterAndLineEndsFollowAssemblerButton_data();
    void filterAndLineEndsFollowAssemblerButton();
    void presetFillsFieldsAndKeepsCount_data();
    void presetFillsFieldsAndKeepsCount();
    void reclickingCheckedTypeResetsFields_data();
    void reclickingCheckedTypeResetsFields();
    void firstFrameIsExportedWhateverIsShown();
    void copyBinPutsShownFrameOnClipboard_data();
    void copyBinPutsShownFrameOnClipboard();
    void copyBinBeforeAnyFrameCopiesPlaceholder();
    void copyBmpPutsLoadedPictureOnClipboard();
    void clipboardReleasesEarlierCopy();

private:
    // Only joins the name to the temporary folder: nothing is created, so a name with subfolders
    // points into folders that don't exist yet.
    QString path(const QString &name) const { return dir->filePath(name); }
    QString status() const { return bar->currentMessage(); }

    std::unique_ptr<QTemporaryDir> dir;
    // The converter holds this bar by plain pointer, so the bar has to outlive it. Declaring it
    // before the converter gives that order on implicit destruction too, since members are
    // destroyed in reverse.
    std::unique_ptr<QStatusBar> bar;
    std::unique_ptr<maindialogImpl> converter;
    // Valid between init() and cleanup() only; the tests use it to queue answers and to read what
    // was asked.
    ScriptedPrompts *script = nullptr;
};

// Qt Test calls this before each test function and again before each data row, so a row never sees
// the fields, frames or queued answers of the one before.
void TestExport::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    bar = std::make_unique<QStatusBar>();
    converter = std::make_unique<maindialogImpl>();
    converter->setStatusBar(bar.get());
    script = installScriptedPrompts(*converter);
    // The clipboard belongs to the application, not to the window, so an earlier test's copy would
    // otherwise still be there and could satisfy a check.
    QGuiApplication::clipboard()->clear();
}

// Drops things in reverse order of their creation: the converter goes before the status bar it
// points to, and the folder last, once nothing uses its files.
void TestExport::cleanup()
{
    script = nullptr;
    converter.reset();
    bar.reset();
    dir.reset();
}

// Exports with no frame loaded and no button touched. The expected text comes from default
// ExportSettings with the C delimiters, so the test also ties the window's starting state to those
// defaults.
void TestExport::exportAtStartWritesWorkedExample()
{
    const QString name = path(QStringLiteral("image.c"));
    script->saveNames << name;
    converter->exportClick();

    const QByteArray written = readFile(name);
    ExportSettings settings;
    settings.delimiters = presetDelimiters(ExportPreset::C);
    QCOMPARE(written, exportText(settings, Frame{}).toLatin1());

    const QList<QByteArray> lines = written.split('\n');
    QCOMPARE(lines.size(), 40); // 39 lines, each ended by a line feed
    QCOMPARE(lines[5], QByteArray("const unsigned char image[488] = {"));
    QCOMPARE(lines[6], "\t" + QByteArray("0x00, ").repeated(16));
    // 488 bytes at 16 a line make 30 full lines and 8 bytes over. The last number has no separator
    // after it, hence seven repeats and a bare one.
    QCOMPARE(lines[36], "\t" + QByteArray("0x00, ").repeated(7) + "0x00");
    QCOMPARE(lines[37], QByteArray("};"));

    QCOMPARE(script->saveFilters, QStringList{QStringLiteral("Source c (*.c)")});
    // value(0) gives a null pointer on an empty list, so a dialog that never opened fails the
    // comparison instead of indexing out of range.
    QCOMPARE(script->fileDialogParents.value(0), converter.get());
    QVERIFY(script->warnings.isEmpty());
    QCOMPARE(status(), QStringLiteral("%1 exporté").arg(name));
}

void TestExport::fileAndClipboardGiveSameText_data()
{
    QTest::addColumn<ExportPreset>("preset");
    QTest::addColumn<int>("bytesPerLine");
    QTest::addColumn<QString>("comment");
    QTest::newRow("C at start") << ExportPreset::C << 16 << "// ";
    QTest::newRow("assembler, 1 per line") << ExportPreset::Assembler << 1 << "; ";
    // Covers the tab notation and a non-ASCII Latin-1 character in one field, which would show if
    // only one of the two outputs expanded or encoded it.
    QTest::newRow("custom, 96 per line, accented comment") << ExportPreset::Custom << 96 << "$tab' é ";
}

void TestExport::fileAndClipboardGiveSameText()
{
    QFETCH(ExportPreset, preset);
    QFETCH(int, bytesPerLine);
    QFETCH(QString, comment);

    QVERIFY(converter->loadBin(writeFile(path(QStringLiteral("one.bin")), patternFrame())));
    // The click comes first because it refills all six fields and would wipe out the comment typed
    // below.
    typeButton(*converter, preset)->click();
    converter->Slider1->setValue(bytesPerLine);
    converter->LineComment->setText(comment);

    const QString name = path(QStringLiteral("same.txt"));
    QVERIFY(converter->exportToFile(name));
    converter->exportCopieClick();
    QCOMPARE(status(), QStringLiteral("Export ASCII copié dans le presse papier"));
    // Latin-1 decoding maps each byte to one character, so this compares the file and the
    // clipboard character for character.
    QCOMPARE(QString::fromLatin1(readFile(name)), clipboardText());
    // Guards against both outputs being equal but wrong, for example both empty. For the custom
    // row the text looked for is a real tab followed by "' é ".
    QVERIFY(clipboardText().contains(expandTabNotation(comment)));
}

void TestExport::fileIsLatin1WithoutCarriageReturns()
{
    converter->LineComment->setText(QStringLiteral("// é "));
    const QString name = path(QStringLiteral("accent.c"));
    QVERIFY(converter->exportToFile(name));

    const QByteArray written = readFile(name);
    QString text;
    converter->buildExportText(text);
    // Equal sizes mean one byte per character. In UTF-8 each é would take two bytes, 0xC3 0xA9,
    // and make the file four bytes longer than the text.
    QCOMPARE(written.size(), text.size());
    QCOMPARE(written.count('\xE9'), 4); // one byte per banner line, not a UTF-8 pair
    QVERIFY(!written.contains('\xC3'));
    // A file opened in text mode on Windows would turn each line feed into a carriage return and a
    // line feed.
    QVERIFY(!written.contains('\r'));
    QVERIFY(written.startsWith("// \xE9 ***"));
}

// fileExists is both the starting state and the expected end state: a refused export neither
// creates a file nor touches one that is there.
void TestExport::characterBeyondLatin1IsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("offending");
    QTest::addColumn<bool>("fileExists");
    const QString separator = QStringLiteral("LineSeparateur");
    QTest::newRow("euro sign, new file")
        << separator << QStringLiteral(",€ ") << QStringLiteral("€") << false;
    QTest::newRow("euro sign, existing file")
        << separator << QStringLiteral(",€ ") << QStringLiteral("€") << true;
    // This character takes two QChars, a surrogate pair. The warning has to show the pair whole,
    // as half of it would not contain the expected text.
    QTest::newRow("outside the basic plane")
        << separator << QStringLiteral(", 😀") << QStringLiteral("😀") << false;
    // The comment opens the banner: its first character is the text's first.
    QTest::newRow("first character of the text")
        << QStringLiteral("LineComment") << QStringLiteral("€ ") << QStringLiteral("€") << false;
}

void TestExport::characterBeyondLatin1IsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, offending);
    QFETCH(bool, fileExists);

    const QString name = path(QStringLiteral("refused.c"));
    if (fileExists)
        writeFile(name, "old content");
    // The column holds the widget's object name, so renaming the field in the form breaks this
    // lookup.
    auto *edit = converter->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->setText(typed);
    script->saveNames << name;
    // Agreeing to the overwrite shows that old content survives because the export was refused,
    // not because the question was declined.
    script->replaceAnswers << true;
    converter->exportClick();

    // The count is checked first, because the lines below index the first warning.
    QCOMPARE(script->warnings.size(), 1);
    QCOMPARE(script->warnings[0].title, QStringLiteral("Erreur"));
    QCOMPARE(script->warnings[0].parent.data(), converter.get());
    QVERIFY2(script->warnings[0].text.contains(offending), qPrintable(script->warnings[0].text));
    QVERIFY(script->warnings[0].text.contains(QLatin1String("Latin-1")));
    QVERIFY(status().isEmpty());
    QCOMPARE(QFile::exists(name), fileExists);
    if (fileExists)
        QCOMPARE(readFile(name), QByteArray("old content"));

    // The clipboard holds text of any alphabet: it gets the character as typed.
    converter->exportCopieClick();
    QVERIFY(clipboardText().contains(typed));
}

void TestExport::unwritableFileIsReported()
{
    // Neither folder is created, so the file can't be opened for writing whatever the user's
    // rights are.
    const QString name = path(QStringLiteral("absent/folder/image.c"));
    script->saveNames << name;
    converter->exportClick();

    // Comparing the whole list checks the wording and also that there was exactly one warning.
    QCOMPARE(script->warningTexts(), QStringList{QStringLiteral("Erreur fichier !")});
    QCOMPARE(script->warnings[0].title, QStringLiteral("Erreur"));
    QVERIFY(status().isEmpty());
    QVERIFY(!QFile::exists(name));
}

void TestExport::overwriteQuestion_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("Oui replaces") << true;
    QTest::newRow("Non keeps the file") << false;
}

void TestExport::overwriteQuestion()
{
    QFETCH(bool, replace);
    const QString name = writeFile(path(QStringLiteral("existing.c")), "old content");
    script->saveNames << name;
    script->replaceAnswers << replace;
    converter->exportClick();

    // One question, carrying the full path, is expected whichever answer follows.
    QCOMPARE(script->replaceQuestions, QStringList{name});
    QVERIFY(script->warnings.isEmpty());
    if (replace) {
        // The start of the C banner is enough to tell the new export from the old content.
        QVERIFY(readFile(name).startsWith("// ***"));
        QCOMPARE(status(), QStringLiteral("%1 exporté").arg(name));
    } else {
        QCOMPARE(readFile(name), QByteArray("old content"));
        QVERIFY(status().isEmpty());
    }
}

// No save name is queued, which stands for the user closing the dialog. The one recorded filter
// proves that the dialog did open, so the empty results below mean a cancelled export and not a
// click that did nothing.
void TestExport::cancelledDialogDoesNothing()
{
    converter->exportClick();
    QCOMPARE(script->saveFilters.size(), 1);
    QVERIFY(script->replaceQuestions.isEmpty());
    QVERIFY(script->warnings.isEmpty());
    QVERIFY(status().isEmpty());
    QVERIFY(QDir(dir->path()).isEmpty());
}

// The first three rows use a type with its own fields. The last two mix them, to show that the
// filter and the line ends depend on the checked button and not on what the fields contain.
void TestExport::filterAndLineEndsFollowAssemblerButton_data()
{
    QTest::addColumn<ExportPreset>("checked");
    QTest::addColumn<ExportPreset>("fieldsLike");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("separatorAtLineEnd");

    const QString asmFilter = QStringLiteral("Source assembler (*.asm)");
    const QString cFilter = QStringLiteral("Source c (*.c)");
    QTest::newRow("assembler") << ExportPreset::Assembler << ExportPreset::Assembler << asmFilter << false;
    QTest::newRow("C") << ExportPreset::C << ExportPreset::C << cFilter << true;
    QTest::newRow("custom") << ExportPreset::Custom << ExportPreset::Custom << cFilter << true;
    QTest::newRow("assembler with C fields")
        << ExportPreset::Assembler << ExportPreset::C << asmFilter << false;
    QTest::newRow("custom with assembler fields")
        << ExportPreset::Custom << ExportPreset::Assembler << cFilter << true;
}

void TestExport::filterAndLineEndsFollowAssemblerButton()
{
    QFETCH(ExportPreset, checked);
    QFETCH(ExportPreset, fieldsLike);
    QFETCH(QString, filter);
    QFETCH(bool, separatorAtLineEnd);

    typeButton(*converter, checked)->click();
    setFields(*converter, presetTexts(fieldsLike));
    // With no name queued the export stops at the dialog, but the filter it was opened with is
    // still recorded.
    converter->exportClick();
    QCOMPARE(script->saveFilters, QStringList{filter});

    QString text;
    converter->buildExportText(text);
    // Index 6 is the first line of numbers. It isn't the last one, so whether it ends with a
    // separator depends on the setting alone; the last line never has one.
    const QString firstNumbers = text.split(QLatin1Char('\n')).value(6);
    QCOMPARE(firstNumbers.endsWith(converter->LineSeparateur->text()), separatorAtLineEnd);
}

void TestExport::presetFillsFieldsAndKeepsCount_data()
{
    QTest::addColumn<ExportPreset>("preset");
    QTest::newRow("assembler") << ExportPreset::Assembler;
    QTest::newRow("C") << ExportPreset::C;
    QTest::newRow("custom") << ExportPreset::Custom;
}

void TestExport::presetFillsFieldsAndKeepsCount()
{
    QFETCH(ExportPreset, preset);
    // 40 differs from the starting count of 16, and the placeholder text differs from each preset,
    // so both a lost count and an unfilled field would show.
    converter->Slider1->setValue(40);
    setFields(*converter, QStringList(6, QStringLiteral("edited")));

    typeButton(*converter, preset)->click();
    QCOMPARE(fieldTexts(*converter), presetTexts(preset));
    QCOMPARE(converter->Slider1->value(), 40);
    QCOMPARE(converter->LCDNumber3->intValue(), 40);
    // The fields stay open to edits under every type.
    for (const QLineEdit *field : converter->findChildren<QLineEdit *>())
        QVERIFY(field->isEnabled() && !field->isReadOnly());
}

// Adds the same column and rows to this test's own table, so a preset added there is covered here
// too.
void TestExport::reclickingCheckedTypeResetsFields_data()
{
    presetFillsFieldsAndKeepsCount_data();
}

void TestExport::reclickingCheckedTypeResetsFields()
{
    QFETCH(ExportPreset, preset);
    QRadioButton *button = typeButton(*converter, preset);
    button->click();
    QVERIFY(button->isChecked());
    setFields(*converter, QStringList(6, QStringLiteral("edited")));

    // Clicking a radio button that is already checked emits clicked but not toggled. Refilling the
    // fields must therefore hang on the click; tied to toggled, the edits would stay.
    button->click();
    QVERIFY(button->isChecked());
    QCOMPARE(fieldTexts(*converter), presetTexts(preset));
}

void TestExport::firstFrameIsExportedWhateverIsShown()
{
    QVERIFY(converter->loadBin(writeFile(path(QStringLiteral("three.bin")), framesFile(3))));
    converter->nextClick();
    converter->nextClick();
    // Makes sure the window has really moved to the third frame; otherwise the export of the first
    // would prove nothing.
    QCOMPARE(converter->LCDindex->intValue(), 2);

    const QString name = path(QStringLiteral("first.c"));
    QVERIFY(converter->exportToFile(name));
    const QString text = QString::fromLatin1(readFile(name));
    // The first frame is all 0x11, so its number must appear 488 times; the third frame, the one
    // on show, would give 0x33.
    QCOMPARE(text.count(QLatin1String("0x11")), FrameGeometry::Bytes);
    QVERIFY(!text.contains(QLatin1String("0x33")));
}

void TestExport::copyBinPutsShownFrameOnClipboard_data()
{
    QTest::addColumn<QColor>("background");
    QTest::newRow("white at start") << QColor(Qt::white);
    QTest::newRow("blue chosen") << QColor(0, 0, 255);
}

void TestExport::copyBinPutsShownFrameOnClipboard()
{
    QFETCH(QColor, background);
    QVERIFY(converter->loadBin(writeFile(path(QStringLiteral("one.bin")), patternFrame())));
    // The white row leaves the colour dialog alone, so it checks the starting background and not a
    // chosen one.
    if (background != QColor(Qt::white)) {
        script->colors << background;
        converter->colorClick();
    }

    converter->menuCopyBin();
    QCOMPARE(status(), QStringLiteral("Image binaire copiée dans le presse papier"));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasImage());

    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(FrameGeometry::Width, FrameGeometry::Height));
    const Frame frame = Frame::fromBytes(patternFrame().constData());
    // Compares all 122 x 32 pixels with the frame decoded separately from the same bytes, so a
    // mirrored, shifted or inverted picture fails.
    for (int y = 0; y < FrameGeometry::Height; ++y)
        for (int x = 0; x < FrameGeometry::Width; ++x) {
            const QColor expected = frame.isLit(x, y) ? QColor(Qt::black) : background;
            QCOMPARE(QColor(copied.pixel(x, y)), expected);
        }
}

void TestExport::copyBinBeforeAnyFrameCopiesPlaceholder()
{
    // 100 x 100 can't be confused with a frame's 122 x 32, so the size alone shows which picture
    // was copied.
    const QSize placeholder = converter->PixmapBin->pixmap().size();
    converter->menuCopyBin();
    QCOMPARE(QGuiApplication::clipboard()->image().size(), placeholder);
    QCOMPARE(placeholder, QSize(100, 100));
}

void TestExport::copyBmpPutsLoadedPictureOnClipboard()
{
    QImage picture(FrameGeometry::Width, FrameGeometry::Height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The two marked pixels sit in opposite corners, which catches flips and cropping. The second
    // is neither black nor white, so a copy reduced to two colours fails as well. PNG is lossless,
    // so exact values can be compared.
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(121, 31, qRgb(200, 10, 10));
    const QString name = path(QStringLiteral("picture.png"));
    QVERIFY(picture.save(name, "PNG"));
    QVERIFY(converter->loadBmp(name));

    converter->menuCopyBmp();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), picture.size());
    QCOMPARE(copied.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(copied.pixel(121, 31), qRgb(200, 10, 10));
    // The message begins with a colour depth, taken here from the copied image since it need not
    // equal that of the file.
    QCOMPARE(status(), QStringLiteral("%1 Image bitmap copiée dans le presse papier").arg(copied.depth()));
}

void TestExport::clipboardReleasesEarlierCopy()
{
    converter->menuCopyBin();
    // QPointer turns null when its object is destroyed, which is how the test sees that the second
    // copy freed the first one's data. The check below makes sure it wasn't null from the start.
    const QPointer<const QMimeData> first = QGuiApplication::clipboard()->mimeData();
    QVERIFY(first);
    converter->menuCopyBin();
    QVERIFY(first.isNull());
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());
}

// Creates the application object that widgets and the clipboard need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
