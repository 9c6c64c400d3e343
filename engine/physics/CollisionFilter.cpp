/*
 * Decides which objects Bullet's broadphase may pair. A pair has to pass the group masks in both
 * directions, and its two objects must not belong to the same body, whose solids and riding
 * triggers would otherwise report each other.
 */
#include "engine/physics/CollisionFilter.h"

#include "engine/physics/PhysicsObjectTag.h"

namespace velmora {

// Keep the masks symmetric: the filter asks both sides, so a group added to one mask alone still
// yields no pairs.
int CollisionFilter::mask_for(int group) {
    switch (group) {
    case kGroupStaticSolid:
        return kGroupDynamicSolid;
    case kGroupStaticTrigger:
        return kGroupDynamicSolid | kGroupKinematicSolid | kGroupMovingTrigger;
    case kGroupDynamicSolid:
        return kGroupStaticSolid | kGroupStaticTrigger | kGroupDynamicSolid | kGroupKinematicSolid |
               kGroupMovingTrigger;
    case kGroupKinematicSolid:
        // Kinematic against static or kinematic solids cannot push anything: no pair.
        return kGroupStaticTrigger | kGroupDynamicSolid | kGroupMovingTrigger;
    case kGroupMovingTrigger:
        return kGroupStaticTrigger | kGroupDynamicSolid | kGroupKinematicSolid | kGroupMovingTrigger;
    default:
        // An unknown group gets an empty mask and pairs with nothing.
        return 0;
    }
}

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    const auto* ta = static_cast<const PhysicsObjectTag*>(oa->getUserPointer());
    const auto* tb = static_cast<const PhysicsObjectTag*>(ob->getUserPointer());
    // Two null owners do not count as a shared body.
    if (ta && tb && ta->body && ta->body == tb->body) return false;
    return true;
}

}  // namespace velmora
