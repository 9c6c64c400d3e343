#pragma once
#include "game/ads/BannerPanel.h"
#include "engine/content/Registry.h"

namespace velmora {

// Banner requests of a panel: on switch-on ShowTop, ShowBottomLeft; on switch-off nothing.
class Rectangleads6 : public BannerPanel {
public:
    static const char* kind_name() { return "Rectangleads6"; }
    static void describe(ClassBuilder<Rectangleads6>&) {}
    Rectangleads6() : BannerPanel({AdCall::ShowTop, AdCall::ShowBottomLeft}, {}) {}
};

}  // namespace velmora
