#pragma once
#include <vector>

#include <glm/vec4.hpp>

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

    // Where the controls sit on the canvas (x, y, width, height): pedals, horn and
    // indicators, then the left and right buttons (scheme 0) or the wheel (scheme 2).
    static constexpr glm::vec4 kBrake{960, 560, 130, 100}, kDrive{1110, 540, 140, 120}, kHorn{1040, 470, 130, 56},
        kIndicatorLeft{960, 470, 70, 56}, kIndicatorRight{1180, 470, 70, 56}, kLeft{30, 560, 120, 100},
        kRight{170, 560, 120, 100}, kWheel{30, 580, 300, 60};
    static std::vector<glm::vec4> canvas_rects(bool buttons_scheme);

private:
    const UiFonts& fonts_;
    float wheel_ = 0;
    bool q_was_ = false, e_was_ = false;
};

}  // namespace velmora
