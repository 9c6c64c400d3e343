#pragma once
#include <string>

#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora {

class Collider;

// A checkpoint that hides its marker at once and shows a burst for 3 s.
class Cp : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "Cp"; }
    static void describe(ClassBuilder<Cp>& d);

    Slot coinsStars, checkPoints;

    void trigger_enter(Collider& other) override;
    Sequence touched(std::string tag);
};

}  // namespace velmora
