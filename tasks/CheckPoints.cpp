/*
 * Runs a one-time pickup: trigger_enter hands the other object's tag to the touched sequence,
 * which ignores anything but "Player", swaps checkPoint for effect and destroys the object 3 s
 * later.
 */
#include "tasks/CheckPoints.h"

#include "platform/CapsuleCollider.h"
#include "platform/Collider.h"
#include "platform/FieldTraits.h"
#include "platform/Object.h"

namespace velmora {

void CheckPoints::describe(ClassBuilder<CheckPoints>& d) {
    d.field("checkPoint", &CheckPoints::checkPoint).field("effect", &CheckPoints::effect);
}

void CheckPoints::trigger_enter(Collider& other) { start(touched(other.object().tag()), "touched"); }

// The tag comes by value because the sequence outlives the call that started it. Disabling the
// capsule first keeps a second touch from starting another burst during the wait.
Sequence CheckPoints::touched(std::string tag) {
    if (tag != "Player") co_return;
    object().get<CapsuleCollider>().disable();
    checkPoint.off();
    effect.on();
    co_await wait(3);
    object().destroy();
}

}  // namespace velmora
