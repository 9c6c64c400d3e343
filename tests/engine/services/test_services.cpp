// Small services: the seeded generator with both ends included, device calls, time scale.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

#include "engine/services/Device.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "support/TestGame.h"
#include "engine/services/Settings.h"

using namespace velmora;
using velmora::test::TestGame;
namespace fs = std::filesystem;

TEST(RandomDraws, IntegersCoverBothEndsAndStayInside) {
    Random r(7);
    std::set<int> seen;
    for (int k = 0; k < 2000; ++k) {
        int v = r.range_int(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(r.range_int(5, 5), 5);  // a one-entry array always yields its entry
    for (int k = 0; k < 2000; ++k) {
        float f = r.range_float(0.25f, 2.0f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_EQ(r.range_float(0.5f, 0.5f), 0.5f);
}

// The same draws on every standard library: the generator against the standard's own
// check value, the mappings against values worked out by hand.
TEST(RandomDraws, GeneratorAndMappingsAreFixedEverywhere) {
    std::mt19937_64 standard;  // default seed 5489
    std::uint64_t v = 0;
    for (int k = 0; k < 10000; ++k) v = standard();
    EXPECT_EQ(v, 9981545732273789042ull);
    EXPECT_EQ(Random::int_of(0, 3, 7), 3);
    EXPECT_EQ(Random::int_of(4, 3, 7), 7);
    EXPECT_EQ(Random::int_of(5, 3, 7), 3);
    EXPECT_EQ(Random::int_of(UINT64_MAX, -2147483647 - 1, 2147483647), 2147483647);  // span 2^32
    EXPECT_EQ(Random::int_limit(3), UINT64_MAX);  // 2^64 - 1 is a multiple of 3
    EXPECT_EQ(Random::int_limit(2), UINT64_MAX - 1);
    EXPECT_EQ(Random::float_of(0, 0.25f, 2.0f), 0.25f);
    EXPECT_EQ(Random::float_of(UINT64_MAX, 0.25f, 2.0f), 2.0f);
    EXPECT_EQ(Random::float_of(std::uint64_t(1) << 63, 0.0f, 2.0f), 1.0f);
    // A seeded run is its generator's draws through those mappings.
    Random r(1);
    std::mt19937_64 g(1);
    for (int k = 0; k < 50; ++k) {
        EXPECT_EQ(r.range_int(0, 9), Random::int_of(g(), 0, 9));
        EXPECT_EQ(r.range_float(-1, 1), Random::float_of(g(), -1, 1));
    }
}

TEST(RandomDraws, TheSameSeedGivesTheSameRun) {
    Random a(42), b(42);
    for (int k = 0; k < 100; ++k) ASSERT_EQ(a.range_int(0, 1000), b.range_int(0, 1000));
}

TEST(DeviceServices, CallsAreTracedOnceAndPagesAreOnlyTracedHeadless) {
    TestGame::Config c;
    c.memory_mb = 3072;
    TestGame g(c);
    EXPECT_EQ(g.engine().device().memory_mb(), 3072);
    g.engine().device().set_sleep_timeout(-1);
    g.engine().device().set_sleep_timeout(-1);
    EXPECT_EQ(g.count("sleep -1"), 1);
    g.engine().device().open_url("https://example.org/privacy; rm -rf /");
    EXPECT_EQ(g.count("open https://example.org/privacy; rm -rf /"), 1);
    g.engine().set_time_scale(0.5);
    g.engine().set_time_scale(1);
    EXPECT_EQ(g.count("timescale 0.5"), 1);
    EXPECT_EQ(g.count("timescale 1"), 1);
    g.engine().device().quit();
    EXPECT_TRUE(g.engine().device().quit_requested());
    EXPECT_EQ(g.count("quit"), 1);
}

TEST(StoredSettingsTrace, ChangedValuesAreTracedWithTheirType) {
    TestGame g;
    auto& s = g.engine().settings();
    s.set_int("lock1", 1);
    s.set_int("lock1", 1);
    s.set_float("Music", 0.3f);
    s.set_string("PlayerName", "Ana \"B\"\n");
    EXPECT_EQ(g.count("set lock1 int 1"), 1);
    EXPECT_EQ(g.count("set Music float 0.3"), 1);
    EXPECT_EQ(g.count("set PlayerName string \"Ana \\\"B\\\"\\n\""), 1);
}

// A web page is handed to the launcher as one argument, never through a shell, and the
// launcher is collected when it ends, however long it takes.
TEST(DeviceServices, TheLauncherGetsTheAddressAsOneArgumentAndLeavesNoZombie) {
    namespace fs = std::filesystem;
    fs::path bin = fs::temp_directory_path() / ("velmora-launcher-" + std::to_string(::getpid()));
    fs::create_directories(bin);
    {
        std::ofstream f(bin / "xdg-open");
        f << "#!/bin/sh\necho $$ > \"" << (bin / "pid").string() << "\"\nprintf '%s|%s' \"$#\" \"$1\" > \""
          << (bin / "args").string() << ".tmp\"\nmv \"" << (bin / "args").string() << ".tmp\" \""
          << (bin / "args").string() << "\"\nsleep 0.3\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);

    Trace trace;
    Device device(trace, 4096, true);
    const std::string url = "https://velmora-bus.example/privacy?a=1&b=$(touch " + (bin / "hacked").string() + ")";
    device.open_url(url);
    device.open_url("file:///etc/passwd");  // not a web page: traced, not opened
    ::setenv("PATH", old_path.c_str(), 1);

    for (int k = 0; k < 100 && !fs::exists(bin / "args"); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string args, pid;
    std::getline(std::ifstream(bin / "args"), args);
    std::getline(std::ifstream(bin / "pid"), pid);
    EXPECT_EQ(args, "1|" + url);
    EXPECT_FALSE(fs::exists(bin / "hacked"));
    ASSERT_FALSE(pid.empty());
    // Once the launcher has ended, it is gone from the process table (a zombie would stay).
    bool gone = false;
    for (int k = 0; k < 150 && !gone; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gone = !fs::exists("/proc/" + pid);
    }
    EXPECT_TRUE(gone) << "launcher " << pid << " was not collected";
    EXPECT_EQ(trace.count("open file:///etc/passwd"), 1);
    fs::remove_all(bin);
}

// A save that fails is told once on stderr with the file and the cause, the window's
// notice says so while it lasts, and the values stay in memory; the run ends unsaved.
TEST(StoredSettingsTrace, AFailedSaveIsToldAndTheNoticeLastsUntilASaveWorks) {
    const auto base = fs::temp_directory_path() / ("velmora-blocked-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    std::ofstream(base / "blocker") << "a file where the data folder should go";
    TestGame::Config cfg;
    cfg.data_dir = base / "blocker" / "velmora";
    {
        TestGame g(cfg);
        // The store could not be read either: told once, at the start.
        EXPECT_EQ(g.errors_with("settings.json could not be read: Not a directory"), 1);
        g.engine().settings().set_int("lock1", 1);
        g.engine().settings().save_soon();
        for (int i = 0; i < 200 && g.engine().save_notice().empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            g.run_for(0.05);
        }
        g.run_for(0.5);
        EXPECT_EQ(g.engine().save_notice(), "Progress could not be saved: Not a directory");
        const std::string told = "settings: could not save " + (cfg.data_dir / "settings.json").string();
        int times = 0;
        for (const auto& line : g.errors()) times += line.rfind(told, 0) == 0;
        EXPECT_EQ(times, 1) << "told once per run of failures";
        EXPECT_EQ(g.engine().settings().get_int("lock1"), 1);

        EXPECT_FALSE(g.engine().finish_saving());
        fs::remove(base / "blocker");
        EXPECT_TRUE(g.engine().finish_saving());
        EXPECT_EQ(g.engine().save_notice(), "");
    }
    fs::remove_all(base);
}
