#pragma once
#include "game/ads/BannerPanel.h"
#include "engine/content/Registry.h"

namespace velmora {

// Banner requests of a panel: on switch-on ShowTop, ShowBottomLeft; on switch-off HideBottomLeft.
class Rectangleads1 : public BannerPanel {
public:
    static const char* kind_name() { return "Rectangleads1"; }
    static void describe(ClassBuilder<Rectangleads1>&) {}
    Rectangleads1() : BannerPanel({AdCall::ShowTop, AdCall::ShowBottomLeft}, {AdCall::HideBottomLeft}) {}
};

}  // namespace velmora
