/*
 * Derives a collider's broadphase group from its trigger flag and its owner; one without a body
 * counts as static.
 */
#include "engine/physics/PhysicsCollider.h"

#include "engine/physics/CollisionFilter.h"
#include "engine/physics/PhysicsBody.h"

namespace velmora {

bool PhysicsCollider::on_moving_body() const { return body && !body->is_static(); }

int PhysicsCollider::object_group() const {
    if (trigger) return on_moving_body() ? kGroupMovingTrigger : kGroupStaticTrigger;
    return body ? body->group() : kGroupStaticSolid;
}

}  // namespace velmora
