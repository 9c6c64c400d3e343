#pragma once
#include <string>

#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora {

class Collider;

// A checkpoint that hides the first part of its marker at once, and the whole marker
// together with the burst 3 s later.
class Cp2 : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "Cp2"; }
    static void describe(ClassBuilder<Cp2>& d);

    Slot coinsStars, checkPoints;

    void trigger_enter(Collider& other) override;
    Sequence touched(std::string tag);
};

}  // namespace velmora
