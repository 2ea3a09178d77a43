// Speed of packing and unpacking the 67 frames of each animation of the test set, as
// `export --pack` and `from-text` do. Figures only: nothing here fails on a time.
#include "export/framepacking.h"
#include "tests/animationset.h"

#include <benchmark/benchmark.h>

namespace {

// The set is built on the first call and kept until the program ends. Both benchmarks make that
// call before their timed loop, so building the animations is not part of a figure.
const QList<AnimationSet::Animation> &animations()
{
    static const QList<AnimationSet::Animation> set = AnimationSet::all(FrameGeometry::MaxFrames);
    return set;
}

void BM_pack(benchmark::State &state, int animation, PackingMode mode)
{
    const QList<Frame> &frames = animations().at(animation).frames;
    for (auto _ : state)
        benchmark::DoNotOptimize(packFrames(frames, mode));
    // Packed once more after the loop, outside the timing, to report the table's size; the frames'
    // starts are not counted in it.
    state.counters["bytes"] = double(packFrames(frames, mode).table.size());
}

void BM_unpack(benchmark::State &state, int animation)
{
    // Packed before the loop, so that unpacking alone is timed.
    const QByteArray table = packFrames(animations().at(animation).frames, PackingMode::Delta).table;
    QList<Frame> frames;
    for (auto _ : state)
        benchmark::DoNotOptimize(unpackFrames(table, &frames));
}

} // namespace

// The number is a position in animations() and the name is only a label: another order in the set
// would put the figures under the wrong names.
BENCHMARK_CAPTURE(BM_pack, disc_runs, 0, PackingMode::Runs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_pack, disc_delta, 0, PackingMode::Delta)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_pack, scroll_runs, 1, PackingMode::Runs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_pack, scroll_delta, 1, PackingMode::Delta)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_pack, pan_runs, 2, PackingMode::Runs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_pack, pan_delta, 2, PackingMode::Delta)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_unpack, disc, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_unpack, pan, 2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
