/*
 * Binds the box's scene fields; center and trigger are inherited from Collider but are listed
 * here.
 */
#include "engine/components/BoxCollider.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void BoxCollider::describe(ClassBuilder<BoxCollider>& d) {
    d.field("center", &BoxCollider::center).field("size", &BoxCollider::size).field("trigger", &BoxCollider::trigger);
}

}  // namespace velmora
