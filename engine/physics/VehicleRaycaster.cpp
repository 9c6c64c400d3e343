#include "engine/physics/VehicleRaycaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora {
namespace {

// The solid bodies whose bounds meet the ray's bounds.
struct Candidates : btBroadphaseAabbCallback {
    Candidates(const btCollisionObject& chassis, int mask) : chassis(chassis), mask(mask) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if ((proxy->m_collisionFilterGroup & mask) != 0 && o != &chassis) found.push_back(o);
        return true;
    }
    const btCollisionObject& chassis;
    int mask;
    std::vector<btCollisionObject*> found;
};

struct Hit {
    btScalar fraction = 2;
    btVector3 point{0, 0, 0}, normal{0, 1, 0};
    const btCollisionObject* object = nullptr;
};

// Segment against a box, exactly (slabs in the box's frame). Bullet's general convex ray
// test loses its precision on boxes hundreds of metres wide, like a town's ground, and
// misses short wheel rays now and then: the bus drops onto its belly.
void ray_box(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& xf,
             const btCollisionObject* owner, Hit& best) {
    const btTransform inv = xf.inverse();
    const btVector3 a = inv * from, b = inv * to, d = b - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -half[i] || a[i] > half[i]) return;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        btScalar s = -1;  // entering through the face facing -axis
        if (t0 > t1) std::swap(t0, t1), s = 1;
        if (t0 > enter) enter = t0, axis = i, side = s;
        leave = std::min(leave, t1);
        if (enter > leave) return;
    }
    if (axis < 0 || enter >= best.fraction) return;  // starts inside: no face to stand on
    btVector3 n(0, 0, 0);
    n[axis] = side;
    best.fraction = enter;
    best.point = from.lerp(to, enter);
    best.normal = (xf.getBasis() * n).normalized();
    best.object = owner;
}

void ray_other(const btVector3& from, const btVector3& to, btCollisionObject* owner, const btCollisionShape* shape,
               const btTransform& xf, Hit& best) {
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    btTransform f, t;
    f.setIdentity();
    t.setIdentity();
    f.setOrigin(from);
    t.setOrigin(to);
    btCollisionWorld::rayTestSingle(f, t, owner, shape, xf, ray);
    if (!ray.hasHit() || ray.m_closestHitFraction >= best.fraction) return;
    best.fraction = ray.m_closestHitFraction;
    best.point = ray.m_hitPointWorld;
    best.normal = ray.m_hitNormalWorld.normalized();
    best.object = owner;
}

void ray_shape(const btVector3& from, const btVector3& to, btCollisionObject* owner, const btCollisionShape* shape,
               const btTransform& xf, Hit& best) {
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            ray_shape(from, to, owner, compound->getChildShape(i), xf * compound->getChildTransform(i), best);
    } else if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        ray_box(from, to, *static_cast<const btBoxShape*>(shape), xf, owner, best);
    } else {
        ray_other(from, to, owner, shape, xf, best);
    }
}

}  // namespace

VehicleRaycaster::VehicleRaycaster(btCollisionWorld& world, const btCollisionObject& chassis, int mask)
    : world_(world), chassis_(chassis), mask_(mask) {}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    Candidates near(chassis_, mask_);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    world_.getBroadphase()->aabbTest(lo, hi, near);
    Hit best;
    for (btCollisionObject* o : near.found) {
        // The vehicle pushes back on what it stands on, so it must be a rigid body; every
        // collision object of PhysicsWorld is one.
        const btRigidBody* ground = btRigidBody::upcast(o);
        if (!ground || !ground->hasContactResponse()) continue;
        ray_shape(from, to, o, o->getCollisionShape(), o->getWorldTransform(), best);
    }
    if (!best.object) return nullptr;
    result.m_hitPointInWorld = best.point;
    result.m_hitNormalInWorld = best.normal;
    result.m_distFraction = best.fraction;
    return const_cast<btRigidBody*>(btRigidBody::upcast(best.object));
}

}  // namespace velmora
