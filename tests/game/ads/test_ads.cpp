// The ad facade and the banner panels: what reaches the ad service, and the debug lines.
#include <gtest/gtest.h>

#include "game/ads/CallAds.h"
#include "support/TestGame.h"
#include "engine/services/AdService.h"

using namespace velmora::game;

using namespace velmora;
using velmora::test::TestGame;

namespace {

std::string panel_scene(const std::string& kind) {
    return R"({"format": "velmora-scene/1", "name": "Ads", "objects": [
      {"name": "CallAds", "components": [{"type": "CallAds"}]},
      {"name": "panel", "active": false, "components": [{"type": ")" + kind + R"("}]}]})";
}

// Ad lines and debug lines from the trace, in order, from time `from` on.
std::vector<std::string> ad_lines(TestGame& g) {
    std::vector<std::string> out;
    for (auto& l : g.trace().lines()) {
        auto ev = l.substr(l.find(' ') + 1);
        if (ev.rfind("ad ", 0) == 0 || ev.rfind("log ", 0) == 0) out.push_back(ev);
    }
    return out;
}

struct PanelCase {
    const char* kind;
    std::vector<std::string> on_enable, on_disable;
    bool banner_after;  // bottom-left banner visible after on then off (starting hidden)
};

TEST(BannerPanels, EachClassRequestsItsBannersOnShowAndHide) {
    const std::string show = "ad show-banner 1", hide = "ad hide-banner 1", ok = "log ok", hid = "log hid";
    const std::vector<PanelCase> cases = {
        {"Rectangleads", {ok, show}, {hide, ok}, false},   {"Rectangleads1", {ok, show}, {hide}, false},
        {"Rectangleads2", {hide, hid}, {ok, show}, true},  {"Rectangleads3", {ok, show}, {hide, ok}, false},
        {"Rectangleads4", {hide, ok}, {show}, true},       {"Rectangleads5", {hide, ok}, {}, false},
        {"Rectangleads6", {ok, show}, {}, true},           {"Rectangleads7", {}, {hide}, false},
        {"Rectangleads8", {hide, hid}, {ok}, false},
    };
    for (const auto& c : cases) {
        CallAds::instance.set(nullptr);
        TestGame g;
        g.load_text(panel_scene(c.kind));
        ASSERT_TRUE(ad_lines(g).empty()) << c.kind;
        g.obj("panel").on();
        EXPECT_EQ(ad_lines(g), c.on_enable) << c.kind << " on";
        g.trace().clear();
        g.obj("panel").off();
        EXPECT_EQ(ad_lines(g), c.on_disable) << c.kind << " off";
        EXPECT_EQ(g.engine().ads().banner_visible(1), c.banner_after) << c.kind;
        EXPECT_FALSE(g.engine().ads().banner_visible(0)) << c.kind;
    }
}

TEST(CallAdsFacade, OperationsReachTheServiceOrOnlyTheDebugLog) {
    CallAds::instance.set(nullptr);
    TestGame g;
    g.load_text(panel_scene("Rectangleads"));
    AdFacade& ads = CallAds::instance.get();
    ads.showBottomLeftBanner();
    ads.showBottomLeftBanner();
    EXPECT_TRUE(g.engine().ads().banner_visible(1));
    ads.hideBottomLeftBanner();
    ads.hideBottomLeftBanner();  // harmless when hidden
    EXPECT_FALSE(g.engine().ads().banner_visible(1));
    g.trace().clear();
    ads.showTopBanner();
    ads.hideTopBanner();
    EXPECT_EQ(ad_lines(g), (std::vector<std::string>{"log ok", "log hid"}));
    EXPECT_FALSE(g.engine().ads().banner_visible(0));
    ads.Extra();
    EXPECT_TRUE(g.engine().ads().banner_visible(0));
    // No interstitial is ready right after start: nothing shows, the call returns.
    ads.showIntersitial();
    EXPECT_EQ(g.engine().ads().interstitials_shown(), 0);
    g.run_until(1.5);
    ads.showIntersitialAppLovin();
    ads.showIntersitialLowEnd();  // used up by the one before
    EXPECT_EQ(g.engine().ads().interstitials_shown(), 1);
    EXPECT_EQ(g.count("ad interstitial"), 3);
}

TEST(CallAdsFacade, TheFirstFacadeStaysAndSurvivesSceneLoads) {
    CallAds::instance.set(nullptr);
    TestGame g;
    g.load_text(panel_scene("Rectangleads1"));
    AdFacade* first = &CallAds::instance.get();
    g.load_text(R"({"format": "velmora-scene/1", "name": "Other", "objects": [
      {"name": "CallAds2", "components": [{"type": "CallAds"}]}]})");
    EXPECT_EQ(&CallAds::instance.get(), first);
    EXPECT_NE(g.find("CallAds"), nullptr);   // kept, rooted at its own name
    EXPECT_NE(g.find("CallAds2"), nullptr);  // a second facade is never destroyed
}

}  // namespace
