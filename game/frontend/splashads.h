#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"

namespace velmora::game {

// The start-up ad scene: holds the ad facade while the ad service wakes up, then moves
// on to the title scene "Splash" after 2 seconds.
class splashads : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "splashads"; }
    static void describe(ClassBuilder<splashads>& d);

    void start() override;
    Sequence loadingcall();
};

}  // namespace velmora::game
