#include "platform/desktop/KeyboardInput.h"

#include <SDL.h>

#include <cctype>

#include "platform/Input.h"

namespace velmora {

std::string KeyboardInput::key_name(int sdl_keycode) {
    std::string name = SDL_GetKeyName(SDL_Keycode(sdl_keycode));
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

void KeyboardInput::handle(const SDL_Event& e, Input& input, bool interface_has_keyboard) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all();
    if (e.type == SDL_KEYUP) held_.erase(e.key.keysym.scancode);
    if (e.type != SDL_KEYDOWN || interface_has_keyboard) return;
    held_.insert(e.key.keysym.scancode);
    if (e.key.repeat) return;
    const std::string name = key_name(e.key.keysym.sym);
    if (!name.empty()) input.press_key(name);
}

void KeyboardInput::update_axes(Input& input, bool interface_has_keyboard) {
    if (interface_has_keyboard) {
        input.set_axis("Vertical", 0);
        input.set_axis("Horizontal", 0);
        return;
    }
    input.set_axis("Vertical", axis_of(held(SDL_SCANCODE_DOWN) || held(SDL_SCANCODE_S),
                                       held(SDL_SCANCODE_UP) || held(SDL_SCANCODE_W)));
    input.set_axis("Horizontal", axis_of(held(SDL_SCANCODE_LEFT) || held(SDL_SCANCODE_A),
                                         held(SDL_SCANCODE_RIGHT) || held(SDL_SCANCODE_D)));
}

}  // namespace velmora
