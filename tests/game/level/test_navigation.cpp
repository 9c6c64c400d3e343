// Pause, resume, restart, home and next: their timings, the brake on the first-mode bus,
// where `next` leads from every level, and the flags left for the menu.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/frontend/Mainmanue.h"
#include "game/level/Gamemanager.h"
#include "engine/components/Rigidbody.h"
#include "engine/ui/Text.h"

using namespace velmora::game;

using namespace velmora;
using namespace velmora::test;

TEST(Pause, PanelAfterSixSecondsAndTheFirstModeBusBraked) {
    for (int level : {2, 7}) {
        SCOPED_TRACE("level " + std::to_string(level));
        TestGame g;
        load_level(g, level);
        g.script("10 call GameManager Gamemanager.seatbelt\n"
                 "50 call GameManager Gamemanager.pause\n");
        g.run_until(70);
        EXPECT_EQ(g.when("on comercialpnl"), 50);
        EXPECT_EQ(g.when("ad interstitial"), 52);
        EXPECT_EQ(g.when("off comercialpnl"), 53);
        EXPECT_EQ(g.when("on splashpnl"), 53);
        EXPECT_EQ(g.when("on pausepanal"), 56);
        EXPECT_EQ(g.when("off splashpnl"), 56);
        EXPECT_EQ(g.when("drag bus 5"), 56);
        EXPECT_EQ(g.comp<Rigidbody>("mode2bus").drag(), 0.01f) << "the pause brakes the first-mode bus only";
        EXPECT_TRUE(g.self_on("playerbtn")) << "the controls stay";
        EXPECT_FALSE(g.self_on("allsounds/child1"));
        EXPECT_EQ(g.engine().clock().time_scale(), 1);
    }
}

TEST(Pause, ResumeDuringTheBreakDoesNotStopThePause) {
    TestGame g;
    load_level(g, 7);
    g.script("50 call GameManager Gamemanager.pause\n"
             "52 call GameManager Gamemanager.resume\n"
             "60 call GameManager Gamemanager.resume\n");
    g.run_until(70);
    // The first resume: controls and background sound, though nothing was paused yet.
    EXPECT_EQ(g.when("on playerbtn"), 52);
    EXPECT_EQ(g.when("on allsounds/child1"), 52);
    // The pause comes anyway.
    EXPECT_EQ(g.when("on pausepanal"), 56);
    EXPECT_EQ(g.when("drag bus 5"), 56);
    // The second resume releases it.
    EXPECT_EQ(g.when("off pausepanal"), 60);
    EXPECT_EQ(g.when("drag bus 0.01"), 60);
    EXPECT_FALSE(g.self_on("pausepanal"));
    EXPECT_TRUE(g.self_on("allsounds/child1"));
}

TEST(Navigation, RestartReloadsTheSameLevelAfterTwoSeconds) {
    auto scene = driving_fixture_json();
    set_root_active(scene, {"losssound"});
    TestGame g;
    load_level(g, 3, scene);
    g.script("30 call GameManager Gamemanager.Restart\n");
    g.run_until(33);
    EXPECT_EQ(g.when("on loading"), 30);
    EXPECT_EQ(g.when("load Gameplay"), 32);
    // Still on the old scene in the same step, then the fresh one.
    int load = line_index(g, "load Gameplay");
    EXPECT_EQ(line_index(g, "off losssound"), load + 1);
    EXPECT_EQ(g.when("scene Gameplay", 1), 32);
    EXPECT_EQ(Mainmanue::levelno, 3);
    EXPECT_EQ(g.comp<Text>("Leveltext").text(), "4");
}

TEST(Navigation, HomeFromThePauseOrTheFailPanel) {
    for (const char* panel : {"pausepanal", "failpanal"}) {
        SCOPED_TRACE(panel);
        auto scene = driving_fixture_json();
        set_root_active(scene, {panel, "losssound"});
        TestGame g;
        load_level(g, 9, scene);
        g.script("20 call GameManager Gamemanager.home\n");
        g.run_until(20);
        EXPECT_TRUE(Gamemanager::profile);
        g.run_until(26);
        // The menu starts on its main panel, the profile being filled in already.
        EXPECT_FALSE(Gamemanager::profile);
        EXPECT_TRUE(g.self_on("UI/manuepnl"));
        EXPECT_FALSE(g.self_on("UI/profilepnl"));
        EXPECT_EQ(g.when(std::string("off ") + panel), 20);
        EXPECT_EQ(g.when("on comercialpnl"), 20);
        EXPECT_EQ(g.when("ad interstitial"), 22);
        EXPECT_EQ(g.when("off comercialpnl"), 23);
        EXPECT_EQ(g.when("on loading"), 23);
        EXPECT_EQ(g.when("load Mainmanue"), 25);
        // The actions after the load still run, on the old scene.
        const auto& lines = g.trace().lines();
        std::size_t load = std::size_t(line_index(g, "load Mainmanue"));
        ASSERT_LT(load + 2, lines.size());
        EXPECT_EQ(lines[load + 1], "25.000 ad hide-banner 1");
        EXPECT_EQ(lines[load + 2], "25.000 off losssound");
    }
}

TEST(Navigation, NextFromEveryLevel) {
    for (int level = 0; level < 12; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const bool to_menu = level == 4 || level == 5 || level == 10 || level == 11;
        auto scene = driving_fixture_json();
        set_root_active(scene, {"completepnal2"});
        TestGame g;
        load_level(g, level, scene);
        g.script("40 call GameManager Gamemanager.next\n");
        g.run_until(41.5);
        EXPECT_EQ(g.when("on loading"), 40);
        // The flag tells the menu to open on the mode panel; the menu takes it down.
        EXPECT_FALSE(Gamemanager::modepanel1);
        if (to_menu) {
            EXPECT_TRUE(g.self_on("UI/modepanel"));
            EXPECT_FALSE(g.self_on("UI/manuepnl"));
        }
        EXPECT_EQ(Mainmanue::i, 0);
        if (to_menu) {
            EXPECT_EQ(g.when("ad interstitial"), 41);
            EXPECT_EQ(g.when("load Mainmanue"), 41);
            EXPECT_LT(g.when("load Gameplay"), 0);
            EXPECT_EQ(Mainmanue::levelno, level);
        } else {
            EXPECT_LT(g.when("ad interstitial"), 0);
            EXPECT_EQ(g.when("load Gameplay"), 41);
            EXPECT_EQ(g.when("scene Gameplay", 1), 41);
            EXPECT_EQ(Mainmanue::levelno, level + 1);
            EXPECT_EQ(g.comp<Text>("Leveltext").text(), std::to_string(level + 2));
        }
        // The old scene is gone before the step after the load.
        EXPECT_LT(g.when("off completepnal2"), 0);
    }
}
