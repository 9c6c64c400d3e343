#pragma once
#include "game/ads/BannerPanel.h"
#include "engine/content/Registry.h"

namespace velmora {

// Banner requests of a panel: on switch-on ShowTop, ShowBottomLeft; on switch-off HideBottomLeft, ShowTop.
class Rectangleads : public BannerPanel {
public:
    static const char* kind_name() { return "Rectangleads"; }
    static void describe(ClassBuilder<Rectangleads>&) {}
    Rectangleads() : BannerPanel({AdCall::ShowTop, AdCall::ShowBottomLeft}, {AdCall::HideBottomLeft, AdCall::ShowTop}) {}
};

}  // namespace velmora
