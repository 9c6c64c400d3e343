#pragma once
#include "platform/desktop/UiCanvas.h"

namespace velmora {

class Input;
class UiFonts;
class VehicleControls;

// The on-screen controls of the player's bus, for the mouse or a touch: the accelerator
// and brake pedals at the bottom right, held while pressed; at the bottom left the left
// and right buttons (scheme 0) or a steering wheel to drag that springs back when let go
// (scheme 2); the horn and the indicators beside the pedals. They show only while a
// vehicle controller is active and takes input (its `controls` object is shown), beneath
// the game's own interface. The keyboard and gamepads drive the same: the pedals, buttons
// and wheel light up and turn with the axes they move (H sounds the horn, Q and E set the
// indicators).
class DrivingControls {
public:
    explicit DrivingControls(const UiFonts& fonts) : fonts_(fonts) {}

    // Draws into the current ImGui window and sets the controls' state; `axes` are the
    // keyboard's and gamepads' share of the driving axes.
    void draw(VehicleControls& controls, const Input& axes, const UiCanvas& canvas);

private:
    const UiFonts& fonts_;
    float wheel_ = 0;
    bool q_was_ = false, e_was_ = false;
};

}  // namespace velmora
