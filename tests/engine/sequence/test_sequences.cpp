// Timed sequences: first step inside the start call, exact drift-free timing, order of
// steps due in the same frame, stop by name, independent runs, and the end of runs
// with their object or scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/FieldTraits.h"
#include "engine/scene/Script.h"
#include "support/TestGame.h"
#include "engine/scene/SceneManager.h"

using namespace velmora;
using velmora::test::TestGame;

namespace {

// Writes a line to a shared log at every step, with the time it ran.
struct Log {
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static void add(const std::string& s) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.3f ", Engine::get().time());
        lines().push_back(buf + s);
    }
};

class Probe : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "Probe"; }
    static void describe(ClassBuilder<Probe>& d) {
        d.field("tag", &Probe::tag).field("target", &Probe::target);
        d.sequence("steps", &Probe::steps).sequence("chain", &Probe::chain).sequence("faulty", &Probe::faulty);
        d.sequence("zero", &Probe::zero).sequence("loader", &Probe::loader).sequence("outer", &Probe::outer);
        d.op("go", &Probe::go);
    }
    std::string tag = "p";
    Slot target;

    void go() { start("steps"); }

    Sequence steps() {
        Log::add(tag + " step1");
        co_await wait(2);
        Log::add(tag + " step2");
        co_await wait(1.5);
        Log::add(tag + " step3");
    }
    // A thousand waits of a tenth of a second land on exactly 100 s.
    Sequence chain() {
        for (int k = 0; k < 1000; ++k) co_await wait(0.1);
        Log::add(tag + " chain-end");
    }
    Sequence faulty() {
        Log::add(tag + " before");
        co_await wait(1);
        target.on();  // empty slot: the run ends here
        Log::add(tag + " never");
    }
    Sequence zero() {
        Log::add(tag + " a");
        co_await wait(0.0);
        Log::add(tag + " b");
        co_await next_frame();
        Log::add(tag + " c");
    }
    Sequence loader() {
        co_await wait(1);
        Engine::get().scenes().load("SeqScene");
        Log::add(tag + " after-load-request");  // still runs on the old scene
        co_await wait(1);
        Log::add(tag + " never");
    }
    Sequence inner() {
        Log::add(tag + " inner1");
        co_await wait(1);
        Log::add(tag + " inner2");
    }
    Sequence outer() {
        Log::add(tag + " outer1");
        co_await inner();
        co_await wait(0.5);
        Log::add(tag + " outer2");
    }
};

const char* kScene = R"({"format": "velmora-scene/1", "name": "SeqScene", "objects": [
  {"name": "A", "components": [{"type": "Probe", "tag": "a"}]},
  {"name": "B", "components": [{"type": "Probe", "tag": "b"}]},
  {"name": "Holder", "children": [{"name": "C", "components": [{"type": "Probe", "tag": "c"}]}]}]})";

// A content folder holding the test scene, so it can also be loaded by name.
TestGame::Config content_with_scene() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("velmora-seq-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "scenes");
        std::ofstream(d / "scenes" / "SeqScene.json") << kScene;
        return d;
    }();
    TestGame::Config c;
    c.content_dir = dir;
    return c;
}

class Sequences : public ::testing::Test {
protected:
    void SetUp() override {
        Log::lines().clear();
        g.engine().registry().add_script<Probe>();
        g.load_text(kScene);
    }
    TestGame g{content_with_scene()};
    Probe& probe(const std::string& path) { return g.comp<Probe>(path); }
    std::vector<std::string> log() const { return Log::lines(); }
};

TEST_F(Sequences, FirstStepRunsInsideTheStartCallThenStepsLandOnTheirTimes) {
    g.run_until(1);
    probe("A").start("steps");
    ASSERT_EQ(log(), std::vector<std::string>{"1.000 a step1"});
    g.run_until(10);
    EXPECT_EQ(log(), (std::vector<std::string>{"1.000 a step1", "3.000 a step2", "4.500 a step3"}));
}

TEST_F(Sequences, StepsDueInTheSameFrameRunInDueOrderThenStartOrder) {
    probe("B").start("steps");  // due 2, 3.5
    probe("A").start("steps");  // due 2, 3.5: started later, runs after B
    g.run_until(0.5);
    probe("Holder/C").start("steps");  // due 2.5, 4
    // Frames of a whole second: every step is due by the frame that ends at 4.
    g.run_until(5, 1.0);
    auto l = log();
    std::vector<std::string> order;
    for (auto& s : l) order.push_back(s.substr(6));
    EXPECT_EQ(order, (std::vector<std::string>{"b step1", "a step1", "c step1", "b step2", "a step2", "c step2",
                                               "b step3", "a step3", "c step3"}));
}

TEST_F(Sequences, LongChainsOfWaitsDoNotDrift) {
    probe("A").start("chain");
    g.run_until(120, 1.0 / 60);
    EXPECT_EQ(log(), std::vector<std::string>{"100.000 a chain-end"});
    // On coarse frames the due time still counts from the step before, not from the frame.
    Log::lines().clear();
    probe("B").start("chain");
    g.run_until(240, 0.37);
    ASSERT_EQ(log().size(), 1u);
}

TEST_F(Sequences, StopByNameEndsEveryRunAndStoppingTwiceDoesNothing) {
    probe("A").start("steps");
    probe("A").start("steps");  // a second, independent run
    EXPECT_EQ(probe("A").running("steps"), 2);
    g.run_until(2.5);
    EXPECT_EQ(log().size(), 4u);  // both runs reached step 2
    probe("A").stop("steps");
    probe("A").stop("steps");
    probe("A").stop("nothing-of-that-name");
    EXPECT_EQ(probe("A").running("steps"), 0);
    g.run_until(10);
    EXPECT_EQ(log().size(), 4u);
}

TEST_F(Sequences, SecondRunKeepsItsOwnTimes) {
    probe("A").start("steps");
    g.run_until(1);
    probe("A").start("steps");
    g.run_until(10);
    EXPECT_EQ(log(), (std::vector<std::string>{"0.000 a step1", "1.000 a step1", "2.000 a step2", "3.000 a step2",
                                               "3.500 a step3", "4.500 a step3"}));
}

TEST_F(Sequences, RunsEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    probe("Holder/C").start("steps");
    probe("B").start("steps");
    g.run_until(1);
    g.obj("Holder").off();  // an ancestor going off ends the runs below
    g.obj("B").destroy();
    g.run_until(10);
    EXPECT_EQ(log(), (std::vector<std::string>{"0.000 c step1", "0.000 b step1"}));
    // Switching the object on again does not bring the run back.
    g.obj("Holder").on();
    g.run_until(20);
    EXPECT_EQ(log().size(), 2u);
}

TEST_F(Sequences, ContentFaultEndsOnlyItsOwnRun) {
    probe("A").start("faulty");
    probe("B").start("steps");
    g.run_until(5);
    EXPECT_EQ(log(), (std::vector<std::string>{"0.000 a before", "0.000 b step1", "2.000 b step2", "3.500 b step3"}));
    EXPECT_EQ(g.count("fault Probe target: empty slot (scene SeqScene)"), 1);
    EXPECT_EQ(g.errors(), (std::vector<std::string>{"fault Probe target: empty slot (scene SeqScene)"}));
    // The script itself still works.
    probe("A").start("steps");
    EXPECT_EQ(log().back(), "5.000 a step1");
}

TEST_F(Sequences, WaitZeroAndNextFrameResumeInTheNextFrame) {
    g.run_until(1);
    probe("A").start("zero");
    g.run_until(2);
    EXPECT_EQ(log(), (std::vector<std::string>{"1.000 a a", "1.017 a b", "1.033 a c"}));
}

TEST_F(Sequences, SceneLoadRequestedMidStepTakesEffectAtTheEndOfTheFrame) {
    probe("A").start("loader");
    probe("B").start("steps");
    g.run_until(5);
    // The rest of the step ran on the old scene; then every run of the old scene ended.
    EXPECT_EQ(log(), (std::vector<std::string>{"0.000 b step1", "1.000 a after-load-request"}));
    EXPECT_GE(g.when("scene SeqScene", 0.5), 1.0);
    // The new scene's objects are fresh.
    EXPECT_EQ(probe("A").running("loader"), 0);
}

TEST_F(Sequences, AwaitedSequenceRunsInsideTheSameRun) {
    probe("A").start("outer");
    g.run_until(1);
    EXPECT_EQ(probe("A").running("outer"), 1);
    g.run_until(3);
    EXPECT_EQ(log(), (std::vector<std::string>{"0.000 a outer1", "0.000 a inner1", "1.000 a inner2", "1.500 a outer2"}));
    // Stopping the outer run also ends the inner one.
    Log::lines().clear();
    probe("B").start("outer");
    probe("B").stop("outer");
    g.run_until(6);
    EXPECT_EQ(log(), (std::vector<std::string>{"3.000 b outer1", "3.000 b inner1"}));
}

TEST_F(Sequences, WaitsFollowScaledTime) {
    g.engine().set_time_scale(0.5);
    probe("A").start("steps");
    g.run_until(10);
    // Scaled time is what the trace and the waits count.
    EXPECT_EQ(log(), (std::vector<std::string>{"0.000 a step1", "2.000 a step2", "3.500 a step3"}));
    EXPECT_NEAR(g.engine().clock().unscaled_time(), 20.0, 1e-6);
}

}  // namespace
