#pragma once
#include <set>
#include <string>

#include <glm/vec2.hpp>

union SDL_Event;

namespace velmora {

class Input;

// The keyboard as the game's input: arrows and W/A/S/D drive the "Vertical" and
// "Horizontal" axes, and every key that goes down is a key-down of the next frame under
// its lower-case name ("x", "space", "left").
class KeyboardInput {
public:
    // A window event; keys that go down are queued on `input`, unless the interface
    // takes the keyboard (the player types a name). Held keys are followed from the
    // events; losing the focus lets go of them all.
    void handle(const SDL_Event& e, Input& input, bool interface_has_keyboard);
    // Sets the axes from the keys held now plus `pad` (the gamepads' share), when that
    // changes: an axis the keys and pads leave alone keeps what a runner script set. While
    // the interface takes the keyboard (the player types a name) the keys count as let go.
    // With `dt` (seconds since the last call) the keys ease in and out as a pedal and a
    // steering hand would (ControlRamp); without it (negative) they jump.
    void update_axes(Input& input, bool interface_has_keyboard, glm::vec2 pad = {0, 0}, float dt = -1);
    void release_all() { held_.clear(); }

    static std::string key_name(int sdl_keycode);
    // -1, 0 or 1 from a pair of opposite keys.
    static float axis_of(bool negative, bool positive) { return float(positive) - float(negative); }

private:
    bool held(int scancode) const { return held_.count(scancode) != 0; }
    std::set<int> held_;  // scancodes
    float vertical_ = 0, horizontal_ = 0;  // what the keys and pads gave the axes last
    float keys_v_ = 0, keys_h_ = 0;        // the keys' share, eased
};

}  // namespace velmora
