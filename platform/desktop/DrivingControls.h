#pragma once
#include "platform/desktop/UiCanvas.h"

namespace velmora {

class UiFonts;
class VehicleControls;

// The on-screen controls of the player's bus, for the mouse: the accelerator and brake
// pedals at the bottom right, held while pressed, and the horn beside them; at the bottom left the left and right
// buttons (scheme 0) or a steering wheel to drag that springs back when let go
// (scheme 2). They show only while a vehicle controller is active and takes input (its
// `controls` object is shown), beneath the game's own interface; the keyboard drives all
// the same.
class DrivingControls {
public:
    explicit DrivingControls(const UiFonts& fonts) : fonts_(fonts) {}

    // Draws into the current ImGui window and sets the controls' state.
    void draw(VehicleControls& controls, const UiCanvas& canvas);

private:
    const UiFonts& fonts_;
    float wheel_ = 0;
    bool horn_held_ = false;
};

}  // namespace velmora
