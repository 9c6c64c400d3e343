/*
 * Switches magic on when an object tagged "Player" enters the trigger; nothing here switches it
 * off again.
 */
#include "tasks/MagicScript.h"

#include "platform/Collider.h"
#include "platform/FieldTraits.h"
#include "platform/Object.h"

namespace velmora {

void MagicScript::describe(ClassBuilder<MagicScript>& d) { d.field("magic", &MagicScript::magic); }

void MagicScript::trigger_enter(Collider& other) {
    if (other.object().tag() == "Player") magic.on();
}

}  // namespace velmora
