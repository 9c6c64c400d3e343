#pragma once
#include <btBulletDynamicsCommon.h>

namespace velmora {

// Wheel rays that stand only on solid ground (see kWheelRayMask) and skip the chassis
// they belong to. Bullet's stock raycaster takes the nearest hit of any kind, so a wheel
// inside a bus-stop trigger would find the trigger, reject it, and drop through the road.
class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btCollisionWorld& world, const btCollisionObject& chassis, int mask);
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
    int mask_;
};

}  // namespace velmora
