// Frame cost of a large scene, resume cost of a due sequence step, and scene-file loading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include "engine/content/Json.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/Script.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/sequence/Scheduler.h"

using namespace velmora;

namespace {

// Overrides update, so its instances add script work to each frame; it also offers hopper, the
// sequence that comes due again every millisecond.
class Ticker : public Script {
public:
    static const char* kind_name() { return "Ticker"; }
    static void describe(ClassBuilder<Ticker>& d) { d.sequence("sleeper", &Ticker::sleeper).sequence("hopper", &Ticker::hopper); }
    void update() override { ++ticks; }
    // At 60 frames a second a million seconds is 60 million frames, so the wait stays pending for
    // the length of a run.
    Sequence sleeper() { co_await wait(1e6); }
    Sequence hopper() {
        for (;;) co_await wait(0.001);
    }
    long ticks = 0;
};

// Has no update override, so it adds a sleeping sequence without per-frame script work of its own.
class Idle : public Script {
public:
    static const char* kind_name() { return "Idle"; }
    static void describe(ClassBuilder<Idle>& d) { d.sequence("sleeper", &Idle::sleeper); }
    Sequence sleeper() { co_await wait(1e6); }
};

Engine::Options quiet() {
    Engine::Options o;
    o.data_dir = std::filesystem::temp_directory_path() / "velmora-bench";
    o.keep_trace = false;
    o.memory_mb = 4096;
    return o;
}

// 10,000 objects (half of them inactive), 100 scripts with an update handler and 1,000
// sequences waiting far in the future.
nlohmann::json big_scene(int objects, int updaters, int sleepers) {
    nlohmann::json objs = nlohmann::json::array();
    for (int k = 0; k < objects; ++k) {
        // Scripted objects stay active whatever their index. With 10,000 objects and 1,100
        // scripts, the odd ones from 1,100 on are inactive, 4,450 in all.
        nlohmann::json o = {{"name", "o" + std::to_string(k)}, {"active", k % 2 == 0 || k < updaters + sleepers}};
        // The index ranges follow each other: updaters, then sleepers, then a unit box where the
        // index divides by 3; the other objects get no component.
        if (k < updaters) o["components"] = {{{"type", "Ticker"}}};
        else if (k < updaters + sleepers) o["components"] = {{{"type", "Idle"}}};
        else if (k % 3 == 0) o["components"] = {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}};
        objs.push_back(o);
    }
    return {{"format", "velmora-scene/1"}, {"name", "Big"}, {"objects", objs}};
}

void BM_FrameOfLargeScene(benchmark::State& state) {
    Engine e(quiet());
    e.registry().add_script<Ticker>();
    e.registry().add_script<Idle>();
    e.scenes().install(e.loader().load_text(big_scene(10000, 100, 1000).dump(), "big"));
    // Only the Idle sleepers are started, which gives the 1,000 waiting sequences; the Tickers in
    // this scene just count updates.
    for (auto& root : e.scenes().current()->roots())
        if (auto* s = root->find<Idle>()) s->start("sleeper");
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        e.frame_to(t);
    }
    state.counters["sequences"] = double(e.scheduler().run_count());
}
BENCHMARK(BM_FrameOfLargeScene)->Unit(benchmark::kMicrosecond);

void BM_ResumeDueStep(benchmark::State& state) {
    Engine e(quiet());
    e.registry().add_script<Ticker>();
    // 1,000 hoppers each due every millisecond: one frame of a millisecond resumes them all.
    nlohmann::json doc = {{"format", "velmora-scene/1"}, {"name", "One"},
                          {"objects", {{{"name", "t"}, {"components", {{{"type", "Idle"}}}}}}}};
    e.registry().add_script<Idle>();
    e.scenes().install(e.loader().load_text(doc.dump(), "one"));
    auto& holder = *e.scenes().current()->roots()[0];
    for (int k = 0; k < 1000; ++k) {
        auto& ticker = holder.add<Ticker>();
        // These scripts are added in code, not by the loader, so the class description that names
        // hopper is attached by hand before start asks for it.
        ticker.set_desc(e.registry().find("Ticker"));
        ticker.start("hopper");
    }
    double t = 0;
    for (auto _ : state) {
        t += 0.001;
        e.frame_to(t);
    }
    // Counts resumes, not frames, so the reported rate is per sequence step.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ResumeDueStep)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneFile(benchmark::State& state) {
    Engine e(quiet());
    e.registry().add_script<Ticker>();
    e.registry().add_script<Idle>();
    // The text is built once outside the loop, so writing the JSON is not timed.
    std::string text = big_scene(5000, 0, 0).dump();
    for (auto _ : state) {
        // The scene's handle goes out of scope in each iteration, so letting go of it is timed
        // along with the loading.
        auto s = e.loader().load_text(text, "big");
        benchmark::DoNotOptimize(s.get());
    }
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
