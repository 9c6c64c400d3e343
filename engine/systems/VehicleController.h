#pragma once
#include <vector>

#include "engine/systems/ChaseCamera.h"
#include "engine/scene/Component.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"

namespace velmora {

class WheelCollider;
class Rigidbody;

// Drives the player's bus from the on-screen controls, keyboard or gamepad. The one that
// is live and was enabled last is the platform's active vehicle; its chase camera is the
// active chase camera. The VehicleSystem drives the active one before every physics
// step; the others let go of their wheels.
//
// Driving: the rear wheels get throttle * motorTorque up to maxSpeed; throttle against
// the direction of travel brakes every wheel first (brakeTorque per unit), and no
// throttle at all holds idleBrake on every wheel. The front wheels steer up to maxSteer.
// While its `controls` are hidden it drives with no input at all.
class VehicleController : public Component {
public:
    static const char* kind_name() { return "VehicleController"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<VehicleController>& d);

    float max_speed = 60;      // km/h
    float motor_torque = 6000;  // per driven wheel at full throttle
    float brake_torque = 12000;
    float idle_brake = 600;     // per wheel with no throttle: the engine's own braking
    float max_steer = 30;       // degrees
    Ref<ChaseCamera> camera;
    // The game's on-screen driving controls: while this object is out of the world (the
    // player may not drive: an intro, a cutscene, a stop, the end of a level) the bus takes
    // no input and holds its idle brake. Unset: it always takes input.
    Slot controls;

    bool takes_input() const;

    // What the controller did in the last step.
    float throttle = 0, steering = 0;
    float speed_kmh = 0;  // along the bus's forward axis, negative reversing

    // One step of driving with these inputs in [-1, 1].
    void drive(float vertical, float horizontal);
    // Takes motor and steering off every wheel and holds them with the idle brake.
    void release();
    Rigidbody* body() const;
    // The wheels that carry this vehicle, in hierarchy order.
    std::vector<WheelCollider*> wheels() const;
    // Whether a wheel sits ahead of the body's origin (it steers) or behind it (it drives).
    bool is_front(const WheelCollider& w) const;

protected:
    void on_live() override;
    void on_dead() override;
};

}  // namespace velmora
