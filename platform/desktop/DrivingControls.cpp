#include "platform/desktop/DrivingControls.h"

#include <imgui.h>

#include <algorithm>

#include "platform/desktop/UiFonts.h"
#include "platform/desktop/UiStyle.h"
#include "engine/systems/VehicleController.h"
#include "engine/systems/VehicleControls.h"

namespace velmora {

namespace {

// Holds while the mouse button is down on it.
bool hold_button(const char* label, const glm::vec4& w, ImFont* font, float px) {
    ImGui::SetCursorScreenPos({w.x, w.y});
    ImGui::PushFont(font);
    ImGui::SetWindowFontScale(px / font->FontSize);
    ImGui::PushStyleColor(ImGuiCol_Button, {0.11f, 0.17f, 0.29f, 0.75f});
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, {0.16f, 0.23f, 0.38f, 0.85f});
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ui_style::kAmberPressed);
    ImGui::Button(label, {w.z - w.x, w.w - w.y});
    const bool held = ImGui::IsItemActive();
    ImGui::PopStyleColor(3);
    ImGui::SetWindowFontScale(1);
    ImGui::PopFont();
    return held;
}

}  // namespace

void DrivingControls::draw(VehicleControls& controls, const UiCanvas& canvas) {
    if (!controls.active() || !controls.active()->takes_input()) {
        // Out of sight the controls are let go.
        wheel_ = 0;
        controls.set_pedal(VehicleControls::Pedal::Accelerate, false);
        controls.set_pedal(VehicleControls::Pedal::Brake, false);
        controls.set_button(VehicleControls::TouchButton::Left, false);
        controls.set_button(VehicleControls::TouchButton::Right, false);
        controls.set_wheel(0);
        return;
    }
    const float px = 22 * canvas.scale;
    ImFont* font = fonts_.for_size(px);
    controls.set_pedal(VehicleControls::Pedal::Brake,
                       hold_button("Brake##pedal", canvas.rect_to_window({960, 560, 130, 100}), font, px));
    controls.set_pedal(VehicleControls::Pedal::Accelerate,
                       hold_button("Drive##pedal", canvas.rect_to_window({1110, 540, 140, 120}), font, px));
    if (controls.shows_buttons()) {
        controls.set_button(VehicleControls::TouchButton::Left,
                            hold_button("<##left", canvas.rect_to_window({30, 560, 120, 100}), font, px * 1.6f));
        controls.set_button(VehicleControls::TouchButton::Right,
                            hold_button(">##right", canvas.rect_to_window({170, 560, 120, 100}), font, px * 1.6f));
    }
    if (controls.shows_wheel()) {
        const glm::vec4 w = canvas.rect_to_window({30, 580, 300, 60});
        ImGui::SetCursorScreenPos({w.x, w.y});
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {4, std::max(0.0f, (w.w - w.y - 16) / 2)});
        ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, (w.w - w.y) * 0.8f);
        ImGui::SetNextItemWidth(w.z - w.x);
        ImGui::SliderFloat("##wheel", &wheel_, -1, 1, "");
        if (!ImGui::IsItemActive()) wheel_ = 0;  // let go: the wheel turns back straight
        ImGui::PopStyleVar(2);
        controls.set_wheel(wheel_);
    }
}

}  // namespace velmora
