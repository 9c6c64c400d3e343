#pragma once
#include "engine/content/Registry.h"
#include "game/session/Session.h"

namespace velmora::game {

// The one way from the game to the advertising service. It sits in the first scene,
// survives every later scene load and is reached through `instance` (declared with the
// facade's interface in game/session/Session.h).
class CallAds : public AdFacade, public session::CallAds {
public:
    static const char* kind_name() { return "CallAds"; }
    static void describe(ClassBuilder<CallAds>& d);

    void awake() override;

    void showTopBanner() override;  // only writes "ok" to the debug log
    void hideTopBanner() override;  // only writes "hid"
    void Extra() override;  // banner slot 0
    void showBottomLeftBanner() override;  // banner slot 1
    void hideBottomLeftBanner() override;
    void showIntersitial() override;
    void showIntersitialLowEnd() override;
    void showIntersitialAppLovin() override;
};

}  // namespace velmora::game
