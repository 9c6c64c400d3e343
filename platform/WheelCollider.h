#pragma once
#include "platform/Collider.h"
#include "platform/Registry.h"

namespace velmora {

// A wheel of a vehicle, driven through the physics world's raycast vehicle.
class WheelCollider : public Collider {
public:
    static const char* kind_name() { return "WheelCollider"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<WheelCollider>& d);

    float radius = 0.5f;
    float suspension = 0.3f;  // rest length of the suspension
    float motor_torque = 0;
    float brake_torque = 0;
    float steer_angle = 0;  // degrees
};

}  // namespace velmora
