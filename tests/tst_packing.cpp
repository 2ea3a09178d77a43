// Packed frames: the coding worked by hand, the reading of damaged tables, and the export text's
// decoders run where firmware runs them (the host C compiler, sdcc for 8-bit targets).
#include "animationset.h"
#include "export/framepacking.h"
#include "gifwriter.h"
#include "toolchain.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace FrameGeometry;

Q_DECLARE_METATYPE(PackingMode)
Q_DECLARE_METATYPE(UnpackError)

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int value : values)
        out.append(char(value));
    return out;
}

QByteArray repeated(const QByteArray &piece, int times)
{
    return piece.repeated(times);
}

Frame blankWith(std::initializer_list<std::pair<int, int>> bytesSet)
{
    Frame frame;
    for (const auto &[at, value] : bytesSet)
        frame.bytes[std::size_t(at)] = std::uint8_t(value);
    return frame;
}

// A frame no run or copy shortens: byte i is 37 i modulo 256.
// Page 0 moving one column a frame over a strip of bytes 37 i + 1 that no run or repeat shortens,
// the other pages blank: the packed table copies each frame's page 0 from the strip.
QByteArray panStrip(int frames)
{
    QByteArray strip;
    for (int i = 0; i < 2 * HalfWidth + frames - 1; ++i)
        strip.append(char(37 * i + 1));
    return strip;
}

QList<Frame> pageZeroPan(int frames)
{
    const QByteArray strip = panStrip(frames);
    QList<Frame> moving;
    for (int shift = 0; shift < frames; ++shift) {
        Frame frame;
        for (int x = 0; x < Width; ++x)
            frame.bytes[std::size_t(pixelAddress(x, 0).byte)] = std::uint8_t(strip.at(x + shift));
        moving.append(frame);
    }
    return moving;
}

Frame steps()
{
    Frame frame;
    for (int i = 0; i < Bytes; ++i)
        frame.bytes[std::size_t(i)] = std::uint8_t(37 * i);
    return frame;
}

// 488 zeros as the fewest runs: seven of 65, one of 33 (0x40 | 31).
const QByteArray BlankRuns = repeated(bytes({0x7F, 0x00}), 7) + bytes({0x5F, 0x00});

QString modeName(PackingMode mode)
{
    return mode == PackingMode::Delta ? QStringLiteral("delta") : QStringLiteral("runs");
}

// Columns frames and mode: each animation of the set, 67 frames long, coded each way.
void addAnimationSetRows()
{
    QTest::addColumn<QList<Frame>>("frames");
    QTest::addColumn<PackingMode>("mode");
    for (const AnimationSet::Animation &animation : AnimationSet::all(MaxFrames))
        for (const PackingMode mode : {PackingMode::Runs, PackingMode::Delta})
            QTest::addRow("%s, %s", qPrintable(animation.name), qPrintable(modeName(mode)))
                << animation.frames << mode;
}

} // namespace

class TestPacking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void packsAsWorkedByHand_data();
    void packsAsWorkedByHand();
    void unpackRefusesDamage_data();
    void unpackRefusesDamage();
    void animationsComeBackWhole_data();
    void animationsComeBackWhole();
    void cDecoderDrawsEveryFrameOnTheHost_data();
    void cDecoderDrawsEveryFrameOnTheHost();
    void cDecoderCompilesForEightBitTargets_data();
    void cDecoderCompilesForEightBitTargets();
    void cDecoderRunsOnAnEightBitTarget();
    void cDecoderReadsItsTablesFromAvrFlash_data();
    void cDecoderReadsItsTablesFromAvrFlash();
    void assemblerDecoderDrawsEveryFrameInGpsim_data();
    void assemblerDecoderDrawsEveryFrameInGpsim();
    void assemblerWordsAreThoseTheBannerStates();
    void oneFramePackedAssemblesWithoutWarning();
    void exportRefusesWhatCannotBe_data();
    void exportRefusesWhatCannotBe();
    void fromTextRefusesDamagedTables_data();
    void fromTextRefusesDamagedTables();
    void fromTextDrawsFromTheStarts_data();
    void fromTextDrawsFromTheStarts();
    void assemblerTablesWrapAndAssemble_data();
    void assemblerTablesWrapAndAssemble();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    QByteArray exportPacked(const QList<Frame> &frames, PackingMode mode, const QString &preset);
    int convert(const QStringList &arguments, QByteArray *output) const
    {
        return runTool(QStringLiteral(OMBRIX_CONVERT), arguments, dir.path(), output);
    }
    void writeFile(const QString &name, const QByteArray &data) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data), data.size());
    }

    QTemporaryDir dir;
};

void TestPacking::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestPacking::packsAsWorkedByHand_data()
{
    QTest::addColumn<QList<Frame>>("frames");
    QTest::addColumn<PackingMode>("mode");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QList<int>>("starts");

    QTest::newRow("blank: runs of 65, then 33, then the end")
        << QList<Frame>{Frame{}} << PackingMode::Runs << BlankRuns + bytes({0x00}) << QList<int>{0};
    QTest::newRow("one byte lit: a literal of 1, then runs")
        << QList<Frame>{blankWith({{0, 0x01}})} << PackingMode::Runs
        << bytes({0x01, 0x01}) + repeated(bytes({0x7F, 0x00}), 7) + bytes({0x5E, 0x00, 0x00})
        << QList<int>{0};
    {
        // 488 bytes take eight literals at least; the first is as short as eight allow (47).
        const Frame frame = steps();
        QByteArray table;
        int at = 0;
        for (const int length : {47, 63, 63, 63, 63, 63, 63, 63}) {
            table.append(char(length));
            table.append(reinterpret_cast<const char *>(frame.bytes.data()) + at, length);
            at += length;
        }
        table.append(char(0));
        QTest::newRow("no repeat: literals of 63 at most")
            << QList<Frame>{frame} << PackingMode::Runs << table << QList<int>{0};
    }
    {
        // The second frame copies the ten bytes the first one's literal holds, at offset 5.
        const Frame first = blankWith({{100, 1},
                                       {101, 2},
                                       {102, 3},
                                       {103, 4},
                                       {104, 5},
                                       {105, 6},
                                       {106, 7},
                                       {107, 8},
                                       {108, 9},
                                       {109, 10}});
        const Frame second = blankWith(
            {{50, 1}, {51, 2}, {52, 3}, {53, 4}, {54, 5}, {55, 6}, {56, 7}, {57, 8}, {58, 9}, {59, 10}});
        const QByteArray firstCodes = bytes({0x7F, 0x00, 0x61, 0x00, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) +
                                      repeated(bytes({0x7F, 0x00}), 5) + bytes({0x73, 0x00, 0x00});
        const QByteArray secondCodes = bytes({0x70, 0x00, 0xC7, 0x00, 0x05}) +
                                       repeated(bytes({0x7F, 0x00}), 6) + bytes({0x64, 0x00, 0x00});
        QTest::newRow("copy from the frame before") << QList<Frame>{first, second} << PackingMode::Runs
                                                    << firstCodes + secondCodes << QList<int>{0, 28};
    }
    {
        // A copy of 3 bytes, the shortest, costs 3 bytes of code: with the literal of the 9 after
        // it, as much as one literal of the four (5), and of equals the copy is taken.
        const Frame first = blankWith({{100, 1}, {101, 2}, {102, 3}});
        const Frame second = blankWith({{50, 1}, {51, 2}, {52, 3}, {53, 9}});
        const QByteArray firstCodes = bytes({0x7F, 0x00, 0x61, 0x00, 0x03, 1, 2, 3}) +
                                      repeated(bytes({0x7F, 0x00}), 5) + bytes({0x7A, 0x00, 0x00});
        const QByteArray secondCodes = bytes({0x70, 0x00, 0xC0, 0x00, 0x05, 0x01, 0x09}) +
                                       repeated(bytes({0x7F, 0x00}), 6) + bytes({0x6A, 0x00, 0x00});
        QTest::newRow("the shortest copy, against a literal of as many code bytes")
            << QList<Frame>{first, second} << PackingMode::Runs << firstCodes + secondCodes
            << QList<int>{0, 21};
    }
    {
        // Page 0 moves one column a frame over a strip of 141 bytes that no run or repeat
        // shortens, the other pages blank: each frame copies its two halves of page 0 from the
        // strip, which follows the frames after an End.
        constexpr int Frames = 20;
        const QByteArray strip = panStrip(Frames);
        const QList<Frame> moving = pageZeroPan(Frames);
        // The rest of the frame after page 0's left half: 183 zeros, a run of 65, 65 and 53.
        const QByteArray zeros183 = bytes({0x7F, 0x00, 0x7F, 0x00, 0x73, 0x00});
        const auto frameCodes = [&](int stripAt, int shift) {
            const int from = stripAt + shift;
            return bytes({0xC0 | (HalfWidth - 3), from >> 8, from & 0xFF}) + zeros183 +
                   bytes({0xC0 | (HalfWidth - 3), (from + HalfWidth) >> 8, (from + HalfWidth) & 0xFF}) +
                   zeros183 + bytes({0x00});
        };
        // Each frame is 19 bytes; the strips begin at 20 x 19 + 1 = 381.
        QByteArray table;
        QList<int> starts;
        for (int shift = 0; shift < Frames; ++shift) {
            starts.append(int(table.size()));
            table += frameCodes(Frames * 19 + 1, shift);
        }
        QTest::newRow("a page moving sideways: copies from the strip after the frames")
            << moving << PackingMode::Runs << table + bytes({0x00}) + strip << starts;
    }
    QTest::newRow("delta: the same frame again is skips only")
        << QList<Frame>{Frame{}, Frame{}} << PackingMode::Delta
        << BlankRuns + bytes({0x00}) + repeated(bytes({0xBF}), 7) + bytes({0xA7, 0x00}) << QList<int>{0, 17};
    QTest::newRow("runs: the same frame again is coded again")
        << QList<Frame>{Frame{}, Frame{}} << PackingMode::Runs << repeated(BlankRuns + bytes({0x00}), 2)
        << QList<int>{0, 17};
    QTest::newRow("delta: one byte changed, skips around a literal")
        << QList<Frame>{Frame{}, blankWith({{200, 0xFF}})} << PackingMode::Delta
        << BlankRuns + bytes({0x00, 0xBF, 0xBF, 0xBF, 0x87, 0x01, 0xFF, 0xBF, 0xBF, 0xBF, 0xBF, 0x9E, 0x00})
        << QList<int>{0, 17};
}

void TestPacking::packsAsWorkedByHand()
{
    QFETCH(QList<Frame>, frames);
    QFETCH(PackingMode, mode);
    QFETCH(QByteArray, table);
    QFETCH(QList<int>, starts);
    const PackedFrames packed = packFrames(frames, mode);
    QCOMPARE(packed.table.toHex(' '), table.toHex(' '));
    QCOMPARE(packed.starts, starts);
    QList<Frame> unpacked;
    QCOMPARE(unpackFrames(packed.table, &unpacked).error, UnpackError::None);
    QCOMPARE(unpacked, frames);
}

void TestPacking::unpackRefusesDamage_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<UnpackError>("error");
    QTest::addColumn<int>("offset"); // of the code that stopped the reading
    QTest::addColumn<int>("frame");

    const QByteArray blank = BlankRuns + bytes({0x00});
    QTest::newRow("empty") << QByteArray() << UnpackError::Empty << 0 << 0;
    QTest::newRow("cut inside a literal") << bytes({0x03, 0x01, 0x02}) << UnpackError::CutShort << 0 << 0;
    QTest::newRow("cut before a run's byte") << bytes({0x7F}) << UnpackError::CutShort << 0 << 0;
    QTest::newRow("cut inside a copy's offset")
        << blank + bytes({0xC0, 0x00}) << UnpackError::CutShort << 17 << 1;
    QTest::newRow("488 bytes but no end") << BlankRuns << UnpackError::CutShort << 16 << 0;
    QTest::newRow("a run past 488") << repeated(bytes({0x7F, 0x00}), 8) << UnpackError::TooManyBytes << 14
                                    << 0;
    QTest::newRow("a run ending exactly at 488, then a byte more")
        << BlankRuns + bytes({0x01, 0x00}) << UnpackError::TooManyBytes << 16 << 0;
    QTest::newRow("end after 487") << repeated(bytes({0x7F, 0x00}), 7) + bytes({0x5E, 0x00, 0x00})
                                   << UnpackError::TooFewBytes << 16 << 0;
    QTest::newRow("end at once") << bytes({0x00}) << UnpackError::TooFewBytes << 0 << 0;
    QTest::newRow("skip in the first frame") << bytes({0xBF}) << UnpackError::SkipWithoutFrame << 0 << 0;
    // The table is 20 bytes: a copy of 3 may read from offset 17 at most.
    QTest::newRow("copy one byte past the table's end")
        << blank + bytes({0xC0, 0x00, 0x12}) << UnpackError::CopyOutOfRange << 17 << 1;
    QTest::newRow("copy beyond the table")
        << blank + bytes({0xC0, 0xFF, 0xFF}) << UnpackError::CopyOutOfRange << 17 << 1;
    QTest::newRow("68 frames") << repeated(blank, 68) << UnpackError::TooManyFrames << 67 * 17 << 67;
}

void TestPacking::unpackRefusesDamage()
{
    QFETCH(QByteArray, table);
    QFETCH(UnpackError, error);
    QFETCH(int, offset);
    QFETCH(int, frame);
    QList<Frame> out{Frame{}};
    const UnpackResult result = unpackFrames(table, &out);
    QCOMPARE(result.error, error);
    QCOMPARE(int(result.offset), offset);
    QCOMPARE(result.frame, frame);
    QCOMPARE(out.size(), 1); // untouched
}

void TestPacking::animationsComeBackWhole_data()
{
    addAnimationSetRows();
    // The last frame copies the first from the table's start.
    QTest::newRow("67 frames, the last copying the first")
        << AnimationSet::noise(1) + AnimationSet::scrollingText(MaxFrames - 2) + AnimationSet::noise(1)
        << PackingMode::Delta;
    // The first frame's codes begin FA 00 00 7F 00 7F 00 73 00: a copy from the strip whose offset
    // (00 00) is written only once the strip's place is known, then runs. A last frame holding
    // 55 00 7F 00 7F 00 73 00 would copy 7 bytes from the offset's second byte, were it not kept
    // off it; the right half of its page 1 is bytes no strip or copy takes.
    const QList<Frame> pan = pageZeroPan(20);
    Frame last = pan.constLast();
    const QByteArray onOffset = QByteArray::fromHex("55007F007F007300");
    for (qsizetype i = 0; i < onOffset.size(); ++i)
        last.bytes[std::size_t(HalfWidth + 20 + i)] = std::uint8_t(onOffset.at(i));
    for (int i = 0; i < HalfWidth; ++i)
        last.bytes[std::size_t(HalfBytes + HalfWidth + i)] = std::uint8_t(53 * i + 7);
    QTest::newRow("a copy kept off the second byte of a strip copy's offset")
        << pan + QList<Frame>{last} << PackingMode::Runs;
}

void TestPacking::animationsComeBackWhole()
{
    QFETCH(QList<Frame>, frames);
    QFETCH(PackingMode, mode);
    const PackedFrames packed = packFrames(frames, mode);
    QList<Frame> unpacked;
    const UnpackResult result = unpackFrames(packed.table, &unpacked);
    QCOMPARE(result.error, UnpackError::None);
    QCOMPARE(unpacked, frames);
    // The noise packs worse than raw by one literal code in 63 bytes and the end: never more.
    QVERIFY(packed.table.size() <= frames.size() * (Bytes + 8 + 1));
}

QByteArray TestPacking::exportPacked(const QList<Frame> &frames, PackingMode mode, const QString &preset)
{
    QFile bin(path(QStringLiteral("frames.bin")));
    if (!bin.open(QIODevice::WriteOnly) || bin.write(AnimationSet::binBytes(frames)) != frames.size() * Bytes)
        return {};
    bin.close();
    QByteArray output;
    const QString text =
        preset == QLatin1String("asm") ? QStringLiteral("frames.inc") : QStringLiteral("frames.c");
    if (runTool(QStringLiteral(OMBRIX_CONVERT),
                {QStringLiteral("export"), QStringLiteral("frames.bin"), QStringLiteral("--all"),
                 QStringLiteral("--pack"), modeName(mode), QStringLiteral("--preset"), preset,
                 QStringLiteral("-o"), text},
                dir.path(), &output) != 0)
        qWarning("%s", output.constData());
    QFile file(path(text));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestPacking::cDecoderDrawsEveryFrameOnTheHost_data()
{
    addAnimationSetRows();
}

// The text compiled as it stands, with a program that plays the panel: image_put writes at the
// current place and moves on, image_skip moves on. Frames coded by themselves are drawn last to
// first over a panel filled with another pattern each time, and must never skip; frames coded
// after the one before are drawn in order over what it left.
void TestPacking::cDecoderDrawsEveryFrameOnTheHost()
{
    QFETCH(QList<Frame>, frames);
    QFETCH(PackingMode, mode);
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("cc"));
    if (compiler.isEmpty())
        QSKIP("no C compiler");
    QVERIFY(!exportPacked(frames, mode, QStringLiteral("c")).isEmpty());
    QFile host(path(QStringLiteral("host.c")));
    QVERIFY(host.open(QIODevice::WriteOnly));
    host.write("#include <stdio.h>\n"
               "#include <stdlib.h>\n"
               "#include <string.h>\n"
               "extern const unsigned int image_count;\n"
               "void image_draw(unsigned index);\n"
               "static unsigned char panel[488], drawn[67][488];\n"
               "static unsigned place, skips;\n"
               "void image_put(unsigned char value)\n"
               "{\n"
               "    if (place >= 488) exit(3);\n"
               "    panel[place++] = value;\n"
               "}\n"
               "void image_skip(unsigned count)\n"
               "{\n"
               "    if (count == 0 || count > 488 - place) exit(4);\n"
               "    place += count;\n"
               "    ++skips;\n"
               "}\n"
               "int main(int argc, char **argv)\n"
               "{\n"
               "    const int backwards = argc > 1 && strcmp(argv[1], \"backwards\") == 0;\n"
               "    FILE *out;\n"
               "    unsigned n;\n"
               "    for (n = 0; n < image_count; ++n) {\n"
               "        const unsigned index = backwards ? image_count - 1 - n : n;\n"
               "        if (backwards) memset(panel, (int)(n * 77 + 1), sizeof panel);\n"
               "        place = 0;\n"
               "        image_draw(index);\n"
               "        if (place != 488) return 5;\n"
               "        memcpy(drawn[index], panel, 488);\n"
               "    }\n"
               "    if (backwards && skips) return 6;\n"
               "    out = fopen(\"drawn.bin\", \"wb\");\n"
               "    if (!out || fwrite(drawn, 488, image_count, out) != image_count) return 7;\n"
               "    return fclose(out) != 0;\n"
               "}\n");
    host.close();
    QByteArray output;
    QCOMPARE(runTool(compiler,
                     strictCArguments({QStringLiteral("frames.c"), QStringLiteral("host.c")},
                                      QStringLiteral("host")),
                     dir.path(), &output),
             0);
    QVERIFY2(output.isEmpty(), output.constData());
    const QStringList order =
        mode == PackingMode::Runs ? QStringList{QStringLiteral("backwards")} : QStringList{};
    QCOMPARE(runTool(path(QStringLiteral("host")), order, dir.path(), &output), 0);
    QFile drawn(path(QStringLiteral("drawn.bin")));
    QVERIFY(drawn.open(QIODevice::ReadOnly));
    QVERIFY(drawn.readAll() == AnimationSet::binBytes(frames));
}

void TestPacking::cDecoderCompilesForEightBitTargets_data()
{
    addSdccTargetRows();
}

// sdcc, where int has 16 bits, compiles the text of 67 frames without a warning.
void TestPacking::cDecoderCompilesForEightBitTargets()
{
    QFETCH(QStringList, target);
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("sdcc"));
    if (compiler.isEmpty())
        QSKIP("sdcc (Debian package sdcc) is not installed");
    QVERIFY(!exportPacked(AnimationSet::movingDisc(MaxFrames), PackingMode::Delta, QStringLiteral("c"))
                 .isEmpty());
    QByteArray output;
    QVERIFY2(sdccCompilesCleanly(compiler, target, dir.path(), QStringLiteral("frames.c"), &output),
             output.constData());
}

// The same text run on a simulated 8051 (sdcc's ucsim): the program sends what image_put and
// image_skip receive through the serial port (0 and the byte, 1 and the count, 2 after each
// frame), and the simulator stops on a write to its interface.
void TestPacking::cDecoderRunsOnAnEightBitTarget()
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("sdcc"));
    const QString simulator = QStandardPaths::findExecutable(QStringLiteral("s51"));
    if (compiler.isEmpty() || simulator.isEmpty())
        QSKIP("sdcc and its simulator (Debian packages sdcc, sdcc-ucsim) are not installed");
    const QList<Frame> frames = AnimationSet::scrollingText(20);
    QVERIFY(!exportPacked(frames, PackingMode::Delta, QStringLiteral("c")).isEmpty());
    writeFile(QStringLiteral("target.c"),
              "#include <8051.h>\n"
              "extern const unsigned int image_count;\n"
              "void image_draw(unsigned index);\n"
              "volatile __xdata __at(0xFFFF) unsigned char simulator;\n"
              "static void send(unsigned char value)\n"
              "{\n"
              "    SBUF = value;\n"
              "    while (!TI);\n"
              "    TI = 0;\n"
              "}\n"
              "void image_put(unsigned char value) { send(0); send(value); }\n"
              "void image_skip(unsigned count) { send(1); send((unsigned char)count); }\n"
              "void main(void)\n"
              "{\n"
              "    unsigned n;\n"
              "    SCON = 0x50; TMOD = 0x20; PCON |= 0x80; TH1 = 0xFF; TR1 = 1;\n"
              "    for (n = 0; n < image_count; ++n) { image_draw(n); send(2); }\n"
              "    simulator = 's';\n"
              "}\n");
    const QStringList target{QStringLiteral("-mmcs51"), QStringLiteral("--model-large"),
                             QStringLiteral("--std-c99")};
    QByteArray output;
    for (const char *source : {"frames.c", "target.c"})
        QVERIFY2(runTool(compiler, target + QStringList{QStringLiteral("-c"), QString::fromLatin1(source)},
                         dir.path(), &output) == 0,
                 output.constData());
    QVERIFY2(runTool(compiler,
                     target + QStringList{QStringLiteral("target.rel"), QStringLiteral("frames.rel"),
                                          QStringLiteral("-o"), QStringLiteral("target.ihx")},
                     dir.path(), &output) == 0,
             output.constData());
    QCOMPARE(runTool(simulator,
                     {QStringLiteral("-t"), QStringLiteral("8051"), QStringLiteral("-I"),
                      QStringLiteral("if=xram[0xffff]"), QStringLiteral("-S"),
                      QStringLiteral("out=serial.out"), QStringLiteral("-G"), QStringLiteral("target.ihx")},
                     dir.path(), &output),
             0);
    QFile serial(path(QStringLiteral("serial.out")));
    QVERIFY(serial.open(QIODevice::ReadOnly));
    const QByteArray sent = serial.readAll();
    QByteArray panel(Bytes, '\0'), drawn;
    int place = 0;
    for (qsizetype i = 0; i < sent.size();) {
        switch (sent.at(i)) {
        case 0:
            QVERIFY(place < Bytes && i + 1 < sent.size());
            panel[place++] = sent.at(i + 1);
            i += 2;
            break;
        case 1:
            QVERIFY(i + 1 < sent.size());
            place += quint8(sent.at(i + 1));
            i += 2;
            break;
        case 2:
            QCOMPARE(place, Bytes);
            drawn += panel;
            place = 0;
            ++i;
            break;
        default:
            QFAIL("the serial output is not what the program sends");
        }
    }
    QVERIFY(drawn == AnimationSet::binBytes(frames));
}

void TestPacking::cDecoderReadsItsTablesFromAvrFlash_data()
{
    QTest::addColumn<QList<Frame>>("frames");
    QTest::addColumn<PackingMode>("mode");
    QTest::newRow("scrolling text, runs") << AnimationSet::scrollingText(20) << PackingMode::Runs;
    QTest::newRow("scrolling text, delta") << AnimationSet::scrollingText(20) << PackingMode::Delta;
    QTest::newRow("67 frames, the last copying the first")
        << AnimationSet::noise(1) + AnimationSet::scrollingText(MaxFrames - 2) + AnimationSet::noise(1)
        << PackingMode::Delta;
}

// The text built for an ATmega328P with its tables in flash, as the manual tells AVR users
// (image_PLACE, image_READ), run in simavr: a table read as if it were in RAM would hand other
// bytes. The program sends what image_put and image_skip receive through its serial port, a line
// each ("P" and the byte, "S" and the count, in hexadecimal), and "F" after each frame.
void TestPacking::cDecoderReadsItsTablesFromAvrFlash()
{
    QFETCH(QList<Frame>, frames);
    QFETCH(PackingMode, mode);
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("avr-gcc"));
    const QString simulator = QStandardPaths::findExecutable(QStringLiteral("simavr"));
    if (compiler.isEmpty() || simulator.isEmpty())
        QSKIP("avr-gcc and simavr (Debian packages gcc-avr, avr-libc, simavr) are not installed");
    QVERIFY(!exportPacked(frames, mode, QStringLiteral("c")).isEmpty());
    writeFile(QStringLiteral("avr.c"),
              AvrPrelude + "extern const unsigned int image_count;\n"
                           "void image_draw(unsigned index);\n"
                           "static void hex(unsigned value, int digits)\n"
                           "{\n"
                           "    while (digits--) send(\"0123456789ABCDEF\"[value >> 4 * digits & 15]);\n"
                           "}\n"
                           "void image_put(unsigned char value) { send('P'); hex(value, 2); send('\\n'); }\n"
                           "void image_skip(unsigned count) { send('S'); hex(count, 4); send('\\n'); }\n"
                           "int main(void)\n"
                           "{\n"
                           "    unsigned n;\n"
                           "    /* The count is in flash with the other tables. */\n"
                           "    for (n = 0; n < pgm_read_word(&image_count); ++n) {\n"
                           "        image_draw(n);\n"
                           "        send('F');\n"
                           "        send('\\n');\n"
                           "    }\n"
                           "    report_end();\n"
                           "    return 0;\n"
                           "}\n");
    QByteArray output;
    const QStringList lines =
        avrSerialLines(compiler, simulator, dir.path(), {QStringLiteral("frames.c"), QStringLiteral("avr.c")},
                       QStringLiteral("image"), &output);
    QVERIFY2(!lines.isEmpty(), output.constData());
    QByteArray panel(Bytes, '\0'), drawn;
    int place = 0;
    for (const QString &line : lines) {
        if (line.startsWith(u'P')) {
            QVERIFY(place < Bytes);
            panel[place++] = char(line.mid(1).toInt(nullptr, 16));
        } else if (line.startsWith(u'S')) {
            const int count = line.mid(1).toInt(nullptr, 16);
            QVERIFY2(count >= 1 && count <= Bytes - place, qPrintable(line));
            place += count;
        } else {
            QCOMPARE(line, QStringLiteral("F"));
            QCOMPARE(place, Bytes);
            drawn += panel;
            place = 0;
        }
    }
    QVERIFY(drawn == AnimationSet::binBytes(frames));
}

void TestPacking::assemblerDecoderDrawsEveryFrameInGpsim_data()
{
    QTest::addColumn<QList<Frame>>("frames");
    QTest::addColumn<PackingMode>("mode");
    QTest::addColumn<QString>("tableOrg"); // where the text goes; the caller stays in page 0
    QTest::addColumn<bool>("hostile");

    const QList<Frame> disc = AnimationSet::movingDisc(MaxFrames);
    QTest::newRow("disc, 67 frames by difference, beyond 2K words")
        << disc << PackingMode::Delta << QStringLiteral("H'0800'") << false;
    // The caller has bank 1 and IRP selected and odd bits in PCLATH; put and skip leave bank 2,
    // PCLATH 0 and another W behind them.
    QTest::newRow("disc, called from another bank, put and skip leaving others")
        << disc << PackingMode::Delta << QStringLiteral("H'0800'") << true;
    // Its tables end a few words short of 0x1800: the decoder moves on to the next 2K page.
    QTest::newRow("disc, the decoder past a 2K page end")
        << disc << PackingMode::Delta << QStringLiteral("H'0DA2'") << false;
    // 875 bytes of table: the frames' codes before 0x1000, most of the strips they copy after.
    QTest::newRow("scrolling marks, copies across 0x1000")
        << AnimationSet::scrollingText(30) << PackingMode::Delta << QStringLiteral("H'0D00'") << true;
    QTest::newRow("noise and the panning photo by themselves")
        << AnimationSet::noise(1) + AnimationSet::panningPhoto(6) << PackingMode::Runs
        << QStringLiteral("H'0900'") << false;
}

// The text assembled for a PIC16F877A with tests/pic/wrapper.asm, whose image_put writes W to
// PORTB and image_skip to PORTC, and run in gpsim, which logs every write: the writes rebuild
// every frame, a frame number past the last draws nothing, and PORTD's last write (H'FF') says
// that each call gave back the bank bits and PCLATH as it found them.
void TestPacking::assemblerDecoderDrawsEveryFrameInGpsim()
{
    QFETCH(QList<Frame>, frames);
    QFETCH(PackingMode, mode);
    QFETCH(QString, tableOrg);
    QFETCH(bool, hostile);
    const QString assembler = QStandardPaths::findExecutable(QStringLiteral("gpasm"));
    const QString simulator = QStandardPaths::findExecutable(QStringLiteral("gpsim"));
    if (assembler.isEmpty() || simulator.isEmpty())
        QSKIP("gpasm and gpsim (Debian packages gputils, gpsim) are not installed");
    const QByteArray text = exportPacked(frames, mode, QStringLiteral("asm"));
    QVERIFY(!text.isEmpty());
    writeFile(QStringLiteral("image.inc"), text);
    for (const char *name : {"wrapper.asm", "gpsim-script.stc"}) {
        QFile::remove(path(QString::fromLatin1(name)));
        QVERIFY(QFile::copy(QStringLiteral(OMBRIX_TESTS_DIR "/pic/") + QString::fromLatin1(name),
                            path(QString::fromLatin1(name))));
    }
    QByteArray output;
    QVERIFY2(runTool(assembler,
                     {QStringLiteral("-D"), QStringLiteral("TABLE_ORG=") + tableOrg, QStringLiteral("-D"),
                      QStringLiteral("HOSTILE=%1").arg(int(hostile)), QStringLiteral("-o"),
                      QStringLiteral("test.hex"), QStringLiteral("wrapper.asm")},
                     dir.path(), &output) == 0 &&
                 !output.contains("Warning"),
             output.constData());
    constexpr int PortB = 0x06, PortC = 0x07, PortD = 0x08;
    QByteArray panel(Bytes, '\0'), drawn;
    int place = 0, verdict = -1;
    for (const RegisterWrite &write :
         gpsimWrites(simulator, dir.path(), QStringLiteral("test.cod"), QStringLiteral("gpsim-script.stc"))) {
        if (write.address == PortB) {
            QVERIFY(place < Bytes);
            panel[place++] = char(write.value);
        } else if (write.address == PortC) {
            QVERIFY2(write.value >= 1 && write.value <= Bytes - place,
                     qPrintable(QString::number(write.value)));
            QVERIFY(!drawn.isEmpty()); // never in the first frame
            place += write.value;
        } else if (write.address == PortD) {
            verdict = write.value;
        }
        if (place == Bytes) {
            drawn += panel;
            place = 0;
        }
    }
    QCOMPARE(place, 0);
    QCOMPARE(drawn.size(), frames.size() * Bytes);
    QVERIFY(drawn == AnimationSet::binBytes(frames));
    QCOMPARE(verdict, 0xFF);
}

// The program words the banner states are those gpasm assembles: the tables, the frames'
// starts and the decoder.
void TestPacking::assemblerWordsAreThoseTheBannerStates()
{
    const QString assembler = QStandardPaths::findExecutable(QStringLiteral("gpasm"));
    if (assembler.isEmpty())
        QSKIP("gpasm (Debian package gputils) is not installed");
    const QByteArray text =
        exportPacked(AnimationSet::movingDisc(MaxFrames), PackingMode::Delta, QStringLiteral("asm"));
    static const QRegularExpression stated(QStringLiteral("Mémoire programme : (\\d+) mots"));
    const QRegularExpressionMatch match = stated.match(QString::fromUtf8(text));
    QVERIFY(match.hasMatch());
    writeFile(QStringLiteral("image.inc"), text);
    writeFile(QStringLiteral("words.asm"), "\tprocessor 16f877a\n\t#include <p16f877a.inc>\n"
                                           "image_put\tequ\tH'1F00'\nimage_skip\tequ\tH'1F01'\n"
                                           "\torg 0\n\t#include \"image.inc\"\n\tend\n");
    QByteArray output;
    QVERIFY2(runTool(assembler, {QStringLiteral("words.asm")}, dir.path(), &output) == 0 &&
                 !output.contains("Warning"),
             output.constData());
    QFile hex(path(QStringLiteral("words.hex")));
    QVERIFY(hex.open(QIODevice::ReadOnly));
    std::map<int, int> words = hexWords(hex.readAll());
    words.erase(0x2007); // the configuration word, when the assembler writes one
    QCOMPARE(int(words.size()), match.captured(1).toInt());
}

// Packed, even one frame is ombrix-convert's own text, not the window's: gpasm takes every line
// of it without a warning.
void TestPacking::oneFramePackedAssemblesWithoutWarning()
{
    const QString assembler = QStandardPaths::findExecutable(QStringLiteral("gpasm"));
    if (assembler.isEmpty())
        QSKIP("gpasm (Debian package gputils) is not installed");
    writeFile(QStringLiteral("two.bin"), AnimationSet::binBytes(AnimationSet::scrollingText(2)));
    QByteArray output;
    QCOMPARE(convert({QStringLiteral("export"), QStringLiteral("two.bin"), QStringLiteral("--frame"),
                      QStringLiteral("1"), QStringLiteral("--pack"), QStringLiteral("--preset"),
                      QStringLiteral("asm"), QStringLiteral("-o"), QStringLiteral("one.inc")},
                     &output),
             0);
    writeFile(QStringLiteral("one.asm"), "\tprocessor 16f877a\n\t#include <p16f877a.inc>\n"
                                         "image_put\tequ\tH'1F00'\nimage_skip\tequ\tH'1F01'\n"
                                         "\torg 0\n\t#include \"one.inc\"\n\tend\n");
    QVERIFY2(runTool(assembler, {QStringLiteral("one.asm")}, dir.path(), &output) == 0 &&
                 !output.contains("Warning"),
             output.constData());
}

void TestPacking::exportRefusesWhatCannotBe_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // 20 frames as they are take 20 x 488 = 9760 retlw words; packed, the disc takes far fewer.
    QTest::newRow("20 frames as they are over 8192 words")
        << QStringList{"--preset", "asm", "--flash", "8192"} << 1
        << "le résultat prend 9760 mots de mémoire programme, plus que les 8192 de --flash ; rien n'est "
           "écrit";
    QTest::newRow("20 frames as they are, exactly 9760 bytes")
        << QStringList{"--flash", "9760"} << 0 << QString();
    QTest::newRow("20 frames as they are, a byte short")
        << QStringList{"--flash", "9759"} << 1
        << "le résultat prend 9760 octets de données, plus que les 9759 de --flash ; rien n'est écrit";
    // The sizes before and after packing go to the error output too.
    QTest::newRow("packed, well within 8192 words")
        << QStringList{"--preset", "asm", "--pack", "delta", "--flash", "8192"} << 0
        << "ombrix-convert : Trames compressées : 20 trames, 9760 octets -> ";
    QTest::newRow("packed, over 100 bytes")
        << QStringList{"--pack", "--flash", "100"} << 1 << "octets de données, plus que les 100 de --flash";
    QTest::newRow("BASIC has no decoder")
        << QStringList{"--preset", "basic", "--pack"} << 2
        << "--pack : le type basic n'a pas de décodeur de trames compressées, c ou asm est attendu";
    QTest::newRow("the decoder names the table")
        << QStringList{"--pack", "delta", "--table-start", "DATA"} << 2
        << "--pack et --table-start s'excluent : le décodeur nomme la table";
    QTest::newRow("unknown mode") << QStringList{"--pack=fast"} << 2
                                  << "--pack : mode « fast » inconnu, runs, delta ou buffer est attendu";
    QTest::newRow("no room at all") << QStringList{"--flash", "0"} << 2
                                    << "--flash : valeur « 0 » incorrecte";
}

// Every refusal names its reason and writes nothing.
void TestPacking::exportRefusesWhatCannotBe()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    writeFile(QStringLiteral("disc20.bin"), AnimationSet::binBytes(AnimationSet::movingDisc(20)));
    QFile::remove(path(QStringLiteral("out.txt")));
    QByteArray output;
    QCOMPARE(convert(QStringList{QStringLiteral("export"), QStringLiteral("disc20.bin"),
                                 QStringLiteral("--all"), QStringLiteral("-o"), QStringLiteral("out.txt")} +
                         options,
                     &output),
             exitCode);
    QVERIFY2(QString::fromUtf8(output).contains(message), output.constData());
    QCOMPARE(QFile::exists(path(QStringLiteral("out.txt"))), exitCode == 0);
}

void TestPacking::fromTextRefusesDamagedTables_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("line");     // of the text, from 1
    QTest::addColumn<QString>("from"); // what is replaced on that line
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");

    // The table of three blank frames coded by themselves is 3 x 17 bytes, on four lines of 16
    // numbers; its first number, on line 22 in C (after the banner, two notes, a blank line,
    // thirteen lines of the preprocessor and the table start), is 0x7F, a run of 65. In the assembler (a
    // third note, no preprocessor) the last line, 13, holds the last run and the end: 0x5F, 0, 0.
    QTest::newRow("a skip in the first frame") << "c" << 22 << "0x7F"
                                               << "0xBF"
                                               << "trame 0, code à l'octet 0 de la table compressée : un "
                                                  "saut dans la première trame, qu'aucune trame ne "
                                                  "précède";
    QTest::newRow("a run one byte too long")
        << "c" << 22 << "0x7F"
        << "0x7E"
        << "trame 0, code à l'octet 16 de la table compressée : la trame finit avant ses 488 octets";
    QTest::newRow("a number past 255") << "c" << 22 << "0x7F"
                                       << "0x17F"
                                       << "le nombre « 0x17F » dépasse 255";
    QTest::newRow("more numbers than a packed table holds")
        << "c" << 22 << "0x7F" << QStringLiteral("0x00, ").repeated(65537)
        << "plus de 65536 nombres dans la table compressée";
    QTest::newRow("the last frame cut short") << "asm" << 13 << "0x5F, 0x00, 0x00"
                                              << "0x5F, 0x00"
                                              << "trame 2, code à l'octet 50 de la table compressée : la "
                                                 "table s'arrête avant la fin du code ou de la trame";
}

// A packed text damaged by hand or in transit is refused with the place and the reason, and no
// .bin file is written.
void TestPacking::fromTextRefusesDamagedTables()
{
    QFETCH(QString, preset);
    QFETCH(int, line);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    writeFile(QStringLiteral("blank3.bin"), QByteArray(3 * Bytes, '\0'));
    QByteArray output;
    QCOMPARE(convert({QStringLiteral("export"), QStringLiteral("blank3.bin"), QStringLiteral("--all"),
                      QStringLiteral("--pack"), QStringLiteral("--preset"), preset, QStringLiteral("-o"),
                      QStringLiteral("blank3.txt")},
                     &output),
             0);
    QFile text(path(QStringLiteral("blank3.txt")));
    QVERIFY(text.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = text.readAll().split('\n');
    QVERIFY2(lines.at(line - 1).contains(from.toLatin1()), lines.at(line - 1).constData());
    lines[line - 1].replace(from.toLatin1(), to.toLatin1());
    writeFile(QStringLiteral("damaged.txt"), lines.join('\n'));
    QFile::remove(path(QStringLiteral("damaged.bin")));
    QCOMPARE(convert({QStringLiteral("from-text"), QStringLiteral("damaged.txt"), QStringLiteral("--preset"),
                      preset, QStringLiteral("-o"), QStringLiteral("damaged.bin")},
                     &output),
             1);
    QVERIFY2(QString::fromUtf8(output).contains(message), output.constData());
    QVERIFY(!QFile::exists(path(QStringLiteral("damaged.bin"))));
}

void TestPacking::fromTextDrawsFromTheStarts_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("from"); // in the list of starts
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("frames"); // what from-text writes, or empty when it refuses
    QTest::addColumn<QString>("message");
    // Three frames, each of one byte throughout, coded by themselves: 17 bytes each, at 0, 17, 34.
    const QByteArray a(Bytes, '\x00'), b(Bytes, '\xFF'), c(Bytes, '\x55');
    QTest::newRow("C, the second and third starts swapped") << "c"
                                                            << "0, 17, 0, 34"
                                                            << "0, 34, 0, 17" << a + c + b << QString();
    QTest::newRow("assembler, the same")
        << "asm"
        << "high(D'17'), low(D'17'), high(D'34'), low(D'34')"
        << "high(D'34'), low(D'34'), high(D'17'), low(D'17')" << a + c + b << QString();
    QTest::newRow("two frames drawn from the same codes") << "c"
                                                          << "0, 17, 0, 34"
                                                          << "0, 0, 0, 34" << a + a + c << QString();
    QTest::newRow("a start past the table")
        << "c"
        << "0, 34"
        << "0, 200" << QByteArray() << "trame 2 : son début (200) est hors de la table compressée";
}

// The frames are read where the list of starts says each begins, as the decoder draws them,
// whatever order the starts are in.
void TestPacking::fromTextDrawsFromTheStarts()
{
    QFETCH(QString, preset);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QByteArray, frames);
    QFETCH(QString, message);
    writeFile(QStringLiteral("three.bin"),
              QByteArray(Bytes, '\x00') + QByteArray(Bytes, '\xFF') + QByteArray(Bytes, '\x55'));
    QByteArray output;
    QCOMPARE(convert({QStringLiteral("export"), QStringLiteral("three.bin"), QStringLiteral("--all"),
                      QStringLiteral("--pack"), QStringLiteral("--preset"), preset, QStringLiteral("-o"),
                      QStringLiteral("three.txt")},
                     &output),
             0);
    QFile file(path(QStringLiteral("three.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    QVERIFY2(text.contains(from.toLatin1()), text.constData());
    writeFile(QStringLiteral("swapped.txt"), text.replace(from.toLatin1(), to.toLatin1()));
    QFile::remove(path(QStringLiteral("swapped.bin")));
    QCOMPARE(convert({QStringLiteral("from-text"), QStringLiteral("swapped.txt"), QStringLiteral("--preset"),
                      preset, QStringLiteral("-o"), QStringLiteral("swapped.bin")},
                     &output),
             frames.isEmpty() ? 1 : 0);
    QVERIFY2(QString::fromUtf8(output).contains(message), output.constData());
    QFile written(path(QStringLiteral("swapped.bin")));
    QCOMPARE(written.exists(), !frames.isEmpty());
    if (!frames.isEmpty()) {
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll().toHex(), frames.toHex());
    }
}

void TestPacking::assemblerTablesWrapAndAssemble_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("frames as they are") << QStringList{};
    QTest::newRow("packed, delta") << QStringList{QStringLiteral("--pack"), QStringLiteral("delta")};
}

// An animated GIF of 9 pictures: its delays take three lines of the assembler's table, the
// packed table and the frames' starts several lines each; gpasm takes every one.
void TestPacking::assemblerTablesWrapAndAssemble()
{
    QFETCH(QStringList, options);
    const QString assembler = QStandardPaths::findExecutable(QStringLiteral("gpasm"));
    if (assembler.isEmpty())
        QSKIP("gpasm (Debian package gputils) is not installed");
    QList<GifWriter::Picture> pictures;
    for (int i = 0; i < 9; ++i) {
        GifWriter::Picture picture = GifWriter::filledPicture(Width, Height, 1);
        for (int x = 0; x < Width; ++x)
            picture.indices[std::size_t((3 * i) * Width + x)] = 0;
        picture.delayHundredths = 10 + i;
        pictures.append(picture);
    }
    writeFile(QStringLiteral("nine.gif"), GifWriter::gifFile(Width, Height, pictures));
    QByteArray output;
    QCOMPARE(convert(QStringList{QStringLiteral("export"), QStringLiteral("nine.gif"),
                                 QStringLiteral("--all"), QStringLiteral("--preset"), QStringLiteral("asm"),
                                 QStringLiteral("-o"), QStringLiteral("nine.inc")} +
                         options,
                     &output),
             0);
    writeFile(QStringLiteral("nine.asm"),
              "\tprocessor 16f877a\n\t#include <p16f877a.inc>\n\torg 0\n\tgoto $\n"
              "image_put:\n\treturn\nimage_skip:\n\treturn\n"
              "#include \"nine.inc\"\n\tend\n");
    const int status = runTool(assembler, {QStringLiteral("nine.asm")}, dir.path(), &output);
    QVERIFY2(status == 0 && !output.contains("Warning"), output.constData());
    const std::map<int, int> words = hexWords([&] {
        QFile hex(path(QStringLiteral("nine.hex")));
        return hex.open(QIODevice::ReadOnly) ? hex.readAll() : QByteArray();
    }());
    // The delays, in hundredths, low byte first: 10 to 18, each as two retlw words in a row.
    QList<int> delays;
    for (int i = 0; i < 9; ++i)
        delays << (0x3400 | (10 + i)) << 0x3400;
    QList<int> program;
    for (const auto &[address, word] : words)
        program.append(word);
    QVERIFY(std::search(program.cbegin(), program.cend(), delays.cbegin(), delays.cend()) != program.cend());
    QFile inc(path(QStringLiteral("nine.inc")));
    QVERIFY(inc.open(QIODevice::ReadOnly));
    QCOMPARE(inc.readAll().count("\tdt low(D'"), 3);
}

QTEST_GUILESS_MAIN(TestPacking)
#include "tst_packing.moc"
