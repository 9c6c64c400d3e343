// Level start for every level index: level objects, level number, both buses on the start
// marker, the mode's set-up, the control scheme the player chose, the banners; the
// second mode's music rotation; and the statics that outlive a scene.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "LevelFixture.h"
#include "game/frontend/Mainmanue.h"
#include "game/level/Gamemanager.h"
#include "engine/components/Camera.h"
#include "engine/ui/Text.h"
#include "engine/services/Settings.h"
#include "engine/systems/VehicleControls.h"

using namespace velmora::game;

using namespace velmora;
using namespace velmora::test;

// Checks the state straight after load_level, with no run_until, so everything here must be done
// by the start itself and not by a later step of the intro.
TEST(LevelStart, EveryLevelIndex) {
    for (int level = 0; level < 12; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        TestGame g;
        load_level(g, level);
        const bool first = level <= 4;
        // The first slot of an array goes by the bare name and the others carry their index:
        // "levels" for level 0, "levels[3]" for level 3. The start markers follow the same rule.
        const std::string entry = level == 0 ? "" : "[" + std::to_string(level) + "]";

        EXPECT_EQ(g.when("sleep -1"), 0);
        EXPECT_TRUE(g.self_on("levels" + entry));
        for (int other = 0; other < 12; ++other) {
            if (other != level) {
                EXPECT_FALSE(g.self_on(other ? "levels[" + std::to_string(other) + "]" : "levels"));
            }
        }
        // The player sees a number counted from one, so index 0 shows "1" and index 11 shows "12".
        EXPECT_EQ(g.comp<Text>("Leveltext").text(), std::to_string(level + 1));
        EXPECT_EQ(g.comp<Camera>("mcamera").far_clip(), first ? 170 : 150);

        Object& marker = g.obj("startposition" + entry);
        // Both buses have to stand on the marker in either mode, not just the one that the level
        // drives.
        for (const char* b : {"bus", "mode2bus"}) {
            EXPECT_NEAR(glm::distance(g.obj(b).position(), marker.position()), 0, 1e-4) << b;
            // A quaternion and its negative are the same rotation, so the absolute value of the
            // dot product is compared with 1 instead of the components.
            EXPECT_NEAR(std::abs(glm::dot(g.obj(b).rotation(), marker.rotation())), 1, 1e-5) << b;
        }

        EXPECT_EQ(g.self_on("flag"), level >= 6);
        EXPECT_EQ(g.self_on("reversebtnlvl6"), level == 5);
        EXPECT_EQ(g.self_on("reversebtn12"), level == 11);
        EXPECT_TRUE(g.self_on("panalplayerbtn"));
        for (const char* n : {"nightmusicon", "nightmusicoff", "daybtn2"}) EXPECT_EQ(g.self_on(n), first) << n;
        for (const char* n : {"othermodemusicoff", "othermodemusicon", "gameplaymusic2", "cammode2", "directonlite"})
            EXPECT_EQ(g.self_on(n), !first) << n;
        auto& gm = g.comp<Gamemanager>("GameManager");
        EXPECT_EQ(gm.running("musiccall"), first ? 0 : 1);
        EXPECT_EQ(gm.running("levelscene"), 1);
        EXPECT_EQ(Gamemanager::instac.get_or_null(), &gm);
        // The banners come last.
        int hide = line_index(g, "ad hide-banner 1");
        ASSERT_GE(hide, 0);
        EXPECT_EQ(hide + 1, line_index(g, "log ok"));
        // Together with the line above this pins the last two lines of the trace: if the banner
        // request is at index 40, "log ok" is at 41 and the trace holds 42 lines.
        EXPECT_EQ(hide + 2, int(g.trace().lines().size()));
    }
}

TEST(LevelStart, FirstModeSwitchesTheSecondModeObjectsOff) {
    // Content that has them on, so the switches show.
    auto scene = driving_fixture_json();
    set_root_active(scene, {"mode3music", "mode2", "daybtn", "gameplaymusic", "cammode1", "mode1", "mission"});
    // One level from each mode is enough, as the expected flags depend only on whether the level
    // is at most 4.
    for (int level : {0, 7}) {
        TestGame g;
        load_level(g, level, scene);
        const bool first = level <= 4;
        for (const char* n : {"mode3music", "mode2", "daybtn"}) EXPECT_EQ(g.self_on(n), !first) << level << n;
        for (const char* n : {"gameplaymusic", "cammode1", "mode1", "mission"}) EXPECT_EQ(g.self_on(n), first) << level << n;
    }
}

// Only a stored 1 selects scheme 0. A missing key, 0, 2 and a value out of range all lead to
// scheme 2.
TEST(LevelStart, TheStoredControlSchemeLasts) {
    struct Case {
        const char* what;
        int stored;  // -1: no key
        int scheme;
    };
    for (Case c : {Case{"no key", -1, 2}, Case{"touch buttons", 1, 0}, Case{"wheel", 2, 2}, Case{"zero", 0, 2},
                   Case{"stray value", 7, 2}}) {
        TestGame g;
        if (c.stored >= 0) g.engine().settings().set_int("control", c.stored);
        // Puts the other scheme in first, so the case passes only if the level start itself makes
        // the choice: scheme 0 is expected after 2 was set, and 2 after 0.
        g.engine().vehicles().select_scheme(c.scheme == 0 ? 2 : 0);  // as the menu may have left it
        load_level(g, 3);
        EXPECT_EQ(g.engine().vehicles().scheme(), c.scheme) << c.what;
    }
}

// The tracks last 219, 240 and 219 s in turn, so a round takes 678 s and 219 comes back as 897.
// The change after 1356 would be at 1575, so the run ends with bgmusic on.
TEST(LevelStart, SecondModeMusicRotation) {
    TestGame g;
    load_level(g, 8);
    g.run_until(1500);
    auto times = [&](const std::string& e) {
        std::vector<double> out;
        // Each search starts a millisecond after the last hit, or it would find the same event
        // again. A negative time means there are no more.
        for (double t = g.when(e); t >= 0; t = g.when(e, t + 0.001)) out.push_back(t);
        return out;
    };
    EXPECT_EQ(times("on bgmusic[1]"), (std::vector<double>{219, 897}));
    EXPECT_EQ(times("on bgmusic[2]"), (std::vector<double>{459, 1137}));
    EXPECT_EQ(times("on bgmusic"), (std::vector<double>{678, 1356}));
    EXPECT_EQ(g.comp<Gamemanager>("GameManager").running("musiccall"), 1) << "one run at a time";
    EXPECT_TRUE(g.self_on("bgmusic"));
    EXPECT_FALSE(g.self_on("bgmusic[1]"));
    EXPECT_FALSE(g.self_on("bgmusic[2]"));
    EXPECT_LT(g.when("off gameplaymusic2"), 0) << "the rotation leaves gameplaymusic2 alone";
}

TEST(LevelStart, NoMusicRotationInTheFirstMode) {
    TestGame g;
    load_level(g, 2);
    // 700 s reaches past 219, 459 and 678, the times of the first three changes in the second
    // mode.
    g.run_until(700);
    EXPECT_TRUE(g.trace().events_with_prefix("on bgmusic").empty());
}

// Restart at 10 reloads at 12 and next at 13 reloads at 14, so the values have to survive two
// scene changes. Level 2 is one from which next leads on to the following level, hence levelno 3.
TEST(LevelStart, TheStaticsOutliveARestartAndANextLevel) {
    TestGame g;
    load_level(g, 2);
    Gamemanager::P = 2;
    Gamemanager::P2 = 4;
    Gamemanager::modepanel1 = true;
    Gamemanager::profile = true;
    g.script("10 call GameManager Gamemanager.Restart\n");
    g.run_until(13);
    ASSERT_EQ(g.when("scene Gameplay", 1), 12);
    EXPECT_EQ(Gamemanager::instac.get_or_null(), &g.comp<Gamemanager>("GameManager")) << "the fresh manager";
    g.do_("call GameManager Gamemanager.next");
    g.run_until(20);
    ASSERT_EQ(g.when("scene Gameplay", 12.5), 14);
    EXPECT_EQ(Mainmanue::levelno, 3);
    EXPECT_EQ(Gamemanager::P, 2);
    EXPECT_EQ(Gamemanager::P2, 4);
    EXPECT_TRUE(Gamemanager::modepanel1);
    EXPECT_TRUE(Gamemanager::profile);
}
