/*
 * Turns throttle and steering inputs into motor torque, brake torque and steer angle on a
 * vehicle's wheels. Each drive call measures the speed along the body, lets update_engine settle
 * the gear and engine speed from it, then writes the result to every wheel. Wheels are looked up
 * afresh through body and wheels, so no wheel pointer is kept between steps. The sound, lamp and
 * steering wheel methods read what drive or release left behind, so they belong after it. Going
 * live or dead adds or removes the controller in the engine's vehicle controls.
 */
#include "engine/systems/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/components/AudioSource.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/Rigidbody.h"
#include "engine/components/WheelCollider.h"
#include "engine/systems/VehicleControls.h"

namespace velmora {

void VehicleController::describe(ClassBuilder<VehicleController>& d) {
    d.field("maxSpeed", &VehicleController::max_speed)
        .field("reverseSpeed", &VehicleController::reverse_speed)
        .field("motorTorque", &VehicleController::motor_torque)
        .field("brakeTorque", &VehicleController::brake_torque)
        .field("idleBrake", &VehicleController::idle_brake)
        .field("maxSteer", &VehicleController::max_steer)
        .field("steerFade", &VehicleController::steer_fade)
        .field("massHeight", &VehicleController::mass_height)
        .field("camera", &VehicleController::camera)
        .field("horn", &VehicleController::horn)
        .field("controls", &VehicleController::controls)
        .field("brakeSound", &VehicleController::brake_sound)
        .field("indicatorSound", &VehicleController::indicator_sound)
        .field("brakeLights", &VehicleController::brake_lights)
        .field("leftIndicator", &VehicleController::left_indicator)
        .field("rightIndicator", &VehicleController::right_indicator)
        .field("steeringWheel", &VehicleController::steering_wheel);
}

namespace {
void light(const Slot& lamp, bool lit) {
    Object* o = lamp.get_or_null();
    if (!o) return;
    std::vector<Component*> all;
    o->collect_components(all);
    for (Component* c : all)
        if (auto* r = dynamic_cast<MeshRenderer*>(c)) r->shown = lit;
}
}  // namespace

// The angle comes from the last front wheel in the list, or is 0 without one. The rotation is set
// whole rather than added to, so it cannot drift: a steer angle of 20 degrees gives -200 degrees
// about Z.
void VehicleController::turn_steering_wheel() {
    Object* o = steering_wheel.get_or_null();
    if (!o) return;
    float front = 0;
    for (WheelCollider* w : wheels())
        if (is_front(*w)) front = w->steer_angle;
    o->set_local_rotation(glm::angleAxis(glm::radians(-front * kSteeringRatio), glm::vec3(0, 0, 1)));
}

void VehicleController::show_lamps(bool left, bool right) {
    light(brake_lights, braking);
    light(left_indicator, left);
    light(right_indicator, right);
}

void VehicleController::sound(bool indicating) {
    const float speed = std::fabs(speed_kmh);
    // Two thresholds keep the hiss from repeating: it is armed above 8 km/h and fires once below
    // 0.5 km/h. Creeping up to 5 km/h and stopping again stays silent.
    if (speed > 8.0f) {
        rolling_ = true;
    } else if (rolling_ && speed < 0.5f) {
        rolling_ = false;
        if (AudioSource* s = brake_sound.get_or_null()) s->play();
    }
    if (AudioSource* s = indicator_sound.get_or_null()) {
        // Called every frame, so the loop is started only when it is not yet playing; otherwise it
        // would restart each time.
        const bool tick = indicating && takes_input();
        if (tick && !s->playing()) s->play();
        if (!tick && s->playing()) s->stop();
    }
}

bool VehicleController::takes_input() const {
    const Object* shown = controls.get_or_null();
    return !shown || shown->active_in_hierarchy();
}

// The nearest Rigidbody wins, starting with the controller's own object and going up through its
// parents; null when there is none.
Rigidbody* VehicleController::body() const {
    for (Object* o = &object(); o; o = o->parent())
        if (auto* rb = o->find<Rigidbody>()) return rb;
    return nullptr;
}

std::vector<WheelCollider*> VehicleController::wheels() const {
    std::vector<Component*> all;
    object().collect_components(all);
    std::vector<WheelCollider*> out;
    Rigidbody* rb = body();
    // Dead wheels and wheels attached to a different body are left out, so a nested vehicle's
    // wheels are not driven from here.
    for (Component* c : all)
        if (auto* w = dynamic_cast<WheelCollider*>(c); w && w->live() && w->attached_rigidbody() == rb) out.push_back(w);
    return out;
}

bool VehicleController::is_front(const WheelCollider& w) const {
    const Object& base = body() ? body()->object() : object();
    // The wheel's centre is an offset in its own axes, so it is rotated into world space first. A
    // hub exactly level with the body's origin counts as rear and is driven.
    const glm::vec3 hub = w.object().position() + w.object().rotation() * w.center;
    return glm::dot(hub - base.position(), base.forward()) > 0.0f;
}

namespace {

// Overall ratios (engine turns per wheel turn) of the four forward gears; reverse uses
// the first. The drive at the wheel scales with the ratio.
constexpr float kRatios[] = {18.0f, 11.0f, 7.4f, 5.2f};
constexpr int kGears = 4;
constexpr float kReverseRatio = kRatios[0];
constexpr float kUpshiftRpm = 1900, kDownshiftRpm = 1000;
constexpr float kShiftSeconds = 0.45f;  // the drive eases off while the gearbox changes
constexpr float kShiftDrive = 0.25f;    // share of the drive during a change
constexpr float kStallRpm = 1300;       // the torque converter lets the engine rev this far at a standstill
constexpr float kGovernorBand = 4;      // km/h below the governed speed where the drive fades out

// Full-load torque over engine speed, as a share of the peak: a diesel pulls from low
// down, flat through the middle, and the governor cuts it off at the top.
float torque_curve(float rpm) {
    struct Point {
        float rpm, share;
    };
    constexpr Point curve[] = {{0, 0.7f}, {650, 0.75f}, {1100, 1.0f}, {1600, 1.0f}, {2000, 0.85f}, {2200, 0.0f}};
    if (rpm <= curve[0].rpm) return curve[0].share;
    for (std::size_t i = 1; i < std::size(curve); ++i)
        if (rpm <= curve[i].rpm) {
            // Linear between neighbouring points: 1800 rpm lies halfway from 1600 to 2000, giving
            // 1.0 + 0.5 * (0.85 - 1.0) = 0.925.
            const float t = (rpm - curve[i - 1].rpm) / (curve[i].rpm - curve[i - 1].rpm);
            return curve[i - 1].share + t * (curve[i].share - curve[i - 1].share);
        }
    return 0.0f;
}

// Any negative gear takes the reverse ratio; others are clamped to 1..kGears, so the index stays
// inside the table.
float ratio_of(int gear) { return gear < 0 ? kReverseRatio : kRatios[std::clamp(gear, 1, kGears) - 1]; }

}  // namespace

float VehicleController::steer_lock(float kmh) const {
    // Squaring keeps the loss small at low speed. With a lock of 40 and a fade of 35, 35 km/h
    // leaves 20 degrees and 70 km/h leaves 8. A fade of zero or less turns the effect off.
    const float fade = steer_fade > 0 ? kmh / steer_fade : 0.0f;
    return max_steer / (1.0f + fade * fade);
}

// Works from the road speed back to the engine. It reads throttle, so drive must set that first,
// and drive's torque then depends on the gear, rpm and shifting flag left here.
void VehicleController::update_engine(float kmh, float dt) {
    float radius = 0.5f;
    for (WheelCollider* w : wheels())
        if (!is_front(*w)) radius = std::max(0.05f, w->radius);
    // km/h to m/s, then to wheel turns per minute: 36 km/h on a 0.5 m wheel is 20 rad/s, about 191
    // rpm. The lower bound on the radius above keeps this from dividing by zero.
    const float wheel_rpm = std::abs(kmh) / 3.6f / radius * 60.0f / (2.0f * 3.14159265f);
    auto rpm_in = [&](int gear) { return wheel_rpm * ratio_of(gear); };

    // Reverse is chosen at a standstill with the pedal back; forward again with it forward.
    if (throttle < 0 && kmh < 1.0f && engine_.gear > 0) engine_.gear = -1, shift_left_ = kShiftSeconds;
    if (throttle > 0 && kmh > -1.0f && engine_.gear < 0) engine_.gear = 1, shift_left_ = kShiftSeconds;
    // While a change is running no further up or down shift can begin, so the box moves one gear
    // at a time.
    if (shift_left_ > 0) {
        shift_left_ = std::max(0.0f, shift_left_ - dt);
    } else if (engine_.gear > 0) {
        // The two shift speeds lie far enough apart that a change does not undo itself: 1900 rpm
        // in first becomes about 1161 in second, still above the 1000 that would shift down.
        if (engine_.gear < kGears && rpm_in(engine_.gear) > kUpshiftRpm) {
            ++engine_.gear;
            shift_left_ = kShiftSeconds;
        } else if (engine_.gear > 1 && rpm_in(engine_.gear) < kDownshiftRpm) {
            --engine_.gear;
            shift_left_ = kShiftSeconds;
        }
    }
    engine_.shifting = shift_left_ > 0;
    // In first and reverse the converter slips: the engine revs with the pedal.
    float target = std::max(kIdleRpm, rpm_in(engine_.gear));
    if (engine_.gear == 1 || engine_.gear < 0)
        target = std::max(target, kIdleRpm + std::abs(throttle) * (kStallRpm - kIdleRpm));
    target = std::min(target, kGovernedRpm);
    // Closes a share of the gap each step, 20% at 0.02 s. The cap at 1 stops a long step from
    // overshooting the target.
    engine_.rpm += (target - engine_.rpm) * std::min(1.0f, dt * 10.0f);
    engine_.speed_kmh = kmh;
}

void VehicleController::drive(float vertical, float horizontal, float dt) {
    throttle = std::clamp(vertical, -1.0f, 1.0f);
    steering = std::clamp(horizontal, -1.0f, 1.0f);
    Rigidbody* rb = body();
    const Object& base = rb ? rb->object() : object();
    // Only motion along the body's forward axis counts, so sideways sliding adds nothing. Without
    // a body the speed is taken as zero.
    speed_kmh = rb ? glm::dot(rb->velocity, base.forward()) * 3.6f : 0.0f;
    update_engine(speed_kmh, dt);

    float motor = 0, brake = 0;
    engine_.load = 0;
    // The 1 km/h margin lets the drive take over near standstill instead of braking for ever. At
    // 10 km/h a throttle of -0.5 brakes with half of brake_torque.
    const bool against = (throttle > 0 && speed_kmh < -1.0f) || (throttle < 0 && speed_kmh > 1.0f);
    braking = against;
    if (throttle == 0.0f) {
        brake = idle_brake;
    } else if (against) {
        brake = std::abs(throttle) * brake_torque;
    } else {
        const float limit = throttle > 0 ? max_speed : reverse_speed;
        // Fades from 1 to 0 over the last 4 km/h: with a limit of 80, 78 km/h gives 0.5, and 80 or
        // more gives no drive.
        const float governor = std::clamp((limit - std::abs(speed_kmh)) / kGovernorBand, 0.0f, 1.0f);
        const float curve = torque_curve(engine_.rpm);
        const float share = std::abs(throttle) * governor * (engine_.shifting ? kShiftDrive : 1.0f);
        engine_.load = share;
        // Dividing by the first ratio makes motor_torque the first-gear figure. At full throttle
        // in second gear, 1600 rpm, away from the limit and not shifting, 6000 becomes 6000 * 11 /
        // 18, about 3667.
        motor = (throttle > 0 ? 1.0f : -1.0f) * share * curve * motor_torque * ratio_of(engine_.gear) / kRatios[0];
    }
    const float lock = steer_lock(std::abs(speed_kmh));
    for (WheelCollider* w : wheels()) {
        const bool front = is_front(*w);
        // All three values are written on every wheel each step, so nothing from an earlier step
        // lingers when the throttle or direction changes.
        w->motor_torque = front ? 0.0f : motor;
        w->brake_torque = brake;
        w->steer_angle = front ? steering * lock : 0.0f;
    }
}

void VehicleController::release() {
    throttle = steering = 0;
    braking = false;
    engine_.load = 0;
    for (WheelCollider* w : wheels()) {
        w->motor_torque = 0;
        w->steer_angle = 0;
        w->brake_torque = idle_brake;
    }
}

void VehicleController::on_live() {
    Engine::get().vehicles().controller_live(*this, true);
    Engine::get().notify_live(*this, true);
}
void VehicleController::on_dead() {
    Engine::get().vehicles().controller_live(*this, false);
    Engine::get().notify_live(*this, false);
    // Once off the list this controller gets no more steps, so the wheels must be let go here or
    // they would keep their last torque.
    release();
}

}  // namespace velmora
