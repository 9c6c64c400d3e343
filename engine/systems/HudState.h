#pragma once
#include <string>

namespace velmora {

class Engine;

// What the driving HUD shows, read from the scene: the bus being driven, the level's
// number, and where to go next. The window draws it; tests read it.
struct HudState {
    bool shown = false;  // while the player drives (the active vehicle takes input)
    float speed_kmh = 0;
    int gear = 1;        // -1 reverse
    float rpm = 0;
    std::string level;   // the text of the Text on the root tagged "LevelNumber", e.g. "3"
    // The first objective not yet reached (lowest order, then nearest), empty if none.
    std::string objective;
    float distance_m = 0;
    float bearing_deg = 0;   // from the bus's heading to the objective, positive to the right
    int passengers = -1;     // on board, where the level has stops; -1 otherwise

    static HudState read(Engine& engine);
};

}  // namespace velmora
