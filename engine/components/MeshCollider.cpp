/*
 * Binds the mesh collider's scene fields, with trigger taken from the Collider base.
 */
#include "engine/components/MeshCollider.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void MeshCollider::describe(ClassBuilder<MeshCollider>& d) {
    d.field("mesh", &MeshCollider::mesh).field("size", &MeshCollider::size).field("trigger", &MeshCollider::trigger);
}

}  // namespace velmora
