/*
 * Keeps a list of open SDL game controllers and sums their state into one pair of driving axes.
 * open_all() and the added and removed events in handle() change the list; axes() polls each pad
 * in it and passes the raw state through axes_of(), which applies the dead zones. The destructor
 * closes what is still listed.
 */
#include "platform/desktop/GamepadInput.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace velmora {

namespace {

constexpr int kStickDeadZone = 8000;   // of 32767
constexpr int kTriggerDeadZone = 3000;

// Counts from the dead zone's edge, so the value starts at 0 without a jump: 20000 gives 12000 /
// 24767, about 0.48. The cap is for -32768, which would go just past -1.
float stick(int v) {
    if (std::abs(v) <= kStickDeadZone) return 0;
    const float sign = v < 0 ? -1.0f : 1.0f;
    return sign * std::min(1.0f, float(std::abs(v) - kStickDeadZone) / float(32767 - kStickDeadZone));
}

float trigger(int v) {
    if (v <= kTriggerDeadZone) return 0;
    return std::min(1.0f, float(v - kTriggerDeadZone) / float(32767 - kTriggerDeadZone));
}

}  // namespace

glm::vec2 GamepadInput::axes_of(const Raw& p) {
    const float h = stick(p.stick_x) + float(p.right) - float(p.left);
    // SDL's stick y grows downwards, hence its minus; opposite inputs cancel out.
    const float v = trigger(p.right_trigger) - trigger(p.left_trigger) - stick(p.stick_y) + float(p.up) - float(p.down);
    return {std::clamp(h, -1.0f, 1.0f), std::clamp(v, -1.0f, 1.0f)};
}

GamepadInput::~GamepadInput() {
    for (SDL_GameController* c : pads_) SDL_GameControllerClose(c);
}

void GamepadInput::open_all() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && std::find(pads_.begin(), pads_.end(), c) == pads_.end()) pads_.push_back(c);
    }
}

void GamepadInput::handle(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is a device index here but an instance id in the removed event, hence the
        // different look-ups.
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (c && std::find(pads_.begin(), pads_.end(), c) == pads_.end()) pads_.push_back(c);
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which);
        auto it = std::find(pads_.begin(), pads_.end(), c);
        if (it != pads_.end()) {
            SDL_GameControllerClose(*it);
            pads_.erase(it);
        }
    }
}

glm::vec2 GamepadInput::axes() const {
    glm::vec2 sum{0, 0};
    for (SDL_GameController* c : pads_) {
        Raw r;
        r.stick_x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
        r.stick_y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
        r.left_trigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        r.right_trigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        r.up = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
        r.down = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        r.left = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        r.right = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        sum += axes_of(r);
    }
    // Two pads pushed fully right add up to 2 and are cut to 1.
    return {std::clamp(sum.x, -1.0f, 1.0f), std::clamp(sum.y, -1.0f, 1.0f)};
}

}  // namespace velmora
