// Every camera a shipped level's intro, cutscenes, stops, ending and fail sequence switch
// on shows its set: the level is played in the window by the autopilot, and each time the
// view passes to a camera other than the chase camera the 3D view of that moment (a second
// after the switch) is drawn once as it is and once with nothing but the sky and the
// ground; the two must differ on a good part of the picture.
//
// With VELMORA_GALLERY=DIR the same tour writes a capture of each such moment, and one
// every few seconds while the view stays away from the chase camera, into DIR (see
// scripts/gallery.sh).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <iomanip>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/components/Camera.h"
#include "engine/components/MeshRenderer.h"
#include "engine/core/Engine.h"
#include "engine/scene/LiveObjects.h"
#include "engine/scene/Object.h"
#include "engine/services/AdService.h"
#include "engine/services/Device.h"
#include "engine/systems/ActiveCamera.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/TextureCache.h"
#include "support/Autopilot.h"
#include "support/LevelStatics.h"
#include "support/TestGame.h"
#include "game/ads/CallAds.h"
#include "game/frontend/Mainmanue.h"
#include "game/level/Gamemanager.h"

using namespace velmora::game;

namespace velmora::test {
namespace {

constexpr double kStep = 1.0 / 20.0;  // a frame of the tour
constexpr double kSettle = 1.0;       // seconds after a switch the view is judged
constexpr double kEvery = 4.0;        // gallery captures while a story camera stays on

std::vector<std::uint8_t> read_view(int w, int h) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

struct Moment {
    double time;
    std::string camera;
    float set = 0;  // share of the view that is not sky or ground
};

std::string path_of(const Object& o) {
    std::string p = o.name();
    for (const Object* q = o.parent(); q; q = q->parent()) p = q->name() + "/" + p;
    return p;
}

// Plays a level in the window with the autopilot (or with the throttle held, to see the
// fail sequence) and judges every story view.
struct Tour {
    explicit Tour(int level_, Autopilot::Style style_ = Autopilot::Style::Careful) : level(level_), style(style_) {}
    int level;
    Autopilot::Style style;
    std::vector<Moment> moments;
    std::string gallery;
    // Gallery only: also a capture every `drive_every` seconds while the chase camera is
    // on, every other one from the bus camera; `sky` ("night", "rain" or "snow") turns the
    // level to it once the intro is over, as the drawer's buttons do.
    double drive_every = 0;
    std::string sky;
    int captures = 0;
    double won = -1;

    void run(double seconds) {
        TestGame game;
        reset_level_statics(level);
        DesktopApp::Options opt;
        opt.quality = 0;  // the small devices' world is enough to tell the views apart, and quick
        if (const char* q = std::getenv("VELMORA_GALLERY_QUALITY"); q && !gallery.empty()) opt.quality = std::atoi(q);
        opt.fixed_step = kStep;
        opt.frames = int(seconds / kStep);
        std::unique_ptr<Autopilot> pilot;
        TextureCache textures(VELMORA_SOURCE_DIR "/content");
        SceneRenderer bare(textures);
        const Camera* last = nullptr;
        const Camera* chase = nullptr;
        double switched = -1, next_capture = -1, next_drive = -1;
        const char* every_env = gallery.empty() ? nullptr : std::getenv("VELMORA_GALLERY_EVERY");
        const double every = every_env && std::atof(every_env) > 0 ? std::atof(every_env) : kEvery;
        bool judge = false, capture = false, extra = false;
        int drives = 0;
        Object* cab = nullptr;
        double ended = -1;
        // Only the frames judged or captured are drawn: the tour is a long drive.
        opt.skip_draw = [&](int) { return !capture; };
        opt.before_frame = [&](int) {
            if (!pilot) {
                pilot = std::make_unique<Autopilot>(game, level, style);
                chase = game.find("drivecam/child0/child0") ? &game.comp<Camera>("drivecam/child0/child0") : nullptr;
            }
            pilot->act(0.0);
            const double now = game.now();
            if (!sky.empty() && now >= Autopilot::intro_length(level)) {
                game.do_("call GameManager Gamemanager." + sky);
                sky.clear();
                // The sky's button brings an interstitial first; the player closes it.
                game.engine().ads().close_interstitial();
            }
            Camera* cam = active_camera(game.engine());
            if (cam != last) {
                last = cam;
                switched = now;
                next_capture = now + kSettle;
                judge = cam && cam != chase;
            }
            capture = judge && now >= next_capture - 1e-9;
            extra = false;
            if (!capture && !gallery.empty() && drive_every > 0 && cam && cam == chase) {
                if (next_drive < 0) next_drive = now + drive_every;
                if (now >= next_drive) {
                    next_drive = now + drive_every;
                    capture = extra = true;
                    if (drives++ % 2 == 1) {
                        cab = &game.obj(Autopilot::bus_path(level) + "/child2/child5");
                        cab->on();
                    }
                }
            }
            if (ended < 0 && (game.when("on completepnal2") >= 0 || game.when("on failpanal") >= 0)) ended = now;
            if (ended >= 0 && now > ended + 2) game.engine().device().quit();
        };
        opt.after_scene = [&](int, int w, int h) {
            if (!capture || extra) return;
            std::vector<std::uint8_t> view = read_view(w, h);
            // The same moment with only the ground drawn under the sky.
            std::vector<MeshRenderer*> hidden;
            for_each_live_object(game.engine(), [&](Object& o) {
                if (o.name() == "Ground") return;
                for (auto& c : o.components())
                    if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->live()) hidden.push_back(r);
            });
            std::vector<glm::vec3> sizes;
            for (MeshRenderer* r : hidden) {
                sizes.push_back(r->size);
                r->size = glm::vec3(0.0f);
            }
            bare.draw(game.engine(), w, h);
            std::vector<std::uint8_t> empty = read_view(w, h);
            for (std::size_t i = 0; i < hidden.size(); ++i) hidden[i]->size = sizes[i];
            std::size_t differ = 0;
            for (std::size_t i = 0; i + 2 < view.size(); i += 3) {
                int d = std::abs(view[i] - empty[i]) + std::abs(view[i + 1] - empty[i + 1]) +
                        std::abs(view[i + 2] - empty[i + 2]);
                if (d > 24) ++differ;
            }
            Moment m{game.now(), last ? path_of(last->object()) : "none", float(differ) / float(view.size() / 3)};
            if (std::getenv("VELMORA_STORY_DEBUG"))
                std::cerr << "judged " << m.camera << " at " << m.time << ": " << m.set << " drawn " << bare.meshes_drawn()
                          << " hidden " << hidden.size() << "\n";
            if (next_capture - switched < kSettle + 1e-6) moments.push_back(m);
            // The scene is drawn again, as it was, for the capture of the whole frame.
            bare.draw(game.engine(), w, h);
        };
        opt.after_frame = [&](int, int w, int h) {
            if (!capture) return;
            capture = false;
            if (cab) cab->off(), cab = nullptr;
            if (!extra) next_capture += every;
            if (gallery.empty()) return;
            std::ostringstream name;
            name << gallery << "/level" << (level < 10 ? "0" : "") << level << "_" << (style == Autopilot::Style::Careful ? "" : "fail_")
                 << (extra ? (drives % 2 == 0 ? "cab_" : "drive_") : "")
                 << std::setfill('0') << std::setw(3) << captures++ << "_t" << std::setw(5) << int(game.now() * 10) << ".png";
            std::string error;
            save_screenshot(name.str(), w, h, error);
        };
        DesktopApp app(game.engine(), opt);
        game.load_scene("Gameplay");
        ASSERT_EQ(app.run(), 0);
        won = game.when("on victorypanal");
    }
};

std::string gallery_dir() {
    const char* g = std::getenv("VELMORA_GALLERY");
    if (!g || !*g) return {};
    std::filesystem::create_directories(g);
    return g;
}

class StoryViews : public ::testing::TestWithParam<int> {};

TEST_P(StoryViews, EveryCameraTheLevelSwitchesOnShowsItsSet) {
    Tour tour(GetParam());
    tour.gallery = gallery_dir();
    if (const char* every = std::getenv("VELMORA_GALLERY_DRIVE")) tour.drive_every = std::atof(every);
    if (std::getenv("VELMORA_GALLERY_NIGHT")) tour.sky = "night";
    if (const char* sky = std::getenv("VELMORA_GALLERY_SKY")) tour.sky = sky;
    tour.run(Autopilot::intro_length(tour.level) + 260);
    ASSERT_FALSE(tour.moments.empty());
    for (const Moment& m : tour.moments) {
        SCOPED_TRACE(m.camera + " at " + std::to_string(m.time) + " s");
        EXPECT_GT(m.set, 0.08f) << "the view is sky and ground (" << m.set * 100 << "% else)";
    }
    EXPECT_GE(tour.won, 0) << "the autopilot won the level in the window too";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, StoryViews, ::testing::Range(0, 12),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

// Behind the fail panel: the crash seen from the bus, in each mode.
TEST(StoryViews, TheFailPanelHasTheCrashBehindIt) {
    for (int level : {2, 6}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Tour tour(level, Autopilot::Style::ThrottleOnly);
        tour.gallery = gallery_dir();
        tour.run(Autopilot::intro_length(level) + 60);
        ASSERT_FALSE(tour.moments.empty());
        const Moment& last = tour.moments.back();
        EXPECT_NE(last.camera.find("wreckcam"), std::string::npos) << last.camera;
        EXPECT_GT(last.set, 0.08f);
    }
}

}  // namespace
}  // namespace velmora::test
