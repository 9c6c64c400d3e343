#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora {

// The one way from the game to the advertising service. It sits in the first scene,
// survives every later scene load and is reached through `instance`.
class CallAds : public Script {
public:
    static const char* kind_name() { return "CallAds"; }
    static void describe(ClassBuilder<CallAds>& d);

    static Ref<CallAds> instance;

    void awake() override;

    void showTopBanner();          // only writes "ok" to the debug log
    void hideTopBanner();          // only writes "hid"
    void Extra();                  // banner slot 0
    void showBottomLeftBanner();   // banner slot 1
    void hideBottomLeftBanner();
    void showIntersitial();
    void showIntersitialLowEnd();
    void showIntersitialAppLovin();
};

}  // namespace velmora
