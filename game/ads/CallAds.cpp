/*
 * Passes the game's banner and interstitial requests to the engine's ad service. awake() puts the
 * facade in the shared instance, through which the banner panels reach it. The top banner pair
 * only logs, so a panel's ShowTop or HideTop changes no banner.
 */
#include "game/ads/CallAds.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/AdService.h"

namespace velmora::game {

void CallAds::describe(ClassBuilder<CallAds>& d) {
    d.op("showTopBanner", &CallAds::showTopBanner)
        .op("hideTopBanner", &CallAds::hideTopBanner)
        .op("Extra", &CallAds::Extra)
        .op("showBottomLeftBanner", &CallAds::showBottomLeftBanner)
        .op("hideBottomLeftBanner", &CallAds::hideBottomLeftBanner)
        .op("showIntersitial", &CallAds::showIntersitial)
        .op("showIntersitialLowEnd", &CallAds::showIntersitialLowEnd)
        .op("showIntersitialAppLovin", &CallAds::showIntersitialAppLovin);
}

void CallAds::awake() {
    // A second facade never replaces the live one, and is never destroyed by it.
    AdFacade* live = instance.get_or_null();
    if (!live || live == this) instance.set(this);
    // A second facade runs this line too, so it also outlives scene loads while instance keeps
    // pointing at the first.
    object().dont_destroy_on_load();
}

void CallAds::showTopBanner() { Engine::get().debug_log("ok"); }
void CallAds::hideTopBanner() { Engine::get().debug_log("hid"); }
void CallAds::Extra() { Engine::get().ads().show_banner(0); }
void CallAds::showBottomLeftBanner() { Engine::get().ads().show_banner(1); }
void CallAds::hideBottomLeftBanner() { Engine::get().ads().hide_banner(1); }
void CallAds::showIntersitial() { Engine::get().ads().show_interstitial(); }
void CallAds::showIntersitialLowEnd() { Engine::get().ads().show_interstitial(); }
// Goes through the virtual showIntersitial(), so a change there reaches this call too;
// showIntersitialLowEnd() asks the service directly and would not follow.
void CallAds::showIntersitialAppLovin() { showIntersitial(); }

}  // namespace velmora::game
