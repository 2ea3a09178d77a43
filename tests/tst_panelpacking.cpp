// Packed frames of other panels: the layout the coder walks for each panel, the export text of
// today's layout unchanged, and the decoders drawn through each controller's own commands (the
// host C compiler, sdcc, gpsim on a PIC16F877A).
#include "animationset.h"
#include "export/framesexport.h"
#include "export/packedtext.h"
#include "panelcontrollers.h"
#include "toolchain.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace PanelControllers;
using Piece = PackingLayout::Piece;
using Level = PackingLayout::Level;

Q_DECLARE_METATYPE(PackingMode)

namespace {

const PanelControllers::Panel &panelNamed(const QString &name)
{
    for (const Panel *panel : {&Ssd1306, &Ks0108, &Pcd8544, &Pcd8544Vertical})
        if (panel->name == name)
            return *panel;
    return Ssd1306;
}

QString modeName(PackingMode mode)
{
    return mode == PackingMode::Delta ? QStringLiteral("delta") : QStringLiteral("runs");
}

// ombrix-convert's packed export of frames laid out for a panel, as a .bin file holds them: the
// exit status, the text in text, the messages in messages.
int exportPacked(const QString &dir, const QString &panel, const QList<QByteArray> &frames, PackingMode mode,
                 const QString &preset, QByteArray *text, QByteArray *messages,
                 const QStringList &options = {})
{
    QFile bin(dir + QStringLiteral("/frames.bin"));
    if (!bin.open(QIODevice::WriteOnly) || bin.write(frames.join()) != frames.join().size())
        return -1;
    bin.close();
    QFile::remove(dir + QStringLiteral("/frames.txt"));
    const int status = runTool(
        QStringLiteral(OMBRIX_CONVERT),
        QStringList{QStringLiteral("export"), QStringLiteral("frames.bin"), QStringLiteral("--all"),
                    QStringLiteral("--panel"), panel, QStringLiteral("--pack"), modeName(mode),
                    QStringLiteral("--preset"), preset, QStringLiteral("-o"), QStringLiteral("frames.txt")} +
            options,
        dir, messages);
    QFile written(dir + QStringLiteral("/frames.txt"));
    *text = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    return status;
}

// Rows panel, frames and mode: a moving disc and a pan, in each panel, coded each way.
void addAnimationRows(const QStringList &panels, int count)
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<PackingMode>("mode");
    for (const QString &name : panels) {
        const Panel &panel = panelNamed(name);
        for (const PackingMode mode : {PackingMode::Runs, PackingMode::Delta}) {
            QTest::addRow("%s, disc, %s", qPrintable(name), qPrintable(modeName(mode)))
                << name << movingDisc(panel, count) << mode;
            QTest::addRow("%s, pan, %s", qPrintable(name), qPrintable(modeName(mode)))
                << name << pan(panel, count) << mode;
        }
    }
}

} // namespace

class TestPanelPacking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void layoutFollowsThePanel_data();
    void layoutFollowsThePanel();
    void todaysTextsStayAsTheyWere_data();
    void todaysTextsStayAsTheyWere();
    void panPacksAsWellInEveryOrder_data();
    void panPacksAsWellInEveryOrder();
    void cDecoderDrawsThroughTheController_data();
    void cDecoderDrawsThroughTheController();
    void cDecoderCompilesForEightBitTargets_data();
    void cDecoderCompilesForEightBitTargets();
    void assemblerDecoderDrivesAnSh1106InGpsim_data();
    void assemblerDecoderDrivesAnSh1106InGpsim();
    void assemblerWordsAreThoseTheBannerStates();
    void fromTextReadsThePanelBack_data();
    void fromTextReadsThePanelBack();
    void tablesPastTheOffsetsAreRefused();
    void tableOfExactlyWhatOffsetsReach_data();
    void tableOfExactlyWhatOffsetsReach();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    // The text of a packed export that succeeds, written to name.
    void writeExport(const QString &name, const QString &panel, const QList<QByteArray> &frames,
                     PackingMode mode, const QString &preset, const QStringList &options = {})
    {
        QByteArray text, messages;
        QVERIFY2(exportPacked(dir.path(), panel, frames, mode, preset, &text, &messages, options) == 0,
                 messages.constData());
        writeFile(name, text);
    }
    void writeFile(const QString &name, const QByteArray &data) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data), data.size());
    }

    QTemporaryDir dir;
};

void TestPanelPacking::layoutFollowsThePanel_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QList<Level>>("order");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<QList<Piece>>>("bands"); // the first and the last band

    // The memory maps of the datasheets: 122 x 32 is 2 controllers of 4 pages of 61 columns, the
    // second controller's 244 bytes after the first's; by page, page 0 of both, then page 1...
    QTest::newRow("sed1520-122x32") << "sed1520-122x32"
                                    << QList<Level>{Level::Controller, Level::Band, Level::Column}
                                    << QList<int>{2, 4, 61}
                                    << QList<QList<Piece>>{{{0, 61}, {244, 61}}, {{183, 61}, {427, 61}}};
    QTest::newRow("sed1520-122x32-bypage")
        << "sed1520-122x32-bypage" << QList<Level>{Level::Band, Level::Controller, Level::Column}
        << QList<int>{4, 2, 61} << QList<QList<Piece>>{{{0, 61}, {61, 61}}, {{366, 61}, {427, 61}}};
    QTest::newRow("ssd1306-128x64") << "ssd1306-128x64"
                                    << QList<Level>{Level::Controller, Level::Band, Level::Column}
                                    << QList<int>{1, 8, 128} << QList<QList<Piece>>{{{0, 128}}, {{896, 128}}};
    QTest::newRow("ks0108-128x64") << "ks0108-128x64"
                                   << QList<Level>{Level::Controller, Level::Band, Level::Column}
                                   << QList<int>{2, 8, 64}
                                   << QList<QList<Piece>>{{{0, 64}, {512, 64}}, {{448, 64}, {960, 64}}};
    QTest::newRow("ks0108-192x64") << "ks0108-192x64"
                                   << QList<Level>{Level::Controller, Level::Band, Level::Column}
                                   << QList<int>{3, 8, 64}
                                   << QList<QList<Piece>>{{{0, 64}, {512, 64}, {1024, 64}},
                                                          {{448, 64}, {960, 64}, {1472, 64}}};
    QTest::newRow("pcd8544-84x48") << "pcd8544-84x48"
                                   << QList<Level>{Level::Controller, Level::Band, Level::Column}
                                   << QList<int>{1, 6, 84} << QList<QList<Piece>>{{{0, 84}}, {{420, 84}}};
    // Bytes of a column together (the PCD8544 with vertical addressing): no band lies together.
    QTest::newRow("84x48, column by column")
        << "84x48,order=controller-column-band" << QList<Level>{Level::Controller, Level::Column, Level::Band}
        << QList<int>{1, 84, 6} << QList<QList<Piece>>{};
}

void TestPanelPacking::layoutFollowsThePanel()
{
    QFETCH(QString, panel);
    QFETCH(QList<Level>, order);
    QFETCH(QList<int>, sizes);
    QFETCH(QList<QList<Piece>>, bands);
    const PanelLookup found = findPanel(panel);
    QVERIFY2(found.profile, qPrintable(found.error));
    const PackingLayout layout = packingLayout(*found.profile);
    QCOMPARE(QList<Level>(layout.order.cbegin(), layout.order.cend()), order);
    QCOMPARE(QList<int>(layout.sizes.cbegin(), layout.sizes.cend()), sizes);
    if (bands.isEmpty()) {
        QVERIFY(layout.bands.isEmpty());
    } else {
        QCOMPARE(layout.bands.size(), sizes.at(order.indexOf(Level::Band)));
        QCOMPARE(layout.bands.constFirst(), bands.constFirst());
        QCOMPARE(layout.bands.constLast(), bands.constLast());
    }
}

void TestPanelPacking::todaysTextsStayAsTheyWere_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("scrolling marks, delta, C")
        << QStringList{"scroll.bin", "--pack", "delta"} << "scroll-delta.c";
    QTest::newRow("panning photo, runs, assembler")
        << QStringList{"pan.bin", "--pack", "runs", "--preset", "asm"} << "pan-runs.inc";
    QTest::newRow("moving disc, delta, assembler")
        << QStringList{"disc.bin", "--pack", "delta", "--preset", "asm"} << "disc-delta.inc";
}

// Without a panel, the packed texts are byte for byte those stored before panels came: the
// 67-frame animations that bench/packing_sizes writes too.
void TestPanelPacking::todaysTextsStayAsTheyWere()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QByteArray output;
    for (const AnimationSet::Animation &animation : AnimationSet::all(FrameGeometry::MaxFrames))
        writeFile(animation.name + QStringLiteral(".bin"), AnimationSet::binBytes(animation.frames));
    QCOMPARE(
        runTool(QStringLiteral(OMBRIX_CONVERT),
                QStringList{QStringLiteral("export")} + arguments +
                    QStringList{QStringLiteral("--all"), QStringLiteral("-o"), QStringLiteral("out.txt")},
                dir.path(), &output),
        0);
    QFile written(path(QStringLiteral("out.txt")));
    QFile stored(QStringLiteral(OMBRIX_TESTS_DIR "/expected/packed/") + expected);
    QVERIFY(written.open(QIODevice::ReadOnly) && stored.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll() == stored.readAll());
}

void TestPanelPacking::panPacksAsWellInEveryOrder_data()
{
    QTest::addColumn<QString>("panel");
    QTest::newRow("by page") << "sed1520-122x32-bypage";
    QTest::newRow("one controller") << "st7567-122x32";
}

// The same sideways pan of 122 x 32 packs within a tenth of today's layout in the other orders
// of that panel: the strips follow each order's bands.
void TestPanelPacking::panPacksAsWellInEveryOrder()
{
    QFETCH(QString, panel);
    const PanelProfile profile = *findPanel(panel).profile;
    const PanelProfile standard = defaultPanel();
    QList<QByteArray> today, other;
    constexpr int Frames = 40;
    for (int i = 0; i < Frames; ++i) {
        QByteArray a(standard.frameBytes(), '\0'), b(profile.frameBytes(), '\0');
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 122; ++x)
                if ((x + i) % 7 < 3 + (y * (x + i)) % 3 && (y + (x + i) / 5) % 4 != 0) {
                    const PixelAddress in = pixelAddress(standard, x, y), out = pixelAddress(profile, x, y);
                    a[in.byte] = char(quint8(a.at(in.byte)) | in.mask);
                    b[out.byte] = char(quint8(b.at(out.byte)) | out.mask);
                }
        today.append(a);
        other.append(b);
    }
    const qsizetype todays = packFrames(today, PackingLayout::standard(), PackingMode::Delta).table.size();
    const qsizetype others = packFrames(other, packingLayout(profile), PackingMode::Delta).table.size();
    QVERIFY2(others <= todays * 11 / 10, qPrintable(QStringLiteral("%1 against %2").arg(others).arg(todays)));
}

void TestPanelPacking::cDecoderDrawsThroughTheController_data()
{
    addAnimationRows({QStringLiteral("ssd1306-128x64"), QStringLiteral("ks0108-128x64"),
                      QStringLiteral("pcd8544-84x48"), Pcd8544Vertical.name},
                     30);
}

// The text and its header compiled with a model of the panel's controller, driven as firmware drives it
// (image_place sets the page and column, selecting the controller; image_put writes data): the
// memory after each frame is the frame; the PCD8544 also in vertical addressing, where the bytes
// of a column follow one another. Frames coded by themselves are drawn last to first over
// a memory filled with another pattern each time, and tell the place exactly once a line.
void TestPanelPacking::cDecoderDrawsThroughTheController()
{
    QFETCH(QString, panel);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(PackingMode, mode);
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("cc"));
    if (compiler.isEmpty())
        QSKIP("no C compiler");
    writeExport(QStringLiteral("frames.c"), panel, frames, mode, QStringLiteral("c"),
                {QStringLiteral("--header"), QStringLiteral("frames.h")});
    writeFile(QStringLiteral("host.c"),
              QByteArray("#include <stdio.h>\n"
                         "#include <stdlib.h>\n"
                         "#include <string.h>\n"
                         "#include \"frames.h\"\n"
                         "static unsigned places;\n") +
                  panelNamed(panel).model +
                  "static unsigned char drawn[67][sizeof ram];\n"
                  "int main(int argc, char **argv)\n"
                  "{\n"
                  "    const int backwards = argc > 1;\n"
                  "    FILE *out;\n"
                  "    unsigned n;\n"
                  "    (void)argv;\n"
                  "    start();\n"
                  "    for (n = 0; n < image_count; ++n) {\n"
                  "        const unsigned index = backwards ? image_count - 1 - n : n;\n"
                  "        if (backwards) memset(ram, (int)(n * 77 + 1), sizeof ram);\n"
                  "        places = 0;\n"
                  "        image_draw(index);\n"
                  "        dump(drawn[index]);\n"
                  "        printf(\"%u \", places);\n"
                  "    }\n"
                  "    out = fopen(\"drawn.bin\", \"wb\");\n"
                  "    if (!out || fwrite(drawn, sizeof ram, image_count, out) != image_count) return 7;\n"
                  "    return fclose(out) != 0;\n"
                  "}\n");
    QByteArray output;
    QVERIFY2(runTool(compiler,
                     strictCArguments({QStringLiteral("frames.c"), QStringLiteral("host.c")},
                                      QStringLiteral("host")),
                     dir.path(), &output) == 0,
             output.constData());
    QVERIFY2(output.isEmpty(), output.constData());
    const QStringList order =
        mode == PackingMode::Runs ? QStringList{QStringLiteral("backwards")} : QStringList{};
    QCOMPARE(runTool(path(QStringLiteral("host")), order, dir.path(), &output), 0);
    QFile drawn(path(QStringLiteral("drawn.bin")));
    QVERIFY(drawn.open(QIODevice::ReadOnly));
    const QByteArray all = drawn.readAll();
    for (qsizetype frame = 0; frame < frames.size(); ++frame)
        QVERIFY2(all.sliced(frame * frames.constFirst().size(), frames.constFirst().size()) ==
                     frames.at(frame),
                 qPrintable(QStringLiteral("frame %1").arg(frame)));
    if (mode == PackingMode::Runs) {
        // Once a line: a page of each controller, or a column.
        const Panel &model = panelNamed(panel);
        const QByteArray once =
            QByteArray::number(model.columnMajor ? model.width : model.controllers * model.height / 8) + ' ';
        QCOMPARE(output, once.repeated(frames.size()));
    }
}

void TestPanelPacking::cDecoderCompilesForEightBitTargets_data()
{
    addSdccTargetRows();
}

// sdcc, where int has 16 bits, compiles the placed decoder without a warning.
void TestPanelPacking::cDecoderCompilesForEightBitTargets()
{
    QFETCH(QStringList, target);
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("sdcc"));
    if (compiler.isEmpty())
        QSKIP("sdcc (Debian package sdcc) is not installed");
    writeExport(QStringLiteral("frames.c"), QStringLiteral("ks0108-128x64"), movingDisc(Ks0108, 20),
                PackingMode::Delta, QStringLiteral("c"));
    QByteArray output;
    QVERIFY2(sdccCompilesCleanly(compiler, target, dir.path(), QStringLiteral("frames.c"), &output),
             output.constData());
}

void TestPanelPacking::assemblerDecoderDrivesAnSh1106InGpsim_data()
{
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<PackingMode>("mode");
    QTest::addColumn<bool>("hostile");
    QTest::addColumn<QString>("tableOrg"); // where the text goes
    QTest::newRow("disc, delta") << movingDisc(Ssd1306, 20) << PackingMode::Delta << false << "H'0800'";
    QTest::newRow("pan, runs, put and place leaving another bank")
        << pan(Ssd1306, 12) << PackingMode::Runs << true << "H'0800'";
    QTest::newRow("pan, delta") << pan(Ssd1306, 20) << PackingMode::Delta << false << "H'0800'";
    // The tables end past 0x1000: the decoder starts on the next 2K page, and every table read
    // (a run's byte among them) leaves the tables' page in PCLATH.
    QTest::newRow("disc, runs, the decoder a page after its tables")
        << movingDisc(Ssd1306, 20) << PackingMode::Runs << false << "H'0C00'";
}

// The assembler text for sh1106-128x64 assembled with tests/pic/wrapper.asm, whose image_place
// writes the SH1106's commands to PORTC as its firmware would (B0 + page, then the column plus
// the module's offset of 2: 10 + its high four bits, its low four bits) and image_put the data
// to PORTB. A model of the SH1106's 132-column memory replays the logged writes: after each
// frame, columns 2 to 129 are the frame.
void TestPanelPacking::assemblerDecoderDrivesAnSh1106InGpsim()
{
    QFETCH(QList<QByteArray>, frames);
    QFETCH(PackingMode, mode);
    QFETCH(bool, hostile);
    QFETCH(QString, tableOrg);
    const QString assembler = QStandardPaths::findExecutable(QStringLiteral("gpasm"));
    const QString simulator = QStandardPaths::findExecutable(QStringLiteral("gpsim"));
    if (assembler.isEmpty() || simulator.isEmpty())
        QSKIP("gpasm and gpsim (Debian packages gputils, gpsim) are not installed");
    writeExport(QStringLiteral("image.inc"), QStringLiteral("sh1106-128x64"), frames, mode,
                QStringLiteral("asm"));
    for (const char *name : {"wrapper.asm", "sh1106place.asm", "gpsim-script.stc"}) {
        QFile::remove(path(QString::fromLatin1(name)));
        QVERIFY(QFile::copy(QStringLiteral(OMBRIX_TESTS_DIR "/pic/") + QString::fromLatin1(name),
                            path(QString::fromLatin1(name))));
    }
    QByteArray output;
    QVERIFY2(runTool(assembler,
                     {QStringLiteral("-q"), QStringLiteral("-D"), QStringLiteral("TABLE_ORG=") + tableOrg,
                      QStringLiteral("-D"), QStringLiteral("PLACED=1"), QStringLiteral("-D"),
                      QStringLiteral("HOSTILE=%1").arg(int(hostile)), QStringLiteral("-o"),
                      QStringLiteral("test.hex"), QStringLiteral("wrapper.asm")},
                     dir.path(), &output) == 0,
             output.constData());
    constexpr int PortB = 0x06, PortC = 0x07, PortD = 0x08, FrameDrawn = 0x7E;
    constexpr int Pages = 8, Columns = 132, Offset = 2, Width = 128;
    QByteArray memory(Pages * Columns, '\x5A');
    int page = 0, column = 0, verdict = -1, commands = 0;
    QList<QByteArray> drawn;
    for (const RegisterWrite &write :
         gpsimWrites(simulator, dir.path(), QStringLiteral("test.cod"), QStringLiteral("gpsim-script.stc"))) {
        if (write.address == PortC) {
            ++commands;
            if ((write.value & 0xF0) == 0xB0)
                page = write.value & 0x0F;
            else if ((write.value & 0xF0) == 0x10)
                column = (column & 0x0F) | (write.value & 0x0F) << 4;
            else if ((write.value & 0xF0) == 0x00)
                column = (column & 0xF0) | write.value;
            else
                QFAIL(
                    qPrintable(QStringLiteral("not an SH1106 address command: %1").arg(write.value, 0, 16)));
            QVERIFY(page < Pages);
        } else if (write.address == PortB) {
            QVERIFY2(column < Columns, qPrintable(QString::number(column)));
            memory[page * Columns + column] = char(write.value);
            ++column;
        } else if (write.address == FrameDrawn && drawn.size() < frames.size()) {
            QByteArray frame;
            for (int p = 0; p < Pages; ++p)
                frame += memory.sliced(p * Columns + Offset, Width);
            drawn.append(frame);
        } else if (write.address == PortD) {
            verdict = write.value;
        }
    }
    QCOMPARE(drawn.size(), frames.size());
    for (qsizetype i = 0; i < frames.size(); ++i)
        QVERIFY2(drawn.at(i) == frames.at(i), qPrintable(QStringLiteral("frame %1").arg(i)));
    if (mode == PackingMode::Runs) // three commands a page of each frame, no more
        QCOMPARE(commands, 3 * Pages * int(frames.size()));
    QCOMPARE(verdict, 0xFF);
}

// The banner names the panel, and the program words it states for a panel's text are those
// gpasm assembles: the tables, the frames' starts and the placed decoder.
void TestPanelPacking::assemblerWordsAreThoseTheBannerStates()
{
    const QString assembler = QStandardPaths::findExecutable(QStringLiteral("gpasm"));
    if (assembler.isEmpty())
        QSKIP("gpasm (Debian package gputils) is not installed");
    QByteArray text, messages;
    QCOMPARE(exportPacked(dir.path(), QStringLiteral("ks0108-128x64"), movingDisc(Ks0108, 30),
                          PackingMode::Delta, QStringLiteral("asm"), &text, &messages),
             0);
    QVERIFY(text.contains("Afficheur ks0108-128x64 : 128 x 64, 1024 octets par trame"));
    static const QRegularExpression stated(QStringLiteral("Mémoire programme : (\\d+) mots"));
    const QRegularExpressionMatch match = stated.match(QString::fromUtf8(text));
    QVERIFY(match.hasMatch());
    writeFile(QStringLiteral("image.inc"), text);
    writeFile(QStringLiteral("words.asm"), "\tprocessor 16f877a\n\t#include <p16f877a.inc>\n"
                                           "image_put\tequ\tH'1F00'\nimage_place\tequ\tH'1F01'\n"
                                           "\torg 0\n\t#include \"image.inc\"\n\tend\n");
    QByteArray output;
    QVERIFY2(runTool(assembler, {QStringLiteral("-q"), QStringLiteral("words.asm")}, dir.path(), &output) ==
                 0,
             output.constData());
    QFile hex(path(QStringLiteral("words.hex")));
    QVERIFY(hex.open(QIODevice::ReadOnly));
    std::map<int, int> words = hexWords(hex.readAll());
    words.erase(0x2007); // the configuration word, when the assembler writes one
    QCOMPARE(int(words.size()), match.captured(1).toInt());
}

void TestPanelPacking::fromTextReadsThePanelBack_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<PackingMode>("mode");
    QTest::addColumn<QStringList>("readAs");
    QTest::addColumn<QString>("message"); // empty: the frames come back
    const QStringList ks0108{QStringLiteral("--panel"), QStringLiteral("ks0108-128x64")};
    QTest::newRow("C, delta") << "c" << PackingMode::Delta << ks0108 << QString();
    QTest::newRow("assembler, runs") << "asm" << PackingMode::Runs << ks0108 << QString();
    // The first frame's codes hand its 1024 bytes: past the 488 of the window's frame.
    QTest::newRow("read as the window's frames")
        << "c" << PackingMode::Runs << QStringList{} << "le code dépasse les 488 octets de la trame";
    QTest::newRow("read as a larger panel's")
        << "c" << PackingMode::Runs << QStringList{QStringLiteral("--panel"), QStringLiteral("uc1608-240x64")}
        << "la trame finit avant ses 1920 octets";
}

// from-text reads a panel's packed text back into the .bin file it came from, and names the
// frame size it expected when the panel is not the text's.
void TestPanelPacking::fromTextReadsThePanelBack()
{
    QFETCH(QString, preset);
    QFETCH(PackingMode, mode);
    QFETCH(QStringList, readAs);
    QFETCH(QString, message);
    const QList<QByteArray> frames = pan(Ks0108, 10);
    writeExport(QStringLiteral("packed.txt"), QStringLiteral("ks0108-128x64"), frames, mode, preset);
    QFile::remove(path(QStringLiteral("back.bin")));
    QByteArray output;
    const int status = runTool(QStringLiteral(OMBRIX_CONVERT),
                               QStringList{QStringLiteral("from-text"), QStringLiteral("packed.txt"),
                                           QStringLiteral("--preset"), preset, QStringLiteral("-o"),
                                           QStringLiteral("back.bin")} +
                                   readAs,
                               dir.path(), &output);
    if (message.isEmpty()) {
        QVERIFY2(status == 0, output.constData());
        QFile back(path(QStringLiteral("back.bin")));
        QVERIFY(back.open(QIODevice::ReadOnly));
        QVERIFY(back.readAll() == frames.join());
    } else {
        QCOMPARE(status, 1);
        QVERIFY2(QString::fromUtf8(output).contains(message), output.constData());
        QVERIFY(!QFile::exists(path(QStringLiteral("back.bin"))));
    }
}

// 67 frames of noise on a 240 x 64 panel would take 128 KiB of codes: refused with their size.
void TestPanelPacking::tablesPastTheOffsetsAreRefused()
{
    const PanelProfile profile = *findPanel(QStringLiteral("uc1608-240x64")).profile;
    QList<QByteArray> frames;
    quint32 state = 5;
    for (int i = 0; i < 67; ++i) {
        QByteArray frame(profile.frameBytes(), '\0');
        for (char &byte : frame) {
            state = state * 1664525u + 1013904223u;
            byte = char(state >> 24);
        }
        frames.append(frame);
    }
    QByteArray text, messages;
    QCOMPARE(exportPacked(dir.path(), profile.name, frames, PackingMode::Runs, QStringLiteral("c"), &text,
                          &messages),
             1);
    // Noise takes about a literal code every 63 bytes and an End a frame: 67 x 1952 bytes, less
    // what a copy happens to save.
    static const QRegularExpression refused(QStringLiteral(
        "la table compressée prendrait (\\d+) octets, plus que les 65536 que ses décalages de deux octets "
        "atteignent ; rien n'est écrit"));
    const QRegularExpressionMatch match = refused.match(QString::fromUtf8(messages));
    QVERIFY2(match.hasMatch(), messages.constData());
    QVERIFY(match.captured(1).toInt() > 67 * 1920 && match.captured(1).toInt() <= 67 * 1952);
    QVERIFY(!QFile::exists(path(QStringLiteral("frames.txt"))));
}

void TestPanelPacking::tableOfExactlyWhatOffsetsReach_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tableBytes");
    // One frame of 31 pages of bytes that never repeat: its bytes, a literal code every 63 and
    // the End. 31 x 2081 = 64511 bytes take 1024 codes: 65536 bytes, the last offset 65535.
    QTest::newRow("65536 bytes: written") << 2081 << 65536;
    QTest::newRow("a page of a byte wider: refused") << 2082 << 65568;
}

// At the boundary: a table whose last byte an offset still reaches is written, a longer one is
// refused (a panel built here past the command line's limits, to reach that size in one frame).
void TestPanelPacking::tableOfExactlyWhatOffsetsReach()
{
    QFETCH(int, width);
    QFETCH(int, tableBytes);
    PanelProfile panel;
    panel.width = width;
    panel.height = 31 * 8;
    panel.controllers = 1;
    QByteArray frame(panel.frameBytes(), '\0');
    for (qsizetype i = 0; i < frame.size(); ++i)
        frame[i] = char(i % 255); // 0 to 254 and again: no two neighbours alike, no three repeated nearby
    PackedExport request;
    request.panel = panel;
    request.frames = {frame};
    const PackedText text = packedExportText(request);
    QCOMPARE(text.sizes.tableBytes, tableBytes);
    QCOMPARE(text.text.isEmpty(), tableBytes > 65536);
}

QTEST_GUILESS_MAIN(TestPanelPacking)
#include "tst_panelpacking.moc"
