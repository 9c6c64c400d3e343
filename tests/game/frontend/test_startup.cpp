// The start-up screens: the ad scene, the title scene and its clock, the quality chosen
// from the device memory, the privacy-policy button, and the shipped start-up flow.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FrontendFixture.h"
#include "engine/content/SceneLoader.h"
#include "engine/components/Rendering.h"
#include "engine/scene/SceneManager.h"

using namespace velmora;
using namespace velmora::test;

namespace {

TEST(StartupScreens, AdSceneThenTitleSceneThenMenuOnTheirClock) {
    reset_statics();
    TestGame g(fixture(4096));
    g.load_scene("Splashads");
    g.run_until(7.5);
    std::vector<std::string> lines;
    for (const auto& l : g.trace().lines()) {
        lines.push_back(l);
        if (l.find(" scene Mainmanue") != std::string::npos) break;
    }
    // The title scene starts at 2 s; its own clock: 0, 2, 4 and the menu at 5.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "0.000 scene Splashads",
                         "2.000 load Splash",
                         "2.000 scene Splash",
                         "2.000 quality 2",
                         "2.000 on UI/velmora",
                         "2.000 ad show-banner 0",
                         "2.000 ad show-banner 1",
                         "4.000 ad interstitial",
                         "6.000 on UI/privcy",
                         "6.000 on music",
                         "6.000 play music titletune",
                         "7.000 load Mainmanue",
                         "7.000 log ok",
                         "7.000 scene Mainmanue",
                     }));
    EXPECT_EQ(g.engine().fault_count(), 0);
}

// Start-up level by memory (0 up to 3072 MB, else 2), then the settings button, pressed
// after something else set level 9 so that "leaves it as it was" shows.
TEST(StartupScreens, QualityLevelsByDeviceMemory) {
    struct Case {
        int memory_mb, at_startup, after_button;
    } cases[] = {
        {2400, 0, 1}, {2499, 0, 1}, {2500, 0, 9}, {2800, 0, 9}, {3000, 0, 9}, {3001, 0, 2}, {3072, 0, 2},
        {3073, 2, 2}, {4000, 2, 2}, {4999, 2, 2}, {5000, 2, 9}, {5001, 2, 3}, {6000, 2, 3},
    };
    for (const auto& c : cases) {
        reset_statics();
        TestGame g(fixture(c.memory_mb));
        load_with_ads(g, "Splash");
        EXPECT_EQ(g.engine().rendering().quality(), c.at_startup) << c.memory_mb << " MB";
        g.load_scene("Mainmanue");
        g.engine().rendering().set_quality(9);
        g.do_("call Menu Mainmanue.quality");
        EXPECT_EQ(g.engine().rendering().quality(), c.after_button) << c.memory_mb << " MB";
    }
}

TEST(StartupScreens, PrivacyButtonOpensThePolicyPageAndNothingElse) {
    reset_statics();
    TestGame g(fixture());
    load_with_ads(g, "Splash");
    g.run_until(4.5);
    ASSERT_TRUE(g.on("UI/privcy"));
    g.trace().clear();
    g.do_("press UI/privcy/policybtn");
    EXPECT_EQ(events(g, {""}), (std::vector<std::string>{"open https://velmora-bus.example/privacy"}));
    // The panel's own close button dismisses it; the menu still loads on time.
    g.do_("press UI/privcy/closebtn");
    EXPECT_FALSE(g.on("UI/privcy"));
    g.run_until(5.5);
    EXPECT_DOUBLE_EQ(g.when("scene Mainmanue"), 5.0);
}

// The shipped scenes, wired as a player goes through them: profile, play, the route
// map, a level.
TEST(StartupScreens, ShippedGameGoesFromTheAdSceneThroughTheMenuToALevel) {
    reset_statics();
    TestGame g;  // the shipped content
    const std::string first = g.engine().loader().first_scene();
    EXPECT_EQ(first, "Splashads");
    g.load_scene(first);
    g.script("7.5 type UI/profilepnl/namefield Ravi\n"
             "8 press UI/profilepnl/savebtn\n"
             "9 press UI/manuepnl/playbtn\n"
             "15.5 press UI/modepanel/mode2btn\n"
             "16 press UI/levelpnl/level3btn\n");
    g.run_until(20.9);
    EXPECT_EQ(g.engine().fault_count(), 0);
    g.run_until(21.5);
    EXPECT_DOUBLE_EQ(g.when("scene Splash"), 2.0);
    EXPECT_DOUBLE_EQ(g.when("scene Mainmanue"), 7.0);
    EXPECT_DOUBLE_EQ(g.when("text UI/manuepnl/Menunameholder \"Ravi\""), 8.0);
    EXPECT_DOUBLE_EQ(g.when("on UI/modepanel"), 15.0);
    EXPECT_GT(g.when("scene levelsceen"), 15.5);
    EXPECT_EQ(Mainmanue::levelno, 2);
    EXPECT_DOUBLE_EQ(g.when("load Gameplay"), 21.0);  // "Gameplay" itself is the level flow's
}

// The demo that scripts/play.sh runs: through the menu and the route map into the first
// level, up to driving it and switching its camera, without a single fault line.
TEST(StartupScreens, ShippedDemoScriptPlaysIntoTheFirstLevelWithoutFaults) {
    reset_statics();
    TestGame g;
    std::ifstream in(VELMORA_SOURCE_DIR "/content/scripts/demo.txt");
    std::stringstream demo;
    demo << in.rdbuf();
    ASSERT_FALSE(demo.str().empty());
    g.load_scene(g.engine().loader().first_scene());
    g.script(demo.str());
    g.run_until(60);
    EXPECT_EQ(g.trace().events_with_prefix("fault"), std::vector<std::string>{});
    EXPECT_GT(g.when("scene levelsceen"), 24.0);
    EXPECT_DOUBLE_EQ(g.when("scene Gameplay"), 30.0);
    EXPECT_DOUBLE_EQ(g.when("volume gameplaymusic 0.4"), 30.0);
    EXPECT_GT(g.when("on playerbtn"), 30.0);
    EXPECT_DOUBLE_EQ(g.when("on mode1/bus/child2/child5"), 54.0);
    EXPECT_EQ(Mainmanue::levelno, 0);
}

}  // namespace
