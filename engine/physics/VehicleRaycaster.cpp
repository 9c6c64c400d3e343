#include "engine/physics/VehicleRaycaster.h"

namespace velmora {
namespace {

struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
    WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& chassis, int mask)
        : ClosestRayResultCallback(from, to), chassis(chassis), mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & mask) != 0 && proxy->m_clientObject != &chassis;
    }

    const btCollisionObject& chassis;
    int mask;
};

}  // namespace

VehicleRaycaster::VehicleRaycaster(btCollisionWorld& world, const btCollisionObject& chassis, int mask)
    : world_(world), chassis_(chassis), mask_(mask) {}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRayCallback ray(from, to, chassis_, mask_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    // The vehicle pushes back on what it stands on, so it must be a rigid body; every
    // collision object of PhysicsWorld is one.
    const btRigidBody* ground = btRigidBody::upcast(ray.m_collisionObject);
    if (!ground || !ground->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btRigidBody*>(ground);
}

}  // namespace velmora
