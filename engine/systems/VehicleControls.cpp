/*
 * Holds the state of the on-screen controls, horn and indicators, and the list of live vehicle
 * controllers. Setters record what is pressed, and step eases the pressed state into the values
 * read for driving. The last controller in the list is the active one, and the horn and chase
 * camera calls go through it.
 */
#include "engine/systems/VehicleControls.h"

#include <algorithm>
#include <cmath>

#include "engine/components/AudioSource.h"
#include "engine/systems/ChaseCamera.h"
#include "engine/core/ContentFault.h"
#include "engine/core/Format.h"
#include "engine/core/Trace.h"
#include "engine/systems/VehicleController.h"

namespace velmora {

void VehicleControls::select_scheme(int scheme) {
    if (scheme == scheme_) return;
    scheme_ = scheme;
    // Hidden controls ignore their setters, so a button still held here could never be released
    // afterwards.
    if (!shows_buttons()) left_ = right_ = false;
    if (!shows_wheel()) wheel_ = 0;
    trace_.emit("scheme " + std::to_string(scheme));
}

void VehicleControls::set_pedal(Pedal p, bool down) { (p == Pedal::Accelerate ? accelerate_ : brake_) = down; }

void VehicleControls::set_button(TouchButton b, bool down) {
    if (!shows_buttons()) return;
    (b == TouchButton::Left ? left_ : right_) = down;
}

void VehicleControls::set_wheel(float turn) {
    if (!shows_wheel()) return;
    wheel_ = std::clamp(turn, -1.0f, 1.0f);
}

float VehicleControls::vertical() const { return (accelerate_ ? 1.0f : 0.0f) - (brake_ ? 1.0f : 0.0f); }

float VehicleControls::horizontal() const {
    if (shows_wheel()) return wheel_;
    return (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
}

float ControlRamp::ramp(float value, float target, float dt, float in, float out) {
    // Towards a larger magnitude of the same sign eases in; anything else lets go first.
    const bool pressing = target != 0.0f && (value == 0.0f || (value > 0) == (target > 0)) &&
                          std::abs(target) > std::abs(value);
    // At 0.02 s a pedal going from 0.5 towards -1 loses 0.1 per step at the out rate, then past
    // zero gains 0.05 per step at the in rate.
    const float rate = (pressing ? in : out) * dt;
    // Landing on the target when it is within reach prevents swinging back and forth around it.
    if (std::abs(target - value) <= rate) return target;
    return value + (target > value ? rate : -rate);
}

void VehicleControls::step(float dt) {
    eased_v_ = ControlRamp::ramp(eased_v_, vertical(), dt, ControlRamp::kPedalIn, ControlRamp::kPedalOut);
    // While the wheel shows, the eased button steering runs down to zero, so little or none is
    // left over when the buttons return.
    eased_h_ = ControlRamp::ramp(eased_h_, shows_wheel() ? 0.0f : horizontal(), dt, ControlRamp::kSteerIn,
                                 ControlRamp::kSteerOut);
}

void VehicleControls::set_horn(bool down) {
    // Repeated calls with the same state are dropped, so a held horn is traced and played once per
    // press.
    if (down == horn_) return;
    horn_ = down;
    if (!down) return;
    trace_.emit("horn");
    if (VehicleController* v = active())
        if (AudioSource* a = v->horn.get_or_null(); a && a->live()) a->play();
}

void VehicleControls::toggle_indicator(Indicator side) {
    indicator_ = indicator_ == side ? Indicator::Off : side;
    trace_.emit(std::string("indicator ") +
                (indicator_ == Indicator::Left ? "left" : indicator_ == Indicator::Right ? "right" : "off"));
}

VehicleController* VehicleControls::active() const { return live_.empty() ? nullptr : live_.back(); }

ChaseCamera* VehicleControls::active_chase_camera() const {
    VehicleController* v = active();
    return v ? v->camera.get_or_null() : nullptr;
}

void VehicleControls::set_chase_camera(float distance, float height) {
    ChaseCamera* cam = active_chase_camera();
    if (!cam) throw ContentFault("", "chase camera", "no active vehicle controller with a chase camera");
    // Unchanged values leave no trace line.
    if (cam->distance == distance && cam->height == height) return;
    cam->distance = distance;
    cam->height = height;
    trace_.emit("chasecam " + num(distance) + " " + num(height));
}

void VehicleControls::controller_live(VehicleController& c, bool live) {
    // Removing first rules out duplicates and moves a controller that goes live again to the end,
    // making it active. When the active one goes dead, the one before it takes over.
    live_.erase(std::remove(live_.begin(), live_.end(), &c), live_.end());
    if (live) live_.push_back(&c);
}

}  // namespace velmora
