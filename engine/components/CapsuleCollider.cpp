/*
 * Binds the capsule's own shape fields together with the inherited center and trigger, which the
 * Collider base does not bind itself.
 */
#include "engine/components/CapsuleCollider.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& d) {
    d.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction)
        .field("trigger", &CapsuleCollider::trigger);
}

}  // namespace velmora
