// Frames packed for a frame buffer: the coding worked by hand on small frames, the test
// animations read back, damaged tables stopped, and the C decoder run where firmware runs it
// (the host compiler, sdcc for 8-bit targets, an ATmega328P in simavr against the raw copy loop).
#include "animationset.h"
#include "avrharness.h"
#include "export/bufferpacking.h"
#include "export/framesexport.h"
#include "toolchain.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace FrameGeometry;

Q_DECLARE_METATYPE(UnpackError)

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int value : values)
        out.append(char(value));
    return out;
}

QList<QByteArray> frameBytes(const QList<Frame> &frames)
{
    QList<QByteArray> out;
    for (const Frame &frame : frames)
        out.append(frame.toByteArray());
    return out;
}

// The export text of frames packed for a buffer, and its header, as ombrix-convert writes them.
FramesExportText bufferExport(const QList<Frame> &frames)
{
    FramesExport request;
    request.settings = framesExportSettings(ExportPreset::C, DefaultTableName);
    request.packing = PackingMode::Buffer;
    for (int i = 0; i < frames.size(); ++i)
        request.frames.append({i, frames.at(i)});
    return framesExportText(request);
}

bool writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Draws every frame, then frame count (past the last), each time sending the whole buffer.
const char *const HostDrawing = R"(#include <stdio.h>
#include "image.h"
int main(void)
{
    static unsigned char buffer[image_FRAME_BYTES];
    unsigned n;
    for (n = 0; n <= image_COUNT; ++n) {
        image_draw(buffer, n);
        fwrite(buffer, 1, sizeof buffer, stdout);
    }
    return 0;
}
)";

// Runs ombrix-convert in dir: its exit code, and what it wrote to its outputs in *output.
int convert(const QTemporaryDir &dir, const QStringList &arguments, QByteArray *output)
{
    return runTool(QStringLiteral(OMBRIX_CONVERT), arguments, dir.path(), output);
}

// The text that ombrix-convert writes for every frame of frames packed for a buffer.
QByteArray exportedText(const QTemporaryDir &dir, const QList<Frame> &frames)
{
    QByteArray output;
    if (!writeFile(dir, QStringLiteral("frames.bin"), AnimationSet::binBytes(frames)) ||
        convert(dir,
                {QStringLiteral("export"), QStringLiteral("frames.bin"), QStringLiteral("--all"),
                 QStringLiteral("--pack"), QStringLiteral("buffer"), QStringLiteral("-o"),
                 QStringLiteral("frames.c")},
                &output) != 0)
        return {};
    QFile file(dir.filePath(QStringLiteral("frames.c")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class BufferPackingTest : public QObject {
    Q_OBJECT

private slots:
    void codingWorkedByHand_data();
    void codingWorkedByHand();
    void animationsReadBack_data();
    void animationsReadBack();
    void movingPicturesReplay_data();
    void movingPicturesReplay();
    void damagedTablesStop_data();
    void damagedTablesStop();
    void decoderOnTheHost();
    void decoderWithSdcc();
    void decoderOnAnAvr();
    void readBackFromText_data();
    void readBackFromText();
    void damagedTextsRefused_data();
    void damagedTextsRefused();
};

void BufferPackingTest::codingWorkedByHand_data()
{
    QTest::addColumn<QList<QByteArray>>("before"); // the frames drawn before it
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("codes"); // of the last frame
    QTest::addColumn<bool>("backwards");
    const QByteArray zeros(8, '\0');
    // The first frame: a literal 0, then 7 copies at the distance each frame starts with (-1).
    QTest::newRow("first frame, one byte repeated")
        << QList<QByteArray>() << zeros << bytes({0x01, 0x00, 0x46}) << false;
    QTest::newRow("the same frame again: End") << QList<QByteArray>{zeros} << zeros << bytes({0x00}) << false;
    // Both ways cost 4 bytes: forwards is kept. Skip 3, a literal 5, End.
    QByteArray changed = zeros;
    changed[3] = 5;
    QTest::newRow("one byte changed")
        << QList<QByteArray>{zeros} << changed << bytes({0x82, 0x01, 0x05, 0x00}) << false;
    // Moving right by one: forwards, the old bytes would be overwritten before they are read;
    // backwards, copy 6 from position 1 (the old shape and the zeros around it, 3 bytes), End.
    QTest::newRow("a shape moving right")
        << QList<QByteArray>{bytes({0, 0, 0, 0, 0x11, 0x22, 0x33, 0, 0, 0})}
        << bytes({0, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0, 0}) << bytes({0xE5, 0x00, 0x01, 0x00}) << true;
    // Moving left by one, forwards: copy 7 from position 1, End.
    QTest::newRow("a shape moving left")
        << QList<QByteArray>{bytes({0, 0, 0, 0, 0x11, 0x22, 0x33, 0, 0, 0})}
        << bytes({0, 0, 0, 0x11, 0x22, 0x33, 0, 0, 0, 0}) << bytes({0xE6, 0x00, 0x01, 0x00}) << false;
    // Two lines moving alike: the second copies at the last distance, in one byte.
    QTest::newRow("the last distance again")
        << QList<QByteArray>{bytes({0, 1, 2, 3, 4, 9, 9, 9, 0, 5, 6, 7, 8, 9, 9, 9})}
        << bytes({1, 2, 3, 4, 0, 9, 9, 9, 5, 6, 7, 8, 0, 9, 9, 9})
        << bytes({0xE3, 0x00, 0x01, 0x01, 0x00, 0x82, 0x43, 0x01, 0x00, 0x00}) << false;
    // Six lines of four, in two halves of three, each moving left a byte: a line of the first
    // half takes its last byte from the first of the line 12 bytes on (distance 9), a line of the
    // second a new one. Copying that byte from position 12 costs a byte more than writing it, but
    // keeps distance 9 for the lines after, each then two one-byte copies that swap the two last
    // distances: 19 bytes, where a literal for it in each line makes 20.
    QByteArray lines(24, '\0');
    for (int i = 0; i < 24; ++i)
        lines[i] = char(i + 1);
    QTest::newRow("a dearer copy whose distance pays later")
        << QList<QByteArray>{lines} << bytes({2,  3,  4,  13,   6,  7,  8,  17,   10, 11, 12, 21,
                                              14, 15, 16, 0xF0, 18, 19, 20, 0xF1, 22, 23, 24, 0xF2})
        << bytes({0xE2, 0x00, 0x01, 0xE0, 0x00, 0x0C, 0xC2, 0xC0, 0xC2, 0xC0, 0xC2, 0x01, 0xF0, 0x42, 0x01,
                  0xF1, 0x42, 0x01, 0xF2})
        << false;
    // Scrolling left a byte a frame: the first frame is a literal of 8 (9 bytes), the second a
    // copy of 7 from position 1 and a literal 9 (5 bytes, at offset 9); the third replays the
    // second's codes with its own new byte, 10 (4 bytes, one fewer than its own codes).
    QTest::newRow("a replay of the frame before's codes")
        << QList<QByteArray>{bytes({1, 2, 3, 4, 5, 6, 7, 8}), bytes({2, 3, 4, 5, 6, 7, 8, 9})}
        << bytes({3, 4, 5, 6, 7, 8, 9, 10}) << bytes({0x3F, 0x00, 0x09, 0x0A}) << false;
}

void BufferPackingTest::codingWorkedByHand()
{
    QFETCH(QList<QByteArray>, before);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, codes);
    QFETCH(bool, backwards);
    const QList<QByteArray> frames = before + QList<QByteArray>{frame};
    const PackedFrames packed = packFramesForBuffer(frames);
    QCOMPARE(packed.starts.size(), frames.size());
    const int start = packed.starts.constLast();
    QCOMPARE(bool(start & BufferCode::Backwards), backwards);
    QCOMPARE(packed.table.mid(start & ~BufferCode::Backwards).toHex(' '), codes.toHex(' '));
    QList<QByteArray> drawn;
    QCOMPARE(unpackBufferFrames(packed, int(frame.size()), &drawn).error, UnpackError::None);
    QCOMPARE(drawn, frames);
}

void BufferPackingTest::animationsReadBack_data()
{
    QTest::addColumn<QList<Frame>>("frames");
    for (const AnimationSet::Animation &animation : AnimationSet::all(MaxFrames))
        QTest::newRow(qPrintable(animation.name)) << animation.frames;
    QTest::newRow("blank then noise") << (QList<Frame>{Frame{}} + AnimationSet::noise(2));
}

void BufferPackingTest::animationsReadBack()
{
    QFETCH(QList<Frame>, frames);
    const QList<QByteArray> bytes = frameBytes(frames);
    const PackedFrames packed = packFramesForBuffer(bytes);
    QList<QByteArray> drawn;
    QCOMPARE(unpackBufferFrames(packed, Bytes, &drawn).error, UnpackError::None);
    QCOMPARE(drawn, bytes);
    // Even noise costs no more than its bytes and a code every 62 of them (the longest Literal).
    QVERIFY(packed.table.size() <= frames.size() * (Bytes + (Bytes + 61) / 62));
}

void BufferPackingTest::movingPicturesReplay_data()
{
    QTest::addColumn<QList<Frame>>("frames");
    // Each frame brings 4 new bytes: the pan a column of 32 rows, the scroll two columns of the
    // two pages its line of text crosses; all the rest moves alike.
    QTest::newRow("pan") << AnimationSet::panningPhoto(MaxFrames);
    QTest::newRow("scroll") << AnimationSet::scrollingText(MaxFrames);
}

// From the third frame on, every frame of a picture that moves alike frame after frame replays
// the second frame's codes: 3 bytes and its 4 new ones.
void BufferPackingTest::movingPicturesReplay()
{
    QFETCH(QList<Frame>, frames);
    const PackedFrames packed = packFramesForBuffer(frameBytes(frames));
    QCOMPARE(packed.starts.size(), frames.size());
    for (qsizetype i = 2; i < frames.size(); ++i) {
        const int start = packed.starts.at(i) & ~BufferCode::Backwards;
        const qsizetype end =
            i + 1 < frames.size() ? packed.starts.at(i + 1) & ~BufferCode::Backwards : packed.table.size();
        QCOMPARE(uchar(packed.table.at(start)), BufferCode::Replay);
        QCOMPARE(end - start, 7);
    }
}

void BufferPackingTest::damagedTablesStop_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<int>("start");
    QTest::addColumn<UnpackError>("error");
    QTest::newRow("no code") << QByteArray() << 0 << UnpackError::CutShort;
    QTest::newRow("a literal cut short") << bytes({0x03, 1, 2}) << 0 << UnpackError::CutShort;
    QTest::newRow("a copy without its position") << bytes({0xE0, 0x00}) << 0 << UnpackError::CutShort;
    QTest::newRow("a skip past the frame")
        << bytes({0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}) << 0 << UnpackError::TooManyBytes;
    QTest::newRow("a copy from past the buffer")
        << bytes({0xE1, 0x01, 0xE7}) << 0 << UnpackError::CopyOutOfRange;
    QTest::newRow("a copy from before the buffer") << bytes({0x41}) << 0 << UnpackError::CopyOutOfRange;
    QTest::newRow("backwards, a copy from before the buffer")
        << bytes({0x41}) << BufferCode::Backwards << UnpackError::CopyOutOfRange;
    QTest::newRow("a start past the table") << bytes({0x00}) << 5 << UnpackError::CutShort;
    QTest::newRow("a replay without its offset") << bytes({0x3F, 0x00}) << 0 << UnpackError::CutShort;
    QTest::newRow("a replay of its own codes")
        << bytes({0x3F, 0x00, 0x00}) << 0 << UnpackError::StartOutOfRange;
    QTest::newRow("a replay of a replay")
        << bytes({0x3F, 0x00, 0x00, 0x3F, 0x00, 0x00}) << 3 << UnpackError::StartOutOfRange;
    QTest::newRow("a replay after the first code")
        << bytes({0x82, 0x3F, 0x00, 0x00}) << 0 << UnpackError::StartOutOfRange;
    // A replayed frame's Literals take its own bytes, here one fewer than they write.
    QTest::newRow("a replay whose own bytes run out")
        << bytes({0x02, 0x11, 0x22, 0x00, 0x3F, 0x00, 0x00, 0x33}) << 4 << UnpackError::CutShort;
}

void BufferPackingTest::damagedTablesStop()
{
    QFETCH(QByteArray, table);
    QFETCH(int, start);
    QFETCH(UnpackError, error);
    QByteArray buffer(Bytes, '\x5A');
    QCOMPARE(drawBufferFrame({table, {start}}, 0, buffer), error);
    QCOMPARE(drawBufferFrame({table, {start}}, 1, buffer), UnpackError::TooManyFrames);
}

void BufferPackingTest::decoderOnTheHost()
{
    // The disc, whose frames go both ways, and the noise after a blank frame (long literals).
    const QList<Frame> frames = AnimationSet::movingDisc(MaxFrames) + AnimationSet::noise(1);
    const FramesExportText exported = bufferExport(frames);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir, QStringLiteral("image.c"), exported.text.toUtf8()));
    QVERIFY(writeFile(dir, QStringLiteral("image.h"), exported.header.toUtf8()));
    QVERIFY(writeFile(dir, QStringLiteral("main.c"), HostDrawing));
    QByteArray output;
    QVERIFY2(runTool(QStringLiteral("gcc"),
                     strictCArguments({QStringLiteral("main.c"), QStringLiteral("image.c")},
                                      QStringLiteral("draw")),
                     dir.path(), &output) == 0,
             output.constData());
    QCOMPARE(runTool(dir.filePath(QStringLiteral("draw")), {}, dir.path(), &output), 0);
    QByteArray expected;
    for (const Frame &frame : frames)
        expected += frame.toByteArray();
    // Past the last frame the buffer is left as it was.
    expected += frames.constLast().toByteArray();
    QCOMPARE(output.size(), expected.size());
    QVERIFY(output == expected);
    // What the firmware pays: the codes and two bytes a frame for its start, as the banner says.
    QCOMPARE(exported.firmwareSize, exported.tableBytes + 2 * int(frames.size()));
    QVERIFY(
        exported.notes.constFirst().contains(QStringLiteral("%1 octets de codes et %2 de débuts de trames")
                                                 .arg(exported.tableBytes)
                                                 .arg(2 * frames.size())));
}

void BufferPackingTest::decoderWithSdcc()
{
    // sdcc, where int has 16 bits, compiles the text without a warning.
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("sdcc"));
    if (compiler.isEmpty())
        QSKIP("sdcc (Debian package sdcc) is not installed");
    QTemporaryDir dir;
    QVERIFY(writeFile(dir, QStringLiteral("frames.c"),
                      bufferExport(AnimationSet::scrollingText(MaxFrames)).text.toUtf8()));
    QByteArray output;
    for (const QStringList &target : {QStringList{QStringLiteral("-mmcs51"), QStringLiteral("--model-large")},
                                      QStringList{QStringLiteral("-mstm8")}})
        QVERIFY2(sdccCompilesCleanly(compiler, target, dir.path(), QStringLiteral("frames.c"), &output),
                 output.constData());
}

void BufferPackingTest::decoderOnAnAvr()
{
    const AvrTools avr;
    if (!avr.complete())
        QSKIP("avr-gcc, avr-libc and simavr (Debian packages gcc-avr, avr-libc, simavr) are not installed");
    QTemporaryDir dir;
    // Each animation drawn frame after frame; each frame sent ("F") with its cycles ("C"), then
    // the raw copy loop's cycles for one frame of 488 bytes from flash ("R").
    const QList<AnimationSet::Animation> animations = AnimationSet::all(MaxFrames);
    for (const AnimationSet::Animation &animation : animations) {
        const FramesExportText exported = bufferExport(animation.frames);
        QVERIFY(writeFile(dir, QStringLiteral("image.c"), exported.text.toUtf8()));
        QVERIFY(writeFile(dir, QStringLiteral("image.h"), exported.header.toUtf8()));
        QVERIFY(writeFile(dir, QStringLiteral("main.c"), R"(#include "harness.h"
#include "image.h"
static unsigned char buffer[image_FRAME_BYTES];
int main(void)
{
	unsigned n, i, spent;
	harness_begin();
	for (n = 0; n < image_COUNT; ++n) {
		harness_clock_start();
		image_draw(buffer, n);
		spent = harness_clock();
		harness_send('F', buffer, sizeof buffer);
		harness_number('C', spent);
	}
	/* The raw copy loop: the first frame's 488 bytes, from the table the decoder reads, as a
	   frame kept as it is would be copied. */
	harness_clock_start();
	for (i = 0; i < image_FRAME_BYTES; ++i)
		buffer[i] = image_READ(image_buffered + i);
	spent = harness_clock();
	harness_number('R', spent);
	harness_end();
}
)"));
        QByteArray output;
        QVERIFY2(buildAvrFirmware(avr, dir.path(), {QStringLiteral("main.c"), QStringLiteral("image.c")},
                                  QStringLiteral("anim.elf"), &output) == 0,
                 output.constData());
        const QList<AvrRecord> records = runAvrFirmware(avr, dir.path(), QStringLiteral("anim.elf"));
        const QList<QByteArray> drawn = avrRecords(records, 'F');
        QCOMPARE(drawn, frameBytes(animation.frames));
        // The tables in flash: the RAM holds the buffer and the harness's few bytes.
        std::map<QString, long> sizes = sectionSizes(avr.size, dir.path(), QStringLiteral("anim.elf"));
        QVERIFY(sizes[QStringLiteral(".data")] + sizes[QStringLiteral(".bss")] < Bytes + 100);
        const QList<long> cycles = avrNumbers(records, 'C');
        const long raw = avrNumbers(records, 'R').value(0);
        long most = 0, total = 0;
        for (const long spent : cycles) {
            most = std::max(most, spent);
            total += spent;
        }
        qInfo("%s: %lld frames, flash %ld, RAM %ld, cycles a frame: mean %ld, most %ld; raw copy loop %ld",
              qPrintable(animation.name), qint64(cycles.size()), sizes[QStringLiteral(".text")],
              sizes[QStringLiteral(".data")] + sizes[QStringLiteral(".bss")],
              total / long(std::max<qsizetype>(1, cycles.size())), most, raw);
    }
}

void BufferPackingTest::readBackFromText_data()
{
    QTest::addColumn<QList<Frame>>("frames");
    // The scroll replays the codes of earlier frames; the disc walks frames backwards.
    QTest::newRow("scroll") << AnimationSet::scrollingText(MaxFrames);
    QTest::newRow("disc") << AnimationSet::movingDisc(MaxFrames);
    QTest::newRow("one frame of noise") << AnimationSet::noise(1);
}

// from-text reads a text packed for a buffer back into the .bin file it came from.
void BufferPackingTest::readBackFromText()
{
    QFETCH(QList<Frame>, frames);
    QTemporaryDir dir;
    QVERIFY(!exportedText(dir, frames).isEmpty());
    QByteArray output;
    QCOMPARE(convert(dir,
                     {QStringLiteral("from-text"), QStringLiteral("frames.c"), QStringLiteral("-o"),
                      QStringLiteral("back.bin")},
                     &output),
             0);
    QFile back(dir.filePath(QStringLiteral("back.bin")));
    QVERIFY(back.open(QIODevice::ReadOnly));
    QVERIFY(back.readAll() == AnimationSet::binBytes(frames));
}

void BufferPackingTest::damagedTextsRefused_data()
{
    QTest::addColumn<QString>("from"); // replaced once in the text
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    // Three frames: blank, one byte lit, the same again. The table's first code is the first
    // frame's, at offset 0; its start list begins "0, 0,".
    const QString firstCode = QStringLiteral("image_PLACE = {\n\t0x");
    QTest::newRow("no list of starts")
        << "image_starts["
        << "image_begins["
        << "la liste des débuts de trames (image_starts) manque ou est illisible";
    QTest::newRow("a start past the table") << "image_starts[6] image_PLACE = {\n\t0, 0,"
                                            << "image_starts[6] image_PLACE = {\n\t127, 255,"
                                            << "trame 0, code à l'octet 32767 de la table compressée : la "
                                               "table s'arrête avant la fin du code ou de la "
                                               "trame";
    QTest::newRow("a copy from past the buffer")
        << firstCode << firstCode.chopped(2) + "0xE0, 0x01, 0xE8, 0x"
        << "trame 0, code à l'octet 0 de la table compressée : la copie lit hors des 488 octets du tampon";
    QTest::newRow("a frame that replays its own codes")
        << firstCode << firstCode.chopped(2) + "0x3F, 0x00, 0x00, 0x"
        << "trame 0, code à l'octet 0 de la table compressée : la trame reprend des codes qui ne sont pas "
           "ceux "
           "d'une trame précédente";
}

// A damaged text is refused with the frame, the place and the reason, and no .bin is written.
void BufferPackingTest::damagedTextsRefused()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    Frame lit;
    lit.bytes[3] = 5;
    QTemporaryDir dir;
    QString text = QString::fromUtf8(exportedText(dir, {Frame{}, lit, lit}));
    QVERIFY2(text.contains(from), qPrintable(text));
    text.replace(text.indexOf(from), from.size(), to);
    QVERIFY(writeFile(dir, QStringLiteral("damaged.c"), text.toUtf8()));
    QByteArray output;
    QCOMPARE(convert(dir,
                     {QStringLiteral("from-text"), QStringLiteral("damaged.c"), QStringLiteral("-o"),
                      QStringLiteral("damaged.bin")},
                     &output),
             1);
    QVERIFY2(QString::fromUtf8(output).contains(message), output.constData());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("damaged.bin"))));
}

QTEST_GUILESS_MAIN(BufferPackingTest)
#include "tst_bufferpacking.moc"
