/*
 * Plays the coin sound and removes the coin when an object tagged "Player" touches it.
 */
#include "game/tasks/CoinPickup.h"

#include "engine/components/AudioSource.h"
#include "engine/components/Collider.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/Object.h"

namespace velmora::game {

void checkpoints::describe(ClassBuilder<checkpoints>& d) { d.field("coinsound", &checkpoints::coinsound); }

// The time scale belongs to the engine, so one coin's start affects the whole game; further coins
// just set the same 1 again.
void checkpoints::start() { Engine::get().set_time_scale(1); }

void checkpoints::trigger_enter(Collider& other) {
    if (other.object().tag() != "Player") return;
    coinsound->play();
    object().destroy();
}

}  // namespace velmora::game
