// The shipped driving scene: every level plays its intro without a fault, and its buttons
// carry the player through the ritual, a pause, the weather, respawns and the next level.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "support/Autopilot.h"
#include "game/frontend/Mainmanue.h"
#include "game/level/Gamemanager.h"
#include "engine/systems/ActiveCamera.h"
#include "engine/components/Camera.h"
#include "engine/scene/Object.h"
#include "engine/services/Settings.h"
#include "engine/systems/HudState.h"
#include "engine/ui/Button.h"
#include "engine/components/AudioSource.h"
#include "engine/scene/LiveObjects.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace velmora::game;

using namespace velmora;
using namespace velmora::test;

namespace {
void expect_no_fault(TestGame& g) {
    for (const auto& l : g.trace().lines()) EXPECT_EQ(l.find(" fault "), std::string::npos) << l;
}
}  // namespace

TEST(ShippedScene, EveryLevelPlaysItsIntroAndHandsOverTheControls) {
    const double panel[12] = {78.5, 38, 3, 15, 3, 24, 3, 3, 3, 3, 11, 3};
    const char* instruction[12] = {"instructionpnllvl1", "instructionpnllvl2", "instructionpnllvl3",
                                   "instructionpnllvl4", "instructionpnllvl3", "instructionpnllvl3",
                                   "instructionpnllvl3", "instructionpnllvl3", "instructionpnllvl3",
                                   "instructionpnllvl3", "instructionpnllvl3", "instructionpnllvl3"};
    for (int level = 0; level < 12; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        TestGame g;
        reset_level_statics(level);
        g.load_scene("Gameplay");
        double t = panel[level] + 1;
        g.script(std::to_string(t) + " press panalplayerbtn/enginebtn\n" + std::to_string(t + 2) +
                 " press seatbeltbtn\n");
        g.run_until(t + 10);
        EXPECT_EQ(g.when(std::string("on ") + instruction[level]), panel[level]);
        EXPECT_TRUE(g.on("playerbtn"));
        EXPECT_FALSE(g.on("seatbeltbtn")) << "the seat-belt button hides itself";
        EXPECT_FALSE(g.on(instruction[level])) << "the engine start takes the instructions down";
        EXPECT_EQ(g.on("mode1/bus"), level <= 4);
        EXPECT_EQ(g.on("cammode2/mode2bus"), level >= 5) << "only the level's bus is in the world";
        // The view is the chase camera's: no intro camera of this level or of another one
        // is left above it.
        Camera* view = active_camera(g.engine());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(&view->object(), g.find("drivecam/child0/child0"));
        expect_no_fault(g);
    }
}

TEST(ShippedScene, ButtonsOfTheDrivingViewAndThePanels) {
    TestGame g;
    reset_level_statics(6);
    g.load_scene("Gameplay");
    // Weather, time of day and respawns are in the drawer of the driving controls: the
    // player starts the engine and fastens the seat belt, then opens it.
    g.script("4 press panalplayerbtn/enginebtn\n"
             "6 press seatbeltbtn\n"
             "10 press panalplayerbtn/pausebtn\n"
             "17 press pausepanal/resumebtn\n"
             "19 press playerbtn/drawerbtn\n"
             "20 press panalplayerbtn/nightbtn\n"
             "22 press daybtn\n"
             "30 press cammode2/respawnbtn\n"
             "40 press cammode2/respawnbtn2\n");
    g.run_until(60);
    EXPECT_EQ(g.when("on pausepanal"), 16);
    EXPECT_EQ(g.when("off pausepanal"), 17);
    EXPECT_EQ(g.when("skybox nightsky"), 20);
    EXPECT_EQ(g.when("skybox dayskybox", 20), 22);
    EXPECT_EQ(g.when("drag cammode2/mode2bus 0.01"), 32);
    EXPECT_EQ(Gamemanager::P, 1);
    EXPECT_EQ(Gamemanager::P2, 1);
    // The respawned bus stands on the ground at the second route's first point.
    glm::vec3 bus = g.obj("cammode2/mode2bus").position(), point = g.obj("pos2").position();
    EXPECT_GT(bus.y, -1.0f);
    EXPECT_LT(glm::distance(glm::vec2(bus.x, bus.z), glm::vec2(point.x, point.z)), 5.0f);

    g.obj("completepnal2").on();
    g.do_("press completepnal2/nextbtn");
    g.run_until(62);
    EXPECT_EQ(Mainmanue::levelno, 7);
    EXPECT_EQ(g.when("scene Gameplay", 1), 61);
    expect_no_fault(g);
}

TEST(ShippedScene, TheSkipButtonCanOnlyBePressedDuringTheIntro) {
    struct Case {
        int level;
        double press;
        bool skips;
    };
    for (Case c : {Case{0, 30, true}, Case{0, 80, false}, Case{5, 10, true}, Case{5, 25, false}, Case{6, 1, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.press));
        TestGame g;
        reset_level_statics(c.level);
        g.load_scene("Gameplay");
        g.script(std::to_string(c.press) + " press fastbtn\n");
        g.run_until(c.press + 1);
        EXPECT_EQ(g.when("on comercialpnl2") >= 0, c.skips);
        EXPECT_EQ(g.trace().events_with_prefix("fault runner").size(), c.skips ? 0u : 1u);
    }
}

// The bus stops of the shipped levels: driven with care, the bus stops at the pick-up,
// the front door swings open, every waiting passenger walks to the door and boards, the
// door shuts, and where the level ends at a drop-off the door opens again, the level's
// passengers get off there and the win is stored. The stops swap the swinging door for a
// closed leaf and back: exactly one of the two shows at any moment of the drive.
TEST(ShippedScene, BusStopsBoardTheirPassengersAndTheDropOffEndsTheLevel) {
    struct Case {
        int level;
        const char* boarding;   // the pick-up's walker group
        bool drop_off;
    } cases[] = {{2, "levels[2]/waypoints", true}, {6, "levels[6]/waypoints1", true},
                 {7, "levels[7]/waypoints4", true}, {10, "levels[10]/waypoints2", true},
                 {11, "levels[11]/waypoints3", false}};
    const double panel[12] = {78.5, 38, 3, 15, 3, 24, 3, 3, 3, 3, 11, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TestGame g;
        reset_level_statics(c.level);
        g.load_scene("Gameplay");
        const double t = panel[c.level] + 1;
        const std::string bus = Autopilot::bus_path(c.level);
        const std::string door = bus + (c.level <= 4 ? "/child2/child0/child9" : "/child2/child1");
        const std::string closed = bus + (c.level <= 4 ? "/child2/child0/child10" : "/child2/child2");
        // Each tick: how far the leaf on show stands open (degrees), and how far its free
        // edge, which trails the hinge when shut, reaches out to the bus's right (+X).
        struct Leaf {
            double when;
            float open, out;
        };
        std::vector<Leaf> swing;
        int leaves_wrong = 0;
        Autopilot(g, c.level).drive(400, [&] {
            const bool d = g.on(door);
            if (d == g.on(closed)) return void(++leaves_wrong);
            const glm::quat q = g.obj(d ? door : closed).local_rotation();
            swing.push_back({g.now(), glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w)))),
                             (q * glm::vec3(0, 0, -1)).x});
        });
        EXPECT_EQ(leaves_wrong, 0) << "ticks with both leaves or neither on show";
        auto expect_door_swings = [&](double zone_off, const char* stop) {
            Leaf widest{0, 0, 0};
            float after = 90;
            for (const Leaf& l : swing) {
                if (l.when > zone_off && l.when < zone_off + 13 && l.open > widest.open) widest = l;
                if (l.when > zone_off + 13.5 && after == 90) after = l.open;
            }
            EXPECT_GT(widest.open, 80.0f) << "the door swings open at the " << stop;
            EXPECT_GT(widest.out, 0.9f) << "out towards the kerb, not into the bus";
            EXPECT_LT(after, 1.0f) << "and is shut when the bus is ready to go on";
        };
        const std::string here = c.level ? "levels[" + std::to_string(c.level) + "]" : "levels";
        const double stop = g.when("disable " + here + "/stop0 BoxCollider");
        ASSERT_GT(stop, t) << "the bus reached the stop";
        expect_door_swings(stop, "pick-up");
        // Walking starts at step 5 (5 s in); the door, woken 3.5 s in, starts to shut
        // 6.5 s later: each walker walks nearly all that time and steps in before it does.
        const double door_shuts = stop + 3.5 + 6.5;
        for (int k = 0; k < 3; ++k) {
            const std::string walker = std::string(c.boarding) + "/passenger" + std::to_string(k);
            EXPECT_GT(g.when("destroy " + walker), door_shuts - 2) << walker << " walks until the door shuts";
            EXPECT_LT(g.when("destroy " + walker), door_shuts) << walker << " boarded in time";
        }
        const double alighting = c.level <= 4 ? 8 : 6;   // the level flow's wait for them
        const double won = g.when("on victorypanal");
        EXPECT_GT(won, stop);
        if (c.drop_off) {
            const double drop = g.when("disable " + here + "/stop1 BoxCollider");
            ASSERT_GT(drop, stop);
            expect_door_swings(drop, "drop-off");
            // The passengers take 8 s to get off the city bus, 6 s the coach.
            EXPECT_NEAR(won, drop + (c.level <= 4 ? 21.5 : 19.5), 1e-9) << "the victory panel comes on after the drop-off";
            // They walk off for as long as the doors stay open, and are out of sight as they shut.
            for (int k = 0; k < 3; ++k) {
                const std::string walker =
                    here + "/levelpassengers" + std::to_string(c.level) + "/passenger" + std::to_string(k);
                EXPECT_GT(g.when("destroy " + walker), drop + 5 + alighting - 2) << walker;
                EXPECT_LT(g.when("destroy " + walker), drop + 5 + alighting) << walker;
            }
        }
        EXPECT_EQ(g.engine().settings().get_int("lock" + std::to_string(c.level + 1)), 1);
        EXPECT_LT(g.when("on failpanal"), 0);
        expect_no_fault(g);
    }
}

// The engine button belongs with the instruction panel: during level 1's 78 s intro it
// is neither drawn nor pressable, so the controls never come under the intro's cameras;
// once the panel shows it starts the ritual as before.
TEST(ShippedScene, TheEngineButtonWaitsForTheInstructionPanel) {
    TestGame g;
    reset_level_statics(0);
    g.load_scene("Gameplay");
    g.script("10 press panalplayerbtn/enginebtn\n"
             "79.5 press panalplayerbtn/enginebtn\n");
    g.run_until(12);
    EXPECT_TRUE(g.on("panalplayerbtn/enginebtn")) << "in the world, but it does not go with the intro";
    EXPECT_FALSE(g.comp<Button>("panalplayerbtn/enginebtn").shown());
    EXPECT_EQ(g.trace().events_with_prefix("fault runner").size(), 1u) << "the early press is refused";
    EXPECT_LT(g.when("run enginestrtcall"), 0);
    g.run_until(82);
    EXPECT_TRUE(g.on("seatbeltbtn")) << "pressed with the panel up, the engine starts";
}

// The weather, time-of-day and respawn buttons are in the drawer of the driving controls:
// not over an intro, shown once the player drives and opens it, gone with the controls.
TEST(ShippedScene, WeatherAndRespawnButtonsLiveInTheDrivingDrawer) {
    TestGame g;
    reset_level_statics(6);
    g.load_scene("Gameplay");
    const char* drawer[] = {"panalplayerbtn/rainbtn", "panalplayerbtn/snowbtn", "panalplayerbtn/nightbtn",
                            "cammode2/respawnbtn", "cammode2/respawnbtn2"};
    g.run_until(2);
    for (const char* b : drawer) EXPECT_FALSE(g.comp<Button>(b).shown()) << b << " during the intro";
    g.script("4 press panalplayerbtn/enginebtn\n6 press seatbeltbtn\n8 press playerbtn/drawerbtn\n");
    g.run_until(7);
    for (const char* b : drawer) EXPECT_FALSE(g.comp<Button>(b).shown()) << b << " with the drawer shut";
    g.run_until(9);
    for (const char* b : drawer) EXPECT_TRUE(g.comp<Button>(b).shown()) << b << " in the open drawer";
    g.do_("press playerbtn/drawer/closebtn");
    g.run_for(0.1);
    for (const char* b : drawer) EXPECT_FALSE(g.comp<Button>(b).shown()) << b << " after closing";
    expect_no_fault(g);
}

// The HUD's reading of a level: hidden through the intro; once driving, the level's number,
// the stop to drive to with its distance and bearing, the passengers on board, then the
// next objective once the stop has been served.
TEST(ShippedScene, TheHudNamesTheObjectiveAndItsDistance) {
    TestGame g;
    reset_level_statics(6);
    g.load_scene("Gameplay");
    g.run_until(2);
    EXPECT_FALSE(HudState::read(g.engine()).shown);
    g.script("4 press panalplayerbtn/enginebtn\n6 press seatbeltbtn\n");
    g.run_until(7);
    HudState h = HudState::read(g.engine());
    EXPECT_TRUE(h.shown);
    EXPECT_EQ(h.level, "7");
    EXPECT_EQ(h.objective, "Drive to the bus stop");
    EXPECT_GT(h.distance_m, 40.0f);
    EXPECT_LT(std::abs(h.bearing_deg), 60.0f) << "the stop lies ahead";
    EXPECT_EQ(h.passengers, 0);
    EXPECT_EQ(h.hits, 0) << "the bus rides on its wheels: standing and starting knock nothing";
    expect_no_fault(g);
}

// The second mode's rotation is its music: whichever track it has switched on, one tune
// plays (a first-mode tune or the mode's own music beside the track would be two).
TEST(ShippedScene, TheSecondModePlaysOneTuneAtATime) {
    TestGame g;
    reset_level_statics(7);
    g.load_scene("Gameplay");
    for (double t : {10.0, 225.0, 465.0, 685.0}) {
        g.run_until(t, 0.1);
        std::vector<std::string> tunes;
        for_each_live_object(g.engine(), [&](Object& o) {
            auto* s = o.find<AudioSource>();
            if (s && s->playing() && s->clip && s->clip->group == "music") tunes.push_back(o.path());
        });
        EXPECT_EQ(tunes.size(), 1u) << "at " << t << " s: " << ::testing::PrintToString(tunes);
    }
    EXPECT_GE(g.when("play gameplaymusic2/bgmusic[2] music_bgmusic2"), 459.0) << "the rotation went round";
}

// After the last level of each line the level-complete panel is the closing screen, with
// the line's totals from the stored results and a way back to the menu; after any other
// level it keeps its Next.
TEST(ShippedScene, TheLastLevelOfALineEndsWithTheClosingScreen) {
    struct Case {
        int level;
        bool closing;
        const char* title;
        const char* totals;
        const char* says;  // a piece of the message
    };
    for (Case c : {Case{3, false, "", "", ""},
                   Case{4, true, "City line complete!", "Levels finished 4 of 5    Stars 9 of 15", "hill line waits"},
                   Case{11, true, "Hill line complete!", "Levels finished 7 of 7    Stars 15 of 21", "all twelve routes"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TestGame g;
        reset_level_statics(c.level);
        // Stored results, two stars each: the city line's first three levels, and for the
        // last hill-line level every other level of the campaign.
        for (int n = 1; n <= 12; ++n)
            if (n <= 3 || (c.level == 11 && n != 12)) {
                g.engine().settings().set_int("lock" + std::to_string(n), 1);
                g.engine().settings().set_int("stars" + std::to_string(n), 2);
            }
        g.load_scene("Gameplay");
        g.run_for(1);
        g.obj("victorypanal").on();  // the level recorded, with three stars: no knock, in par time
        g.obj("victorypanal").off();
        g.obj("completepnal2").on();
        EXPECT_EQ(g.on("completepnal2/closing"), c.closing);
        EXPECT_EQ(g.on("completepnal2/nextbtn"), !c.closing);
        if (!c.closing) continue;
        EXPECT_EQ(g.comp<Text>("completepnal2/closing/title").text(), c.title);
        EXPECT_EQ(g.comp<Text>("completepnal2/closing/totals").text(), c.totals);
        EXPECT_NE(g.comp<Text>("completepnal2/closing/message").text().find(c.says), std::string::npos);
        // Back to the menu, opened on the choice of line, after an advertisement.
        g.do_("press completepnal2/closing/menubtn");
        g.run_for(2);
        EXPECT_GE(g.when("scene Mainmanue"), 0);
        EXPECT_TRUE(g.self_on("UI/modepanel"));
        expect_no_fault(g);
    }
}

// The instruction panels read like the story panels: a box centred along the foot of the
// screen, below the bus in the chase view and clear of both ad banners, with its line in
// type large enough for a phone and the box no wider than the screen's margins.
TEST(ShippedScene, InstructionPanelsSitAlongTheFootInLargeType) {
    TestGame g;
    reset_level_statics(3);
    g.load_scene("Gameplay");
    for (const char* n : {"instructionpnllvl1", "instructionpnllvl2", "instructionpnllvl3", "instructionpnllvl4"}) {
        SCOPED_TRACE(n);
        const glm::vec4 box = g.comp<Image>(n).rect;  // x, y, w, h on the 1280 x 720 canvas
        EXPECT_NEAR(box.x + box.z / 2, 640, 1) << "centred";
        EXPECT_GE(box.x, 100);
        EXPECT_GE(box.y, 470) << "below the bus";
        EXPECT_LE(box.y + box.w, 672) << "above the bottom banner";
        const Text& line = g.comp<Text>(n);
        EXPECT_GE(line.size, 36);
        EXPECT_TRUE(line.centred);
        EXPECT_GT(line.rect.x, box.x + 20) << "margins";
        EXPECT_LT(line.rect.x + line.rect.z, box.x + box.z - 20);
        EXPECT_LE(line.rect.y + line.rect.w, box.y + box.w);
    }
}
