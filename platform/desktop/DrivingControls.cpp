#include "platform/desktop/DrivingControls.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>

#include "platform/desktop/UiFonts.h"
#include "platform/desktop/UiStyle.h"
#include "engine/systems/VehicleController.h"
#include "engine/systems/VehicleControls.h"

namespace velmora {

namespace {

// Holds while the mouse button is down on it, or while `touched` (a finger is on it).
bool hold_button(const char* label, const glm::vec4& w, ImFont* font, float px, bool touched) {
    ImGui::SetCursorScreenPos({w.x, w.y});
    ImGui::PushFont(font);
    ImGui::SetWindowFontScale(px / font->FontSize);
    ImGui::PushStyleColor(ImGuiCol_Button, {0.11f, 0.17f, 0.29f, 0.75f});
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, {0.16f, 0.23f, 0.38f, 0.85f});
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ui_style::kAmberPressed);
    ImGui::Button(label, {w.z - w.x, w.w - w.y});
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

void DrivingControls::draw(VehicleControls& controls, const UiCanvas& canvas) {
    display_ = {ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y};
    if (!controls.active() || !controls.active()->takes_input()) {
        wheel_finger_ = -1;
        // Out of sight the controls are let go.
        wheel_ = 0;
        controls.set_pedal(VehicleControls::Pedal::Accelerate, false);
        controls.set_pedal(VehicleControls::Pedal::Brake, false);
        controls.set_button(VehicleControls::TouchButton::Left, false);
        controls.set_button(VehicleControls::TouchButton::Right, false);
        controls.set_wheel(0);
        return;
    }
    // Every control is at least 110 canvas units tall: 9 to 10 mm on a 5-inch phone held
    // sideways, where the canvas spans about 110 mm.
    const float px = 22 * canvas.scale;
    ImFont* font = fonts_.for_size(px);
    const auto hold = [&](const char* label, const glm::vec4& canvas_rect, float size) {
        const glm::vec4 w = canvas.rect_to_window(canvas_rect);
        return hold_button(label, w, font, size, touched(w));
    };
    controls.set_pedal(VehicleControls::Pedal::Brake, hold("Brake##pedal", {960, 555, 130, 110}, px));
    controls.set_pedal(VehicleControls::Pedal::Accelerate, hold("Drive##pedal", {1110, 540, 140, 120}, px));
    if (controls.shows_buttons()) {
        controls.set_button(VehicleControls::TouchButton::Left, hold("<##left", {30, 555, 120, 110}, px * 1.6f));
        controls.set_button(VehicleControls::TouchButton::Right, hold(">##right", {170, 555, 120, 110}, px * 1.6f));
    }
    if (controls.shows_wheel()) {
        const glm::vec4 w = canvas.rect_to_window({30, 555, 300, 110});
        ImGui::SetCursorScreenPos({w.x, w.y});
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {4, std::max(0.0f, (w.w - w.y - 16) / 2)});
        ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, (w.w - w.y) * 0.8f);
        ImGui::SetNextItemWidth(w.z - w.x);
        ImGui::SliderFloat("##wheel", &wheel_, -1, 1, "");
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
                wheel_ = std::clamp((f.at.x * display_.x - (w.x + half)) / half, -1.0f, 1.0f);
            }
        controls.set_wheel(wheel_);
    }
}

}  // namespace velmora
