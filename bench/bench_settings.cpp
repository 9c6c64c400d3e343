// Frame-thread cost of a live volume slider: two float settings written every frame,
// with the background saver doing whatever saving that triggers meanwhile.
#include "engine/services/Settings.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kFrames = 1000;

void BM_SliderFrames(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::filesystem::path dir = tmpl;
    {
        velmora::Settings settings(dir);
        // A store the size of a real one, with the slider keys already present.
        for (int i = 0; i < 64; ++i) settings.set_int("lock" + std::to_string(i), i % 2);
        settings.set_float("Music", 0.5f);
        settings.set_float("Effects", 0.5f);
        settings.flush();

        float v = 0.0f;
        for (auto _ : state) {
            for (int frame = 0; frame < kFrames; ++frame) {
                v += 1e-4f;
                if (v > 1.0f) v = 0.0f;
                settings.set_float("Music", v);
                settings.set_float("Effects", 1.0f - v);
            }
        }
        state.counters["saves"] = static_cast<double>(settings.save_count());
        state.counters["ns_per_frame"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * kFrames,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    std::filesystem::remove_all(dir);
}
// One iteration is 1,000 frames; the goal is under 100 us per iteration.
BENCHMARK(BM_SliderFrames)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
