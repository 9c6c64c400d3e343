// The main menu: what its start does (and after `home` or `next`), the profile names,
// the interlude sequences, the mode buttons, the control scheme, the links and quitting.
#include <gtest/gtest.h>

#include "FrontendFixture.h"
#include "game/frontend/SettingsKeys.h"
#include "engine/ui/InputField.h"

#include <unistd.h>
#include "engine/scene/SceneManager.h"
#include "engine/services/AdService.h"
#include "engine/services/Device.h"
#include "engine/services/Settings.h"
#include "engine/systems/VehicleControls.h"

#include "engine/ui/Text.h"

using namespace velmora::game;

using namespace velmora;
using namespace velmora::test;

namespace {

// The menu's start-up lines, in order (time scale, panels, banners, sleep, scheme, names).
const std::vector<std::string> kStartEvents = {"timescale", "on ", "off ", "ad ", "sleep", "scheme", "text "};

TEST(MenuStart, BackThroughHomeSkipsTheProfileOnceInItsOrder) {
    reset_statics();
    TestGame g(fixture());
    g.engine().settings().set_string(keys::PlayerName, "Ravi");
    g.engine().settings().set_string(keys::PlayerName1, "Ana");
    load_with_ads(g, "Mainmanue");
    // What a level leaves behind when it goes home.
    Gamemanager::profile = true;
    g.engine().set_time_scale(0.5);
    g.engine().vehicles().select_scheme(0);
    g.engine().ads().show_banner(1);
    g.engine().device().set_sleep_timeout(30);
    g.trace().clear();
    g.load_scene("Mainmanue");
    EXPECT_EQ(events(g, kStartEvents), (std::vector<std::string>{
                                           "timescale 1",
                                           "off UI/profilepnl",
                                           "on UI/manuepnl",
                                           "ad hide-banner 1",
                                           "sleep -1",
                                           "scheme 2",
                                           "ad show-banner 0",
                                           "text UI/manuepnl/Menunameholder \"Ravi\"",
                                           "text UI/manuepnl/Menunameholder1 \"Ana\"",
                                           "text UI/profilepnl/namefield/suggested \"Ravi\"",
                                           "text UI/profilepnl/namefield1/suggested \"Ana\"",
                                       }));
    EXPECT_FALSE(Gamemanager::profile);
    // The flag was used up: the next start shows the panels as the scene gives them.
    g.load_scene("Mainmanue");
    EXPECT_TRUE(g.on("UI/profilepnl"));
    EXPECT_FALSE(g.on("UI/manuepnl"));
}

// A returning player's names are the profile's suggestions: Save without typing keeps
// them. With nothing stored, the scene's own suggestions stand.
TEST(MenuStart, TheProfileSuggestsTheStoredNamesSoSaveKeepsThem) {
    reset_statics();
    {
        TestGame g(fixture());
        load_with_ads(g, "Mainmanue");
        EXPECT_EQ(g.comp<Text>("UI/profilepnl/namefield/suggested").text(), "Driver");
    }
    reset_statics();
    TestGame g(fixture());
    g.engine().settings().set_string(keys::PlayerName, "Ravi");
    g.engine().settings().set_string(keys::PlayerName1, "Ana");
    load_with_ads(g, "Mainmanue");
    EXPECT_EQ(g.comp<Text>("UI/profilepnl/namefield/suggested").text(), "Ravi");
    EXPECT_EQ(g.comp<Text>("UI/profilepnl/namefield1/suggested").text(), "Ana");
    g.do_("press UI/profilepnl/savebtn");
    EXPECT_EQ(g.engine().settings().get_string(keys::PlayerName), "Ravi");
    EXPECT_EQ(g.engine().settings().get_string(keys::PlayerName1), "Ana");
}

TEST(MenuStart, BackThroughNextOpensOnTheModesOnce) {
    reset_statics();
    TestGame g(fixture());
    Gamemanager::modepanel1 = true;
    load_with_ads(g, "Mainmanue");
    EXPECT_TRUE(g.self_on("UI/modepanel"));
    EXPECT_FALSE(g.self_on("UI/manuepnl"));
    EXPECT_TRUE(g.on("UI/profilepnl"));  // only `home` skips the profile
    EXPECT_FALSE(Gamemanager::modepanel1);
    g.load_scene("Mainmanue");
    EXPECT_FALSE(g.self_on("UI/modepanel"));
}

TEST(MenuStart, FreshStoreShowsEmptyNamesAndSteeringWheel) {
    reset_statics();
    TestGame g(fixture());
    g.engine().vehicles().select_scheme(0);
    load_with_ads(g, "Mainmanue");
    EXPECT_EQ(g.comp<Text>("UI/manuepnl/Menunameholder").text(), "");
    EXPECT_EQ(g.comp<Text>("UI/manuepnl/Menunameholder1").text(), "");
    EXPECT_EQ(g.engine().vehicles().scheme(), 2);
    EXPECT_TRUE(g.on("UI/profilepnl"));
    EXPECT_FALSE(g.on("UI/manuepnl"));
    EXPECT_EQ(g.engine().fault_count(), 0);
}

struct NameCase {
    std::string first, second;          // typed ("" = nothing typed)
    std::string saved, saved1;          // stored and shown
};

void type_names(TestGame& g, const NameCase& c) {
    if (!c.first.empty()) g.do_("type UI/profilepnl/namefield " + c.first);
    if (!c.second.empty()) g.do_("type UI/profilepnl/namefield1 " + c.second);
}

// Only the first typed name decides between the typed names and the suggestions.
TEST(ProfileNames, SaveTakesTypedNamesOrBothSuggestions) {
    const NameCase cases[] = {
        {"", "", "Driver", "Conductor"},
        {"", "Ana", "Driver", "Conductor"},
        {"Ravi", "", "Ravi", ""},
        {"Ravi", "Ana", "Ravi", "Ana"},
    };
    for (const auto& c : cases) {
        const std::string label = "typed \"" + c.first + "\", \"" + c.second + "\"";
        reset_statics();
        TestGame g(fixture());
        load_with_ads(g, "Mainmanue");
        g.engine().ads().show_banner(1);
        type_names(g, c);
        g.do_("press UI/profilepnl/savebtn");
        Settings& s = g.engine().settings();
        EXPECT_EQ(s.get_string(keys::PlayerName), c.saved) << label;
        EXPECT_EQ(s.get_string(keys::PlayerName1), c.saved1) << label;
        EXPECT_EQ(g.comp<Text>("UI/manuepnl/Menunameholder").text(), c.saved) << label;
        EXPECT_EQ(g.comp<Text>("UI/manuepnl/Menunameholder1").text(), c.saved1) << label;
        EXPECT_FALSE(g.engine().ads().banner_visible(1)) << label;
        EXPECT_TRUE(g.on("UI/manuepnl")) << label;
    }
}

TEST(ProfileNames, SavedNamesSurviveARestartOfTheGame) {
    const std::string first = "Zoë \"the driver\" 🚌", second = "Ana / Bo";
    const auto data = std::filesystem::temp_directory_path() / ("velmora-frontend-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    {
        reset_statics();
        TestGame run(fixture(4096, data));
        load_with_ads(run, "Mainmanue");
        run.do_("type UI/profilepnl/namefield " + first);
        run.do_("type UI/profilepnl/namefield1 " + second);
        run.do_("press UI/profilepnl/savebtn");
    }
    {
        // The next program run on the same data folder.
        reset_statics();
        TestGame again(fixture(4096, data));
        load_with_ads(again, "Mainmanue");
        EXPECT_EQ(again.comp<Text>("UI/manuepnl/Menunameholder").text(), first);
        EXPECT_EQ(again.comp<Text>("UI/manuepnl/Menunameholder1").text(), second);
    }
    std::filesystem::remove_all(data);
}

// From the press: notice and banners, the interstitial at 2 s, the second notice at
// 3 s, the destination panel at 6 s.
TEST(MenuInterludes, PlayAndSettingsReachTheirPanelAfterSixSeconds) {
    struct Case {
        const char* button;
        const char* destination;
    } cases[] = {{"UI/manuepnl/playbtn", "UI/modepanel"}, {"UI/manuepnl/settingsbtn", "UI/setingpnl"}};
    for (const auto& c : cases) {
        reset_statics();
        TestGame g(fixture());
        load_with_ads(g, "Mainmanue");
        g.do_("press UI/profilepnl/savebtn");
        g.trace().clear();
        g.script(std::string("1 press ") + c.button);
        g.run_until(8);
        const std::string dest = c.destination;
        EXPECT_EQ(events(g, {"on ", "off ", "ad ", "log "}),
                  (std::vector<std::string>{"off UI/manuepnl", "on UI/comercialpnl", "log ok", "ad show-banner 1",
                                            "ad interstitial", "off UI/comercialpnl", "on UI/adslodingpnl",
                                            "off UI/adslodingpnl", "on " + dest}))
            << c.button;
        EXPECT_DOUBLE_EQ(g.when("on UI/comercialpnl"), 1.0) << c.button;
        EXPECT_DOUBLE_EQ(g.when("ad interstitial"), 3.0) << c.button;
        EXPECT_DOUBLE_EQ(g.when("on UI/adslodingpnl"), 4.0) << c.button;
        EXPECT_DOUBLE_EQ(g.when("on " + dest), 7.0) << c.button;
    }
}

TEST(MenuInterludes, ModeButtonsActOnTheNextFrame) {
    reset_statics();
    TestGame g(fixture());
    load_with_ads(g, "Mainmanue");
    g.obj("UI/modepanel").on();
    g.script("1 press UI/modepanel/levelsbtn\n2 press UI/levelpnl/backbtn\n3 press UI/modepanel/mapbtn\n");
    g.run_until(1);
    EXPECT_FALSE(g.on("UI/levelpnl"));  // not inside the press
    g.run_until(1.1);
    EXPECT_GT(g.when("on UI/levelpnl"), 1.0);
    EXPECT_LT(g.when("on UI/levelpnl"), 1.05);
    g.run_until(2.1);
    EXPECT_FALSE(g.on("UI/levelpnl"));
    EXPECT_TRUE(g.on("UI/modepanel"));
    g.run_until(3);
    EXPECT_LT(g.when("load levelsceen"), 0);
    g.run_until(3.1);
    EXPECT_GT(g.when("load levelsceen"), 3.0);
    EXPECT_EQ(g.engine().scenes().current_name(), "levelsceen");
}

// The route map's back button returns to the menu a frame later, on the main panel as
// after `home`: the profile was filled in on the way to the map.
TEST(MenuInterludes, RouteMapBackButtonReturnsToTheMainPanel) {
    reset_statics();
    TestGame g;  // the shipped route map and menu
    load_with_ads(g, "levelsceen");
    g.script("1 press UI/backbtn\n");
    g.run_until(1);
    EXPECT_EQ(g.engine().scenes().current_name(), "levelsceen");  // not inside the press
    g.run_until(1.1);
    EXPECT_EQ(g.engine().scenes().current_name(), "Mainmanue");
    EXPECT_FALSE(g.on("UI/profilepnl"));
    EXPECT_TRUE(g.on("UI/manuepnl"));
    EXPECT_FALSE(Gamemanager::profile);
    EXPECT_EQ(g.engine().fault_count(), 0);
}

// The scheme choice is stored (1 touch buttons, 0 steering wheel) and the next menu
// start selects it again.
TEST(ControlScheme, ChoiceIsStoredAndSelectedAtTheNextMenuStart) {
    reset_statics();
    TestGame g(fixture());
    load_with_ads(g, "Mainmanue");
    g.obj("UI/setingpnl").on();  // the settings panel, as its button opens it
    g.do_("press UI/setingpnl/touchbtn");
    EXPECT_EQ(Mainmanue::controls, 1);
    EXPECT_EQ(g.engine().vehicles().scheme(), 0);
    EXPECT_EQ(g.engine().settings().get_int(keys::control), 1);
    g.load_scene("Mainmanue");
    EXPECT_EQ(g.engine().vehicles().scheme(), 0);

    g.obj("UI/setingpnl").on();
    g.do_("press UI/setingpnl/steeringbtn");
    EXPECT_EQ(Mainmanue::controls, 0);
    EXPECT_EQ(g.engine().vehicles().scheme(), 2);
    EXPECT_EQ(g.engine().settings().get_int(keys::control), 0);
    g.engine().vehicles().select_scheme(0);
    g.load_scene("Mainmanue");
    EXPECT_EQ(g.engine().vehicles().scheme(), 2);
}

TEST(MenuLinks, EachButtonOpensItsOwnPageAndExitQuits) {
    reset_statics();
    TestGame g(fixture());
    load_with_ads(g, "Mainmanue");
    g.obj("UI/manuepnl").on();  // the menu, once the profile is filled in
    g.trace().clear();
    for (const char* b : {"ratebtn", "morebtn", "privacybtn", "moregamebtn", "adbtn", "exitbtn"})
        g.do_(std::string("press UI/manuepnl/") + b);
    EXPECT_EQ(events(g, {""}), (std::vector<std::string>{
                                   "open https://apps.velmora-bus.example/velmora-bus",
                                   "open https://apps.velmora-bus.example/developer/velmora-studio",
                                   "open https://velmora-bus.example/privacy",
                                   "open https://apps.velmora-bus.example/velmora-taxi",
                                   "open https://apps.velmora-bus.example/velmora-truck",
                                   "quit",
                               }));
    EXPECT_TRUE(g.engine().device().quit_requested());
}

// A links table that is missing an entry, or holds something other than a web page,
// opens nothing: one fault line names the entry.
TEST(MenuLinks, MissingOrNonWebAddressesOpenNothing) {
    reset_statics();
    TestGame::Config cfg = fixture();
    cfg.content_dir = VELMORA_SOURCE_DIR "/tests/fixtures/frontend-badlinks";
    TestGame g(cfg);
    load_facade(g);
    g.load_text(R"({"format": "velmora-scene/1", "name": "Links",
                    "objects": [{"name": "Menu", "components": [{"type": "Mainmanue"}]}]})");
    g.trace().clear();
    for (const char* op : {"RateUs", "More", "MoreGame", "ad"}) g.do_(std::string("call Menu Mainmanue.") + op);
    EXPECT_EQ(g.count("open"), 0);
    auto faults = events(g, {"fault"});
    ASSERT_EQ(faults.size(), 4u);
    EXPECT_NE(faults[0].find("Mainmanue links/storePage"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("Mainmanue links/developerPage"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("Mainmanue links/moreGame"), std::string::npos) << faults[2];
    EXPECT_NE(faults[3].find("Mainmanue links/otherGame"), std::string::npos) << faults[3];
}

}  // namespace
