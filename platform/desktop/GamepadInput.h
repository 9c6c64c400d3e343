#pragma once
#include <vector>

#include <glm/vec2.hpp>

struct _SDL_GameController;
union SDL_Event;

namespace velmora {

// Gamepads as the game's input, on the same axes as the keyboard: the right trigger
// accelerates and the left one brakes (or reverses), the left stick and the D-pad steer
// and drive as well. Pads plugged in while the game runs are taken up, pads pulled out
// let go.
class GamepadInput {
public:
    // The raw state of one pad, in SDL's units.
    struct Raw {
        int stick_x = 0, stick_y = 0;        // -32768 .. 32767, y down
        int left_trigger = 0, right_trigger = 0;  // 0 .. 32767
        bool up = false, down = false, left = false, right = false;  // D-pad
    };
    // What a pad gives the axes: x "Horizontal", y "Vertical", each in [-1, 1]; a stick
    // or trigger within its dead zone gives nothing, so a pad at rest leaves the axes alone.
    static glm::vec2 axes_of(const Raw& pad);

    GamepadInput() = default;
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;
    ~GamepadInput();

    // Opens the pads there are now (after the game-controller subsystem is up).
    void open_all();
    // A window event: pads added and removed.
    void handle(const SDL_Event& e);
    // The sum over every open pad, clamped.
    glm::vec2 axes() const;
    std::size_t pads() const { return pads_.size(); }

private:
    std::vector<_SDL_GameController*> pads_;
};

}  // namespace velmora
