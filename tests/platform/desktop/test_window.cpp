// The window in this process: the mouse, the keyboard and typing reach the game as the
// runner's commands do, the ad card closes, and sounds play through the mixer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>

#include "engine/content/SceneLoader.h"
#include "game/frontend/Mainmanue.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/systems/VehicleController.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/desktop/DesktopApp.h"
#include "support/TestGame.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Input.h"
#include "engine/systems/VehicleControls.h"

using namespace velmora::game;

namespace velmora::test {
namespace {

using Pointer = DesktopApp::Options::Pointer;

// A window of 1280 x 720, so window coordinates are those of the interface's canvas.
struct Window {
    TestGame game;
    DesktopApp::Options opt;
    std::map<int, Pointer> pointer;                     // by frame
    std::map<int, std::function<void()>> before;        // by frame
    std::function<void(int)> before_all;                // before every frame
    std::unique_ptr<DesktopApp> app;

    explicit Window(TestGame::Config cfg = {}) : game(std::move(cfg)) {
        // These tests are about the interface and the input: the world at the small
        // devices' quality keeps them quick on a software rasteriser.
        opt.quality = 0;
        opt.fixed_step = 1.0 / 60.0;
        opt.pointer = [this](int f) -> std::optional<Pointer> {
            // The pointer stays where it was last put.
            auto it = pointer.upper_bound(f);
            if (it == pointer.begin()) return std::nullopt;
            return std::prev(it)->second;
        };
        opt.before_frame = [this](int f) {
            if (before_all) before_all(f);
            if (auto it = before.find(f); it != before.end()) it->second();
        };
    }
    // A click at (x, y): down in frame f, up in frame f + 1.
    void click(int f, float x, float y) {
        pointer[f] = {x, y, true};
        pointer[f + 1] = {x, y, false};
    }
    int run(const std::string& scene_json, int frames) {
        opt.frames = frames;
        app = std::make_unique<DesktopApp>(game.engine(), opt);
        game.load_text(scene_json);
        return app->run();
    }
    // The same with a scene of the shipped content.
    int run_scene(const std::string& name, int frames) {
        opt.frames = frames;
        app = std::make_unique<DesktopApp>(game.engine(), opt);
        game.load_scene(name);
        return app->run();
    }
};

const char* kPanels = R"({"format": "velmora-scene/1", "name": "Panels", "objects": [
  {"name": "ads", "components": [{"type": "CallAds"}]},
  {"name": "menu", "active": false},
  {"name": "secret", "active": false},
  {"name": "UI", "children": [
    {"name": "openbtn", "components": [{"type": "Button", "rect": [100, 100, 200, 60], "label": "Open",
      "onClick": [{"target": "menu", "setActive": true}, {"target": "UI/openbtn", "setActive": false}]}]},
    {"name": "underbtn", "components": [{"type": "Button", "rect": [100, 300, 200, 60], "label": "Under",
      "onClick": [{"target": "secret", "setActive": true}]}]},
    {"name": "cover", "components": [{"type": "Image", "rect": [80, 280, 400, 120], "color": [0, 0, 0, 1]}]},
    {"name": "volume", "components": [{"type": "Slider", "rect": [600, 100, 400, 40], "value": 0.2,
      "onPress": [{"target": "ads", "call": "CallAds.showTopBanner"}]}]},
    {"name": "namefield", "components": [{"type": "InputField", "rect": [600, 300, 400, 60],
      "textComponent": "UI/namefield/typed", "placeholder": "UI/namefield/hint"}],
     "children": [
      {"name": "typed", "components": [{"type": "Text", "rect": [610, 310, 380, 40], "text": "", "size": 26}]},
      {"name": "hint", "components": [{"type": "Text", "rect": [610, 310, 380, 40], "text": "Driver", "size": 26}]}]}
  ]}]})";

TEST(Window, ClickingAButtonDoesWhatPressDoesAndImagesCoverWhatIsBelow) {
    Window w;
    w.click(3, 200, 130);  // Open
    w.click(6, 200, 130);  // where Open was: it is hidden now
    w.click(9, 150, 330);  // Under, covered by the image
    ASSERT_EQ(w.run(kPanels, 12), 0);
    TestGame& g = w.game;
    EXPECT_TRUE(g.on("menu"));
    EXPECT_FALSE(g.on("UI/openbtn"));
    EXPECT_EQ(g.count("on menu"), 1);
    EXPECT_FALSE(g.on("secret")) << "a button under an image takes no click";
}

TEST(Window, TheLevelDisplaysMarksLetTheClicksThroughToTheShippedLevelButtons) {
    // A click on the strip along a tile's foot, which carries the "locked" strip (and for
    // level 1 the next mark over it), presses the level's button. The ad interlude's panel then covers the
    // map, so each level is tried in a window of its own.
    for (const auto& [button, level] : {std::pair{"UI/levelpnl/level1btn", 0}, {"UI/levelpnl/level5btn", 4}}) {
        SCOPED_TRACE(button);
        Window w;
        Mainmanue::levelno = 7;
        auto at = [&w, button = button](bool down) {
            const glm::vec4 r = w.game.comp<Button>(button).rect;
            return Pointer{r.x + r.z / 2, r.y + r.w - 14, down};
        };
        w.opt.pointer = [&](int f) -> std::optional<Pointer> {
            if (f == 3 || f == 4) return at(f == 3);
            return std::nullopt;
        };
        ASSERT_EQ(w.run_scene("levelsceen", 8), 0);
        EXPECT_TRUE(w.game.on(level ? "UI/levelpnl/locklevels[4]" : "UI/levelpnl/seletedlevels")) << "the mark is on";
        EXPECT_EQ(Mainmanue::levelno, level);
        // The route map runs without the start-up scenes' ad facade: its calls to it are
        // the only fault lines.
        EXPECT_EQ(w.game.errors_with("fault CallAds instance: "), int(w.game.errors().size()));
    }
}

TEST(Window, DraggingASliderTouchesItOnceAndMovesIt) {
    Window w;
    w.pointer[3] = {640, 120, true};  // first touch at a tenth
    w.pointer[4] = {800, 120, true};
    w.pointer[5] = {960, 120, true};  // nine tenths
    w.pointer[6] = {960, 120, false};
    ASSERT_EQ(w.run(kPanels, 9), 0);
    EXPECT_EQ(w.game.count("log ok"), 1) << "the press actions run at the first touch only";
    EXPECT_NEAR(w.game.comp<Slider>("UI/volume").value(), 0.9f, 0.05f);
}

void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}
void push_key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
}

TEST(Window, TypingIntoAFieldIsTypeAndKeepsKeysFromTheGame) {
    Window w;
    w.click(2, 800, 330);
    w.before[5] = [] { push_text("Ra"); };
    w.before[6] = [] { push_text("vi x"); };
    bool x_reached_game = false;
    w.before[8] = [&] { x_reached_game = w.game.engine().input().key_down("x"); };
    w.before[7] = [] { push_key(SDL_KEYDOWN, SDL_SCANCODE_X); };
    ASSERT_EQ(w.run(kPanels, 10), 0);
    auto& field = w.game.comp<InputField>("UI/namefield");
    EXPECT_EQ(field.text(), "Ravi x");
    EXPECT_EQ(w.game.comp<Text>("UI/namefield/typed").text(), "Ravi x");
    EXPECT_FALSE(x_reached_game) << "keys typed into a field are not the game's";
}

TEST(Window, ArrowsAndLettersDriveTheAxesAndKeyDowns) {
    Window w;
    std::map<int, std::pair<float, float>> seen;  // frame -> vertical, horizontal
    bool x_down = false;
    for (int f = 0; f < 12; ++f) {
        w.before[f] = [&, f] {
            const Input& in = w.game.engine().input();
            seen[f] = {in.axis("Vertical"), in.axis("Horizontal")};
            if (f == 3) x_down = in.key_down("x");
            if (f == 1) push_key(SDL_KEYDOWN, SDL_SCANCODE_UP), push_key(SDL_KEYDOWN, SDL_SCANCODE_A);
            if (f == 2) push_key(SDL_KEYDOWN, SDL_SCANCODE_X);
            if (f == 4) push_key(SDL_KEYUP, SDL_SCANCODE_UP), push_key(SDL_KEYDOWN, SDL_SCANCODE_S);
            if (f == 6) push_key(SDL_KEYUP, SDL_SCANCODE_S), push_key(SDL_KEYUP, SDL_SCANCODE_A);
        };
    }
    ASSERT_EQ(w.run(kPanels, 10), 0);
    // Frame k's events set the axes for frame k; before frame k + 1 they read so. Keys
    // ease in as a pedal and a hand would (frames of 1/60 s).
    EXPECT_EQ(seen[1], std::make_pair(0.0f, 0.0f));
    EXPECT_NEAR(seen[2].first, ControlRamp::kPedalIn / 60, 1e-5);
    EXPECT_NEAR(seen[2].second, -ControlRamp::kSteerIn / 60, 1e-5);
    EXPECT_GT(seen[4].first, seen[2].first);
    EXPECT_LT(seen[5].first, seen[4].first) << "the brake key takes the throttle back";
    EXPECT_LT(seen[5].second, seen[2].second) << "the left key holds";
    EXPECT_GT(seen[8].second, seen[6].second) << "let go, the steering comes back";
    EXPECT_TRUE(x_down);
}

TEST(Window, AGamepadPluggedInDrivesTheAxesWithTheKeys) {
    Window w;
    SDL_Joystick* pad = nullptr;
    std::map<int, std::pair<float, float>> seen;  // frame -> vertical, horizontal
    for (int f = 0; f < 12; ++f) {
        w.before[f] = [&, f] {
            const Input& in = w.game.engine().input();
            seen[f] = {in.axis("Vertical"), in.axis("Horizontal")};
            if (f == 1) {
                // A pad is plugged in while the game runs.
                const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                            SDL_CONTROLLER_BUTTON_MAX, 0);
                ASSERT_GE(index, 0) << SDL_GetError();
                pad = SDL_JoystickOpen(index);
                ASSERT_NE(pad, nullptr) << SDL_GetError();
                // A virtual pad's trigger at rest is the bottom of its joystick axis.
                SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
                SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
            }
            if (f == 3) {
                SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
                SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
            }
            if (f == 6) push_key(SDL_KEYDOWN, SDL_SCANCODE_S);  // the brake key against the trigger
            if (f == 8) {
                push_key(SDL_KEYUP, SDL_SCANCODE_S);
                SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
                SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
            }
        };
    }
    ASSERT_EQ(w.run(kPanels, 11), 0);
    if (pad) {
        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(0);
    }
    EXPECT_EQ(seen[3], std::make_pair(0.0f, 0.0f)) << "a pad at rest leaves the axes alone";
    EXPECT_EQ(seen[5], std::make_pair(1.0f, -1.0f)) << "trigger drives, stick steers";
    EXPECT_NEAR(seen[7].first, 1.0f - ControlRamp::kPedalIn / 60, 1e-5) << "pad and the eased key add up";
    EXPECT_EQ(seen[7].second, -1.0f);
    EXPECT_EQ(seen[10], std::make_pair(0.0f, 0.0f)) << "let go";
}

TEST(Window, TheInterstitialCardTakesTheClicksUntilClosed) {
    Window w;
    // Ready after a second of loading; shown in frame 70.
    w.before[70] = [&] { w.game.engine().ads().show_interstitial(); };
    w.click(73, 200, 130);    // Open, under the card
    w.click(76, 930, 158);    // Close
    w.click(80, 200, 130);    // Open, now reachable
    ASSERT_EQ(w.run(kPanels, 84), 0);
    AdService& ads = w.game.engine().ads();
    EXPECT_EQ(ads.interstitials_shown(), 1);
    EXPECT_FALSE(ads.interstitial_showing());
    const double opened = w.game.when("on menu");
    EXPECT_GT(opened, 79.0 / 60.0) << "the click under the card did nothing";
}

// A player at the window, from the first scene to driving the first level with the mouse
// alone: every ad card is closed as it comes, and each button is clicked once it shows.
TEST(Window, APlayerClicksFromTheStartUpScreensToDrivingTheFirstLevel) {
    Window w;
    const double step = 1.0 / 30.0;
    w.opt.fixed_step = step;
    struct Click {
        const char* button;
        const char* ready;  // clicked once this is on screen too (nullptr: the button alone)
    };
    std::vector<Click> plan = {{"UI/profilepnl/savebtn", nullptr}, {"UI/manuepnl/playbtn", nullptr},
                               {"UI/modepanel/mode2btn", nullptr}, {"UI/levelpnl/level1btn", nullptr},
                               {"fastbtn", nullptr},
                               // The player reads the instructions, then starts the engine.
                               {"panalplayerbtn/enginebtn", "instructionpnllvl1"}, {"seatbeltbtn", nullptr}};
    std::size_t next = 0;
    int released_at = -1;  // frame of the button up after a click, where it went down
    Pointer last{2, 2, false};
    double driving_from = -1;
    auto centre = [](const glm::vec4& r, bool down) { return Pointer{r.x + r.z / 2, r.y + r.w / 2, down}; };
    w.opt.pointer = [&](int f) -> std::optional<Pointer> {
        TestGame& g = w.game;
        if (f == released_at) return Pointer{last.x, last.y, false};
        auto press = [&](Pointer p) {
            released_at = f + 1;
            return last = p;
        };
        if (g.engine().ads().interstitial_showing()) return press(Pointer{930, 158, true});  // the card's Close
        if (next < plan.size()) {
            Object* o = g.find(plan[next].button);
            const bool ready = !plan[next].ready || g.on(plan[next].ready);
            if (!o || !o->active_in_hierarchy() || !ready) return Pointer{2, 2, false};
            return press(centre(o->get<Button>().rect, true));
        }
        // Then the accelerator pedal, held, once the driving controls show.
        if (!g.on("playerbtn")) return Pointer{2, 2, false};
        if (driving_from < 0) driving_from = g.now();
        return Pointer{1180, 600, true};
    };
    float speed_after_8s = -1;
    w.before_all = [&](int f) {
        // A click is done when its button goes up; the plan moves on.
        if (f == released_at && next < plan.size() && !w.game.engine().ads().interstitial_showing()) ++next;
        if (driving_from > 0 && speed_after_8s < 0 && w.game.now() >= driving_from + 8) {
            speed_after_8s = w.game.comp<VehicleController>("mode1/bus").speed_kmh;
            // All that is checked has happened: the player closes the window.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    // At most a minute of the game clock.
    const int frames = int(60 / step);
    w.opt.frames = frames;
    w.app = std::make_unique<DesktopApp>(w.game.engine(), w.opt);
    ASSERT_EQ(w.app->run(w.game.engine().loader().first_scene()), 0);
    TestGame& g = w.game;
    EXPECT_EQ(next, plan.size()) << "stuck before " << (next < plan.size() ? plan[next].button : "");
    EXPECT_EQ(Mainmanue::levelno, 0);
    EXPECT_GT(g.count("ad interstitial"), 2) << "the ads came and were closed";
    ASSERT_GT(driving_from, 0) << "the driving controls showed";
    EXPECT_GT(speed_after_8s, 10.0f) << "the pedal drives the bus";
    for (const auto& l : g.trace().lines()) EXPECT_EQ(l.find(" fault "), std::string::npos) << l;
}

// A PCM WAV file of a short silence.
void write_wav(const std::filesystem::path& p) {
    std::ofstream f(p, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t samples = 22050;
    f.write("RIFF", 4), u32(36 + samples * 2), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(44100),
        u32(88200), u16(2), u16(16), f.write("data", 4), u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) u16(0);
}

TEST(Window, SoundsPlayFromFilesAndTonesAndAnUnreadableFileIsSilent) {
    const auto content = std::filesystem::temp_directory_path() / ("velmora-sounds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content / "sounds");
    write_wav(content / "sounds/horn.wav");
    std::ofstream(content / "sounds/broken.wav") << "not a sound";
    TestGame::Config cfg;
    cfg.content_dir = content;
    int playing_at_start = -1, playing_after_off = -1;
    {
        Window w(cfg);
        w.before[1] = [&] { playing_at_start = Mix_Playing(-1); };
        w.before[2] = [&] { w.game.obj("sounds").off(); };
        w.before[3] = [&] { playing_after_off = Mix_Playing(-1); };
        ASSERT_EQ(w.run(R"({"format": "velmora-scene/1", "name": "Sounds", "objects": [
          {"name": "sounds", "children": [
            {"name": "horn", "components": [{"type": "AudioSource", "clip": "horn", "loop": true}]},
            {"name": "tone", "components": [{"type": "AudioSource", "clip": "beep", "loop": true}]},
            {"name": "broken", "components": [{"type": "AudioSource", "clip": "broken"}]}]}],
          "assets": {"clips": {"horn": {"file": "sounds/horn.wav"}, "beep": {"tone": 440, "seconds": 0.5},
                               "broken": {"file": "sounds/broken.wav"}}}})",
                        5),
                  0);
        EXPECT_EQ(w.game.count("play sounds/broken broken"), 1) << "the game goes on as if it played";
    }
    std::filesystem::remove_all(content);
    if (playing_at_start < 0) GTEST_SKIP() << "no audio device";
    EXPECT_EQ(playing_at_start, 2) << "the file and the tone";
    EXPECT_EQ(playing_after_off, 0) << "switching the sources off stops them";
}

}  // namespace
}  // namespace velmora::test
