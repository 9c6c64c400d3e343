/*
 * Draws the driving overlay and a win panel's results with ImGui, from a HudState read afresh from
 * the engine. Boxes are laid out in canvas units and turned into window coordinates by UiCanvas,
 * and offsets inside them are multiplied by its scale. draw() uses the current ImGui window and
 * stops unless the state is shown; draw_results() uses the foreground list and needs a live panel
 * instead. canvas_rects() repeats draw()'s conditions, so the two must change together.
 */
#include "platform/desktop/DrivingHud.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/AdService.h"
#include "engine/scene/LiveObjects.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/systems/HudState.h"
#include "engine/systems/VehicleController.h"
#include "engine/systems/VehicleControls.h"
#include "platform/desktop/UiFonts.h"

namespace velmora {

namespace {

const glm::vec4 kWhite{1, 1, 1, 1}, kAmber{0.98f, 0.76f, 0.20f, 1}, kDim{0.75f, 0.8f, 0.9f, 1};
const ImU32 kPanel = IM_COL32(10, 16, 32, 190), kAmberU = IM_COL32(250, 194, 51, 255),
            kGreen = IM_COL32(90, 220, 110, 255), kOff = IM_COL32(60, 70, 90, 255);

// `r` holds corners here (left, top, right, bottom), unlike the canvas boxes, which hold x, y,
// width and height.
void panel(ImDrawList* dl, const glm::vec4& r, float round) { dl->AddRectFilled({r.x, r.y}, {r.z, r.w}, kPanel, round); }

// Steps of ten metres below a kilometre, tenths of a kilometre from there on: 347 gives "350 m",
// 1260 gives "1.3 km".
std::string distance_text(float m) {
    char buf[32];
    if (m >= 1000) std::snprintf(buf, sizeof buf, "%.1f km", m / 1000);
    else std::snprintf(buf, sizeof buf, "%d m", int(std::round(m / 10) * 10));
    return buf;
}

// An arrow in the circle centred at c, pointing `deg` from straight up (clockwise).
void arrow(ImDrawList* dl, ImVec2 c, float radius, float deg) {
    const float a = deg * 3.14159265f / 180.0f;
    // Turns a point about c. With y growing downwards this matrix turns clockwise: at 90 degrees
    // the tip (0, -r) lands on (r, 0), to the right.
    auto at = [&](float x, float y) {
        return ImVec2{c.x + x * std::cos(a) - y * std::sin(a), c.y + x * std::sin(a) + y * std::cos(a)};
    };
    dl->AddCircleFilled(c, radius, IM_COL32(255, 255, 255, 40));
    const float r = radius * 0.8f;
    dl->AddTriangleFilled(at(0, -r), at(r * 0.6f, r * 0.55f), at(-r * 0.6f, r * 0.55f), kAmberU);
    dl->AddTriangleFilled(at(r * 0.6f, r * 0.55f), at(0, r * 0.2f), at(-r * 0.6f, r * 0.55f), kPanel);
}

}  // namespace

void DrivingHud::draw_results(Engine& engine, const UiCanvas& canvas) {
    // The loop runs on after a match, so of several live panels with this tag the last one visited
    // is used.
    const Image* panel_image = nullptr;
    for_each_live_object(engine, [&](Object& o) {
        if (o.tag() == "WinPanel")
            if (auto* i = o.find<Image>(); i && i->live()) panel_image = i;
    });
    // Foreground drawing lies above every ImGui window, so it is held back while an interstitial
    // shows.
    if (!panel_image || engine.ads().interstitial_showing()) return;
    const HudState h = HudState::read(engine);
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const float s = canvas.scale;
    const glm::vec4 p = panel_image->rect;  // x, y, w, h on the canvas
    // Three stars across the panel under its title; the earned ones gold.
    for (int k = 0; k < 3; ++k) {
        const glm::vec2 c = canvas.to_window({p.x + p.z / 2 + (float(k) - 1) * 70, p.y + 112});
        const float r = 28 * s;
        ImVec2 pts[10];
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, the first straight up; the odd ones lie at 0.45 of the
            // radius and form the inner corners.
            const float a = -3.14159265f / 2 + float(i) * 3.14159265f / 5;
            const float rr = i % 2 ? r * 0.45f : r;
            pts[i] = {c.x + rr * std::cos(a), c.y + rr * std::sin(a)};
        }
        const ImU32 col = k < h.stars() ? kAmberU : IM_COL32(70, 80, 100, 255);
        // A star is not convex, so it is filled as ten slices from its centre: the even ones here,
        // the odd ones below, the modulo joining point 9 back to point 0.
        for (int i = 0; i < 10; i += 2) dl->AddTriangleFilled({c.x, c.y}, pts[i], pts[(i + 1) % 10], col);
        for (int i = 1; i < 10; i += 2) dl->AddTriangleFilled({c.x, c.y}, pts[i], pts[(i + 1) % 10], col);
    }
    // Rounded before it is split, so the seconds stay below 60: 119.6 becomes 120 and shows as
    // 2:00.
    const int secs = int(std::round(h.seconds));
    char buf[96];
    std::snprintf(buf, sizeof buf, "Time %d:%02d    Passengers %d    Knocks %d", secs / 60, secs % 60, h.carried, h.hits);
    fonts_.draw_text(dl, buf, canvas.rect_to_window({p.x + 20, p.y + 148, p.z - 40, 44}), 24 * s, kWhite, true);
}

std::vector<glm::vec4> DrivingHud::canvas_rects(const HudState& h) {
    std::vector<glm::vec4> r;
    if (!h.shown) return r;
    if (!h.level.empty()) r.push_back(kLevelBox);
    // A count of zero still gets its box; a negative one hides it.
    if (h.passengers >= 0) r.push_back(kPassengersBox);
    if (!h.objective.empty()) r.push_back(kObjectiveBox);
    r.push_back(kSpeedometer);
    return r;
}

void DrivingHud::draw(Engine& engine, const UiCanvas& canvas) {
    const HudState h = HudState::read(engine);
    if (!h.shown) return;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float s = canvas.scale;

    // Level number, beside the pause button.
    if (!h.level.empty()) {
        const glm::vec4 r = canvas.rect_to_window(kLevelBox);
        panel(dl, r, 10 * s);
        fonts_.draw_text(dl, "Level " + h.level, r, 26 * s, kWhite, true);
    }
    // Passengers on board, under the objective.
    if (h.passengers >= 0) {
        const glm::vec4 r = canvas.rect_to_window(kPassengersBox);
        panel(dl, r, 10 * s);
        fonts_.draw_text(dl, "Passengers " + std::to_string(h.passengers), r, 22 * s, kWhite, true);
    }
    // The objective, its distance and an arrow towards it, top centre.
    if (!h.objective.empty()) {
        const glm::vec4 r = canvas.rect_to_window(kObjectiveBox);
        panel(dl, r, 14 * s);
        arrow(dl, {r.x + 38 * s, (r.y + r.w) / 2}, 26 * s, h.bearing_deg);
        // The text gets what the arrow (76 units) and the distance (110 units) leave: 334 of the
        // box's 520.
        fonts_.draw_text(dl, h.objective, {r.x + 76 * s, r.y, r.z - 110 * s, r.w}, 27 * s, kWhite);
        fonts_.draw_text(dl, distance_text(h.distance_m), {r.z - 110 * s, r.y, r.z - 10 * s, r.w}, 24 * s, kAmber, true);
    }
    // Speedometer, bottom centre, between the steering and the pedals.
    const glm::vec4 sp = canvas.rect_to_window(kSpeedometer);
    panel(dl, sp, 16 * s);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", int(std::round(h.speed_kmh)));
    fonts_.draw_text(dl, buf, {sp.x, sp.y + 4 * s, sp.x + 150 * s, sp.y + 74 * s}, 56 * s, kWhite, true);
    fonts_.draw_text(dl, "km/h", {sp.x + 130 * s, sp.y + 14 * s, sp.z - 8 * s, sp.y + 44 * s}, 20 * s, kDim, true);
    const std::string gear = h.gear < 0 ? "R" : "D" + std::to_string(h.gear);
    fonts_.draw_text(dl, gear, {sp.x + 150 * s, sp.y + 42 * s, sp.z - 8 * s, sp.y + 76 * s}, 28 * s, kAmber, true);
    // Engine speed as a bar, red above 1900 rpm.
    const float frac = std::clamp((h.rpm - 0) / VehicleController::kGovernedRpm, 0.0f, 1.0f);
    const ImVec2 b0{sp.x + 16 * s, sp.y + 86 * s}, b1{sp.z - 16 * s, sp.y + 98 * s};
    dl->AddRectFilled(b0, b1, kOff, 4 * s);
    dl->AddRectFilled(b0, {b0.x + (b1.x - b0.x) * frac, b1.y}, h.rpm > 1900 ? IM_COL32(230, 80, 60, 255) : kGreen, 4 * s);
    // Indicators either side of the speed, blinking twice a second.
    const VehicleControls& vc = engine.vehicles();
    // A cycle lasts 0.7 s, lit for its first half: at 1.5 s the remainder is 0.1, so the lamp is
    // lit.
    const bool blink = std::fmod(engine.time(), 0.7) < 0.35;
    // `x` counts from the speedometer's left edge: -22 and 262 lie 22 units outside its width of
    // 240. `dir` turns the tip outwards.
    auto indicator = [&](float x, bool on, float dir) {
        const ImVec2 c{sp.x + x * s, sp.y + 30 * s};
        const ImU32 col = on && blink ? kGreen : kOff;
        dl->AddTriangleFilled({c.x + dir * 14 * s, c.y}, {c.x - dir * 6 * s, c.y - 12 * s}, {c.x - dir * 6 * s, c.y + 12 * s}, col);
    };
    indicator(-22, vc.indicator() == VehicleControls::Indicator::Left, -1);
    indicator(262, vc.indicator() == VehicleControls::Indicator::Right, 1);
}

}  // namespace velmora
