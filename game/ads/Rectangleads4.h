#pragma once
#include "game/ads/BannerPanel.h"
#include "engine/content/Registry.h"

namespace velmora {

// Banner requests of a panel: on switch-on HideBottomLeft, ShowTop; on switch-off ShowBottomLeft.
class Rectangleads4 : public BannerPanel {
public:
    static const char* kind_name() { return "Rectangleads4"; }
    static void describe(ClassBuilder<Rectangleads4>&) {}
    Rectangleads4() : BannerPanel({AdCall::HideBottomLeft, AdCall::ShowTop}, {AdCall::ShowBottomLeft}) {}
};

}  // namespace velmora
