// Speed of the picture preparation: one display-sized picture with each dithering, a 640 x 480
// photo fitted and dithered, and a 67-frame GIF turned into frames with and without options.
// Figures only: nothing here fails on a time.
#include "bench/syntheticphoto.h"
#include "frames/animation.h"
#include "frames/clipboardpicture.h"
#include "frames/frame.h"
#include "frames/preparation.h"
#include "tests/gifwriter.h"

#include <QBuffer>
#include <QMimeData>

#include <benchmark/benchmark.h>

namespace {

using namespace FrameGeometry;

Preparation preparation(SizeMode size, Dithering dithering)
{
    Preparation result;
    result.size = size;
    result.dithering = dithering;
    return result;
}

void BM_prepare(benchmark::State &state, QSize size, SizeMode mode, Dithering dithering)
{
    const QImage photo = syntheticPhoto(size.width(), size.height());
    const Preparation options = preparation(mode, dithering);
    Frame frame;
    for (auto _ : state) {
        prepareFrame(photo, options, &frame);
        benchmark::DoNotOptimize(frame);
    }
}
const QSize Display(Width, Height);
const QSize Photo(640, 480);
BENCHMARK_CAPTURE(BM_prepare, display_threshold, Display, SizeMode::Exact, Dithering::None);
BENCHMARK_CAPTURE(BM_prepare, display_floyd_steinberg, Display, SizeMode::Exact, Dithering::FloydSteinberg);
BENCHMARK_CAPTURE(BM_prepare, display_atkinson, Display, SizeMode::Exact, Dithering::Atkinson);
BENCHMARK_CAPTURE(BM_prepare, display_bayer4, Display, SizeMode::Exact, Dithering::Bayer4);
BENCHMARK_CAPTURE(BM_prepare, display_bayer8, Display, SizeMode::Exact, Dithering::Bayer8);
BENCHMARK_CAPTURE(BM_prepare, display_fit_floyd_steinberg, Display, SizeMode::Fit, Dithering::FloydSteinberg);
BENCHMARK_CAPTURE(BM_prepare, photo_fit_threshold, Photo, SizeMode::Fit, Dithering::None);
BENCHMARK_CAPTURE(BM_prepare, photo_fit_floyd_steinberg, Photo, SizeMode::Fit, Dithering::FloydSteinberg);
BENCHMARK_CAPTURE(BM_prepare, photo_fit_atkinson, Photo, SizeMode::Fit, Dithering::Atkinson);
BENCHMARK_CAPTURE(BM_prepare, photo_fit_bayer4, Photo, SizeMode::Fit, Dithering::Bayer4);
BENCHMARK_CAPTURE(BM_prepare, photo_fill_bayer8, Photo, SizeMode::Fill, Dithering::Bayer8);

// A 67-frame animation of the display's size, each frame a different black and white picture.
QByteArray animation()
{
    QList<GifWriter::Picture> pictures;
    for (int i = 0; i < MaxFrames; ++i) {
        GifWriter::Picture picture = GifWriter::filledPicture(Width, Height, 1);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if ((x * y + i * x + y) % 5 == 0)
                    picture.indices[std::size_t(y * Width + x)] = 0;
        pictures.append(picture);
    }
    return GifWriter::gifFile(Width, Height, pictures);
}

// What to-bin does with an animation in memory: decode every frame, turn each into a frame.
void BM_animationToFrames(benchmark::State &state, bool prepared)
{
    const QByteArray gif = animation();
    const Preparation options = preparation(SizeMode::Fit, Dithering::Bayer4);
    for (auto _ : state) {
        QList<QImage> pictures;
        decodeAnimation(gif, MaxFrames, &pictures,
                        prepared ? AnimationScreen::Any : AnimationScreen::Display);
        QByteArray frames;
        for (const QImage &picture : pictures) {
            Frame frame;
            if (prepared)
                prepareFrame(picture, options, &frame);
            else
                frame = imageToFrame(picture);
            frames.append(reinterpret_cast<const char *>(frame.bytes.data()), Bytes);
        }
        benchmark::DoNotOptimize(frames);
    }
}
BENCHMARK_CAPTURE(BM_animationToFrames, no_option, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_animationToFrames, fit_bayer4, true)->Unit(benchmark::kMicrosecond);

// A photo another program copied, as the editor's paste and the clipboard page read it: from the
// JPEG bytes offered, within the limits (12 and 16 megapixels, the largest taken).
void BM_clipboardPhoto(benchmark::State &state, QSize size, bool shown)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    syntheticPhoto(size.width(), size.height()).save(&buffer, "JPEG", 90);
    QMimeData data;
    data.setData(QStringLiteral("image/jpeg"), jpeg);
    for (auto _ : state) {
        if (shown) {
            benchmark::DoNotOptimize(clipboardPictureToShow(&data));
        } else {
            SourcePicture source;
            if (readClipboardPicture(&data, &source) != SourcePictureError::None) {
                state.SkipWithError("the photo is refused");
                return;
            }
            benchmark::DoNotOptimize(source);
        }
    }
}
BENCHMARK_CAPTURE(BM_clipboardPhoto, paste_12mp, QSize(4000, 3000), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_clipboardPhoto, paste_16mp, QSize(4096, 4096), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_clipboardPhoto, page_12mp, QSize(4000, 3000), true)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
