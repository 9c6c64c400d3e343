/*
 * Turns mouse, touch and a few keys into pedal, steering, horn and indicator state on
 * VehicleControls, and draws the on-screen controls in the same pass. handle() only keeps the list
 * of fingers that are down; draw() then tests them against each control's rectangle, beside Dear
 * ImGui's own mouse handling, and passes on the result. Both sides share the finger list, the
 * finger that owns the wheel and the window size stored by the latest draw(). Keyboard and pad
 * axes reach draw() only to light or turn the controls shown.
 */
#include "platform/desktop/DrivingControls.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>

#include "platform/desktop/UiFonts.h"
#include "platform/desktop/UiStyle.h"
#include "engine/systems/VehicleController.h"
#include "engine/services/Input.h"
#include "engine/systems/VehicleControls.h"

namespace velmora {

namespace {

// Holds while the mouse button is down on it, or while `touched` (a finger is on it);
// `lit` when the keyboard or a pad drives it.
bool hold_button(const char* label, const glm::vec4& w, ImFont* font, float px, bool touched, bool lit = false) {
    ImGui::SetCursorScreenPos({w.x, w.y});
    ImGui::PushFont(font);
    // The font found may be baked at another size than px; the window scale makes up the ratio,
    // and has to go back to 1 because it stays set on the window.
    ImGui::SetWindowFontScale(px / font->FontSize);
    ImGui::PushStyleColor(ImGuiCol_Button, lit ? ui_style::kAmber : ImVec4{0.11f, 0.17f, 0.29f, 0.75f});
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, {0.16f, 0.23f, 0.38f, 0.85f});
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ui_style::kAmberPressed);
    ImGui::Button(label, {w.z - w.x, w.w - w.y});
    // The mouse keeps the button held even when dragged off it, while a finger holds it only as
    // long as it is inside the rectangle.
    const bool held = ImGui::IsItemActive() || touched;
    ImGui::PopStyleColor(3);
    ImGui::SetWindowFontScale(1);
    ImGui::PopFont();
    return held;
}

}  // namespace

void DrivingControls::handle(const SDL_Event& e) {
    if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERMOTION && e.type != SDL_FINGERUP) return;
    const std::int64_t id = e.tfinger.fingerId;
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    if (e.type == SDL_FINGERUP) {
        if (it != fingers_.end()) fingers_.erase(it);
        if (wheel_finger_ == id) wheel_finger_ = -1;
        return;
    }
    // SDL gives finger positions as fractions of the window, so they are stored unscaled and
    // multiplied by display_ when tested.
    const glm::vec2 at{e.tfinger.x, e.tfinger.y};
    if (it != fingers_.end()) it->at = at;
    else if (e.type == SDL_FINGERDOWN) fingers_.push_back({id, at});
}

bool DrivingControls::touched(const glm::vec4& w) const {
    for (const Finger& f : fingers_) {
        const glm::vec2 p = f.at * display_;
        if (p.x >= w.x && p.x < w.z && p.y >= w.y && p.y < w.w) return true;
    }
    return false;
}

std::vector<glm::vec4> DrivingControls::canvas_rects(bool buttons_scheme) {
    std::vector<glm::vec4> r = {kBrake, kDrive, kHorn, kIndicatorLeft, kIndicatorRight};
    if (buttons_scheme) {
        r.push_back(kLeft);
        r.push_back(kRight);
    } else {
        r.push_back(kWheel);
    }
    return r;
}

void DrivingControls::draw(VehicleControls& controls, const Input& axes, const UiCanvas& canvas) {
    // Set before any control is drawn, since touched() scales the fingers by it.
    display_ = {ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y};
    if (!controls.active() || !controls.active()->takes_input()) {
        // fingers_ is kept, so a finger still resting on the wheel takes it again when the
        // controls return.
        wheel_finger_ = -1;
        // Out of sight the controls are let go.
        wheel_ = 0;
        controls.set_pedal(VehicleControls::Pedal::Accelerate, false);
        controls.set_pedal(VehicleControls::Pedal::Brake, false);
        controls.set_button(VehicleControls::TouchButton::Left, false);
        controls.set_button(VehicleControls::TouchButton::Right, false);
        controls.set_wheel(0);
        controls.set_horn(false);
        return;
    }
    // Every control is at least 106 canvas units each way: 9 to 10 mm on a 5-inch phone held
    // sideways, where the canvas spans about 110 mm.
    const float px = 22 * canvas.scale;
    ImFont* font = fonts_.for_size(px);
    const auto hold = [&](const char* label, const glm::vec4& canvas_rect, float size, bool lit = false) {
        const glm::vec4 w = canvas.rect_to_window(canvas_rect);
        return hold_button(label, w, font, size, touched(w), lit);
    };
    const float v = axes.axis("Vertical"), h = axes.axis("Horizontal");
    // The axis only lights the pedal: at v = -0.3 Brake is amber, yet set_pedal() gets false
    // unless the mouse or a finger is on it.
    controls.set_pedal(VehicleControls::Pedal::Brake, hold("Brake##pedal", kBrake, px, v < -0.05f));
    controls.set_pedal(VehicleControls::Pedal::Accelerate, hold("Drive##pedal", kDrive, px, v > 0.05f));
    // Horn and indicators, above the pedals; keys H, Q and E do the same.
    const ImGuiIO& io = ImGui::GetIO();
    const Uint8* held = SDL_GetKeyboardState(nullptr);
    auto key = [&](SDL_Scancode k) { return !io.WantTextInput && held && held[k]; };
    const bool q = key(SDL_SCANCODE_Q), e = key(SDL_SCANCODE_E);
    // Only the frame in which the key goes down counts, or a held key would toggle the indicator
    // every frame.
    const bool q_pressed = q && !q_was_, e_pressed = e && !e_was_;
    q_was_ = q;
    e_was_ = e;
    // hold() stands first because it also draws the button; after the || it would be skipped while
    // H is down.
    controls.set_horn(hold("Horn##horn", kHorn, px) || key(SDL_SCANCODE_H));
    const bool left_on = controls.indicator() == VehicleControls::Indicator::Left;
    const bool right_on = controls.indicator() == VehicleControls::Indicator::Right;
    hold("<<##indl", kIndicatorLeft, px, left_on);
    // IsItemClicked() asks about the last item submitted, so it has to follow its own hold()
    // directly.
    if (ImGui::IsItemClicked() || q_pressed) controls.toggle_indicator(VehicleControls::Indicator::Left);
    hold(">>##indr", kIndicatorRight, px, right_on);
    if (ImGui::IsItemClicked() || e_pressed) controls.toggle_indicator(VehicleControls::Indicator::Right);
    if (controls.shows_buttons()) {
        controls.set_button(VehicleControls::TouchButton::Left, hold("<##left", kLeft, px * 1.6f, h < -0.05f));
        controls.set_button(VehicleControls::TouchButton::Right, hold(">##right", kRight, px * 1.6f, h > 0.05f));
    }
    if (controls.shows_wheel()) {
        const glm::vec4 w = canvas.rect_to_window(kWheel);
        ImGui::SetCursorScreenPos({w.x, w.y});
        // A slider's height is its text plus twice this padding, so the padding stretches it
        // towards the rectangle: 120 pixels high gives 52. The max keeps a small window from
        // making it negative.
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {4, std::max(0.0f, (w.w - w.y - 16) / 2)});
        ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, (w.w - w.y) * 0.8f);
        ImGui::SetNextItemWidth(w.z - w.x);
        // Not held, the wheel shows where the keys or a pad turn it.
        float shown = wheel_;
        const bool lit = h != 0.0f && wheel_ == 0.0f && wheel_finger_ < 0;
        if (lit) shown = h;
        if (lit) ImGui::PushStyleColor(ImGuiCol_SliderGrab, ui_style::kAmberHover);
        // shown is a copy, so an axis value on display enters wheel_ only if the mouse edits the
        // slider.
        if (ImGui::SliderFloat("##wheel", &shown, -1, 1, "")) wheel_ = shown;
        if (lit) ImGui::PopStyleColor();
        if (!ImGui::IsItemActive()) wheel_ = 0;  // let go: the wheel turns back straight
        ImGui::PopStyleVar(2);
        // A finger that lands on the wheel steers it wherever it moves until it lifts.
        if (wheel_finger_ < 0)
            for (const Finger& f : fingers_) {
                const glm::vec2 p = f.at * display_;
                if (p.x >= w.x && p.x < w.z && p.y >= w.y && p.y < w.w) wheel_finger_ = f.id;
            }
        for (const Finger& f : fingers_)
            if (f.id == wheel_finger_) {
                const float half = (w.z - w.x) / 2;
                // Offset from the wheel's middle in half widths: on a wheel from 100 to 300, a
                // finger at 250 gives 0.5 and one at 350 is clamped to 1. This runs after the
                // reset above, which would otherwise zero it, as a finger need not make the slider
                // active.
                wheel_ = std::clamp((f.at.x * display_.x - (w.x + half)) / half, -1.0f, 1.0f);
            }
        controls.set_wheel(wheel_);
    }
}

}  // namespace velmora
