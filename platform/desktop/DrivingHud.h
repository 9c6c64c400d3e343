#pragma once
#include "platform/desktop/UiCanvas.h"

namespace velmora {

class Engine;
class UiFonts;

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

private:
    const UiFonts& fonts_;
};

}  // namespace velmora
