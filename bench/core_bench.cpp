// Speed of the core conversions on one frame and of reading a full .bin held in memory.
// Figures only: nothing here fails on a time.
#include "export/exporttext.h"
#include "frames/frame.h"
#include "frames/framefile.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QColor>
#include <QImage>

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

void BM_imageToFrame(benchmark::State &state)
{
    const QImage picture = noisyPicture(static_cast<QImage::Format>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(imageToFrame(picture));
}
BENCHMARK(BM_imageToFrame)
    ->ArgName("format")
    ->Arg(QImage::Format_RGB32)
    ->Arg(QImage::Format_ARGB32)
    ->Arg(QImage::Format_Indexed8)
    ->Arg(QImage::Format_Mono)
    ->Arg(QImage::Format_RGB888);

void BM_frameToImage(benchmark::State &state)
{
    const Frame frame = noisyFrame(2);
    const QColor background(200, 220, 255);
    for (auto _ : state)
        benchmark::DoNotOptimize(frameToImage(frame, background));
}
BENCHMARK(BM_frameToImage);

// The whole store: 67 frames, the largest file the reader accepts.
void BM_parseFrameFile(benchmark::State &state)
{
    QByteArray data;
    for (int i = 0; i < FrameGeometry::MaxFrames; ++i) {
        const Frame frame = noisyFrame(static_cast<std::uint32_t>(100 + i));
        data.append(reinterpret_cast<const char *>(frame.bytes.data()), FrameGeometry::Bytes);
    }
    for (auto _ : state) {
        FrameFile file;
        benchmark::DoNotOptimize(parseFrameFile(data, &file));
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_parseFrameFile);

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

void BM_hexDump(benchmark::State &state)
{
    const Frame frame = noisyFrame(4);
    for (auto _ : state)
        benchmark::DoNotOptimize(hexDump(frame));
}
BENCHMARK(BM_hexDump);

} // namespace

BENCHMARK_MAIN();
