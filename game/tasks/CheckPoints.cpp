#include "game/tasks/CheckPoints.h"

#include "engine/components/CapsuleCollider.h"
#include "engine/components/Collider.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/Object.h"

namespace velmora {

void CheckPoints::describe(ClassBuilder<CheckPoints>& d) {
    d.field("checkPoint", &CheckPoints::checkPoint).field("effect", &CheckPoints::effect);
}

void CheckPoints::trigger_enter(Collider& other) { start(touched(other.object().tag()), "touched"); }

Sequence CheckPoints::touched(std::string tag) {
    if (tag != "Player") co_return;
    object().get<CapsuleCollider>().disable();
    checkPoint.off();
    effect.on();
    co_await wait(3);
    object().destroy();
}

}  // namespace velmora
