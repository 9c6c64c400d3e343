/*
 * Reacts to a touch by the "Player" tag with a timed sequence that swaps the marker for a burst.
 */
#include "game/tasks/Cp.h"

#include "engine/components/BoxCollider.h"
#include "engine/components/Collider.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/Object.h"

namespace velmora {

void Cp::describe(ClassBuilder<Cp>& d) {
    d.field("coinsStars", &Cp::coinsStars).field("checkPoints", &Cp::checkPoints);
}

void Cp::trigger_enter(Collider& other) { start(touched(other.object().tag()), "touched"); }

Sequence Cp::touched(std::string tag) {
    if (tag != "Player") co_return;
    // Comes before the wait, so the marker cannot be triggered again while its burst is showing.
    object().get<BoxCollider>().disable();
    coinsStars.on();
    checkPoints.off();
    co_await wait(3);
    coinsStars.off();
}

}  // namespace velmora
