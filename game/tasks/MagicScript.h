#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora {
class Collider;
}  // namespace velmora

namespace velmora::game {

// Switches a magic effect on when the bus touches it, every time.
class MagicScript : public Script {
public:
    static const char* kind_name() { return "MagicScript"; }
    static void describe(ClassBuilder<MagicScript>& d);

    Slot magic;

    void trigger_enter(Collider& other) override;
};

}  // namespace velmora::game
