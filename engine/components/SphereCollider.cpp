/*
 * Binds the sphere's radius along with the center and trigger it inherits from Collider.
 */
#include "engine/components/SphereCollider.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void SphereCollider::describe(ClassBuilder<SphereCollider>& d) {
    d.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius).field("trigger", &SphereCollider::trigger);
}

}  // namespace velmora
