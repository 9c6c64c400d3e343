#pragma once
#include <vector>

namespace velmora {

class VehicleController;

// Keys and on-screen buttons are on or off; the bus's pedals and steering take them as a
// foot or a hand would, easing in and out over a fraction of a second. `ramp` moves
// `value` towards `target` for `dt` seconds at these rates (per second).
struct ControlRamp {
    static constexpr float kPedalIn = 2.5f, kPedalOut = 5.0f;  // 0.4 s to full, 0.2 s to let go
    static constexpr float kSteerIn = 2.0f, kSteerOut = 4.0f;  // 0.5 s to full lock, 0.25 s back
    static float ramp(float value, float target, float dt, float in, float out);
};
class ChaseCamera;
class Trace;

// The platform's vehicle controller as the game sees it: the on-screen control scheme
// (0 touch buttons, 2 steering wheel), the state of the on-screen controls, and the
// active chase camera.
//
// The on-screen controls add to the keyboard and gamepad axes "Vertical" and
// "Horizontal": the pedals (accelerate, brake) show in both schemes, the left and right
// buttons only in scheme 0 and the steering wheel only in scheme 2. Changing the scheme
// releases the controls that it hides.
class VehicleControls {
public:
    enum class Pedal { Accelerate, Brake };
    enum class TouchButton { Left, Right };
    enum class Indicator { Off, Left, Right };

    explicit VehicleControls(Trace& trace) : trace_(trace) {}

    int scheme() const { return scheme_; }
    void select_scheme(int scheme);  // traced as "scheme N"
    bool shows_buttons() const { return scheme_ == 0; }
    bool shows_wheel() const { return scheme_ == 2; }

    // The on-screen controls, as the window's touch or mouse input sets them.
    void set_pedal(Pedal p, bool down);
    bool pedal(Pedal p) const { return p == Pedal::Accelerate ? accelerate_ : brake_; }
    void set_button(TouchButton b, bool down);  // ignored unless the buttons show
    bool button(TouchButton b) const { return b == TouchButton::Left ? left_ : right_; }
    void set_wheel(float turn);  // -1 full left .. 1 full right; ignored unless the wheel shows
    float wheel() const { return wheel_; }
    // What the on-screen controls add to the axes, as pressed now.
    float vertical() const;
    float horizontal() const;
    // The same eased in as a foot or a hand would (the wheel is analogue and taken as
    // it is): `step` advances them by one physics step.
    void step(float dt);
    float eased_vertical() const { return eased_v_; }
    float eased_horizontal() const { return shows_wheel() ? wheel_ : eased_h_; }

    // Horn and indicators, from keys and on-screen buttons alike. The horn sounds the
    // active bus's `horn` source when pressed (traced "horn"); an indicator blinks until
    // pressed again or the other one is (traced "indicator left|right|off").
    void set_horn(bool down);
    bool horn() const { return horn_; }
    void toggle_indicator(Indicator side);
    Indicator indicator() const { return indicator_; }

    // The level being driven, for its results: seconds the player has driven (the
    // active bus taking input) and the times its body hit something. A scene load starts
    // them again.
    struct Run {
        double seconds = 0;
        int hits = 0;
    };
    Run& run() { return run_; }
    const Run& run() const { return run_; }

    VehicleController* active() const;
    // The active vehicle's chase camera; nullptr when there is none.
    ChaseCamera* active_chase_camera() const;
    // Sets distance and height of the active chase camera; a content fault without one.
    void set_chase_camera(float distance, float height);

    void controller_live(VehicleController& c, bool live);
    const std::vector<VehicleController*>& live_controllers() const { return live_; }

private:
    Trace& trace_;
    int scheme_ = 2;
    bool accelerate_ = false, brake_ = false, left_ = false, right_ = false;
    float wheel_ = 0;
    float eased_v_ = 0, eased_h_ = 0;
    bool horn_ = false;
    Run run_;
    Indicator indicator_ = Indicator::Off;
    std::vector<VehicleController*> live_;  // in the order they went live
};

}  // namespace velmora
