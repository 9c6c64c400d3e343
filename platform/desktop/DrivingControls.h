#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/desktop/UiCanvas.h"

union SDL_Event;

namespace velmora {

class Input;
class UiFonts;
class VehicleControls;

// The on-screen controls of the player's bus, for the mouse and fingers: the accelerator and brake
// pedals at the bottom right, held while pressed; at the bottom left the left and right
// buttons (scheme 0) or a steering wheel to drag that springs back when let go
// (scheme 2); the horn and the indicators above the pedals. They show only while a vehicle
// controller is active and takes input (its `controls` object is shown), beneath the
// game's own interface. The keyboard and gamepads drive all the same: the pedals, buttons
// and wheel light up and turn with the axes they move (H sounds the horn, Q and E set the
// indicators). On a touch screen every finger counts on its own, so one thumb can hold
// the pedal while the other steers.
class DrivingControls {
public:
    explicit DrivingControls(const UiFonts& fonts) : fonts_(fonts) {}

    // A window event: fingers that touch, move and lift (others are ignored).
    void handle(const SDL_Event& e);
    // Draws into the current ImGui window and sets the controls' state; `axes` carries
    // the keyboard's and gamepads' share of the driving axes.
    void draw(VehicleControls& controls, const Input& axes, const UiCanvas& canvas);

    // Where the controls sit on the canvas (x, y, width, height): pedals, horn and
    // indicators, then the left and right buttons (scheme 0) or the wheel (scheme 2).
    static constexpr glm::vec4 kBrake{960, 555, 130, 110}, kDrive{1110, 540, 140, 120}, kHorn{1032, 420, 112, 110},
        kIndicatorLeft{916, 420, 106, 110}, kIndicatorRight{1154, 420, 106, 110}, kLeft{30, 555, 120, 110},
        kRight{170, 555, 120, 110}, kWheel{30, 555, 300, 110};
    static std::vector<glm::vec4> canvas_rects(bool buttons_scheme);

    struct Finger {
        std::int64_t id;
        glm::vec2 at;  // 0..1 across the window
    };
    const std::vector<Finger>& fingers() const { return fingers_; }

private:
    // Whether a finger is on `w` (window coordinates).
    bool touched(const glm::vec4& w) const;

    const UiFonts& fonts_;
    float wheel_ = 0;
    bool q_was_ = false, e_was_ = false;
    std::vector<Finger> fingers_;
    std::int64_t wheel_finger_ = -1;  // the finger that took the steering wheel
    glm::vec2 display_{1, 1};         // window size in ImGui's units, from the last draw
};

}  // namespace velmora
