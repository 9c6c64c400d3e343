#pragma once
#include "game/ads/BannerPanel.h"
#include "engine/content/Registry.h"

namespace velmora {

// Banner requests of a panel: on switch-on nothing; on switch-off HideBottomLeft.
class Rectangleads7 : public BannerPanel {
public:
    static const char* kind_name() { return "Rectangleads7"; }
    static void describe(ClassBuilder<Rectangleads7>&) {}
    Rectangleads7() : BannerPanel({}, {AdCall::HideBottomLeft}) {}
};

}  // namespace velmora
