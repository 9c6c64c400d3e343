// Level endings: the finish zone and the two closing cutscenes win the level with the
// victory panel and then the completion panel; a "fail" object loses it with the notice
// and the fail panel. Each ending requests exactly one interstitial and never gives the
// controls back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/bus/BusFixture.h"
#include "game/bus/Gameplay.h"
#include "engine/components/Rigidbody.h"
#include "support/TestGame.h"

using namespace velmora::game;

using namespace velmora;
using velmora::test::TestGame;

namespace {

constexpr double kEnterAt = 1.0;

// Expected trace events, at seconds after the zone entry or the crash.
using Timeline = std::vector<std::pair<double, std::string>>;

void expect_timeline(TestGame& g, const Timeline& t) {
    for (const auto& [at, event] : t) EXPECT_DOUBLE_EQ(g.when(event, kEnterAt), kEnterAt + at) << event;
}

// The level is over: no controls, no drive camera, one interstitial, no fault.
void expect_over(TestGame& g) {
    EXPECT_FALSE(g.on("playerbtn"));
    EXPECT_FALSE(g.on("drivecam"));
    EXPECT_EQ(g.count("ad interstitial"), 1);
    EXPECT_TRUE(g.trace().events_with_prefix("fault").empty());
}

class Endings : public ::testing::Test {
protected:
    void SetUp() override { test::drive_level(g, 6); }
    TestGame g;
};

struct Won {
    int level;
    const char* zone;
    const char* via;       // the bus that drives in
    const char* braked;    // the bus whose drag goes to 5
    double victory, complete;
    Timeline own;          // the ending's own steps before the applause
};

const Won kWon[] = {
    // The finish brakes the selected bus even when the second-mode bus drives in.
    {6, "finish", "mode2bus", "bus", 7, 12,
     {{0, "disable Zones/finish BoxCollider"}, {0, "off allsounds/child1"}, {0, "off mode3music"},
      {0, "off nightsound"}, {0, "off Zones/finish/child0"}, {1, "off drivecam"}, {1, "on bus/child0"},
      {1, "on mode2bus/child0"}}},
    {8, "lvl9cutseen", "mode2bus", "mode2bus", 18, 23,
     {{0, "on lvl9anicam"}, {4, "on roadblock"}, {12, "off roadblock"}, {12, "off lvl9anicam"},
      {12, "on mode2bus/child0"}}},
    {9, "lvl10cutseen2", "mode2bus", "mode2bus", 20, 25,
     {{0, "on lvl10cam2"}, {0, "enable bus1 WaypointMover"}, {0, "enable bus2 WaypointMover"}, {4, "on crowd"},
      {8, "enable bus1 Animator"}, {18, "off crowd"}, {20, "off lvl10cam2"}}},
};

TEST(WonEndings, VictoryPanelThenCompletionPanelWithOneInterstitial) {
    for (const Won& w : kWon) {
        SCOPED_TRACE(w.zone);
        TestGame g;
        test::drive_level(g, w.level);
        g.script(std::to_string(kEnterAt) + " enter Zones/" + w.zone + " " + w.via + "\n");
        g.run_until(kEnterAt + w.complete + 5);

        expect_timeline(g, w.own);
        const double applause = w.victory - 2;
        expect_timeline(g, {{applause, "on clap"}, {applause, "on winsound"}, {w.victory, "off clap"},
                            {w.victory, "on victorypanal"}, {w.victory, "ad interstitial"},
                            {w.complete, "off victorypanal"}, {w.complete, "on completepnal2"},
                            {w.complete, "off winsound"}});
        EXPECT_DOUBLE_EQ(g.when(std::string("drag ") + w.braked + " 5"), kEnterAt);
        const std::string other = std::string(w.braked) == "bus" ? "mode2bus" : "bus";
        EXPECT_EQ(g.comp<Rigidbody>(other).drag(), 0.01f);
        EXPECT_TRUE(g.on("completepnal2"));
        EXPECT_FALSE(g.on("victorypanal"));
        expect_over(g);
    }
}

TEST_F(Endings, FailShowsTheNoticeForThreeSecondsThenTheFailPanel) {
    g.script("1 hit fail bus\n"
             "2 hit fail bus\n");  // the same object again: its collider is off
    g.run_until(10);
    expect_timeline(g, {{0, "disable fail MeshCollider"}, {0, "off allsounds/child1"}, {0, "off mode3music"},
                        {0, "off nightsound"}, {0, "on oyebhai"}, {0, "off playerbtn"},
                        // the crash brakes both buses, whatever the mode
                        {0, "drag bus 10"}, {0, "drag mode2bus 10"}, {1, "off oyebhai"}, {1, "on losssound"},
                        {1, "off allsounds/child0"}, {1, "off drivecam"}, {1, "on comercialpnl"}, {1, "off mode2"},
                        {3, "ad interstitial"}, {4, "off comercialpnl"}, {4, "on failpanal"}});
    EXPECT_TRUE(g.on("failpanal"));
    EXPECT_TRUE(g.on("losssound"));
    expect_over(g);
}

TEST_F(Endings, ASecondFailObjectDuringTheFailureStartsASecondRun) {
    g.script("1 hit fail bus\n"
             "2 hit fail[1] mode2bus\n");
    g.run_until(2.5);
    EXPECT_EQ(g.comp<Gameplay>("bus").running("failcall"), 1);
    EXPECT_EQ(g.comp<Gameplay>("mode2bus").running("failcall"), 1);
    g.run_until(10);
    EXPECT_DOUBLE_EQ(g.when("disable fail[1] MeshCollider"), 2.0);
    // Each run requests its own interstitial, a second after the other.
    EXPECT_EQ(g.count("ad interstitial"), 2);
    EXPECT_DOUBLE_EQ(g.when("ad interstitial"), 4.0);
    EXPECT_DOUBLE_EQ(g.when("ad interstitial", 4.5), 5.0);
    EXPECT_DOUBLE_EQ(g.when("on failpanal"), 5.0);
    EXPECT_TRUE(g.on("failpanal"));
    EXPECT_FALSE(g.on("comercialpnl"));
}

TEST_F(Endings, OtherCollisionsChangeNothing) {
    const auto before = g.trace().lines().size();
    g.script("1 hit wall bus\n");
    g.run_until(6);
    EXPECT_EQ(g.trace().lines().size(), before);
    EXPECT_EQ(g.comp<Gameplay>("bus").running("failcall"), 0);
}

}  // namespace
