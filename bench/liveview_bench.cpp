// Speed of the preparation dialog's live view: one change of choice and the redraw it causes, on
// a 640 x 480 and a 4096 x 4096 photo, for the kinds of change a user makes (a tone setting, the
// size, a rotation). Run with QT_QPA_PLATFORM=offscreen. Figures only: nothing here fails on a time.
#include "bench/syntheticphoto.h"
#include "form/preparationdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

#include <benchmark/benchmark.h>

namespace {

enum class Change { Invert, Brightness, Size, Rotation };

void BM_liveView(benchmark::State &state, int width, int height, Change change)
{
    SourcePicture source;
    source.pictures = {syntheticPhoto(width, height)};
    source.format = "PNG";
    PreparationDialog dialog(source, QStringLiteral("photo.png"), Qt::white);
    auto *invert = dialog.findChild<QCheckBox *>(QStringLiteral("invert"));
    auto *brightness = dialog.findChild<QSlider *>(QStringLiteral("brightness"));
    auto *size = dialog.findChild<QComboBox *>(QStringLiteral("size"));
    auto *rotation = dialog.findChild<QComboBox *>(QStringLiteral("rotation"));
    int step = 0;
    for (auto _ : state) {
        ++step;
        switch (change) {
        case Change::Invert:
            invert->setChecked(step % 2);
            break;
        case Change::Brightness:
            brightness->setValue(step % 2 ? 10 : 0);
            break;
        case Change::Size:
            size->setCurrentIndex(step % 2);
            break;
        case Change::Rotation:
            rotation->setCurrentIndex(step % 2 ? 2 : 0); // 180 and back: the size stays fitted alike
            break;
        }
        benchmark::DoNotOptimize(dialog.frame());
    }
}

BENCHMARK_CAPTURE(BM_liveView, photo_640x480_invert, 640, 480, Change::Invert)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_liveView, photo_640x480_brightness, 640, 480, Change::Brightness)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_liveView, photo_640x480_size, 640, 480, Change::Size)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_liveView, photo_640x480_rotation, 640, 480, Change::Rotation)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_liveView, photo_4096x4096_invert, 4096, 4096, Change::Invert)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_liveView, photo_4096x4096_brightness, 4096, 4096, Change::Brightness)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_liveView, photo_4096x4096_size, 4096, 4096, Change::Size)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_liveView, photo_4096x4096_rotation, 4096, 4096, Change::Rotation)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
