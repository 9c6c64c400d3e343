#pragma once
#include <cstdint>
#include <vector>

#include "platform/desktop/UiCanvas.h"

union SDL_Event;

namespace velmora {

class UiFonts;
class VehicleControls;

// The on-screen controls of the player's bus, for the mouse and fingers: the accelerator and brake
// pedals at the bottom right, held while pressed; at the bottom left the left and right
// buttons (scheme 0) or a steering wheel to drag that springs back when let go
// (scheme 2). They show only while a vehicle controller is active and takes input (its
// `controls` object is shown), beneath the game's own interface; the keyboard drives all
// the same. On a touch screen every finger counts on its own, so one thumb can hold the
// pedal while the other steers.
class DrivingControls {
public:
    explicit DrivingControls(const UiFonts& fonts) : fonts_(fonts) {}

    // A window event: fingers that touch, move and lift (others are ignored).
    void handle(const SDL_Event& e);
    // Draws into the current ImGui window and sets the controls' state.
    void draw(VehicleControls& controls, const UiCanvas& canvas);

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
    std::vector<Finger> fingers_;
    std::int64_t wheel_finger_ = -1;  // the finger that took the steering wheel
    glm::vec2 display_{1, 1};         // window size in ImGui's units, from the last draw
};

}  // namespace velmora
