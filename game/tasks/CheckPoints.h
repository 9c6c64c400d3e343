#pragma once
#include <string>

#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora {

class Collider;

// A checkpoint marker: when the bus touches it, it bursts (coins or stars) and, after
// the burst has played, removes itself.
class CheckPoints : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "CheckPoints"; }
    static void describe(ClassBuilder<CheckPoints>& d);

    Slot checkPoint, effect;

    void trigger_enter(Collider& other) override;
    Sequence touched(std::string tag);
};

}  // namespace velmora
