/*
 * Draws the placeholder ads through ImGui from the ad service's current state, keeping nothing
 * between calls. Places given in canvas units pass through the canvas to become window corners,
 * and text and padding follow its scale. Drawing never closes the interstitial itself: a press on
 * the button queues an action for the caller to run.
 */
#include "platform/desktop/AdPlaceholders.h"

#include <imgui.h>

#include <string>

#include "engine/services/AdService.h"
#include "engine/core/Engine.h"
#include "platform/desktop/UiFonts.h"
#include "platform/desktop/UiStyle.h"

namespace velmora {

namespace {

// No background, since the code paints its own fills. Inputs stay enabled because the Close button
// needs them.
const ImGuiWindowFlags kOverlay = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                  ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                                  ImGuiWindowFlags_NoFocusOnAppearing;

const glm::vec4 kAdBack{0.93f, 0.95f, 0.98f, 1}, kAdInk{0.10f, 0.13f, 0.22f, 1};

// The "Ad" badge every placeholder carries.
void badge(ImDrawList* dl, const UiFonts& fonts, ImVec2 at, float px) {
    // The box grows with the text size: at 20 it is 38 wide and 25 high.
    const ImVec2 size{px * 1.9f, px * 1.25f};
    dl->AddRectFilled(at, {at.x + size.x, at.y + size.y}, ImGui::ColorConvertFloat4ToU32({0.98f, 0.76f, 0.2f, 1}), 4);
    fonts.draw_text(dl, "Ad", {at.x, at.y, at.x + size.x, at.y + size.y}, px, kAdInk, true);
}

}  // namespace

void AdPlaceholders::banner(int slot, const float (&rect)[4], const UiCanvas& canvas) {
    const glm::vec4 w = canvas.rect_to_window({rect[0], rect[1], rect[2], rect[3]});
    ImGui::SetNextWindowPos({w.x, w.y});
    // The converted rectangle holds two corners, not a size, so width and height are differences.
    ImGui::SetNextWindowSize({w.z - w.x, w.w - w.y});
    // The slot number gives each banner its own ImGui window; with one shared name, both would
    // draw into the same window.
    const std::string id = "##banner" + std::to_string(slot);
    ImGui::Begin(id.c_str(), nullptr, kOverlay);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled({w.x, w.y}, {w.z, w.w}, ImGui::ColorConvertFloat4ToU32({kAdBack.r, kAdBack.g, kAdBack.b, 1}));
    dl->AddRect({w.x, w.y}, {w.z, w.w}, ImGui::ColorConvertFloat4ToU32(ui_style::kAmber), 0, 0, 2);
    const float px = 18 * canvas.scale, pad = 10 * canvas.scale;
    badge(dl, fonts_, {w.x + pad, w.y + (w.w - w.y - px * 1.25f) / 2}, px * 0.8f);
    const char* text = slot == 0 ? "Velmora Taxi: the city by night. Coming soon." : "Velmora Truck: coming soon.";
    // The text area starts 2.2 text sizes past the badge's left edge. At scale 1 that is 39.6,
    // against a badge 27.36 wide (14.4 x 1.9), which leaves a gap of about 12.
    fonts_.draw_text(dl, text, {w.x + pad + px * 2.2f, w.y, w.z - pad, w.w}, px, kAdInk, true);
    ImGui::End();
}

void AdPlaceholders::card(AdService& ads, const UiCanvas& canvas, std::vector<UiAction>& actions) {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    // Taken on every draw, so the card stays in front of the other ImGui windows while it shows.
    ImGui::SetNextWindowFocus();
    ImGui::Begin("##interstitial", nullptr, kOverlay);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled({0, 0}, io.DisplaySize, ImGui::ColorConvertFloat4ToU32({0.02f, 0.03f, 0.06f, 0.92f}));
    // Centred on the 1280 x 720 canvas: 240 units remain on either side and 110 above and below.
    const glm::vec4 w = canvas.rect_to_window({240, 110, 800, 500});
    dl->AddRectFilled({w.x, w.y}, {w.z, w.w}, ImGui::ColorConvertFloat4ToU32({kAdBack.r, kAdBack.g, kAdBack.b, 1}),
                      18 * canvas.scale);
    const float s = canvas.scale;
    badge(dl, fonts_, {w.x + 24 * s, w.y + 24 * s}, 20 * s);
    fonts_.draw_text(dl, "Velmora Taxi", canvas.rect_to_window({260, 246, 760, 100}), 64 * s, kAdInk, true);
    fonts_.draw_text(dl, "Fares, night shifts and the city's back streets. From the makers of Velmora Bus.",
                     canvas.rect_to_window({320, 356, 640, 110}), 26 * s, {0.25f, 0.29f, 0.38f, 1}, true);
    fonts_.draw_text(dl, "House ad", canvas.rect_to_window({260, 540, 760, 40}), 18 * s, {0.45f, 0.48f, 0.55f, 1}, true);
    // Close is a fingertip wide and tall on a small phone, as the game's buttons are.
    const glm::vec4 close = canvas.rect_to_window({840, 130, 180, 106});
    ImGui::SetCursorScreenPos({close.x, close.y});
    ImFont* font = fonts_.for_size(30 * s);
    ImGui::PushFont(font);
    // The font returned may have another size than the one asked for; the ratio brings the label
    // to 30 canvas units either way. The scale, colour and font are all put back before the window
    // ends.
    ImGui::SetWindowFontScale(30 * s / font->FontSize);
    ImGui::PushStyleColor(ImGuiCol_Text, ui_style::kInk);
    // The action runs after this call has returned and holds the service by reference, so the
    // service must outlive the queued actions.
    if (ImGui::Button("Close##ad", {close.z - close.x, close.w - close.y}))
        actions.push_back([&ads] { ads.close_interstitial(); });
    ImGui::PopStyleColor();
    ImGui::SetWindowFontScale(1);
    ImGui::PopFont();
    ImGui::End();
}

// The card comes last, over any banner that is visible at the same time.
void AdPlaceholders::draw(AdService& ads, const UiCanvas& canvas, std::vector<UiAction>& actions) {
    if (!ads.enabled()) return;
    if (ads.banner_visible(0)) banner(0, kTopBanner, canvas);
    if (ads.banner_visible(1)) banner(1, kBottomLeftBanner, canvas);
    if (ads.interstitial_showing()) card(ads, canvas, actions);
}

}  // namespace velmora
