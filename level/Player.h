#pragma once
#include "platform/Registry.h"
#include "platform/Script.h"
#include "platform/Slot.h"

namespace velmora {

// On each first-mode bus: the path on which passengers walk into it. No behaviour.
class Player : public Script {
public:
    static const char* kind_name() { return "Player"; }
    static void describe(ClassBuilder<Player>& d);
    SlotArray loadWayPoints;
};

}  // namespace velmora
