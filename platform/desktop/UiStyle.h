/*
 * Gives the interface one look: apply() writes the palette and the shapes into a Dear ImGui style,
 * and drawing code also reads the colours directly for labels and frames. Style entries that
 * apply() does not set keep their earlier values.
 */
#pragma once
#include <imgui.h>

namespace velmora::ui_style {

// The game's palette: night-blue panels, amber accents.
inline const ImVec4 kAmber{0.98f, 0.76f, 0.20f, 1.0f};
inline const ImVec4 kAmberHover{1.0f, 0.84f, 0.38f, 1.0f};
inline const ImVec4 kAmberPressed{0.85f, 0.62f, 0.12f, 1.0f};
inline const ImVec4 kInk{0.07f, 0.09f, 0.16f, 1.0f};
inline const ImVec4 kPanel{0.11f, 0.17f, 0.29f, 0.96f};
inline const ImVec4 kField{0.04f, 0.06f, 0.11f, 1.0f};
inline const ImVec4 kWhite{1, 1, 1, 1};

// Rounded amber buttons with dark labels, dark fields and sliders with an amber grab.
inline void apply(ImGuiStyle& s) {
    s.WindowPadding = {0, 0};
    s.WindowBorderSize = 0;
    s.FrameRounding = 10;
    s.GrabRounding = 8;
    s.FrameBorderSize = 1.5f;
    // Multiplies the alpha of widgets between BeginDisabled and EndDisabled, which is how a button
    // that is not live looks greyed.
    s.DisabledAlpha = 0.45f;
    ImVec4* c = s.Colors;
    c[ImGuiCol_Button] = kAmber;
    c[ImGuiCol_ButtonHovered] = kAmberHover;
    c[ImGuiCol_ButtonActive] = kAmberPressed;
    // The default, for text on dark fields; UiLayer pushes kInk over it for the labels of amber
    // buttons.
    c[ImGuiCol_Text] = kWhite;
    c[ImGuiCol_FrameBg] = kField;
    c[ImGuiCol_FrameBgHovered] = {0.08f, 0.11f, 0.19f, 1};
    c[ImGuiCol_FrameBgActive] = {0.10f, 0.14f, 0.24f, 1};
    c[ImGuiCol_Border] = {0.98f, 0.76f, 0.20f, 0.55f};
    c[ImGuiCol_SliderGrab] = kAmber;
    c[ImGuiCol_SliderGrabActive] = kAmberHover;
    c[ImGuiCol_TextSelectedBg] = {0.98f, 0.76f, 0.20f, 0.35f};
    c[ImGuiCol_WindowBg] = {0, 0, 0, 0};
}

}  // namespace velmora::ui_style
