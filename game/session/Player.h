#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora::game {

// On each first-mode bus: the path on which passengers walk into it. No behaviour; the
// boarding passengers (Petrol, game/tasks/) read it.
class Player : public Script {
public:
    static const char* kind_name() { return "Player"; }
    static void describe(ClassBuilder<Player>& d);
    SlotArray loadWayPoints;
};

}  // namespace velmora::game
