/*
 * Reacts to a touch by the "Player" tag with a timed sequence that hides the marker in two stages.
 */
#include "game/tasks/Cp2.h"

#include "engine/components/BoxCollider.h"
#include "engine/components/Collider.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/Object.h"

namespace velmora {

void Cp2::describe(ClassBuilder<Cp2>& d) {
    d.field("coinsStars", &Cp2::coinsStars).field("checkPoints", &Cp2::checkPoints);
}

void Cp2::trigger_enter(Collider& other) { start(touched(other.object().tag()), "touched"); }

Sequence Cp2::touched(std::string tag) {
    if (tag != "Player") co_return;
    object().get<BoxCollider>().disable();
    coinsStars.on();
    // Only the first child goes now; the parent stays on until the burst ends, keeping its other
    // children visible.
    checkPoints.child(0).off();
    co_await wait(3);
    coinsStars.off();
    checkPoints.off();
}

}  // namespace velmora
