/*
 * Resets the engine's time scale to 1 on start, then waits for a "Player" to enter the trigger,
 * which plays coinsound and destroys the object with no delay between.
 */
#include "tasks/checkpoints.h"

#include "platform/AudioSource.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/FieldTraits.h"
#include "platform/Object.h"

namespace velmora {

void checkpoints::describe(ClassBuilder<checkpoints>& d) { d.field("coinsound", &checkpoints::coinsound); }

void checkpoints::start() { Engine::get().set_time_scale(1); }

void checkpoints::trigger_enter(Collider& other) {
    if (other.object().tag() != "Player") return;
    coinsound->play();
    object().destroy();
}

}  // namespace velmora
