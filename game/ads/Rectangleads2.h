#pragma once
#include "game/ads/BannerPanel.h"
#include "engine/content/Registry.h"

namespace velmora {

// Banner requests of a panel: on switch-on HideBottomLeft, HideTop; on switch-off ShowTop, ShowBottomLeft.
class Rectangleads2 : public BannerPanel {
public:
    static const char* kind_name() { return "Rectangleads2"; }
    static void describe(ClassBuilder<Rectangleads2>&) {}
    Rectangleads2() : BannerPanel({AdCall::HideBottomLeft, AdCall::HideTop}, {AdCall::ShowTop, AdCall::ShowBottomLeft}) {}
};

}  // namespace velmora
