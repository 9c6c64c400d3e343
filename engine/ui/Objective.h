#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/content/Registry.h"

namespace velmora {

// A place the player is sent to: a bus stop, a finish. The HUD names the first one the
// bus still has to reach (see HudState) and how far it is. It counts as reached once
// the trigger zone on its object has switched its collider off.
class Objective : public Component {
public:
    static const char* kind_name() { return "Objective"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<Objective>& d);

    std::string text;       // "Drive to the bus stop"
    std::string near_text;  // shown instead within `near` metres ("Pick up the passengers")
    float near = 40;
    int order = 0;          // lower first; the nearest of equal order
    // Passengers who board here (positive) or, when negative, all get off here.
    int passengers = 0;
};

}  // namespace velmora
