#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora {
class Collider;
class AudioSource;
}  // namespace velmora

namespace velmora::game {

// A coin on the road: the bus picks it up with a coin sound. Its scene start also puts
// the game clock back to normal speed.
class checkpoints : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "checkpoints"; }
    static void describe(ClassBuilder<checkpoints>& d);

    Ref<AudioSource> coinsound;

    void start() override;
    void trigger_enter(Collider& other) override;
};

}  // namespace velmora::game
