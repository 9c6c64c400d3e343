#pragma once
#include "game/ads/BannerPanel.h"
#include "engine/content/Registry.h"

namespace velmora {

// Banner requests of a panel: on switch-on ShowTop, ShowBottomLeft; on switch-off HideBottomLeft, ShowTop.
class Rectangleads3 : public BannerPanel {
public:
    static const char* kind_name() { return "Rectangleads3"; }
    static void describe(ClassBuilder<Rectangleads3>&) {}
    Rectangleads3() : BannerPanel({AdCall::ShowTop, AdCall::ShowBottomLeft}, {AdCall::HideBottomLeft, AdCall::ShowTop}) {}
};

}  // namespace velmora
