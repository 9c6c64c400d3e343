#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "platform/desktop/UiCanvas.h"

namespace velmora {

class Engine;
class UiFonts;
struct HudState;

// The driving HUD: the level's number, the objective with its distance and an arrow
// towards it, the passengers on board where the level has stops, and the speedometer
// with gear, engine speed and indicators. It shows only while the player drives (the
// active vehicle takes input: its `controls` are shown), under the game's own panels.
class DrivingHud {
public:
    explicit DrivingHud(const UiFonts& fonts) : fonts_(fonts) {}
    void draw(Engine& engine, const UiCanvas& canvas);
    // Over the game's interface: on a shown panel tagged "WinPanel", the level's time,
    // passengers carried, knocks and stars.
    void draw_results(Engine& engine, const UiCanvas& canvas);

    // Its boxes on the canvas (x, y, w, h): the level beside the pause button; the
    // objective top centre, below the top ad banner's strip (never beneath the banner);
    // the passengers under it, clear of the drawer; the speedometer between the steering
    // and the pedals.
    static constexpr glm::vec4 kLevelBox{156, 20, 150, 50};
    static constexpr glm::vec4 kObjectiveBox{380, 56, 520, 66};
    static constexpr glm::vec4 kPassengersBox{535, 128, 210, 40};
    static constexpr glm::vec4 kSpeedometer{520, 590, 240, 116};
    // The boxes `h` shows.
    static std::vector<glm::vec4> canvas_rects(const HudState& h);

private:
    const UiFonts& fonts_;
};

}  // namespace velmora
