// Every screen of the shipped game lays out on a 16:9 and a 19.5:9 phone and a 4:3
// tablet: no two buttons the player can reach at the same time overlap, and none lies
// under an ad banner (where its clicks would go to the banner). Every button, field,
// slider and driving control is big enough for a fingertip on a small phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/LiveObjects.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/systems/HudState.h"
#include "engine/systems/VehicleController.h"
#include "engine/systems/VehicleControls.h"
#include "game/frontend/Mainmanue.h"
#include "game/level/Gamemanager.h"
#include "platform/desktop/AdPlaceholders.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/DrivingControls.h"
#include "platform/desktop/DrivingHud.h"
#include "platform/desktop/UiCanvas.h"
#include "support/TestGame.h"

using namespace velmora;
using namespace velmora::game;
using velmora::test::TestGame;

namespace {

struct Size {
    const char* name;
    int w, h;
};
constexpr Size kSizes[] = {{"16:9 phone", 1280, 720}, {"19.5:9 phone", 1560, 720}, {"4:3 tablet", 1024, 768}};

struct Placed {
    std::string what;
    glm::vec4 r;  // left, top, right, bottom in the window
};

bool overlap(const glm::vec4& a, const glm::vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

// The buttons a player can press now, in window coordinates: shown, and not under an
// image drawn after them that takes the clicks. With the driving controls shown (the
// active bus takes input), its pedals, horn and steering too.
std::vector<Placed> reachable(TestGame& g, const UiCanvas& canvas) {
    struct Item {
        const Button* b;
        const Image* i;
    };
    std::vector<Item> items;
    for_each_live_object(g.engine(), [&](Object& o) {
        for (auto& c : o.components()) {
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->shown()) items.push_back({b, nullptr});
            if (auto* i = dynamic_cast<Image*>(c.get()); i && i->live() && i->raycastTarget) items.push_back({nullptr, i});
        }
    });
    std::vector<Placed> out;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (!items[k].b) continue;
        const glm::vec4 r = canvas.rect_to_window(items[k].b->rect);
        const glm::vec4 centre{(r.x + r.z) / 2, (r.y + r.w) / 2, (r.x + r.z) / 2 + 1, (r.y + r.w) / 2 + 1};
        bool covered = false;
        for (std::size_t j = k + 1; j < items.size(); ++j)
            if (items[j].i && overlap(canvas.rect_to_window(items[j].i->rect), centre)) covered = true;
        if (!covered) out.push_back({items[k].b->object().path(), r});
    }
    VehicleControls& vc = g.engine().vehicles();
    if (vc.active() && vc.active()->takes_input())
        for (const glm::vec4& c : DrivingControls::canvas_rects(vc.shows_buttons()))
            out.push_back({"driving control", canvas.rect_to_window(c)});
    return out;
}

void expect_clear(TestGame& g, const std::string& screen) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(screen + " on a " + s.name);
        const UiCanvas canvas = UiCanvas::fit(float(s.w), float(s.h));
        const std::vector<Placed> shown = reachable(g, canvas);
        EXPECT_FALSE(shown.empty());
        const auto& top = AdPlaceholders::kTopBanner;
        const auto& bottom = AdPlaceholders::kBottomLeftBanner;
        const glm::vec4 banners[] = {canvas.rect_to_window({top[0], top[1], top[2], top[3]}),
                                     canvas.rect_to_window({bottom[0], bottom[1], bottom[2], bottom[3]})};
        for (std::size_t a = 0; a < shown.size(); ++a) {
            const glm::vec4& r = shown[a].r;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.z <= float(s.w) + 0.5f && r.w <= float(s.h) + 0.5f)
                << shown[a].what << " is off the screen";
            for (const glm::vec4& banner : banners) EXPECT_FALSE(overlap(r, banner)) << shown[a].what << " under a banner";
            for (std::size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(overlap(r, shown[b].r)) << shown[a].what << " overlaps " << shown[b].what;
        }
        // The driving HUD's boxes (level, objective, passengers, speed) are read, not
        // touched: whole on the screen, clear of the banners and of every button.
        for (const glm::vec4& box : DrivingHud::canvas_rects(HudState::read(g.engine()))) {
            const glm::vec4 r = canvas.rect_to_window(box);
            const std::string what = "the HUD's box at " + std::to_string(int(box.x)) + "," + std::to_string(int(box.y));
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.z <= float(s.w) + 0.5f && r.w <= float(s.h) + 0.5f) << what << " is off the screen";
            for (const glm::vec4& banner : banners) EXPECT_FALSE(overlap(r, banner)) << what << " under a banner";
            for (const Placed& p : shown) EXPECT_FALSE(overlap(r, p.r)) << what << " under " << p.what;
        }
    }
}

// A 5-inch 16:9 phone held sideways shows the canvas whole at 1280 x 720 pixels: every
// control the player can touch there is at least 9 mm each way.
void expect_finger_sized(TestGame& g, const std::string& screen) {
    const float pixels_per_mm = std::hypot(1280.0f, 720.0f) / (5 * 25.4f);
    const UiCanvas canvas = UiCanvas::fit(1280, 720);
    int seen = 0;
    auto check = [&](const std::string& what, const glm::vec4& rect) {
        const glm::vec4 r = canvas.rect_to_window(rect);
        const float mm = std::min(r.z - r.x, r.w - r.y) / pixels_per_mm;
        EXPECT_GE(mm, 9.0f) << screen << ": " << what << " is " << mm << " mm";
        ++seen;
    };
    for_each_live_object(g.engine(), [&](Object& o) {
        for (auto& c : o.components()) {
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->shown()) check(b->object().path(), b->rect);
            if (auto* s = dynamic_cast<Slider*>(c.get()); s && s->live()) check(s->object().path(), s->rect);
            if (auto* f = dynamic_cast<InputField*>(c.get()); f && f->live()) check(f->object().path(), f->rect);
        }
    });
    // The window's own driving controls while the player drives: pedals, horn,
    // indicators and the steering of either scheme.
    VehicleControls& vc = g.engine().vehicles();
    if (vc.active() && vc.active()->takes_input())
        for (bool buttons : {false, true})
            for (const glm::vec4& r : DrivingControls::canvas_rects(buttons)) check("driving control", r);
    EXPECT_GT(seen, 0) << screen;
}

void only(TestGame& g, const std::vector<std::string>& on, const std::vector<std::string>& off) {
    for (const auto& p : off) g.obj(p).off();
    for (const auto& p : on) g.obj(p).on();
}

}  // namespace

// The menu scenes are loaded here without the start-up scenes and their ad facade: each
// call the menu makes to it is one fault line, and the panels are measured without banners.
static int facade_faults(const TestGame& g) { return g.errors_with("fault CallAds instance: "); }

TEST(Layout, EveryMenuPanelFitsEveryScreen) {
    TestGame g;
    g.load_scene("Mainmanue");
    g.run_for(0.1);
    const std::vector<std::string> panels = {"UI/profilepnl", "UI/manuepnl", "UI/setingpnl", "UI/modepanel",
                                             "UI/levelpnl"};
    for (const auto& p : panels) {
        only(g, {p}, panels);
        expect_clear(g, p);
        expect_finger_sized(g, p);
    }
    only(g, {"UI/manuepnl", "UI/manuepnl/exitpnl"}, panels);
    expect_clear(g, "the exit question");
    expect_finger_sized(g, "the exit question");
    // The window draws them too, at each size.
    for (const Size& s : kSizes) {
        DesktopApp::Options opt;
        opt.width = s.w;
        opt.height = s.h;
        opt.frames = 2;
        opt.fixed_step = 1.0 / 60.0;
        DesktopApp app(g.engine(), opt);
        EXPECT_EQ(app.run(), 0) << s.name;
    }
    EXPECT_EQ(facade_faults(g), int(g.errors().size())) << "no fault but the facade's";
}

TEST(Layout, TheRouteMapFitsEveryScreen) {
    TestGame g;
    g.load_scene("levelsceen");
    g.run_for(0.1);
    expect_clear(g, "route map");
    EXPECT_EQ(facade_faults(g), int(g.errors().size())) << "no fault but the facade's";
    expect_finger_sized(g, "route map");
}

TEST(Layout, ThePrivacyNoticeFitsEveryScreen) {
    TestGame g;
    g.load_scene("Splash");
    g.run_for(0.1);
    g.obj("UI/velmora").off();
    g.obj("UI/privcy").on();
    expect_clear(g, "privacy notice");
    expect_finger_sized(g, "privacy notice");
}

TEST(Layout, TheDrivingViewFitsEveryScreen) {
    for (int level : {0, 6}) {
        TestGame g;
        Mainmanue::levelno = level;
        g.load_scene("Gameplay");
        const double panel = level == 0 ? 78.5 : 3;
        g.run_until(panel + 0.5);
        const auto both = [&](const std::string& screen) {
            expect_clear(g, screen);
            expect_finger_sized(g, screen);
        };
        both("instruction panel");
        g.do_("press panalplayerbtn/enginebtn");
        g.run_for(2);
        both("the seat belt");
        g.do_("press seatbeltbtn");
        g.run_for(level == 0 ? 8 : 1);
        both("driving");
        g.do_("press playerbtn/drawerbtn");
        g.run_for(0.1);
        both("driving with the drawer open");
        g.engine().vehicles().select_scheme(0);
        both("driving with the touch buttons");
    }
}

// The panels over the driving view: paused, failed, won, and the closing screen of a
// line over the last level's win panel.
TEST(Layout, TheDrivingPanelsFitEveryScreen) {
    TestGame g;
    Mainmanue::levelno = 6;
    g.load_scene("Gameplay");
    g.run_until(3.5);
    g.do_("press panalplayerbtn/enginebtn");
    g.run_for(2);
    g.do_("press seatbeltbtn");
    g.run_for(1);
    g.do_("press panalplayerbtn/pausebtn");
    g.run_for(6.5);  // an ad break first
    ASSERT_TRUE(g.on("pausepanal"));
    expect_clear(g, "pause panel");
    expect_finger_sized(g, "pause panel");
    g.do_("press pausepanal/resumebtn");
    g.run_for(0.1);
    const std::vector<std::string> panels = {"failpanal", "completepnal2"};
    for (const auto& p : panels) {
        only(g, {p}, panels);
        expect_clear(g, p);
        expect_finger_sized(g, p);
    }
    g.obj("completepnal2/closing").on();
    expect_finger_sized(g, "the closing screen");
}

TEST(Layout, TheStartSceneFitsEveryScreen) {
    TestGame g;
    g.load_scene("Start");
    g.run_for(0.1);
    expect_clear(g, "start");
    expect_finger_sized(g, "start");
    g.do_("press UI/offerbtn");
    g.run_for(0.1);
    expect_clear(g, "the offer");
    expect_finger_sized(g, "the offer");
}
