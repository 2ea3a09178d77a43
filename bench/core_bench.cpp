// Speed of the core conversions on one frame and of reading a full .bin held in memory.
// Figures only: nothing here fails on a time.
#include "export/exporttext.h"
#include "export/namedtables.h"
#include "frames/frame.h"
#include "frames/framefile.h"
#include "frames/terminalpreview.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <random>

namespace {

// A frame with every bit drawn at random, so that no branch on lit/unlit is always taken.
Frame noisyFrame(std::uint32_t seed)
{
    std::mt19937 random(seed);
    Frame frame;
    for (std::uint8_t &byte : frame.bytes)
        byte = static_cast<std::uint8_t>(random());
    return frame;
}

// The picture a loaded file gives, in the pixel format the reader hands back for it: 32-bit for a
// 24-bit BMP or an RGB PNG, 8-bit indexed for a palette picture, 1-bit for a monochrome BMP.
QImage noisyPicture(QImage::Format format)
{
    const QImage indexed = frameToImage(noisyFrame(1), Qt::white);
    return format == QImage::Format_Indexed8 ? indexed : indexed.convertToFormat(format);
}

void BM_imageToFrame(benchmark::State &state, QImage::Format format)
{
    const QImage picture = noisyPicture(format);
    for (auto _ : state)
        benchmark::DoNotOptimize(imageToFrame(picture));
}
BENCHMARK_CAPTURE(BM_imageToFrame, rgb32, QImage::Format_RGB32);
BENCHMARK_CAPTURE(BM_imageToFrame, argb32, QImage::Format_ARGB32);
BENCHMARK_CAPTURE(BM_imageToFrame, indexed8, QImage::Format_Indexed8);
BENCHMARK_CAPTURE(BM_imageToFrame, mono, QImage::Format_Mono);
BENCHMARK_CAPTURE(BM_imageToFrame, rgb888, QImage::Format_RGB888);

void BM_frameToImage(benchmark::State &state)
{
    const Frame frame = noisyFrame(2);
    const QColor background(200, 220, 255);
    for (auto _ : state)
        benchmark::DoNotOptimize(frameToImage(frame, background));
}
BENCHMARK(BM_frameToImage);

// The whole store: 67 frames, the largest file the reader accepts.
QByteArray fullStore()
{
    QByteArray data;
    for (int i = 0; i < FrameGeometry::MaxFrames; ++i) {
        const Frame frame = noisyFrame(static_cast<std::uint32_t>(100 + i));
        data.append(reinterpret_cast<const char *>(frame.bytes.data()), FrameGeometry::Bytes);
    }
    return data;
}

// Checking bytes already in memory; the frames are shared with the buffer, not copied.
void BM_parseFrameFile(benchmark::State &state)
{
    const QByteArray data = fullStore();
    for (auto _ : state) {
        FrameFile file;
        benchmark::DoNotOptimize(parseFrameFile(data, &file));
        benchmark::DoNotOptimize(file);
    }
}
BENCHMARK(BM_parseFrameFile);

// The whole load of a 67-frame file as the converter does it: open, check, read, parse.
void BM_readFrameFile(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("store.bin"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(fullStore()) != FrameGeometry::StoreBytes) {
        state.SkipWithError("cannot write the test file");
        return;
    }
    file.close();
    for (auto _ : state) {
        FrameFile loaded;
        benchmark::DoNotOptimize(readFrameFile(path, &loaded));
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_readFrameFile);

void BM_exportText(benchmark::State &state)
{
    const Frame frame = noisyFrame(3);
    ExportSettings settings;
    settings.delimiters = presetDelimiters(ExportPreset::C);
    settings.bytesPerLine = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(exportText(settings, frame));
}
BENCHMARK(BM_exportText)->ArgName("perLine")->Arg(1)->Arg(16)->Arg(96);

// What export --all writes for a .bin of 67 frames with the C preset: the tables and their list.
void BM_exportFramesText67(benchmark::State &state)
{
    QList<NumberedFrame> frames;
    QList<int> numbers;
    for (int n = 0; n < FrameGeometry::MaxFrames; ++n) {
        frames.append({n, noisyFrame(10 + n)});
        numbers.append(n);
    }
    ExportSettings settings = presetSettings(ExportPreset::C);
    settings.delimiters.tableStart = presetTableStart(ExportPreset::C, DefaultTableName, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(exportFramesText(
            settings, frames, framesListing(ExportPreset::C, DefaultTableName, numbers, {})));
}
BENCHMARK(BM_exportFramesText67)->Unit(benchmark::kMicrosecond);

// The text show --compact draws for 67 frames, without the writing.
void BM_compactPreview67(benchmark::State &state)
{
    QList<Frame> frames;
    for (int n = 0; n < FrameGeometry::MaxFrames; ++n)
        frames.append(noisyFrame(100 + n));
    for (auto _ : state) {
        QString text;
        for (const Frame &frame : frames)
            text += terminalPreview(frame, PreviewCharacters::Quadrants);
        benchmark::DoNotOptimize(text.toUtf8());
    }
}
BENCHMARK(BM_compactPreview67)->Unit(benchmark::kMicrosecond);

void BM_hexDump(benchmark::State &state)
{
    const Frame frame = noisyFrame(4);
    for (auto _ : state)
        benchmark::DoNotOptimize(hexDump(frame));
}
BENCHMARK(BM_hexDump);

} // namespace

BENCHMARK_MAIN();
