// The front end's buttons click: every button of the shipped start-up screen, menu and
// route map plays the scene's click before it does anything else, at the chosen sound
// volume.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "FrontendFixture.h"
#include "engine/components/AudioSource.h"
#include "engine/services/Settings.h"
#include "game/frontend/SettingsKeys.h"

namespace velmora::test {
namespace {

TEST(MenuClicks, EveryButtonOfTheFrontEndClicksFirst) {
    for (const char* scene : {"Splash", "Mainmanue", "levelsceen"}) {
        SCOPED_TRACE(scene);
        // The scene files are read as plain JSON with no game running, so buttons on panels that
        // start switched off are checked too.
        std::ifstream in(std::string(VELMORA_SOURCE_DIR "/content/scenes/") + scene + ".json");
        const nlohmann::json s = nlohmann::json::parse(in);
        int buttons = 0;
        // A std::function, because the lambda calls itself for child objects; `path` only labels a
        // failure, as in "UI/manuepnl/playbtn".
        std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                                 const std::string& path) {
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c["type"] == "Button") {
                    ++buttons;
                    // The first onClick entry has to be the click, whatever follows it. An empty
                    // list makes at(0) throw, which fails the test.
                    const auto& first = c["onClick"].at(0);
                    EXPECT_EQ(first.value("target", ""), "Sounds/click") << path;
                    EXPECT_EQ(first.value("call", ""), "AudioSource.Play") << path;
                }
            for (const auto& k : o.value("children", nlohmann::json::array())) walk(k, path + "/" + k["name"].get<std::string>());
        };
        for (const auto& o : s["objects"]) walk(o, o["name"].get<std::string>());
        // Without this, a scene in which the walk found no buttons would pass unchecked.
        EXPECT_GT(buttons, 1);
    }
}

TEST(MenuClicks, APressClicksAtTheChosenSoundVolumeAndThenActs) {
    reset_statics();
    TestGame g;
    // Both values go in before the menu loads: the stored 0.3 counts only while its flag is
    // exactly 1.0.
    g.engine().settings().set_float(keys::Sound, 0.3f);
    g.engine().settings().set_float(keys::Sound00, 1.0f);
    load_facade(g);
    g.load_scene("Mainmanue");
    g.run_for(0.1);
    ASSERT_TRUE(g.on("UI/profilepnl"));
    g.do_("press UI/profilepnl/savebtn");
    const double click = g.when("play Sounds/click click");
    // `when` gives a negative time for an event that was not traced, so zero or more means the
    // click played.
    EXPECT_GE(click, 0) << "the press clicks";
    EXPECT_FLOAT_EQ(g.comp<AudioSource>("Sounds/click").volume(), 0.3f);
    EXPECT_TRUE(g.on("UI/manuepnl")) << "and the button does what it did";
    EXPECT_EQ(g.count("play Sounds/click click"), 1);
}

}  // namespace
}  // namespace velmora::test
