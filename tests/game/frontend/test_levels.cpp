// Level selection: the display built from the stored completion flags (with and without
// a twelfth button), the level start and its interlude, and the completion recorder.
#include <gtest/gtest.h>

#include "FrontendFixture.h"
#include "game/frontend/SettingsKeys.h"
#include "engine/components/AudioSource.h"
#include "engine/services/Settings.h"
#include "engine/systems/VehicleControls.h"

using namespace velmora::game;

using namespace velmora;
using namespace velmora::test;

namespace {

// The own active flags of one display array as a row of 0 and 1, entry 0 first.
std::string row(TestGame& g, const std::string& slot, int entries) {
    std::string out;
    for (int k = 0; k < entries; ++k)
        out += g.self_on("UI/levelpnl/" + slot + (k ? "[" + std::to_string(k) + "]" : "")) ? '1' : '0';
    return out;
}

struct DisplayCase {
    const char* scene;  // "Mainmanue" has twelve entries per array, "levelsceen" eleven
    std::vector<int> done;  // N of the "lockN" flags stored as 1
    const char *locks, *completed, *next;
};

TEST(LevelDisplay, EachStoredFlagShowsItsLevelCompleted) {
    const std::vector<int> first10 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<int> first11 = first10, all12 = first10;
    first11.push_back(11);
    all12.insert(all12.end(), {11, 12});
    const DisplayCase cases[] = {
        // As the scene gives it: every lock, no completed mark, the first level next.
        {"Mainmanue", {}, "111111111111", "000000000000", "100000000000"},
        {"Mainmanue", {1}, "011111111111", "100000000000", "010000000000"},
        {"Mainmanue", {1, 3}, "010111111111", "101000000000", "010100000000"},
        {"Mainmanue", {3}, "110111111111", "001000000000", "100100000000"},
        {"Mainmanue", first10, "000000000011", "111111111100", "000000000010"},
        // A twelfth button: "lock11" moves the next mark onto it, "lock12" completes it.
        {"Mainmanue", first11, "000000000001", "111111111110", "000000000001"},
        {"Mainmanue", all12, "000000000000", "111111111111", "000000000000"},
        {"Mainmanue", {11}, "111111111101", "000000000010", "100000000001"},
        {"Mainmanue", {12}, "111111111110", "000000000001", "100000000000"},
        // Eleven buttons: no next mark after the eleventh, and "lock12" changes nothing.
        {"levelsceen", first10, "00000000001", "11111111110", "00000000001"},
        {"levelsceen", first11, "00000000000", "11111111111", "00000000000"},
        {"levelsceen", all12, "00000000000", "11111111111", "00000000000"},
        {"levelsceen", {12}, "11111111111", "00000000000", "10000000000"},
    };
    for (const auto& c : cases) {
        std::string label = std::string(c.scene) + " with";
        for (int n : c.done) label += " lock" + std::to_string(n);
        reset_statics();
        TestGame g(fixture());
        for (int n : c.done) g.engine().settings().set_int(keys::lock(n), 1);
        load_with_ads(g, c.scene);
        const int entries = int(std::string(c.locks).size());
        EXPECT_EQ(row(g, "locklevels", entries), c.locks) << label;
        EXPECT_EQ(row(g, "completelevels", entries), c.completed) << label;
        EXPECT_EQ(row(g, "seletedlevels", entries), c.next) << label;
        EXPECT_EQ(g.engine().fault_count(), 0) << label;
    }
}

TEST(LevelDisplay, OnlyTheValueOneCountsAsCompleted) {
    reset_statics();
    TestGame g(fixture());
    g.engine().settings().set_int(keys::lock(1), 2);
    g.engine().settings().set_float(keys::lock(2), 1.0f);  // another type reads as 0
    load_with_ads(g, "Mainmanue");
    EXPECT_EQ(row(g, "completelevels", 12), "000000000000");
}

// From the press: interlude notice and banners, the interstitial at 2 s, the loading
// panel at 3 s, "Gameplay" at 5 s.
TEST(LevelStart, LevelButtonLoadsGameplayFiveSecondsAfterThePress) {
    reset_statics();
    TestGame g(fixture());
    load_with_ads(g, "Mainmanue");
    g.obj("UI/levelpnl").on();  // the route map, as the mode buttons open it
    g.trace().clear();
    g.script("1 press UI/levelpnl/level8btn\n");
    g.run_until(1);
    EXPECT_EQ(Mainmanue::levelno, 7);
    g.run_until(7);
    EXPECT_EQ(events(g, {"on ", "off ", "ad ", "log ", "load ", "scene "}),
              (std::vector<std::string>{"on UI/comercialpnl", "log ok", "ad show-banner 1", "ad interstitial",
                                        "off UI/comercialpnl", "on UI/Loadingpanal", "load Gameplay", "scene Gameplay"}));
    EXPECT_DOUBLE_EQ(g.when("ad interstitial"), 3.0);
    EXPECT_DOUBLE_EQ(g.when("on UI/Loadingpanal"), 4.0);
    EXPECT_DOUBLE_EQ(g.when("scene Gameplay"), 6.0);
    EXPECT_EQ(level_start_faults(g), 1);
    EXPECT_EQ(Mainmanue::levelno, 7);
}

// A second press starts a second interlude, but the first one to finish loads the level
// pressed last; the second interlude ends with the menu scene.
TEST(LevelStart, SecondPressDuringTheInterludeChangesTheLevelThatLoads) {
    reset_statics();
    TestGame g(fixture());
    load_with_ads(g, "Mainmanue");
    g.obj("UI/levelpnl").on();
    g.script("1 press UI/levelpnl/level8btn\n3 press UI/levelpnl/level12btn\n");
    g.run_until(5.9);
    EXPECT_EQ(Mainmanue::levelno, 11);
    EXPECT_EQ(g.count("ad interstitial"), 2);
    g.run_until(9);
    EXPECT_DOUBLE_EQ(g.when("scene Gameplay"), 6.0);
    EXPECT_EQ(Mainmanue::levelno, 11);
    EXPECT_EQ(g.count("load Gameplay"), 1);
    EXPECT_EQ(level_start_faults(g), 1);
}

// The completion recorder on the victory panel writes "lock" + (levelno + 1).
TEST(LevelCompletion, WinningPanelStoresTheCurrentLevel) {
    struct Case {
        int levelno;
        const char* key;  // nullptr: nothing written
    } cases[] = {{0, "lock1"}, {4, "lock5"}, {10, "lock11"}, {11, "lock12"}, {-1, nullptr}, {12, nullptr}};
    for (const auto& c : cases) {
        reset_statics();
        TestGame g(fixture());
        load_gameplay(g);
        Mainmanue::levelno = c.levelno;
        g.trace().clear();
        g.obj("UI/victorypanal").on();
        const auto writes = events(g, {"set "});
        if (c.key) {
            const std::string n = std::string(c.key).substr(4);
            EXPECT_EQ(writes, (std::vector<std::string>{std::string("set ") + c.key + " int 1", "set stars" + n + " int 3"}))
                << c.levelno;
        } else {
            EXPECT_TRUE(writes.empty()) << c.levelno;
        }
    }
}

// The stars stored are the level's best: a worse finish leaves them, a better one raises them.
TEST(LevelCompletion, TheLevelsBestStarsAreKept) {
    for (auto [stored, kept] : {std::pair{3, 3}, std::pair{1, 2}}) {
        reset_statics();
        TestGame g(fixture());
        load_with_ads(g, "Gameplay");
        Mainmanue::levelno = 2;
        g.engine().settings().set_int("stars3", stored);
        g.engine().vehicles().run().hits = 1;  // a knock: no star for a clean drive
        g.obj("UI/victorypanal").on();
        EXPECT_EQ(g.engine().settings().get_int("stars3"), kept) << "stored " << stored;
    }
}

TEST(LevelCompletion, RecordedLevelShowsCompletedAtTheNextMenuStart) {
    reset_statics();
    TestGame g(fixture());
    load_gameplay(g);
    Mainmanue::levelno = 1;
    g.obj("UI/victorypanal").on();
    g.load_scene("Mainmanue");
    EXPECT_EQ(row(g, "completelevels", 12), "010000000000");
    EXPECT_EQ(row(g, "seletedlevels", 12), "101000000000");
    EXPECT_EQ(row(g, "locklevels", 12), "101111111111");
}

// The shipped driving scene carries the front end's pieces: the chosen music volume on
// its music, the completion recorder on the victory panel, and one camera button that
// walks the views of whichever bus drives.
TEST(LevelCompletion, ShippedDrivingSceneRecordsAppliesVolumesAndSwitchesCameras) {
    reset_statics();
    TestGame g;  // the shipped content
    g.engine().settings().set_float(keys::Music, 0.3f);
    g.engine().settings().set_float(keys::Music00, 1.0f);
    Mainmanue::levelno = 3;
    load_with_ads(g, "Gameplay");
    for (const char* src : {"gameplaymusic", "gameplaymusic2/bgmusic", "gameplaymusic2/bgmusic[1]", "gameplaymusic2/bgmusic[2]"})
        EXPECT_FLOAT_EQ(g.comp<AudioSource>(src).volume(), 0.3f) << src;

    g.obj("playerbtn").on();  // the driving controls, as boarding hands them over
    g.obj("drivecam").on();
    for (int press = 0; press < 2; ++press) g.do_("press playerbtn/cambtn");
    EXPECT_TRUE(g.on("mode1/bus/child2/child5"));
    EXPECT_FALSE(g.on("drivecam"));
    g.do_("press playerbtn/cambtn");
    EXPECT_TRUE(g.on("drivecam"));
    EXPECT_FALSE(g.self_on("mode1/bus/child2/child5"));

    g.obj("victorypanal").on();
    EXPECT_EQ(g.engine().settings().get_int(keys::lock(4)), 1);
    EXPECT_EQ(g.engine().fault_count(), 0);
}

}  // namespace
