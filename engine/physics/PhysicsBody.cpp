/*
 * Maps a body's kind to the broadphase group of its solids; triggers get theirs from
 * `PhysicsCollider::object_group`.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/CollisionFilter.h"

namespace velmora {

int PhysicsBody::group() const {
    switch (kind) {
    case Kind::Static: return kGroupStaticSolid;
    case Kind::Kinematic: return kGroupKinematicSolid;
    case Kind::Dynamic: return kGroupDynamicSolid;
    }
    return kGroupStaticSolid;
}

}  // namespace velmora
