#pragma once
#include "game/ads/BannerPanel.h"
#include "engine/content/Registry.h"

namespace velmora {

// Banner requests of a panel: on switch-on HideBottomLeft, HideTop; on switch-off ShowTop.
class Rectangleads8 : public BannerPanel {
public:
    static const char* kind_name() { return "Rectangleads8"; }
    static void describe(ClassBuilder<Rectangleads8>&) {}
    Rectangleads8() : BannerPanel({AdCall::HideBottomLeft, AdCall::HideTop}, {AdCall::ShowTop}) {}
};

}  // namespace velmora
