#pragma once
#include <btBulletDynamicsCommon.h>

namespace velmora {

// Broadphase groups. Pairs are only created between groups listed in each other's
// masks, so triggers never pair with the static road and buildings, and two objects
// that cannot move never pair at all. See docs/physics.md for the table.
enum CollisionGroup : int {
    kGroupStaticSolid = 1 << 0,     // standalone solids, solids of static bodies
    kGroupStaticTrigger = 1 << 1,   // standalone triggers, triggers on static bodies
    kGroupDynamicSolid = 1 << 2,    // solids of dynamic bodies
    kGroupKinematicSolid = 1 << 3,  // solids of kinematic bodies (walkers)
    kGroupMovingTrigger = 1 << 4,   // triggers on dynamic or kinematic bodies
};

// What the wheel rays of a vehicle may stand on: the road and other dynamic bodies,
// never triggers or walkers.
constexpr int kWheelRayMask = kGroupStaticSolid | kGroupDynamicSolid;

class CollisionFilter : public btOverlapFilterCallback {
public:
    static int mask_for(int group);
    // Group and mask test, and no pairs between the parts of one body.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace velmora
