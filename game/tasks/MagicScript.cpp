/*
 * Switches the magic slot on for colliders tagged "Player" and ignores others; repeated touches
 * just switch it on again.
 */
#include "game/tasks/MagicScript.h"

#include "engine/components/Collider.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/Object.h"

namespace velmora::game {

void MagicScript::describe(ClassBuilder<MagicScript>& d) { d.field("magic", &MagicScript::magic); }

void MagicScript::trigger_enter(Collider& other) {
    if (other.object().tag() == "Player") magic.on();
}

}  // namespace velmora::game
