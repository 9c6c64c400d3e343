// The intros of all twelve levels: the state the player finds when the intro has handed
// over, the time the instruction panel comes, the 3 s of the bus's child 1 and the
// ground-texture draws; then the skips of levels 0 and 5 and a skip where there is none.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/systems/ChaseCamera.h"
#include "game/level/Gamemanager.h"
#include "engine/assets/Material.h"
#include "engine/components/Rendering.h"
#include "engine/systems/VehicleControls.h"

using namespace velmora::game;

using namespace velmora;
using namespace velmora::test;

namespace {

using Names = std::vector<std::string>;

// What the scene content has on at the start and the intros switch off.
const Names kContentOn = {"seen1", "damybus", "buspassengers", "TRAFFIC", "lvl2cutseen", "buslvl2",
                          "lvl4cutseen", "traffic4", "bustationdoor2", "damybus26lvl", "lvl11cutseen",
                          "lvl11cam1"};

// Turns the kContentOn roots on before the level loads. An object that is off already would pass a
// switched-off check even if the intro never touched it.
nlohmann::json intro_scene() {
    auto scene = driving_fixture_json();
    set_root_active(scene, kContentOn);
    blank_ground(scene);
    return scene;
}

// One row per level, in seconds from the level load. The 3 s of the bus's child 1 are not stored
// but derived from panel_time: level 0 has its panel at 78.5, so child 1 must show from 75.5 to
// 78.5.
struct IntroCase {
    int level;
    std::string panel;
    double panel_time;
    Names left_on;       // beside drivecam and the level's bus
    Names switched_off;  // self flag off at the end
    Names animators;     // enabled at the end
    Names ground;        // materials drawn, and when
    double draw_time;
};

// Shared by the level 0 row of kIntros and by expect_level0_skip_state, so the full intro and the
// skip are held to the same list. A dialogue object added here is checked in both.
const Names kLevel0Dialogue = {"lvl1pnl1", "lvl1pnl2", "lvl1pnl3", "lvl1pnl4", "lvl1pnl5", "lvl1pnl6",
                               "lvl1pnl7", "pnl8", "pnl9", "wi8pnl", "hellosir", "hisir", "orderdbus",
                               "showroom", "justcome", "likethebus", "itssame", "ringingsound",
                               "waitingsound", "fewmoments"};

// The left operand is taken by value, so the append works on a copy and the constant lists stay
// unchanged. Callers write Names{...} on the left because a bare braced list cannot be an operand.
Names operator+(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Must stay below kLevel0Dialogue and operator+, since the first row uses both while the table is
// being initialised. A panel_time of 3 means that child 1 of the bus is shown from the very start,
// at 3 - 3 = 0.
const std::vector<IntroCase> kIntros = {
    {0, "instructionpnllvl1", 78.5, {"lvlcam6", "seen4"},
     Names{"lelcam1", "lvecam2", "lvlcam3", "lvelcam4", "lvlcam5", "seen1", "seen2", "seen3", "damybus",
           "buspassengers", "fastbtn"} + kLevel0Dialogue,
     {"levels/child0/child0"}, {"floormat1", "floormat2", "floormat3"}, 0},
    {1, "instructionpnllvl2", 38, {"lvl2cam2", "dontpanic"},
     {"TRAFFIC", "buspassengers", "lvl2cutseen", "crowd", "cutseen2", "CUTSEEN3", "busoutofcontrol",
      "buslvl2/child0", "buslvl2/child1", "buslvl2/child2", "buslvl2/child3", "lvl1pnl1", "lvl1pnl2", "pnl8",
      "hellosir", "hisir", "ringingsound", "lvl2pnl1", "lvl2pnl2", "puncture", "okay"},
     {"buslvl2", "CUTSEEN3/child0"}, {"floormat4", "floormat5", "floormat6"}, 0},
    {2, "instructionpnllvl3", 3, {}, {}, {}, {"floormat7", "floormat8", "floormat9"}, 0},
    {3, "instructionpnllvl4", 15, {"lvl4cutseen2"}, {"lvl4cutseen", "fillerbar", "lvl4pnl", "lvl4pnl2", "petrolneed", "filltank"},
     {}, {"floormat10", "floormat11", "floormat12"}, 0},
    {4, "instructionpnllvl3", 3, {}, {"traffic4"}, {}, {"floormat1", "floormat2", "floormat3"}, 0},
    {5, "instructionpnllvl3", 24, {"bustationdoor", "lvl6fistpick"},
     {"lvl6strtcam", "bustationdoor2", "damybus26lvl", "fastbtn"}, {"bustationdoor2"}, {"floormat"}, 0},
    {6, "instructionpnllvl3", 3, {}, {}, {}, {"floormat"}, 0},
    {7, "instructionpnllvl3", 3, {}, {}, {}, {"floormat"}, 0},
    {8, "instructionpnllvl3", 3, {}, {}, {}, {"floormat"}, 0},
    {9, "instructionpnllvl3", 3, {}, {}, {}, {"floormat"}, 0},
    {10, "instructionpnllvl3", 11, {"lvl11picpoin"}, {"lvl11cutseen", "lvl11cam1"}, {}, {"floormat"}, 8},
    {11, "instructionpnllvl3", 3, {}, {}, {}, {"floormat"}, 0},
};

}  // namespace

// Each row gets its own TestGame, so the trace, the clock and the object flags start afresh and no
// level can pass on what an earlier one left.
TEST(Intros, EndStateOfEveryLevel) {
    for (const IntroCase& c : kIntros) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TestGame g;
        load_level(g, c.level, intro_scene());
        // Levels 0 to 4 drive "bus" and levels 5 to 11 drive "mode2bus". The same split picks the
        // expected camera distance and height and decides whether the skybox is checked.
        const bool first = c.level <= 4;
        const std::string busname = first ? "bus" : "mode2bus";
        // Runs 30 s past the panel, so a step that comes late and undoes the end state shows up in
        // the flags below. Level 10, for instance, runs until 41 for a panel at 11.
        g.run_until(c.panel_time + 30);

        // The times are compared exactly. This works because the table uses only whole and half
        // seconds, which a double holds without rounding, and 78.5 - 3 is exactly 75.5.
        EXPECT_EQ(g.when("on " + c.panel), c.panel_time);
        // Child 1 of the level's bus is shown for exactly the last 3 s.
        EXPECT_EQ(g.when("on " + busname + "/child1"), c.panel_time - 3);
        EXPECT_EQ(g.when("off " + busname + "/child1"), c.panel_time);
        EXPECT_FALSE(g.self_on(busname + "/child1"));
        EXPECT_TRUE(g.on("drivecam"));
        EXPECT_TRUE(g.on(busname));
        EXPECT_FALSE(g.self_on("playerbtn"));
        EXPECT_FALSE(g.self_on("allsounds/child1"));
        for (const auto& n : c.left_on) EXPECT_TRUE(g.self_on(n)) << n;
        for (const auto& n : c.switched_off) EXPECT_FALSE(g.self_on(n)) << n;
        for (const auto& n : c.animators) EXPECT_TRUE(g.comp<Animator>(n).enabled()) << n;

        auto* cam = g.engine().vehicles().active_chase_camera();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->distance, first ? 12 : 11);
        EXPECT_EQ(cam->height, first ? 3 : 2);
        if (!first) {
            ASSERT_NE(g.engine().rendering().skybox(), nullptr);
            EXPECT_EQ(g.engine().rendering().skybox()->name(), "dayskybox");
            EXPECT_TRUE(g.comp<Camera>("drivecam/child0/child0").enabled());
            EXPECT_LT(g.when("on bus"), 0) << "no second-mode intro switches the first-mode bus on";
        }
        // The space after the name ends the match there. Without it "texture floormat1" would also
        // find floormat10 to floormat12, and "texture floormat" would find every numbered
        // material.
        for (const auto& m : c.ground) EXPECT_EQ(first_time_with_prefix(g, "texture " + m + " "), c.draw_time) << m;
        // Scans the whole run, the 30 s after the panel included, so a fault in any step fails the
        // level even when the end state comes out right.
        for (const auto& l : g.trace().lines()) EXPECT_EQ(l.find(" fault "), std::string::npos) << l;
    }
}

// Compares positions in the trace instead of times, because all of this happens while the level
// loads: there is no run_until here, and the clock could not tell the order.
TEST(Intros, GroundIsDrawnBeforeTheBannersAreRequested) {
    TestGame g;
    load_level(g, 0, intro_scene());
    int draw = line_index(g, "texture floormat3 ");
    // Only the draw needs this guard. A missing line gives a negative index, which would slip
    // through as the smaller side of the first comparison, whereas a missing banner or log line
    // makes one of the two comparisons fail.
    ASSERT_GE(draw, 0);
    EXPECT_LT(draw, line_index(g, "ad hide-banner 1"));
    EXPECT_LT(line_index(g, "ad hide-banner 1"), line_index(g, "log ok"));
}

// The 21 s follow from the level 5 row of kIntros: the panel comes at 24 and the hand-over 3 s
// earlier. The drivecam object is on from 0; it is the Camera component on its grandchild that
// stays disabled until then.
TEST(Intros, LevelFiveHidesTheChaseCameraForTwentyOneSeconds) {
    TestGame g;
    load_level(g, 5, intro_scene());
    g.run_until(30);
    EXPECT_EQ(g.when("disable drivecam/child0/child0 Camera"), 0);
    EXPECT_EQ(g.when("on drivecam"), 0);
    EXPECT_EQ(g.when("enable drivecam/child0/child0 Camera"), 21);
    EXPECT_EQ(g.when("on fastbtn"), 2);
    // The skip button goes with the station camera once the intro hands over.
    EXPECT_EQ(g.when("off fastbtn"), 21);
    EXPECT_EQ(g.when("off lvl6strtcam"), 21);
}

// ---------------------------------------------------------------- skip

namespace {

// What every level-0 skip leaves, whenever it was pressed.
void expect_level0_skip_state(TestGame& g) {
    // Here allsounds/child1 has to be on, whereas the intro that runs to its end leaves it off
    // (see EndStateOfEveryLevel).
    for (const char* n : {"seen4", "drivecam", "bus", "instructionpnllvl1", "allsounds/child1"})
        EXPECT_TRUE(g.self_on(n)) << n;
    // The switched_off list of the level 0 row, plus the ad break's panel and the bus's child 1.
    // lvlcam6 is left out because its state depends on when the skip was pressed; the caller
    // checks it.
    for (const auto& n : Names{"lelcam1", "lvecam2", "lvlcam3", "lvelcam4", "lvlcam5", "seen1", "seen2", "seen3",
                               "damybus", "buspassengers", "fastbtn", "comercialpnl2", "bus/child1"} +
                             kLevel0Dialogue)
        EXPECT_FALSE(g.self_on(n)) << n;
    auto* cam = g.engine().vehicles().active_chase_camera();
    EXPECT_EQ(cam->distance, 12);
    EXPECT_EQ(cam->height, 3);
}

}  // namespace

// The presses lie on both sides of step 6, which falls between 22 and 33.5. The last one, at 75,
// comes half a second before the intro's own hand-over at 75.5, so child 1 must appear at 78 and
// not at 75.5.
TEST(Skip, LevelZeroAtAnyStepEndsInTheSameVisibleState) {
    struct Case {
        double press;
        bool past_step6;  // lvlcam6 and the level root's animation depend on it
    };
    for (Case c : {Case{5.5, false}, Case{22, false}, Case{33.5, true}, Case{47, true}, Case{75, true}}) {
        SCOPED_TRACE("skip at " + std::to_string(c.press));
        TestGame g;
        load_level(g, 0, intro_scene());
        g.script(std::to_string(c.press) + " call GameManager Gamemanager.skip\n");
        // 40 s is long enough for the intro's own panel at 78.5 to fall inside the run for the
        // later presses, where the count below would expose it as a second one.
        g.run_until(c.press + 40);
        expect_level0_skip_state(g);
        EXPECT_EQ(g.self_on("lvlcam6"), c.past_step6);
        EXPECT_EQ(g.comp<Animator>("levels/child0/child0").enabled(), c.past_step6);
        // The ad break, then the hand-over: the panel 6 s after the press.
        EXPECT_EQ(g.when("on comercialpnl2"), c.press);
        EXPECT_EQ(g.when("log hid"), c.press);
        EXPECT_EQ(g.when("ad interstitial"), c.press + 2);
        EXPECT_EQ(g.when("off comercialpnl2"), c.press + 3);
        EXPECT_EQ(g.when("on bus/child1"), c.press + 3);
        EXPECT_EQ(g.when("on instructionpnllvl1"), c.press + 6);
        // The search starts just after the press because the level start has already written a
        // "log ok" at 0. For the press at 5.5 the next one is due at 11.5.
        EXPECT_EQ(g.when("log ok", c.press + 0.001), c.press + 6);
        // No intro step runs after the press, and the skip draws no ground.
        EXPECT_LT(g.when("on lvl1pnl6", c.press), 0);
        EXPECT_LT(first_time_with_prefix(g, "texture floormat1 "), c.press + 0.001);
        EXPECT_EQ(g.count("on instructionpnllvl1"), 1);
    }
}

// With the press at 3 the draw comes at once, the camera returns at 6 and the panel at 9. The run
// goes on to 40, past the intro's own times of 21 and 24, so an intro that had not stopped would
// show a second panel.
TEST(Skip, LevelFiveDrawsAgainAndHandsOver) {
    TestGame g;
    load_level(g, 5, intro_scene());
    EXPECT_EQ(first_time_with_prefix(g, "texture floormat "), 0);
    g.run_until(2.5);
    // Back to a texture of none of the arrays, so the skip's own draw shows.
    g.comp<Gamemanager>("GameManager").floormat->init_main_texture(nullptr);
    g.script("3 call GameManager Gamemanager.skip\n");
    g.run_until(40);
    for (const char* n : {"drivecam", "mode2bus", "bustationdoor", "lvl6fistpick", "instructionpnllvl3"})
        EXPECT_TRUE(g.self_on(n)) << n;
    for (const char* n : {"lvl6strtcam", "bustationdoor2", "damybus26lvl", "fastbtn", "comercialpnl2"})
        EXPECT_FALSE(g.self_on(n)) << n;
    EXPECT_TRUE(g.comp<Camera>("drivecam/child0/child0").enabled());
    EXPECT_EQ(g.when("enable drivecam/child0/child0 Camera"), 6);
    EXPECT_EQ(g.when("on instructionpnllvl3"), 9);
    EXPECT_EQ(g.count("on instructionpnllvl3"), 1);
    // Searching from 2.5 passes over the draw made at 0 when the level loaded.
    EXPECT_EQ(first_time_with_prefix(g, "texture floormat ", 2.5), 3);
    EXPECT_EQ(g.engine().vehicles().active_chase_camera()->distance, 11);
    EXPECT_EQ(g.engine().rendering().skybox()->name(), "dayskybox");
    EXPECT_LT(g.when("enable bustationdoor2 Animator"), 0) << "the intro stopped before its step 3";
}

// Level 1's intro would put its panel up at 38. Running to 60 therefore covers everything that the
// skip has to prevent.
TEST(Skip, InALevelWithoutOneTheIntroJustStops) {
    TestGame g;
    load_level(g, 1, intro_scene());
    g.script("10 call GameManager Gamemanager.skip\n");
    g.run_until(60);
    std::size_t before = 0;
    for (const auto& l : g.trace().lines())
        if (std::stod(l) <= 10) ++before;
    EXPECT_EQ(before, g.trace().lines().size()) << "nothing happens after the press";
    EXPECT_TRUE(g.self_on("busoutofcontrol")) << "the intro stays where it stood";
    EXPECT_FALSE(g.self_on("comercialpnl2"));
    EXPECT_FALSE(g.self_on("instructionpnllvl2"));
}
