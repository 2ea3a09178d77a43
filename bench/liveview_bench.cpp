// Speed of the preparation dialog's live view: one change of choice and the redraw it causes, on
// a 640 x 480 and a 4096 x 4096 photo read from a PNG file as the window reads it, for the kinds
// of change a user makes (a tone setting, the size, a quarter turn); and the first choice of a
// size that a 4096 x 4096 JPEG reads at another shrinking. Run with QT_QPA_PLATFORM=offscreen.
// Figures only: nothing here fails on a time.
#include "bench/syntheticphoto.h"
#include "form/preparationdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

namespace {

enum class Change { Invert, Brightness, Size, Rotation, SizeFirstTime };

// The photo saved in the format given and read back as the window reads a file it opens.
SourcePicture photoSource(int width, int height, const char *format)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo-%1x%2.%3").arg(width).arg(height).arg(format));
    // A JPEG at quality 90; a PNG at the writer's default compression (its quality 90 would
    // hardly compress, past the file limit at 4096 x 4096).
    const int quality = qstrcmp(format, "jpg") == 0 ? 90 : -1;
    if (!syntheticPhoto(width, height).save(path, format, quality))
        qFatal("cannot write %s", qPrintable(path));
    SourcePicture source;
    if (readSourcePicture(path, &source) != SourcePictureError::None)
        qFatal("cannot read %s", qPrintable(path));
    return source;
}

void BM_liveView(benchmark::State &state, int width, int height, const char *format, Change change)
{
    const SourcePicture source = photoSource(width, height, format);
    auto dialog = std::make_unique<PreparationDialog>(source, QStringLiteral("photo"), Qt::white);
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (change == Change::SizeFirstTime) {
            // A new dialog each time, so that the size is chosen for the first time.
            state.PauseTiming();
            dialog = std::make_unique<PreparationDialog>(source, QStringLiteral("photo"), Qt::white);
            state.ResumeTiming();
        }
        switch (change) {
        case Change::Invert:
            dialog->findChild<QCheckBox *>(QStringLiteral("invert"))->setChecked(step % 2);
            break;
        case Change::Brightness:
            dialog->findChild<QSlider *>(QStringLiteral("brightness"))->setValue(step % 2 ? 10 : 0);
            break;
        case Change::Size:
            dialog->findChild<QComboBox *>(QStringLiteral("size"))->setCurrentIndex(step % 2);
            break;
        case Change::Rotation: // a quarter turn and back
            dialog->findChild<QComboBox *>(QStringLiteral("rotation"))->setCurrentIndex(step % 2);
            break;
        case Change::SizeFirstTime:
            dialog->findChild<QComboBox *>(QStringLiteral("size"))->setCurrentIndex(1);
            break;
        }
        benchmark::DoNotOptimize(dialog->frame());
    }
}

// Each change on each PNG photo, then the JPEG's first choice of another size.
void registerAll()
{
    const std::pair<const char *, Change> changes[] = {{"invert", Change::Invert},
                                                       {"brightness", Change::Brightness},
                                                       {"size", Change::Size},
                                                       {"rotation", Change::Rotation}};
    for (const int side : {640, 4096})
        for (const auto &[name, change] : changes) {
            const int height = side == 640 ? 480 : side;
            const std::string label =
                "png_" + std::to_string(side) + "x" + std::to_string(height) + "_" + name;
            benchmark::RegisterBenchmark(label.c_str(), BM_liveView, side, height, "png", change)
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::RegisterBenchmark("jpeg_4096x4096_size_first_time", BM_liveView, 4096, 4096, "jpg",
                                 Change::SizeFirstTime)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
