// Firmware built from ombrix-convert's texts as a user builds it, with no edit: for an
// ATmega328P (avr-gcc, run in simavr) and for a Cortex-M3 (arm-none-eabi-gcc, run in qemu), each
// sending back over its UART what the firmware drew. What it drew is compared with what
// ombrix-convert writes.
#include "animationset.h"
#include "armharness.h"
#include "avrharness.h"
#include "gifwriter.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace FrameGeometry;

// The chips a firmware is built for.
enum class Target { Avr, Arm };
Q_DECLARE_METATYPE(Target)

namespace {

const char *const ArmToolsMissing = "the ARM tools (Debian packages gcc-arm-none-eabi, "
                                    "libnewlib-arm-none-eabi, qemu-system-arm) are not installed";

// A font of 16 rows from a file Debian ships (fonts-dejavu-core), and the characters taken.
const QString DejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The texts each font draws, with where; one of them costs RAM, the others are read from flash.
struct PlacedText {
    QString text;
    int x, y;
};
const QList<PlacedText> Texts{{QStringLiteral("Batterie 87 %"), 0, 0},
                              {QStringLiteral("« Café » 25 °C"), 3, 5},
                              {QStringLiteral("Ligne 1\nLigne 2"), -4, 13},
                              {QStringLiteral("ÀÇÉ|jgy_"), 110, -3},
                              {QStringLiteral("Né à Noël"), 55, 27}};

// A C string literal of UTF-8 text, every byte escaped so that the source stays ASCII.
QByteArray cLiteral(const QString &text)
{
    QByteArray literal = "\"";
    for (const char byte : text.toUtf8())
        literal += QByteArray("\\") + QByteArray::number(quint8(byte), 8).rightJustified(3, '0');
    return literal + "\"";
}

// An Arduino-style sketch in C++ that includes the animation's and the fonts' headers: it sends
// every frame it draws ("F", with its cycles on the AVR, "C"), what drawing past the last frame
// changed ("P"), then each text drawn by each font ("T", its cycles on the AVR "S"), and its
// widths ("W"). The same sketch builds for the AVR and for ARM, where strings need no PSTR and
// qemu counts no cycles.
QByteArray sketch(const QByteArray &drawFrame)
{
    QByteArray text = "#include \"image.h\"\n#include \"ombrix_8.h\"\n#include \"dejavusans_16.h\"\n"
                      "extern \"C\" {\n#include \"harness.h\"\n}\n"
                      "#include <string.h>\n"
                      "#ifdef __AVR__\n"
                      "#include <avr/pgmspace.h>\n"
                      "#define CLOCK_START() harness_clock_start()\n"
                      "#define CLOCK(tag) harness_number(tag, harness_clock())\n"
                      "#else\n"
                      "#define PSTR(text) (text)\n"
                      "#define CLOCK_START()\n"
                      "#define CLOCK(tag)\n"
                      "#endif\n\n"
                      "static unsigned char frame[image_FRAME_BYTES];\n"
                      "static unsigned position;\n"
                      "extern \"C\" void image_put(unsigned char value) { frame[position++] = value; }\n"
                      "extern \"C\" void image_skip(unsigned count) { position += count; }\n\n"
                      "static void drawFrame(unsigned index)\n{\n" +
                      drawFrame +
                      "}\n\n"
                      "void setup()\n{\n"
                      "\tharness_begin();\n"
                      "\tfor (unsigned n = 0; n < image_COUNT; ++n) {\n"
                      "\t\tCLOCK_START();\n"
                      "\t\tdrawFrame(n);\n"
                      "\t\tCLOCK('C');\n"
                      "\t\tharness_send('F', frame, sizeof frame);\n"
                      "\t}\n"
                      "\tmemset(frame, 0x5A, sizeof frame);\n"
                      "\tdrawFrame(image_COUNT);\n"
                      "\tharness_send('P', frame, sizeof frame);\n";
    int t = 0;
    for (const char *font : {"ombrix_8", "dejavusans_16"}) {
        for (const PlacedText &placed : Texts) {
            const QByteArray call =
                QByteArray(font) + (t == 0 ? "_text(frame, " : "_text_P(frame, ") +
                QByteArray::number(placed.x) + ", " + QByteArray::number(placed.y) +
                (t == 0 ? ", " + cLiteral(placed.text) : ", PSTR(" + cLiteral(placed.text) + ")") + ");\n";
            text += "\tmemset(frame, 0, sizeof frame);\n\tCLOCK_START();\n\t" + call +
                    "\tCLOCK('S');\n\tharness_send('T', frame, sizeof frame);\n";
            t = 1;
        }
        text += "\tharness_number('W', " + QByteArray(font) + "_width_P(PSTR(" +
                cLiteral(Texts.front().text) + ")));\n";
    }
    return text + "}\n\nvoid loop()\n{\n\tharness_end();\n}\n\n"
                  "int main()\n{\n\tsetup();\n\tfor (;;)\n\t\tloop();\n}\n";
}

} // namespace

class TestFirmware : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void harnessSendsEveryByteValue();
    void armHarnessSendsEveryByteValue();
    void armRunThatFailsReportsIt_data();
    void armRunThatFailsReportsIt();
    void firmwareDrawsAsTheCommandLine_data();
    void firmwareDrawsAsTheCommandLine();
    void delaysAreReadFromFlash_data();
    void delaysAreReadFromFlash();
    void macroWithoutItsPartnerStopsTheCompilation_data();
    void macroWithoutItsPartnerStopsTheCompilation();
    void armTablesStayInReadOnlyData();
    void oneFrameWithItsHeaderGoesToFlash();
    void headerRefusedWhereItCannotBe_data();
    void headerRefusedWhereItCannotBe();
    void fontDrawsOnOtherPanels_data();
    void fontDrawsOnOtherPanels();
    void panelHeaderAsWritten();
    void panelExportsThroughTheirHeaders_data();
    void panelExportsThroughTheirHeaders();

private:
    int convert(const QStringList &arguments, QByteArray *output) const
    {
        return runTool(QStringLiteral(OMBRIX_CONVERT), arguments, dir.path(), output);
    }
    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Builds the sources into elf for target and runs it; false when it did not build or run, with
    // what the tools said in *output.
    bool runFirmware(Target target, const QStringList &sources, const QString &elf,
                     QList<FirmwareRecord> *records, QByteArray *output) const
    {
        if (target == Target::Avr) {
            if (buildAvrFirmware(avr, dir.path(), sources, elf, output) != 0)
                return false;
            *records = runAvrFirmware(avr, dir.path(), elf);
        } else {
            if (buildArmFirmware(arm, dir.path(), sources, elf, output) != 0)
                return false;
            *records = runArmFirmware(arm, dir.path(), elf, output);
        }
        if (records->isEmpty() && output->isEmpty())
            *output = "the firmware sent nothing";
        return !records->isEmpty();
    }
    // The fonts' texts and headers, written once; false when the 16-row font is missing.
    bool writeFonts();
    // What ombrix-convert text draws for each font and text.
    QList<QByteArray> expectedTexts();
    QString path(const QString &name) const { return dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &data) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data), data.size());
    }

    AvrTools avr;
    ArmTools arm;
    QTemporaryDir dir;
};

void TestFirmware::initTestCase()
{
    QVERIFY(dir.isValid());
}

// The UART link itself: every byte value, a number and a cycle count come back as sent.
void TestFirmware::harnessSendsEveryByteValue()
{
    if (!avr.complete())
        QSKIP("the AVR tools (Debian packages gcc-avr, avr-libc, simavr) are not installed");
    writeFile(QStringLiteral("values.c"), "#include \"harness.h\"\n"
                                          "int main(void)\n{\n"
                                          "\tunsigned char values[256];\n"
                                          "\tunsigned i, spent;\n"
                                          "\tharness_begin();\n"
                                          "\tfor (i = 0; i < 256; ++i)\n"
                                          "\t\tvalues[i] = (unsigned char)i;\n"
                                          "\tharness_send('V', values, 256);\n"
                                          "\tharness_number('N', 4000000000UL);\n"
                                          "\tharness_clock_start();\n"
                                          "\tspent = harness_clock();\n"
                                          "\tharness_number('C', spent);\n"
                                          "\tharness_end();\n}\n");
    QByteArray output;
    QCOMPARE(buildAvrFirmware(avr, dir.path(), {QStringLiteral("values.c")}, QStringLiteral("values.elf"),
                              &output),
             0);
    const QList<AvrRecord> records = runAvrFirmware(avr, dir.path(), QStringLiteral("values.elf"));
    QByteArray expected;
    for (int i = 0; i < 256; ++i)
        expected.append(char(i));
    QCOMPARE(avrRecords(records, 'V'), QList<QByteArray>{expected});
    QCOMPARE(avrNumbers(records, 'N'), QList<long>{4000000000L});
    // Reading TCNT1 right after clearing it: a few cycles, never the 65 535 of a counter left off.
    const QList<long> cycles = avrNumbers(records, 'C');
    QCOMPARE(cycles.size(), 1);
    QVERIFY2(cycles.front() < 16, QByteArray::number(cycles.front()).constData());
}

// The same link on the Cortex-M3 in qemu, and the start-up under it: a table that the reset
// handler copies from flash to RAM reads back as the C text gave it.
void TestFirmware::armHarnessSendsEveryByteValue()
{
    if (!arm.complete())
        QSKIP(ArmToolsMissing);
    writeFile(QStringLiteral("armvalues.c"),
              "#include \"harness.h\"\n"
              "static unsigned char values[256];\n"
              "static volatile unsigned long copied[2] = {4000000000UL, 1234};\n"
              "int main(void)\n{\n"
              "\tunsigned i;\n"
              "\tharness_begin();\n"
              "\tfor (i = 0; i < 256; ++i)\n"
              "\t\tvalues[i] = (unsigned char)i;\n"
              "\tharness_send('V', values, 256);\n"
              "\tharness_number('N', copied[0]);\n"
              "\tharness_number('N', copied[1]);\n"
              "\tharness_end();\n}\n");
    QByteArray output;
    QVERIFY2(buildArmFirmware(arm, dir.path(), {QStringLiteral("armvalues.c")},
                              QStringLiteral("armvalues.elf"), &output) == 0,
             output.constData());
    const QList<FirmwareRecord> records =
        runArmFirmware(arm, dir.path(), QStringLiteral("armvalues.elf"), &output);
    QByteArray expected;
    for (int i = 0; i < 256; ++i)
        expected.append(char(i));
    QCOMPARE(taggedBytes(records, 'V'), QList<QByteArray>{expected});
    QCOMPARE(taggedNumbers(records, 'N'), (QList<long>{4000000000L, 1234}));
}

void TestFirmware::armRunThatFailsReportsIt_data()
{
    QTest::addColumn<QByteArray>("ending"); // what main does after its first record
    QTest::newRow("an undefined instruction") << QByteArray("\t__builtin_trap();\n");
    QTest::newRow("a stray interrupt") << QByteArray("\t*(volatile unsigned long *)0xE000E200 = 1;\n"
                                                     "\t__asm__ volatile(\"cpsie i\");\n"
                                                     "\t*(volatile unsigned long *)0xE000E100 = 1;\n"
                                                     "\tfor (;;)\n\t\t;\n");
    QTest::newRow("main returning 1") << QByteArray("\treturn 1;\n");
}

// A firmware that faults, takes an interrupt nobody handles or returns a failure from main ends
// qemu's run at once as failed, with nothing read from it: a broken firmware fails its test
// rather than hanging until the time-out.
void TestFirmware::armRunThatFailsReportsIt()
{
    QFETCH(QByteArray, ending);
    if (!arm.complete())
        QSKIP(ArmToolsMissing);
    writeFile(QStringLiteral("armfails.c"),
              "#include \"harness.h\"\nint main(void)\n{\n\tharness_begin();\n\tharness_number('N', 1);\n" +
                  ending + "}\n");
    QByteArray output;
    QVERIFY2(buildArmFirmware(arm, dir.path(), {QStringLiteral("armfails.c")}, QStringLiteral("armfails.elf"),
                              &output) == 0,
             output.constData());
    QVERIFY(runArmFirmware(arm, dir.path(), QStringLiteral("armfails.elf"), &output).isEmpty());
    QVERIFY2(output.startsWith("qemu ended with status 1"), output.constData());
}

bool TestFirmware::writeFonts()
{
    if (!QFile::exists(DejaVu))
        return false;
    QByteArray output;
    const bool written =
        convert({QStringLiteral("font"), QStringLiteral("-o"), QStringLiteral("ombrix_8.c"),
                 QStringLiteral("--header"), QStringLiteral("ombrix_8.h")},
                &output) == 0 &&
        convert({QStringLiteral("font"), QStringLiteral("--font"), DejaVu, QStringLiteral("--size"),
                 QStringLiteral("16"), QStringLiteral("--chars"), QStringLiteral(" -~«»°éÉÀÇàë"),
                 QStringLiteral("-o"), QStringLiteral("dejavusans_16.c"), QStringLiteral("--header"),
                 QStringLiteral("dejavusans_16.h")},
                &output) == 0;
    return written;
}

QList<QByteArray> TestFirmware::expectedTexts()
{
    QList<QByteArray> frames;
    for (const QStringList &font :
         {QStringList{},
          QStringList{QStringLiteral("--font"), DejaVu, QStringLiteral("--size"), QStringLiteral("16")}}) {
        for (const PlacedText &placed : Texts) {
            QByteArray output;
            if (convert(QStringList{QStringLiteral("text"), placed.text, QStringLiteral("--x"),
                                    QString::number(placed.x), QStringLiteral("--y"),
                                    QString::number(placed.y), QStringLiteral("--clip"), QStringLiteral("-o"),
                                    QStringLiteral("text.bin")} +
                            font,
                        &output) != 0)
                return {};
            frames.append(readFile(QStringLiteral("text.bin")));
        }
    }
    return frames;
}

void TestFirmware::firmwareDrawsAsTheCommandLine_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("drawFrame"); // the sketch's drawing of frame index
    const QByteArray copy = "\tconst unsigned char *table = image_frame(index);\n"
                            "\tif (table)\n"
                            "\t\tfor (unsigned i = 0; i < sizeof frame; ++i)\n"
                            "\t\t\tframe[i] = image_READ(table + i);\n";
    const QByteArray decode = "\tposition = 0;\n\timage_draw(index);\n";
    for (const auto &[target, chip] :
         {std::pair{Target::Avr, "ATmega328P"}, std::pair{Target::Arm, "Cortex-M3"}}) {
        QTest::addRow("%s, as they are, copied", chip)
            << target << QStringList{QStringLiteral("--all")} << copy;
        QTest::addRow("%s, packed", chip)
            << target << QStringList{QStringLiteral("--all"), QStringLiteral("--pack")} << decode;
        QTest::addRow("%s, packed against the frame before", chip)
            << target
            << QStringList{QStringLiteral("--all"), QStringLiteral("--pack"), QStringLiteral("delta")}
            << decode;
        QTest::addRow("%s, packed for a frame buffer", chip)
            << target
            << QStringList{QStringLiteral("--all"), QStringLiteral("--pack"), QStringLiteral("buffer")}
            << QByteArray("\timage_draw(frame, index);\n");
    }
}

// A firmware built with no edit from an animation (noise, a scrolling text, noise: literals,
// runs, copies and skips, a table past 256 bytes) and two fonts (8 and 16 rows), its sketch in
// C++ through the headers, for an ATmega328P run in simavr and for a Cortex-M3 (an LM3S6965) run
// in qemu: every frame it draws is the .bin's, past the last frame nothing is drawn, and every
// text is what ombrix-convert text draws. The tables are in flash: the RAM data is the frame
// buffer and less than 100 bytes more. The fonts' routines are in the firmware once.
void TestFirmware::firmwareDrawsAsTheCommandLine()
{
    QFETCH(Target, target);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, drawFrame);
    if (target == Target::Avr && !avr.complete())
        QSKIP("the AVR tools (Debian packages gcc-avr, avr-libc, simavr) are not installed");
    if (target == Target::Arm && !arm.complete())
        QSKIP(ArmToolsMissing);
    if (!writeFonts())
        QSKIP("DejaVu Sans (Debian package fonts-dejavu-core) is not installed");
    const QList<Frame> frames =
        AnimationSet::noise(1) + AnimationSet::scrollingText(20) + AnimationSet::noise(1);
    writeFile(QStringLiteral("anim.bin"), AnimationSet::binBytes(frames));
    QByteArray output;
    QCOMPARE(convert(QStringList{QStringLiteral("export"), QStringLiteral("anim.bin"), QStringLiteral("-o"),
                                 QStringLiteral("image.c"), QStringLiteral("--header"),
                                 QStringLiteral("image.h")} +
                         options,
                     &output),
             0);
    writeFile(QStringLiteral("sketch.cpp"), sketch(drawFrame));
    const QStringList sources{QStringLiteral("image.c"), QStringLiteral("ombrix_8.c"),
                              QStringLiteral("dejavusans_16.c"), QStringLiteral("sketch.cpp")};
    const QString elf = QStringLiteral("sketch.elf");
    QList<FirmwareRecord> records;
    QVERIFY2(runFirmware(target, sources, elf, &records, &output), output.constData());

    const QList<QByteArray> drawn = taggedBytes(records, 'F');
    QCOMPARE(drawn.size(), frames.size());
    for (qsizetype i = 0; i < frames.size(); ++i)
        QVERIFY2(drawn.at(i) == frames.at(i).toByteArray(), qPrintable(QStringLiteral("frame %1").arg(i)));
    QCOMPARE(taggedBytes(records, 'P'), QList<QByteArray>{QByteArray(Bytes, 0x5A)});
    const QList<QByteArray> expected = expectedTexts();
    QCOMPARE(taggedBytes(records, 'T').size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(taggedBytes(records, 'T').at(i) == expected.at(i),
                 qPrintable(QStringLiteral("text %1").arg(i)));

    const QString sizeTool = target == Target::Avr ? avr.size : arm.size;
    std::map<QString, long> sizes = sectionSizes(sizeTool, dir.path(), elf);
    const long ram = sizes[QStringLiteral(".data")] + sizes[QStringLiteral(".bss")];
    QVERIFY2(ram - Bytes < 100, QByteArray::number(ram).constData());
    QByteArray symbols;
    QCOMPARE(
        runTool(QStandardPaths::findExecutable(target == Target::Avr ? QStringLiteral("avr-nm")
                                                                     : QStringLiteral("arm-none-eabi-nm")),
                {elf}, dir.path(), &symbols),
        0);
    for (const char *routine : {"ombrix_text_v1", "ombrix_draw_v1", "ombrix_glyph_v1"})
        QCOMPARE(symbols.count(QByteArray(" ") + routine + "\n"), 1);

    // The measures, for bench/README.md: flash, RAM, and on the AVR cycles a frame and a character.
    const long flash = sizes[QStringLiteral(".text")] + sizes[QStringLiteral(".data")];
    if (target == Target::Arm) {
        qInfo("flash %ld bytes (text), RAM %ld bytes", flash, ram);
        return;
    }
    const QList<long> cycles = taggedNumbers(records, 'C');
    const QList<long> textCycles = taggedNumbers(records, 'S');
    long most = 0;
    for (const long spent : cycles)
        most = std::max(most, spent);
    qInfo("flash %ld bytes (text), RAM %ld bytes; cycles a frame: first %ld, most %ld; "
          "\"Batterie 87 %%\": %ld cycles (8 rows), %ld (16 rows), 13 characters",
          flash, ram, cycles.value(0), most, textCycles.value(0), textCycles.value(Texts.size()));
}

void TestFirmware::delaysAreReadFromFlash_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("frameCheck"); // what the sketch sends of the frames' readers
    const QByteArray tables = "\tharness_number('Z', image_frame(image_COUNT) == 0);\n"
                              "\tharness_number('Z', image_frame(image_COUNT - 1) != 0);\n";
    QTest::newRow("as they are") << QStringList{} << tables;
    QTest::newRow("packed") << QStringList{QStringLiteral("--pack")} << QByteArray();
    QTest::newRow("as they are, for another panel")
        << QStringList{QStringLiteral("--panel"), QStringLiteral("st7567-122x32")} << tables;
}

// An animation's delays (70, 250 and 3000 ms: one past a byte) kept in flash come back through
// NAME_delay_ms on the AVR, 0 past the last frame; so does each frame's table, none past the last.
void TestFirmware::delaysAreReadFromFlash()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, frameCheck);
    if (!avr.complete())
        QSKIP("the AVR tools (Debian packages gcc-avr, avr-libc, simavr) are not installed");
    QList<GifWriter::Picture> pictures;
    const int hundredths[] = {7, 25, 300};
    for (const int delay : hundredths) {
        pictures.append(GifWriter::filledPicture(Width, Height, 0));
        pictures.back().delayHundredths = delay;
    }
    writeFile(QStringLiteral("delays.gif"), GifWriter::gifFile(Width, Height, pictures));
    QByteArray output;
    QCOMPARE(convert(QStringList{QStringLiteral("export"), QStringLiteral("delays.gif"),
                                 QStringLiteral("--all"), QStringLiteral("-o"), QStringLiteral("delays.c"),
                                 QStringLiteral("--header"), QStringLiteral("delays.h")} +
                         options,
                     &output),
             0);
    writeFile(QStringLiteral("delaysketch.c"),
              "#include \"delays.h\"\n#include \"harness.h\"\n" +
                  QByteArray(options.isEmpty() ? ""
                                               : "void image_put(unsigned char value) { (void)value; }\n"
                                                 "void image_skip(unsigned count) { (void)count; }\n") +
                  "int main(void)\n{\n\tunsigned i;\n\tharness_begin();\n"
                  "\tfor (i = 0; i <= image_COUNT; ++i)\n"
                  "\t\tharness_number('D', image_delay_ms(i));\n" +
                  frameCheck + "\tharness_end();\n}\n");
    QVERIFY2(buildAvrFirmware(avr, dir.path(), {QStringLiteral("delays.c"), QStringLiteral("delaysketch.c")},
                              QStringLiteral("delays.elf"), &output) == 0,
             output.constData());
    const QList<AvrRecord> records = runAvrFirmware(avr, dir.path(), QStringLiteral("delays.elf"));
    QCOMPARE(avrNumbers(records, 'D'), (QList<long>{70, 250, 3000, 0}));
    QCOMPARE(avrNumbers(records, 'Z'), QList<long>(frameCheck.count('Z'), 1));
}

void TestFirmware::macroWithoutItsPartnerStopsTheCompilation_data()
{
    QTest::addColumn<QStringList>("defines");
    QTest::newRow("place alone") << QStringList{QStringLiteral("-Dimage_PLACE=")};
    QTest::newRow("read alone") << QStringList{QStringLiteral("-Dimage_READ(a)=(*(a))")};
}

// One of the two flash macros defined without the other: the compiler stops with the reason,
// rather than building tables that are read where they are not.
void TestFirmware::macroWithoutItsPartnerStopsTheCompilation()
{
    QFETCH(QStringList, defines);
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("cc"));
    if (compiler.isEmpty())
        QSKIP("no C compiler");
    writeFile(QStringLiteral("one.bin"), QByteArray(2 * Bytes, 0));
    QByteArray output;
    QCOMPARE(convert({QStringLiteral("export"), QStringLiteral("one.bin"), QStringLiteral("--all"),
                      QStringLiteral("-o"), QStringLiteral("partner.c")},
                     &output),
             0);
    QVERIFY(runTool(compiler, defines + QStringList{QStringLiteral("-c"), QStringLiteral("partner.c")},
                    dir.path(), &output) != 0);
    QVERIFY2(output.contains("image_PLACE and image_READ go together"), output.constData());
    QCOMPARE(runTool(compiler, {QStringLiteral("-c"), QStringLiteral("partner.c")}, dir.path(), &output), 0);
}

// The same texts for a Cortex-M3: they compile with warnings as errors, and every table is
// read-only data, nothing in RAM.
void TestFirmware::armTablesStayInReadOnlyData()
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-gcc"));
    const QString sizeTool = QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-size"));
    if (compiler.isEmpty() || sizeTool.isEmpty())
        QSKIP("the ARM tools (Debian packages gcc-arm-none-eabi, libnewlib-arm-none-eabi) are not installed");
    if (!writeFonts())
        QSKIP("DejaVu Sans (Debian package fonts-dejavu-core) is not installed");
    const QList<Frame> frames = AnimationSet::scrollingText(6);
    writeFile(QStringLiteral("arm.bin"), AnimationSet::binBytes(frames));
    QByteArray output;
    for (const QStringList &options :
         {QStringList{QStringLiteral("--all")},
          QStringList{QStringLiteral("--all"), QStringLiteral("--pack"), QStringLiteral("delta")}}) {
        QCOMPARE(convert(QStringList{QStringLiteral("export"), QStringLiteral("arm.bin"),
                                     QStringLiteral("-o"), QStringLiteral("arm.c")} +
                             options,
                         &output),
                 0);
        for (const QString &source :
             {QStringLiteral("arm.c"), QStringLiteral("ombrix_8.c"), QStringLiteral("dejavusans_16.c")}) {
            QVERIFY2(
                runTool(compiler,
                        {QStringLiteral("-mcpu=cortex-m3"), QStringLiteral("-mthumb"), QStringLiteral("-Os"),
                         QStringLiteral("-std=c11"), QStringLiteral("-Wall"), QStringLiteral("-Wextra"),
                         QStringLiteral("-pedantic"), QStringLiteral("-Werror"), QStringLiteral("-c"), source,
                         QStringLiteral("-o"), QStringLiteral("arm.o")},
                        dir.path(), &output) == 0,
                output.constData());
            std::map<QString, long> sizes = sectionSizes(sizeTool, dir.path(), QStringLiteral("arm.o"));
            QCOMPARE(sizes[QStringLiteral(".data")], 0L);
            QCOMPARE(sizes[QStringLiteral(".bss")], 0L);
            QVERIFY2(sizes[QStringLiteral(".rodata")] > 0, qPrintable(source));
        }
    }
}

// One frame with its header is the firmware's text of that frame: on AVR its table is in flash,
// none of it in RAM, and the header's frame reader finds it.
void TestFirmware::oneFrameWithItsHeaderGoesToFlash()
{
    if (!avr.complete())
        QSKIP("the AVR tools (Debian packages gcc-avr, avr-libc, simavr) are not installed");
    writeFile(QStringLiteral("pair.bin"), QByteArray(Bytes, 0) + QByteArray(Bytes, 0x42));
    QByteArray output;
    QCOMPARE(convert({QStringLiteral("export"), QStringLiteral("pair.bin"), QStringLiteral("--frame"),
                      QStringLiteral("1"), QStringLiteral("-o"), QStringLiteral("single.c"),
                      QStringLiteral("--header"), QStringLiteral("single.h")},
                     &output),
             0);
    QStringList flags = avrFlags();
    QCOMPARE(
        runTool(avr.gcc, flags << QStringLiteral("-c") << QStringLiteral("single.c"), dir.path(), &output),
        0);
    std::map<QString, long> sizes = sectionSizes(avr.size, dir.path(), QStringLiteral("single.o"));
    QCOMPARE(sizes[QStringLiteral(".data")], 0L);
    QVERIFY(sizes[QStringLiteral(".progmem.data")] >= Bytes);
    writeFile(QStringLiteral("single1.c"), "#include \"single.h\"\n#include \"harness.h\"\n"
                                           "int main(void)\n{\n\tharness_begin();\n"
                                           "\tharness_number('N', image_COUNT);\n"
                                           "\tharness_number('B', image_READ(image_frame(0) + 487));\n"
                                           "\tharness_number('E', image_READ(&image_1[0]));\n"
                                           "\tharness_end();\n}\n");
    QVERIFY2(buildAvrFirmware(avr, dir.path(), {QStringLiteral("single.c"), QStringLiteral("single1.c")},
                              QStringLiteral("single.elf"), &output) == 0,
             output.constData());
    const QList<AvrRecord> records = runAvrFirmware(avr, dir.path(), QStringLiteral("single.elf"));
    QCOMPARE(avrNumbers(records, 'N'), QList<long>{1});
    QCOMPARE(avrNumbers(records, 'B'), QList<long>{0x42});
    QCOMPARE(avrNumbers(records, 'E'), QList<long>{0x42});
}

void TestFirmware::headerRefusedWhereItCannotBe_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QStringList exportTwo{QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--all")};
    const QStringList header{QStringLiteral("--header"), QStringLiteral("refused.h")};
    QTest::newRow("export for the assembler")
        << exportTwo + header + QStringList{QStringLiteral("--preset"), QStringLiteral("asm")}
        << QStringLiteral("--header va avec le type c");
    QTest::newRow("export under a table start of the user's")
        << exportTwo + header + QStringList{QStringLiteral("--table-start"), QStringLiteral("x")}
        << QStringLiteral("sans --table-start");
    QTest::newRow("font in BASIC") << QStringList{QStringLiteral("font")} + header +
                                          QStringList{QStringLiteral("--preset"), QStringLiteral("basic")}
                                   << QStringLiteral("--header va avec le type c");
    QTest::newRow("both on standard output")
        << exportTwo + QStringList{QStringLiteral("--header"), QStringLiteral("-")}
        << QStringLiteral("--header et -o ne vont pas tous deux sur la sortie standard");
}

// A header that cannot go with the text asked for is refused with the reason, and nothing is
// written.
void TestFirmware::headerRefusedWhereItCannotBe()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    writeFile(QStringLiteral("two.bin"), QByteArray(2 * Bytes, 0));
    QByteArray output;
    QCOMPARE(convert(arguments, &output), 2);
    QVERIFY2(QString::fromUtf8(output).contains(message), output.constData());
    QVERIFY(!QFile::exists(path(QStringLiteral("refused.h"))));
}

void TestFirmware::fontDrawsOnOtherPanels_data()
{
    QTest::addColumn<QString>("panel");
    QTest::newRow("SSD1306, 128 x 64") << QStringLiteral("ssd1306-128x64");
    QTest::newRow("122 x 32 page by page") << QStringLiteral("sed1520-122x32-bypage");
    QTest::newRow("UC1608, 240 x 64") << QStringLiteral("uc1608-240x64");
}

// A font's routines for another panel, compiled on the host, draw each text at each place (the
// edges and the last band cut) as ombrix-convert text does on that panel.
void TestFirmware::fontDrawsOnOtherPanels()
{
    QFETCH(QString, panel);
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("cc"));
    if (compiler.isEmpty())
        QSKIP("no C compiler");
    QByteArray output;
    QCOMPARE(convert({QStringLiteral("font"), QStringLiteral("--panel"), panel, QStringLiteral("--name"),
                      QStringLiteral("small"), QStringLiteral("-o"), QStringLiteral("panel.c")},
                     &output),
             0);
    const QList<QPoint> places{{0, 0}, {-3, 58}, {118, 5}, {60, 27}};
    QByteArray program = "#include <stdio.h>\n#include <string.h>\n"
                         "void small_text(unsigned char *frame, int x, int y, const char *text);\n"
                         "int main(void)\n{\n\tstatic unsigned char frame[4096];\n"
                         "\tFILE *out = fopen(\"drawn.bin\", \"wb\");\n\tif (!out)\n\t\treturn 1;\n";
    QByteArray expected;
    for (const QPoint &place : places) {
        QCOMPARE(convert({QStringLiteral("text"), Texts.at(1).text, QStringLiteral("--panel"), panel,
                          QStringLiteral("--x"), QString::number(place.x()), QStringLiteral("--y"),
                          QString::number(place.y()), QStringLiteral("--clip"), QStringLiteral("-o"),
                          QStringLiteral("one.bin")},
                         &output),
                 0);
        const QByteArray one = readFile(QStringLiteral("one.bin"));
        expected += one;
        program += "\tmemset(frame, 0, sizeof frame);\n\tsmall_text(frame, " + QByteArray::number(place.x()) +
                   ", " + QByteArray::number(place.y()) + ", " + cLiteral(Texts.at(1).text) +
                   ");\n\tfwrite(frame, 1, " + QByteArray::number(one.size()) + ", out);\n";
    }
    program += "\treturn fclose(out) != 0;\n}\n";
    writeFile(QStringLiteral("panelhost.c"), program);
    QVERIFY2(runTool(compiler,
                     strictCArguments({QStringLiteral("panel.c"), QStringLiteral("panelhost.c")},
                                      QStringLiteral("panelhost")),
                     dir.path(), &output) == 0,
             output.constData());
    QCOMPARE(runTool(path(QStringLiteral("panelhost")), {}, dir.path(), &output), 0);
    QVERIFY(readFile(QStringLiteral("drawn.bin")) == expected);
}

// The header of one frame of a panel with a column offset, every line as written by hand: the
// frame's table named after its number, the panel's constants, the list and its reader.
void TestFirmware::panelHeaderAsWritten()
{
    writeFile(QStringLiteral("three.bin"), QByteArray(3 * Bytes, 0));
    QByteArray output;
    QCOMPARE(convert({QStringLiteral("export"), QStringLiteral("three.bin"), QStringLiteral("--panel"),
                      QStringLiteral("st7567-122x32"), QStringLiteral("--frame"), QStringLiteral("2"),
                      QStringLiteral("--name"), QStringLiteral("pic"), QStringLiteral("-o"),
                      QStringLiteral("pic.c"), QStringLiteral("--header"), QStringLiteral("pic.h")},
                     &output),
             0);
    QCOMPARE(readFile(QStringLiteral("pic.h")),
             QByteArray(
                 "/* pic: 1 frame of 122 x 32 pixels, 488 bytes each.\n"
                 "   Written by ombrix-convert. */\n"
                 "#ifndef pic_OMBRIX_H\n"
                 "#define pic_OMBRIX_H\n\n"
                 "#if defined(pic_PLACE) != defined(pic_READ)\n"
                 "#error \"pic_PLACE and pic_READ go together: define both or neither\"\n"
                 "#endif\n"
                 "#ifndef pic_PLACE\n"
                 "#ifdef __AVR__\n"
                 "#include <avr/pgmspace.h>\n"
                 "#define pic_PLACE PROGMEM\n"
                 "#define pic_READ(address) pgm_read_byte(address)\n"
                 "#else\n"
                 "#define pic_PLACE\n"
                 "#define pic_READ(address) (*(address))\n"
                 "#endif\n"
                 "#endif\n\n"
                 "#define pic_COUNT 1\n"
                 "#define pic_WIDTH 122\n"
                 "#define pic_HEIGHT 32\n"
                 "#define pic_FRAME_BYTES 488\n"
                 "#define pic_COLUMN_OFFSET 4\n\n"
                 "#ifdef __cplusplus\n"
                 "extern \"C\" {\n"
                 "#endif\n\n"
                 "extern const unsigned char pic_2[488] pic_PLACE;\n"
                 "extern const unsigned char *const pic_frames[1] pic_PLACE;\n"
                 "extern const unsigned int pic_count pic_PLACE;\n\n"
                 "/* The table of frame index (read its bytes with pic_READ), or 0 past the last frame. */\n"
                 "const unsigned char *pic_frame(unsigned index);\n\n"
                 "#ifdef __cplusplus\n"
                 "}\n"
                 "#endif\n\n"
                 "#endif\n"));
    // The text names the same table, and gives the same constants.
    const QByteArray text = readFile(QStringLiteral("pic.c"));
    QVERIFY(text.contains("const unsigned char pic_2[488] pic_PLACE = {\n"));
    QVERIFY(text.contains("#define pic_COLUMN_OFFSET 4\n#define pic_COUNT 1\n"));
    // Packed, the header's summary says so, at the panel's size.
    writeFile(QStringLiteral("three.bin"), QByteArray(3 * 1024, 0));
    QCOMPARE(convert({QStringLiteral("export"), QStringLiteral("three.bin"), QStringLiteral("--panel"),
                      QStringLiteral("ssd1306-128x64"), QStringLiteral("--all"), QStringLiteral("--pack"),
                      QStringLiteral("--name"), QStringLiteral("pic"), QStringLiteral("-o"),
                      QStringLiteral("pic.c"), QStringLiteral("--header"), QStringLiteral("pic.h")},
                     &output),
             0);
    QVERIFY2(readFile(QStringLiteral("pic.h"))
                 .startsWith("/* pic: 3 frames of 128 x 64 pixels, packed, and their decoder.\n"),
             readFile(QStringLiteral("pic.h")).left(80).constData());
}

void TestFirmware::panelExportsThroughTheirHeaders_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("panel");
    // Width, height, frame bytes and the column offset, -1 for a panel that has none.
    QTest::addColumn<QList<long>>("constants");
    for (const auto &[target, chip] :
         {std::pair{Target::Avr, "ATmega328P"}, std::pair{Target::Arm, "Cortex-M3"}}) {
        QTest::addRow("%s, SSD1306 128 x 64", chip)
            << target << QStringLiteral("ssd1306-128x64") << QList<long>{128, 64, 1024, -1};
        QTest::addRow("%s, ST7567 122 x 32 from column 4", chip)
            << target << QStringLiteral("st7567-122x32") << QList<long>{122, 32, 488, 4};
    }
}

// Every export of another panel's frames with its header (one frame, --all, packed, delta,
// buffer, each under a name of its own) included together in one C++ translation unit, built
// with the target's g++ and linked with the texts: the firmware draws every frame as the .bin
// holds it, and each header gives the panel's size, frame bytes and column offset.
void TestFirmware::panelExportsThroughTheirHeaders()
{
    QFETCH(Target, target);
    QFETCH(QString, panel);
    QFETCH(QList<long>, constants);
    if (target == Target::Avr && !avr.complete())
        QSKIP("the AVR tools (Debian packages gcc-avr, avr-libc, simavr) are not installed");
    // Without qemu the firmware is still built and linked for the Cortex-M3, only not run.
    if (target == Target::Arm && !arm.compilers())
        QSKIP(ArmToolsMissing);
    // Noise (literals, a table past 256 bytes), the same a band further on (copies), one band
    // lit (runs), then the second frame with three bytes changed (what delta keeps).
    const int bytes = int(constants.at(2));
    QRandomGenerator random(37);
    QList<QByteArray> frames(4, QByteArray(bytes, 0));
    for (char &byte : frames[0])
        byte = char(random.bounded(256));
    frames[1] = frames[0].right(bytes - int(constants.at(0))) + frames[0].left(int(constants.at(0)));
    frames[2].replace(0, int(constants.at(0)), QByteArray(int(constants.at(0)), char(0xFF)));
    frames[3] = frames[1];
    for (const int at : {0, bytes / 2, bytes - 1})
        frames[3][at] = char(~frames[3][at]);
    writeFile(QStringLiteral("panel.bin"), frames.join());

    const QList<std::pair<QString, QStringList>> exports{
        {QStringLiteral("one"), {QStringLiteral("--frame"), QStringLiteral("2")}},
        {QStringLiteral("all"), {QStringLiteral("--all")}},
        {QStringLiteral("runs"), {QStringLiteral("--all"), QStringLiteral("--pack")}},
        {QStringLiteral("delta"),
         {QStringLiteral("--all"), QStringLiteral("--pack"), QStringLiteral("delta")}},
        {QStringLiteral("buffer"),
         {QStringLiteral("--all"), QStringLiteral("--pack"), QStringLiteral("buffer")}}};
    QStringList sources;
    QByteArray program = "extern \"C\" {\n#include \"harness.h\"\n}\n#include <string.h>\n";
    QByteArray constantsSent;
    QByteArray output;
    for (const auto &[name, options] : exports) {
        QCOMPARE(
            convert(QStringList{QStringLiteral("export"), QStringLiteral("panel.bin"),
                                QStringLiteral("--panel"), panel, QStringLiteral("--name"), name,
                                QStringLiteral("-o"), name + ".c", QStringLiteral("--header"), name + ".h"} +
                        options,
                    &output),
            0);
        sources << name + ".c";
        const QByteArray n = name.toLatin1();
        program += "#include \"" + n + ".h\"\n";
        constantsSent += "\tharness_number('K', " + n + "_WIDTH);\n\tharness_number('K', " + n +
                         "_HEIGHT);\n\tharness_number('K', " + n + "_FRAME_BYTES);\n#ifdef " + n +
                         "_COLUMN_OFFSET\n\tharness_number('K', " + n + "_COLUMN_OFFSET);\n#endif\n";
    }
    // The decoders that hand bytes out place them in the frame buffer, one controller's pages one
    // after the other.
    program += "static unsigned char frame[all_FRAME_BYTES];\nstatic unsigned position;\n";
    for (const char *name : {"runs", "delta"})
        program += QByteArray("extern \"C\" void ") + name +
                   "_put(unsigned char value) { frame[position++] = value; }\n"
                   "extern \"C\" void " +
                   name +
                   "_place(unsigned char controller, unsigned char band, unsigned char column)\n"
                   "{\n\t(void)controller;\n\tposition = (unsigned)band * all_WIDTH + column;\n}\n";
    program += "int main()\n{\n\tharness_begin();\n" + constantsSent +
               "\tconst unsigned char *table = one_frame(0);\n"
               "\tfor (unsigned i = 0; i < sizeof frame; ++i)\n"
               "\t\tframe[i] = one_READ(table + i);\n"
               "\tharness_send('O', frame, sizeof frame);\n"
               "\tfor (unsigned n = 0; n < all_COUNT; ++n) {\n"
               "\t\ttable = all_frame(n);\n"
               "\t\tfor (unsigned i = 0; i < sizeof frame; ++i)\n"
               "\t\t\tframe[i] = all_READ(table + i);\n"
               "\t\tharness_send('A', frame, sizeof frame);\n"
               "\t}\n"
               "\tfor (unsigned n = 0; n < runs_COUNT; ++n) {\n"
               "\t\truns_draw(n);\n"
               "\t\tharness_send('R', frame, sizeof frame);\n"
               "\t}\n"
               "\tmemset(frame, 0, sizeof frame);\n"
               "\tfor (unsigned n = 0; n < delta_COUNT; ++n) {\n"
               "\t\tdelta_draw(n);\n"
               "\t\tharness_send('D', frame, sizeof frame);\n"
               "\t}\n"
               "\tmemset(frame, 0, sizeof frame);\n"
               "\tfor (unsigned n = 0; n < buffer_COUNT; ++n) {\n"
               "\t\tbuffer_draw(frame, n);\n"
               "\t\tharness_send('B', frame, sizeof frame);\n"
               "\t}\n"
               "\tharness_end();\n}\n";
    writeFile(QStringLiteral("panelsketch.cpp"), program);
    sources << QStringLiteral("panelsketch.cpp");
    const QString elf = QStringLiteral("panelsketch.elf");
    if (target == Target::Arm && !arm.complete()) {
        QVERIFY2(buildArmFirmware(arm, dir.path(), sources, elf, &output) == 0, output.constData());
        QSKIP("built and linked for the Cortex-M3; qemu-system-arm (Debian package qemu-system-arm) is not "
              "installed to run it");
    }
    QList<FirmwareRecord> records;
    QVERIFY2(runFirmware(target, sources, elf, &records, &output), output.constData());
    QList<long> expectedConstants;
    for (int i = 0; i < int(exports.size()); ++i)
        expectedConstants << (constants.back() < 0 ? constants.mid(0, 3) : constants);
    QCOMPARE(taggedNumbers(records, 'K'), expectedConstants);
    QCOMPARE(taggedBytes(records, 'O'), QList<QByteArray>{frames.at(2)});
    for (const char tag : {'A', 'R', 'D', 'B'})
        QVERIFY2(taggedBytes(records, tag) == frames, QByteArray(1, tag).constData());
}

QTEST_GUILESS_MAIN(TestFirmware)
#include "tst_firmware.moc"
