/*
 * Two independent reactions share this script: a key polled in update destroys the script's own
 * object, while a trigger contact only switches compltPanel off and leaves the object in place.
 */
#include "game/tasks/csDestroyEffect.h"

#include "engine/components/Collider.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/Object.h"
#include "engine/services/Input.h"

namespace velmora::game {

void csDestroyEffect::describe(ClassBuilder<csDestroyEffect>& d) {
    d.field("compltPanel", &csDestroyEffect::compltPanel);
}

void csDestroyEffect::update() {
    const Input& in = Engine::get().input();
    if (in.key_down("x") || in.key_down("z") || in.key_down("c")) object().destroy();
}

void csDestroyEffect::trigger_enter(Collider& other) {
    if (other.object().tag() == "enter") compltPanel.off();
}

}  // namespace velmora::game
