#pragma once
#include <vector>

#include "engine/components/AudioSource.h"
#include "engine/systems/ChaseCamera.h"
#include "engine/scene/Component.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"

namespace velmora {

class WheelCollider;
class Rigidbody;

// What the bus's engine is doing, for the engine sound and the dashboard.
struct EngineState {
    float rpm = 0;        // crankshaft, idle when standing, up to the governed speed
    float load = 0;       // 0..1: the share of the engine's torque at this speed it gives
    int gear = 1;         // -1 reverse, 1.. forward gears
    float speed_kmh = 0;  // along the bus, negative reversing
    bool shifting = false;  // a gear change is under way: the drive is eased off
};

// Drives the player's bus from the on-screen controls, keyboard or gamepad. The one that
// is live and was enabled last is the platform's active vehicle; its chase camera is the
// active chase camera. The VehicleSystem drives the active one before every physics
// step; the others let go of their wheels.
//
// A diesel through an automatic gearbox drives the rear wheels: its torque follows the
// throttle and a curve over engine speed, multiplied by the gear's ratio; the gearbox
// shifts up and down by engine speed, easing the drive off for a moment at every
// change. The bus is governed to maxSpeed forwards and reverseSpeed backwards. Throttle
// against the direction of travel brakes every wheel (brakeTorque at full pedal); no
// throttle at all holds idleBrake on every wheel. The front wheels steer up to maxSteer
// at walking pace, less as the bus goes faster (steerFade).
// While its `controls` are hidden it drives with no input at all.
class VehicleController : public Component {
public:
    static const char* kind_name() { return "VehicleController"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<VehicleController>& d);

    float max_speed = 80;       // km/h, the governor forwards
    float reverse_speed = 12;   // km/h, the governor backwards
    float motor_torque = 6000;  // N*m at each driven wheel in first gear at full throttle
    float brake_torque = 8000;  // N*m per wheel at full pedal
    float idle_brake = 600;     // per wheel with no throttle: the engine's own braking
    float max_steer = 40;       // degrees of the front wheels at walking pace
    float steer_fade = 35;      // km/h at which the lock is halved
    float mass_height = 1.4f;   // m: how high the bus's weight rides above the road (roll, dip)
    Ref<ChaseCamera> camera;
    Ref<AudioSource> horn;  // sounded by the horn key and button
    // The game's on-screen driving controls: while this object is out of the world (the
    // player may not drive: an intro, a cutscene, a stop, the end of a level) the bus takes
    // no input and holds its idle brake. Unset: it always takes input.
    Slot controls;
    // The bus's own sounds, each optional: the air brakes' hiss as it comes to rest after
    // driving, the indicator relay's tick while an indicator blinks (a loop).
    Ref<AudioSource> brake_sound, indicator_sound;
    // The bus's lamps, each optional: objects whose renderers glow only while the lamp is
    // lit (the brake lights while the pedal brakes, an indicator while it blinks). The
    // switching is the renderers' own and is not traced.
    Slot brake_lights, left_indicator, right_indicator;
    // Optional: the steering wheel in the cab, turned about its local Z with the front
    // wheels (kSteeringRatio times their angle, clockwise to the right).
    Slot steering_wheel;
    static constexpr float kSteeringRatio = 10;

    bool takes_input() const;
    // After the frame's driving: plays the sounds that the driving calls for.
    void sound(bool indicating);
    // After the frame's driving: lights the brake lights while braking and the indicators
    // given (in their blink's on phase).
    void show_lamps(bool left, bool right);
    // After the frame's driving: turns the steering wheel to the front wheels' angle.
    void turn_steering_wheel();

    // What the controller did in the last step.
    float throttle = 0, steering = 0;
    bool braking = false;  // the pedal is against the direction of travel
    float speed_kmh = 0;  // along the bus's forward axis, negative reversing
    const EngineState& engine_state() const { return engine_; }
    // The lock at this speed, degrees.
    float steer_lock(float speed_kmh) const;

    // One step of driving with these inputs in [-1, 1], for `dt` seconds (the physics step).
    void drive(float vertical, float horizontal, float dt = 1.0f / 50.0f);
    // Takes motor and steering off every wheel and holds them with the idle brake.
    void release();
    Rigidbody* body() const;
    // The wheels that carry this vehicle, in hierarchy order.
    std::vector<WheelCollider*> wheels() const;
    // Whether a wheel sits ahead of the body's origin (it steers) or behind it (it drives).
    bool is_front(const WheelCollider& w) const;

    // The gearbox: overall ratios relative to first gear and the engine's speeds.
    static constexpr float kIdleRpm = 650, kGovernedRpm = 2200;

protected:
    bool rolling_ = false;  // has driven since it last came to rest
    void on_live() override;
    void on_dead() override;

private:
    void update_engine(float drive_speed_kmh, float dt);

    EngineState engine_;
    float shift_left_ = 0;  // seconds of the gear change still to go
};

}  // namespace velmora
