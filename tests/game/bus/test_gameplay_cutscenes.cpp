// Story cutscenes: entering a cutscene zone takes the bus from the player (controls hidden,
// bus braked, the scene's camera or object on) and the cutscene gives it back after the
// seconds of the hold, with the drive camera, the controls and the driving drag back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/bus/BusFixture.h"
#include "game/bus/Gameplay.h"
#include "engine/components/BoxCollider.h"
#include "engine/components/Rigidbody.h"
#include "support/TestGame.h"

using namespace velmora::game;

using namespace velmora;
using velmora::test::TestGame;

namespace {

constexpr double kEnter = 2.0;

struct Cutscene {
    int level;               // the level the zone lies in
    const char* zone;
    const char* bus;         // the bus that is held and released
    const char* scene;       // the camera or object switched on at entry
    double hold;             // seconds from entry to the release
    bool keeps_drivecam;     // the drive camera was never switched off
    bool scene_stays;        // the scene object keeps its flag after the release
    // One object the cutscene plays in between: on at `from`, off at `to` (seconds after
    // entry; `from` < 0: it is only switched off).
    const char* middle = nullptr;
    double from = 0, to = 0;
    // Further steps of the cutscene, at seconds after entry, and the objects the scene
    // content has on before it (so that switching them off shows in the trace).
    std::vector<std::pair<double, std::string>> steps = {};
    std::vector<const char*> on_before = {};
};

const Cutscene kCutscenes[] = {
    {1, "lookingwow", "bus", "lvl2cam3", 9, false, false, "lookingwowsound", 4, 9},
    {4, "lvl5cutseen", "bus", "lvl5cutseencam", 10, false, true, "fireeffect", 3, 10,
     {{3, "enable lvl5hotball Animator"}, {7, "on amazingview"}, {10, "off amazingview"}, {10, "on lvl5cutseen2"},
      {10, "off lvl5cutseen"}, {10, "on traffic4"}},
     {"lvl5cutseen"}},
    {5, "brisvanepnl", "mode2bus", "brisvanepnl", 7, true, false, "brisvane", 2, 7},
    {5, "girlboye", "mode2bus", "lvl6camgirlboye", 7, false, false},
    {6, "treefall", "mode2bus", "treefall", 9, false, false, "treefallpoint", -1, 11},
    {6, "villageani", "mode2bus", "villagesceen", 17, false, false},
    {9, "lvl10cutseen", "mode2bus", "lvl10cam", 18, false, false, "sabzisound", 4, 18},
    {10, "lvl11cutseen", "mode2bus", "lvl11cam", 12, false, false},
    {7, "lvl8cutseen", "mode2bus", "lvl8anicam", 12, false, false},
    {8, "lvl9cutseen2", "mode2bus", "lvl9cam2", 12, false, false},
    {5, "lvl6cutseen", "mode2bus", "lvl6cutseencam", 16, false, false, "amazingview", 3, 16},
    {5, "zooanimation", "mode2bus", "lvl6cutssencam2", 11, false, false, "animalsound", 3, 11},
    {5, "landsliding", "mode2bus", "landsliding", 11, false, false, "stonesound", 3, 11},
    {5, "lvl6cutseen3", "mode2bus", "lvl6cutseen3cam", 11, false, false, "amazingplace", 3, 11},
};

void PrintTo(const Cutscene& c, std::ostream* os) { *os << c.zone; }

// The trace events of the frame at `t`, without their times, in order.
std::vector<std::string> events_at(TestGame& g, double t) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", t);
    std::vector<std::string> out;
    for (const auto& l : g.trace().lines())
        if (l.starts_with(stamp)) out.push_back(l.substr(std::string(stamp).size()));
    return out;
}

class Cutscenes : public ::testing::TestWithParam<Cutscene> {
protected:
    void SetUp() override { test::drive_level(g, GetParam().level); }
    TestGame g;
};

TEST_P(Cutscenes, HoldThenReleaseAfterTheHoldSeconds) {
    const Cutscene& c = GetParam();
    const std::string other = std::string(c.bus) == "bus" ? "mode2bus" : "bus";
    const std::string zone = std::string("Zones/") + c.zone;
    const double release = kEnter + c.hold;
    if (c.middle && c.from < 0) g.obj(c.middle).on();
    for (const char* o : c.on_before) g.obj(o).on();

    g.script(std::to_string(kEnter) + " enter " + zone + " " + c.bus + "\n" +
             // A second entry after the release finds the zone inert.
             std::to_string(release + 1) + " enter " + zone + " " + c.bus + "\n");
    g.run_until(kEnter);
    // The hold, in its order: the zone goes inert, the controls go, the bus is braked,
    // and the drive camera gives way to the scene.
    std::vector<std::string> hold = {"disable " + zone + " BoxCollider", "off playerbtn",
                                     std::string("drag ") + c.bus + " 5"};
    if (!c.keeps_drivecam) hold.push_back("off drivecam");
    hold.push_back(std::string("on ") + c.scene);
    EXPECT_EQ(events_at(g, kEnter), hold);
    EXPECT_FALSE(g.on("playerbtn"));
    EXPECT_EQ(g.comp<Rigidbody>(c.bus).drag(), 5.0f);
    EXPECT_EQ(g.comp<Rigidbody>(other).drag(), 0.01f) << "only the held bus is braked";
    EXPECT_TRUE(g.on(c.scene));
    EXPECT_EQ(g.on("drivecam"), c.keeps_drivecam);
    EXPECT_FALSE(g.comp<BoxCollider>(zone).enabled());

    g.run_until(release + 5);
    EXPECT_DOUBLE_EQ(g.when("on playerbtn", kEnter), release);
    EXPECT_DOUBLE_EQ(g.when(std::string("drag ") + c.bus + " 0.01", kEnter), release);
    // The release, in its order: controls, driving drag, drive camera.
    std::vector<std::string> release_steps = {"on playerbtn", std::string("drag ") + c.bus + " 0.01"};
    if (!c.keeps_drivecam) release_steps.push_back("on drivecam");
    const auto at_release = events_at(g, release);
    const auto first = std::find(at_release.begin(), at_release.end(), "on playerbtn");
    const auto left = static_cast<std::size_t>(at_release.end() - first);
    EXPECT_EQ(std::vector<std::string>(first, first + std::min(left, release_steps.size())), release_steps);
    if (c.keeps_drivecam) {
        EXPECT_EQ(g.count("off drivecam"), 0);
    } else {
        EXPECT_DOUBLE_EQ(g.when("on drivecam", kEnter), release);
    }
    EXPECT_EQ(g.on(c.scene), c.scene_stays);
    if (!c.scene_stays) {
        EXPECT_DOUBLE_EQ(g.when(std::string("off ") + c.scene, kEnter), release);
    }
    for (const auto& [at, event] : c.steps) EXPECT_DOUBLE_EQ(g.when(event, kEnter), kEnter + at) << event;
    if (c.middle) {
        if (c.from >= 0) {
            EXPECT_DOUBLE_EQ(g.when(std::string("on ") + c.middle, kEnter), kEnter + c.from);
        }
        EXPECT_DOUBLE_EQ(g.when(std::string("off ") + c.middle, kEnter), kEnter + c.to);
    }
    // Driving again, and the zone acted once.
    EXPECT_TRUE(g.on("playerbtn"));
    EXPECT_TRUE(g.on("drivecam"));
    EXPECT_EQ(g.comp<Rigidbody>(c.bus).drag(), 0.01f);
    EXPECT_EQ(g.count("off playerbtn"), 1);
    EXPECT_TRUE(g.trace().events_with_prefix("fault").empty());
}

INSTANTIATE_TEST_SUITE_P(Zones, Cutscenes, ::testing::ValuesIn(kCutscenes),
                         [](const auto& info) { return std::string(info.param.zone); });

}  // namespace
