#pragma once
#include "engine/components/Collider.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"

namespace velmora {

// A wheel of a vehicle, driven through the physics world's raycast vehicle. The wheel's
// object position plus `center` is where the suspension meets the chassis (the top of
// its travel); the wheel hangs `suspension` metres below that at rest length. The
// vehicle is the wheel's attached rigid body; the PhysicsSystem builds it from every
// live wheel of that body. Wheels take part in no trigger or collision events.
//
// Steering follows the input axis: positive steers to the right, negative to the left.
class WheelCollider : public Collider {
public:
    static const char* kind_name() { return "WheelCollider"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<WheelCollider>& d);

    float radius = 0.5f;
    float suspension = 0.3f;  // rest length of the suspension
    float spring = 0;         // N/m; 0 picks a rate from the vehicle's mass
    float damper = 0;         // N*s/m; 0 picks a rate from the vehicle's mass
    float friction = 1.2f;    // tyre grip
    float motor_torque = 0;   // N*m
    float brake_torque = 0;   // N*m
    float steer_angle = 0;    // degrees

    // The object that shows the wheel (a model's wheel node): put each physics step
    // where the wheel is, steered and rolled. Empty: nothing moves.
    Slot visual;

    // Kept in step with the physics world.
    float rpm = 0;
    bool grounded = false;
    float suspension_length = 0;  // metres from the mount to the hub, now
    float spin_angle = 0;         // degrees rolled, 0 to 360
};

}  // namespace velmora
