/*
 * Follows held keys by scancode from window events and turns them into the two driving axes.
 * handle() keeps the held set and queues named key presses; update_axes() eases the keys' share,
 * adds the pads' and passes an axis on only when the sum has changed.
 */
#include "platform/desktop/KeyboardInput.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/services/Input.h"
#include "engine/systems/VehicleControls.h"

namespace velmora {

std::string KeyboardInput::key_name(int sdl_keycode) {
    std::string name = SDL_GetKeyName(SDL_Keycode(sdl_keycode));
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

void KeyboardInput::handle(const SDL_Event& e, Input& input, bool interface_has_keyboard) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all();
    // Releases are taken before the interface check below, so a key let go while a name is typed
    // does not stay held.
    if (e.type == SDL_KEYUP) held_.erase(e.key.keysym.scancode);
    if (e.type != SDL_KEYDOWN || interface_has_keyboard) return;
    held_.insert(e.key.keysym.scancode);
    // Auto-repeat keeps the key held but queues no further press.
    if (e.key.repeat) return;
    const std::string name = key_name(e.key.keysym.sym);
    if (!name.empty()) input.press_key(name);
}

void KeyboardInput::update_axes(Input& input, bool interface_has_keyboard, glm::vec2 pad, float dt) {
    const bool keys = !interface_has_keyboard;
    const float v = keys ? axis_of(held(SDL_SCANCODE_DOWN) || held(SDL_SCANCODE_S),
                                   held(SDL_SCANCODE_UP) || held(SDL_SCANCODE_W))
                         : 0.0f;
    const float h = keys ? axis_of(held(SDL_SCANCODE_LEFT) || held(SDL_SCANCODE_A),
                                   held(SDL_SCANCODE_RIGHT) || held(SDL_SCANCODE_D))
                         : 0.0f;
    if (dt < 0) {
        keys_v_ = v;
        keys_h_ = h;
    } else {
        keys_v_ = ControlRamp::ramp(keys_v_, v, dt, ControlRamp::kPedalIn, ControlRamp::kPedalOut);
        keys_h_ = ControlRamp::ramp(keys_h_, h, dt, ControlRamp::kSteerIn, ControlRamp::kSteerOut);
    }
    // The pads' share is added without easing; 1 from a key and 0.5 from a pad are cut to 1.
    const float sv = std::clamp(keys_v_ + pad.y, -1.0f, 1.0f), sh = std::clamp(keys_h_ + pad.x, -1.0f, 1.0f);
    if (sv != vertical_) input.set_axis("Vertical", vertical_ = sv);
    if (sh != horizontal_) input.set_axis("Horizontal", horizontal_ = sh);
}

}  // namespace velmora
