// Weather and time of day, the ground draws, the respawn routes with their counters, and
// the passenger drop.
#include <gtest/gtest.h>

#include <set>

#include "LevelFixture.h"
#include "game/frontend/Mainmanue.h"
#include "game/level/Gamemanager.h"
#include "engine/assets/Material.h"
#include "engine/components/Rigidbody.h"
#include "engine/components/Rendering.h"

using namespace velmora::game;

using namespace velmora;
using namespace velmora::test;

namespace {
// Gives "none" when no skybox is set, so a comparison fails with a readable name instead of
// following a null pointer.
std::string sky(TestGame& g) {
    auto* m = g.engine().rendering().skybox();
    return m ? m->name() : "none";
}
}  // namespace

TEST(Weather, EveryButtonPaysAnInterstitialAndSetsItsSky) {
    struct Case {
        const char* op;
        const char* sky;
        const char* notice;  // nullptr: none
        bool night_city;     // the city afterwards, from the day city
    };
    // Only night swaps the city. Rain and snow share one sky and differ in their notice, while the
    // two day buttons raise no notice.
    for (Case c : {Case{"rain", "darksky", "rainsrted", false}, Case{"snow", "darksky", "snowfallstrted", false},
                   Case{"night", "nightsky", "beautifulweather", true}, Case{"day", "dayskybox", nullptr, false},
                   Case{"day2", "dayskybox2", nullptr, false}}) {
        SCOPED_TRACE(c.op);
        auto scene = driving_fixture_json();
        set_root_active(scene, {"cityenvironmentcityday"});
        TestGame g;
        load_level(g, 2, scene);
        g.script(std::string("20 call GameManager Gamemanager.") + c.op + "\n");
        g.run_until(30);
        // when gives the time of the first matching trace line, or a negative number if there is
        // none; the -1 expected further down relies on that.
        EXPECT_EQ(g.when("ad interstitial"), 20);
        EXPECT_EQ(sky(g), c.sky);
        EXPECT_EQ(g.self_on("cityenvironmentcitynight"), c.night_city);
        EXPECT_EQ(g.self_on("cityenvironmentcityday"), !c.night_city);
        // All three notices are checked in every case, so a button that raised another weather's
        // notice would fail too. Its own comes 3 s after the press at 20 and goes 3 s later: on at
        // 23, off at 26.
        for (const char* n : {"rainsrted", "snowfallstrted", "beautifulweather"}) {
            bool mine = c.notice && std::string(n) == c.notice;
            EXPECT_EQ(g.when(std::string("on ") + n), mine ? 23 : -1) << n;
            EXPECT_EQ(g.when(std::string("off ") + n), mine ? 26 : -1) << n;
        }
    }
}

TEST(Weather, DayKeepsTheNightCityAndDay2BringsTheDayBack) {
    TestGame g;
    load_level(g, 0);
    g.script("10 call GameManager Gamemanager.night\n"
             "12 call GameManager Gamemanager.day\n"
             "14 call GameManager Gamemanager.day2\n");
    // Stops between the calls at 12 and 14, so the state seen is that of day alone: the sky has
    // changed but the city is still the night one from 10.
    g.run_until(13);
    EXPECT_EQ(sky(g), "dayskybox");
    EXPECT_TRUE(g.self_on("cityenvironmentcitynight"));
    g.run_until(15);
    EXPECT_EQ(sky(g), "dayskybox2");
    EXPECT_FALSE(g.self_on("cityenvironmentcitynight"));
    EXPECT_TRUE(g.self_on("cityenvironmentcityday"));
}

TEST(Weather, TwoQuickPressesRunTwoNotices) {
    TestGame g;
    load_level(g, 3);
    g.script("20 call GameManager Gamemanager.rain\n"
             "22 call GameManager Gamemanager.rain\n");
    g.run_until(40);
    EXPECT_EQ(g.count("ad interstitial"), 2);
    // The second run's notice (due on at 25, off at 28) is hidden by the first run at 26.
    EXPECT_EQ(g.when("on rainsrted"), 23);
    EXPECT_EQ(g.when("off rainsrted"), 26);
    // One line each for two runs, because switching an object to the state it is already in adds
    // no trace line: at 25 the notice is still showing, and at 28 it is already hidden.
    EXPECT_EQ(g.count("on rainsrted"), 1);
    EXPECT_EQ(g.count("off rainsrted"), 1);
    EXPECT_FALSE(g.self_on("rainsrted"));
}

TEST(Weather, GroundDrawFromAOneTextureArray) {
    // With a single texture in each array the draw has one possible result, so it must hold
    // whatever the seed.
    for (int seed : {1, 2, 3, 4}) {
        auto scene = driving_fixture_json();
        blank_ground(scene);
        manager_fields(scene)["floortextures"] = {"floortextures_2"};
        manager_fields(scene)["floortextures10"] = {"floortextures10_1"};
        // Level 3 draws from floortextures10 into floormat10, level 6 from floortextures into
        // floormat. The two arrays hold different names, so a mix-up between them shows.
        for (int level : {3, 6}) {
            TestGame::Config cfg;
            cfg.seed = std::uint64_t(seed);
            TestGame g(cfg);
            load_level(g, level, scene);
            auto& gm = g.comp<Gamemanager>("GameManager");
            if (level == 3) EXPECT_EQ(gm.floormat10->main_texture()->name, "floortextures10_1");
            else EXPECT_EQ(gm.floormat->main_texture()->name, "floortextures_2");
        }
    }
}

TEST(Weather, GroundDrawCoversTheWholeArray) {
    std::set<std::string> seen;
    // Which seed gives which texture does not matter, only that the twelve draws together hit all
    // three. A change in how random numbers are consumed before the draw can change the set.
    for (int seed = 1; seed <= 12; ++seed) {
        TestGame::Config cfg;
        cfg.seed = std::uint64_t(seed);
        TestGame g(cfg);
        load_level(g, 6);
        seen.insert(g.comp<Gamemanager>("GameManager").floormat->main_texture()->name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"floortextures_0", "floortextures_1", "floortextures_2"}));
}

// ---------------------------------------------------------------- respawns

namespace {

// What one press of a respawn control led to, judged from the trace after `from`.
std::string outcome(TestGame& g, const std::string& points, double from) {
    // The fail panel is looked for first, so a press that opened it counts as "fail" whatever else
    // the trace holds.
    if (g.when("on failpanal", from) >= 0) return "fail";
    // The entries are named points, points[1], points[2] and so on. The loop has no upper limit
    // and ends at the first name that is not found.
    for (int k = 0;; ++k) {
        std::string entry = points + (k ? "[" + std::to_string(k) + "]" : "");
        if (!g.find(entry)) break;
        glm::vec3 p = g.obj(entry).position();
        // The level manager's own bus: after a restart it is the shipped scene's. The
        // physics moves it on once it is placed, so the place line is what tells.
        Object& bus = g.comp<Gamemanager>("GameManager").mode2bus.get();
        // Builds the text of a place line: a point at (1, 0, 2.5) gives " 1.000 0.000 2.500 ". The
        // closing space makes the prefix end on a whole number.
        char at[96];
        std::snprintf(at, sizeof at, " %.3f %.3f %.3f ", p.x, p.y, p.z);
        // A respawn counts only when both halves are there: the bus was placed at the entry and
        // its drag went back to 0.01.
        if (first_time_with_prefix(g, "place " + bus.path() + at, from) >= 0 && g.when("drag " + bus.path() + " 0.01", from) >= 0)
            return std::to_string(k);
    }
    return "nothing";
}

// Runs on for 5 s after the press, since the respawn happens 2 s after it and outcome reads what
// the trace holds by then.
void press(TestGame& g, const std::string& op, double t) {
    g.script(std::to_string(t) + " call GameManager Gamemanager." + op + "\n");
    g.run_until(t + 5);
}

}  // namespace

TEST(Respawn, FirstRouteCycleCarriedOverARestart) {
    TestGame g;
    load_level(g, 6);
    g.run_until(10);
    std::vector<std::string> seen;
    std::vector<int> counters;
    double t = 10;
    for (int k = 0; k < 3; ++k, t += 10) {
        // The panel has to be off before each press, or opening it again would leave no new "on"
        // line for outcome to find.
        g.obj("failpanal").off();
        press(g, "postions", t);
        seen.push_back(outcome(g, "pos", t));
        counters.push_back(Gamemanager::P);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "fail"}));
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3}));
    // The fail panel comes at once, without an ad break.
    EXPECT_EQ(g.when("on failpanal"), 30);
    // The two ads belong to the two respawns; the third press went straight to the fail panel.
    EXPECT_EQ(g.count("ad interstitial"), 2);

    // A restart keeps the counter: next press nothing, then the cycle again.
    t = g.now();
    g.do_("call GameManager Gamemanager.Restart");
    g.run_until(t + 3);
    // An ASSERT, because the presses below mean nothing unless the scene has really been loaded
    // again.
    ASSERT_NEAR(g.when("scene Gameplay", t), t + 2, 1e-6);
    t += 10;
    seen.clear();
    for (int k = 0; k < 3; ++k, t += 10) {
        g.obj("failpanal").off();
        press(g, "postions", t);
        seen.push_back(outcome(g, "pos", t));
    }
    // The counter came through the restart as 3, so the first press only wraps it to 0. The next
    // two raise it to 1 and 2 and respawn at entries 0 and 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"nothing", "0", "1"}));
    EXPECT_EQ(Gamemanager::P, 2);
}

TEST(Respawn, SecondRouteCycle) {
    TestGame g;
    load_level(g, 9);
    std::vector<std::string> seen;
    double t = 10;
    for (int k = 0; k < 7; ++k, t += 10) {
        g.obj("failpanal").off();
        press(g, "postions2", t);
        seen.push_back(outcome(g, "pos2", t));
    }
    // Four entries, then the fail, then a press that just wraps the counter. The seventh press is
    // thus the first of a new cycle, which leaves P2 at 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "3", "fail", "nothing", "0"}));
    EXPECT_EQ(Gamemanager::P2, 1);
}

TEST(Respawn, OneRespawnStepByStep) {
    TestGame g;
    load_level(g, 6);
    g.script("10 call GameManager Gamemanager.seatbelt\n"
             "20 call GameManager Gamemanager.postions\n");
    // Stops inside the 2 s wait, while the panel covers the controls and a drag of 5 holds the
    // bus.
    g.run_until(21);
    EXPECT_TRUE(g.self_on("newcomercialpnl"));
    EXPECT_FALSE(g.self_on("playerbtn"));
    EXPECT_EQ(g.comp<Rigidbody>("mode2bus").drag(), 5);
    g.run_until(30);
    EXPECT_EQ(g.when("ad interstitial"), 22);
    EXPECT_EQ(g.when("off newcomercialpnl"), 22);
    // The search starts at 20 so that an earlier showing of the buttons is not taken for the one
    // after the respawn.
    EXPECT_EQ(g.when("on playerbtn", 20), 22);
    EXPECT_EQ(g.when("drag mode2bus 0.01"), 22);
    // A quaternion and its negative describe the same rotation, so a dot product of 1 or -1 both
    // mean the bus faces as the entry does.
    EXPECT_NEAR(std::abs(glm::dot(g.obj("mode2bus").rotation(), g.obj("pos").rotation())), 1, 1e-5);
    EXPECT_NEAR(glm::distance(g.obj("mode2bus").position(), g.obj("pos").position()), 0, 1e-4);
    EXPECT_EQ(g.comp<Rigidbody>("bus").drag(), 0.01f) << "respawns brake the second-mode bus only";
}

TEST(Respawn, APressDuringTheWaitRunsTheNextBranchTwice) {
    TestGame g;
    load_level(g, 6);
    g.script("20 call GameManager Gamemanager.postions\n"
             "21 call GameManager Gamemanager.postions\n");
    g.run_until(30);
    // The first run wakes at 22 with P = 2: it respawns at entry 0, then goes on to entry 1
    // (ad at 24); the second run respawns at entry 1 at 23.
    EXPECT_EQ(Gamemanager::P, 2);
    // The ads come at 22, 23 and 24, one per respawn. The first run sees the counter at 2 when it
    // wakes, enters the second branch as well and waits another 2 s there.
    EXPECT_EQ(g.count("ad interstitial"), 3);
    EXPECT_EQ(g.when("ad interstitial"), 22);
    EXPECT_EQ(g.when("ad interstitial", 22.5), 23);
    EXPECT_EQ(g.when("ad interstitial", 23.5), 24);
    EXPECT_NEAR(glm::distance(g.obj("mode2bus").position(), g.obj("pos[1]").position()), 0, 1e-4);
}

TEST(Respawn, DirectCallRepeatsTheCurrentCounter) {
    TestGame g;
    load_level(g, 6);
    // Sets the counter as one press would have left it. The call below does not count up, so it
    // respawns at entry 0 and P stays 1.
    Gamemanager::P = 1;
    g.script("20 call GameManager Gamemanager.postionsm_call\n");
    g.run_until(25);
    EXPECT_EQ(Gamemanager::P, 1);
    EXPECT_EQ(outcome(g, "pos", 20), "0");
    EXPECT_FALSE(g.self_on("pos"));
}

TEST(Respawn, CountersOutsideTheirCycleStay) {
    TestGame g;
    load_level(g, 6);
    // Neither 7 nor -3 belongs to a cycle, so a press must neither count, wrap nor start a
    // respawn.
    Gamemanager::P = 7;
    Gamemanager::P2 = -3;
    g.do_("call GameManager Gamemanager.postions");
    g.do_("call GameManager Gamemanager.postions2");
    EXPECT_EQ(Gamemanager::P, 7);
    EXPECT_EQ(Gamemanager::P2, -3);
    // Runs well past the 2 s wait, so a respawn or a late panel would have shown by now.
    g.run_until(5);
    EXPECT_LT(g.when("on newcomercialpnl"), 0);
    EXPECT_LT(g.when("on failpanal"), 0);
}

TEST(Passengers, DropShowsOnlyTheCurrentLevelsGroupAndWaitReleasesTheBrake) {
    TestGame g;
    load_level(g, 7);
    // Starts from a drag other than 0.01, so the release is visible.
    g.comp<Rigidbody>("bus").set_drag(6);
    g.do_("call GameManager Gamemanager.DropPassengers");
    for (int k = 0; k < 12; ++k) EXPECT_EQ(g.self_on("levelpassengers" + std::to_string(k)), k == 7) << k;
    double t0 = g.now();
    g.do_("call GameManager Gamemanager.Wait");
    // Halfway through the wait of 0.01 s: the brake must still hold here.
    g.run_until(t0 + 0.005);
    EXPECT_EQ(g.comp<Rigidbody>("bus").drag(), 6);
    g.run_until(t0 + 1);
    EXPECT_NEAR(g.when("drag bus 0.01"), t0 + 0.01, 1e-6);
    EXPECT_EQ(g.comp<Rigidbody>("mode2bus").drag(), 0.01f);
}

TEST(Passengers, DropWithoutARecordForTheLevelIsAContentFault) {
    auto scene = driving_fixture_json();
    manager_fields(scene)["offroadModeLevelInfo"].erase(8);
    // The first erase moved the later records down by one, so this one takes out the record that
    // stood at index 10 before.
    manager_fields(scene)["offroadModeLevelInfo"].erase(9);
    TestGame g;
    load_level(g, 11, scene);
    g.do_("call GameManager Gamemanager.DropPassengers");
    EXPECT_EQ(g.trace().events_with_prefix("fault Gamemanager offroadModeLevelInfo").size(), 1u);
    EXPECT_EQ(g.errors_with("fault Gamemanager offroadModeLevelInfo: no entry for level 11"), 1);
}
