#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora {
class Collider;
}  // namespace velmora

namespace velmora::game {

// Closes a panel when something tagged "enter" touches it; the keys X, Z and C remove it.
class csDestroyEffect : public Script {
public:
    static const char* kind_name() { return "csDestroyEffect"; }
    static void describe(ClassBuilder<csDestroyEffect>& d);

    Slot compltPanel;

    void update() override;
    void trigger_enter(Collider& other) override;
};

}  // namespace velmora::game
