// Volume settings (the panel's sliders and the volumes put on a scene's sounds) and the
// camera buttons with their view counters.
#include <gtest/gtest.h>

#include <cmath>

#include "FrontendFixture.h"
#include "game/frontend/SettingsKeys.h"
#include "engine/components/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/services/Input.h"
#include "engine/services/Settings.h"

using namespace velmora::game;

using namespace velmora;
using namespace velmora::test;

namespace {

const char* kMusicSlider = "UI/setingpnl/volume/musicslider";
const char* kSoundSlider = "UI/setingpnl/volume/soundslider";

struct FlagCase {
    bool write_flag;
    float flag, volume;
    bool applied;
};

// A stored volume counts only with its flag at exactly 1.0; the sliders (menu) and the
// sources (driving scene, three extra music sources included) then start at it.
TEST(VolumeSettings, StoredVolumesApplyOnlyWithTheirFlagAtOne) {
    const FlagCase cases[] = {
        {false, 0, 0.3f, false}, {true, 0.999f, 0.3f, false}, {true, 1.0f, 0.3f, true}, {true, 1.0f, 0.0f, true},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.write_flag ? "flag " + std::to_string(c.flag) : "no flag") +
                                  ", volume " + std::to_string(c.volume);
        reset_statics();
        TestGame g(fixture());
        Settings& s = g.engine().settings();
        s.set_float(keys::Music, c.volume);
        s.set_float(keys::Sound, c.volume);
        if (c.write_flag) {
            s.set_float(keys::Music00, c.flag);
            s.set_float(keys::Sound00, c.flag);
        }
        const float expect = c.applied ? c.volume : 1.0f;  // the sliders are built at 1
        const float expect_source = c.applied ? c.volume : 0.8f;
        load_with_ads(g, "Mainmanue");
        g.obj("UI/setingpnl").on();
        EXPECT_FLOAT_EQ(g.comp<Slider>(kMusicSlider).value(), expect) << label;
        EXPECT_FLOAT_EQ(g.comp<Slider>(kSoundSlider).value(), expect) << label;
        load_gameplay(g, true);
        for (const char* src : {"Audio/music", "Audio/sfx", "Audio/extra", "Audio/extra[1]", "Audio/extra[2]"})
            EXPECT_FLOAT_EQ(g.comp<AudioSource>(src).volume(), expect_source) << label << " " << src;
    }
}

TEST(VolumeSettings, OpeningThePanelPutsTheVolumeOnTheSliderNotTheSound) {
    reset_statics();
    TestGame g(fixture());
    g.engine().settings().set_float(keys::Music, 0.3f);
    g.engine().settings().set_float(keys::Music00, 1.0f);
    load_with_ads(g, "Mainmanue");
    g.obj("UI/setingpnl").on();
    g.run_for(0.5);
    EXPECT_FLOAT_EQ(g.comp<Slider>(kMusicSlider).value(), 0.3f);
    // The menu's own AudioSystemSet already put the stored music volume on it.
    EXPECT_FLOAT_EQ(g.comp<AudioSource>("Sounds/menumusic").volume(), 0.3f);
    EXPECT_FLOAT_EQ(g.comp<AudioSource>("Sounds/click").volume(), 0.8f);
}

TEST(VolumeSettings, OnlyTheLiveSliderIsStoredAndApplied) {
    reset_statics();
    TestGame g(fixture());
    load_with_ads(g, "Mainmanue");
    g.obj("UI/setingpnl").on();
    Settings& s = g.engine().settings();
    g.run_for(0.5);
    EXPECT_TRUE(events(g, {"set "}).empty()) << "nothing is written before a slider is touched";

    g.do_(std::string("slide ") + kMusicSlider + " 0.4");
    g.run_for(0.1);
    EXPECT_FLOAT_EQ(s.get_float(keys::Music), 0.4f);
    EXPECT_FLOAT_EQ(s.get_float(keys::Music00), 1.0f);
    EXPECT_FLOAT_EQ(g.comp<AudioSource>("Sounds/menumusic").volume(), 0.4f);
    EXPECT_FALSE(s.has(keys::Sound00));

    // Once the sound slider is live, a change of the music slider is neither stored nor heard.
    g.do_(std::string("slide ") + kSoundSlider + " 0.6");
    g.comp<Slider>(kMusicSlider).set_value(0.9f);
    g.run_for(0.1);
    EXPECT_FLOAT_EQ(s.get_float(keys::Sound), 0.6f);
    EXPECT_FLOAT_EQ(s.get_float(keys::Sound00), 1.0f);
    EXPECT_FLOAT_EQ(g.comp<AudioSource>("Sounds/click").volume(), 0.6f);
    EXPECT_FLOAT_EQ(s.get_float(keys::Music), 0.4f);
    EXPECT_FLOAT_EQ(g.comp<AudioSource>("Sounds/menumusic").volume(), 0.4f);
}

// NaN slips through std::clamp; neither a slider nor an axis takes it, and a NaN left in
// the store by an older build never reaches a slider or a sound.
TEST(VolumeSettings, NaNNeverReachesASliderTheStoreOrAnAxis) {
    reset_statics();
    TestGame g(fixture());
    load_with_ads(g, "Mainmanue");
    g.obj("UI/setingpnl").on();
    Settings& s = g.engine().settings();
    g.run_for(0.5);
    g.do_(std::string("slide ") + kMusicSlider + " 0.4");
    g.comp<Slider>(kMusicSlider).slide(std::nanf(""));
    g.run_for(0.1);
    EXPECT_FLOAT_EQ(g.comp<Slider>(kMusicSlider).value(), 0.4f);
    EXPECT_FLOAT_EQ(s.get_float(keys::Music), 0.4f);
    EXPECT_FLOAT_EQ(g.comp<AudioSource>("Sounds/menumusic").volume(), 0.4f);

    g.engine().input().set_axis("Vertical", 0.5f);
    g.engine().input().set_axis("Vertical", std::nanf(""));
    EXPECT_FLOAT_EQ(g.engine().input().axis("Vertical"), 0.5f);
}

TEST(VolumeSettings, AStoredNaNVolumeIsNotApplied) {
    reset_statics();
    TestGame g(fixture());
    g.engine().settings().set_float(keys::Music, std::nanf(""));
    g.engine().settings().set_float(keys::Music00, 1.0f);
    load_with_ads(g, "Mainmanue");
    g.obj("UI/setingpnl").on();
    g.run_for(0.5);
    EXPECT_FALSE(std::isnan(g.comp<Slider>(kMusicSlider).value()));
    EXPECT_FALSE(std::isnan(g.comp<AudioSource>("Sounds/menumusic").volume()));
}

struct CameraButton {
    const char* button;
    const char* scene_cam;
    const char* bus_cam;
    int& counter;
};

// Presses walk the counter 0, 1, 2, 0: at 1 nothing changes, at 2 the bus camera, back
// at 0 the scene camera. The counter outlives a scene load; a new level shows its
// cameras as built until the next press.
TEST(CameraButtons, CounterWalksAndSurvivesASceneLoad) {
    CameraButton buttons[] = {
        {"UI/cambtn", "Cameras/scenecam", "Buses/bus0/cabin/buscam", camchang::C},
        {"UI/cambtn2", "Cameras/scenecam2", "Buses/mode2bus/cabin/buscam", camchang1::C},
    };
    for (auto& b : buttons) {
        reset_statics();
        TestGame g(fixture());
        load_gameplay(g);
        auto view = [&] { return std::make_pair(g.on(b.scene_cam), g.on(b.bus_cam)); };
        const auto scene_view = std::make_pair(true, false), bus_view = std::make_pair(false, true);
        ASSERT_EQ(view(), scene_view) << b.button;

        g.do_(std::string("press ") + b.button);
        EXPECT_EQ(b.counter, 1) << b.button;
        EXPECT_EQ(view(), scene_view) << b.button;
        g.trace().clear();
        g.do_(std::string("press ") + b.button);
        EXPECT_EQ(b.counter, 2) << b.button;
        EXPECT_EQ(events(g, {"on ", "off "}),
                  (std::vector<std::string>{std::string("on ") + b.bus_cam, std::string("off ") + b.scene_cam}));
        g.trace().clear();
        g.do_(std::string("press ") + b.button);
        EXPECT_EQ(b.counter, 0) << b.button;
        EXPECT_EQ(events(g, {"on ", "off "}),
                  (std::vector<std::string>{std::string("on ") + b.scene_cam, std::string("off ") + b.bus_cam}));

        g.do_(std::string("press ") + b.button);
        g.do_(std::string("press ") + b.button);
        ASSERT_EQ(view(), bus_view) << b.button;
        g.load_scene("Mainmanue");
        load_gameplay(g, true);
        EXPECT_EQ(b.counter, 2) << b.button;
        EXPECT_EQ(view(), scene_view) << b.button;
        g.do_(std::string("press ") + b.button);
        EXPECT_EQ(b.counter, 0) << b.button;
        EXPECT_EQ(view(), scene_view) << b.button;
    }
    // Each button has its own counter.
    reset_statics();
    TestGame g(fixture());
    load_gameplay(g);
    g.do_("press UI/cambtn");
    EXPECT_EQ(camchang::C, 1);
    EXPECT_EQ(camchang1::C, 0);
}

TEST(CameraButtons, CamAppliesTheCounterWithoutAdvancingIt) {
    reset_statics();
    TestGame g(fixture());
    load_gameplay(g);
    camchang::C = 2;
    g.do_("call UI/cambtn camchang.cam");
    EXPECT_EQ(camchang::C, 2);
    EXPECT_TRUE(g.on("Buses/bus0/cabin/buscam"));
    EXPECT_FALSE(g.on("Cameras/scenecam"));
}

}  // namespace
