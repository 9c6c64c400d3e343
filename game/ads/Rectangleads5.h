#pragma once
#include "game/ads/BannerPanel.h"
#include "engine/content/Registry.h"

namespace velmora {

// Banner requests of a panel: on switch-on HideBottomLeft, ShowTop; on switch-off nothing.
class Rectangleads5 : public BannerPanel {
public:
    static const char* kind_name() { return "Rectangleads5"; }
    static void describe(ClassBuilder<Rectangleads5>&) {}
    Rectangleads5() : BannerPanel({AdCall::HideBottomLeft, AdCall::ShowTop}, {}) {}
};

}  // namespace velmora
