#pragma once
#include <string>

#include "platform/Registry.h"
#include "platform/Script.h"
#include "platform/Slot.h"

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
