#pragma once
#include <string>

#include "platform/Registry.h"
#include "platform/Script.h"
#include "platform/Slot.h"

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
