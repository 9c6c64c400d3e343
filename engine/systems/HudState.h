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
    // The level's result so far: seconds driven, knocks of the bus, and the stars it
    // earns on finishing (one for finishing, one within par time, one without a knock).
    // Par is 120 s plus 40 s for each stop of the level.
    double seconds = 0;
    int hits = 0;
    double par_seconds = 120;
    int carried = 0;  // passengers who boarded at the level's stops
    int stars() const { return 1 + (seconds <= par_seconds ? 1 : 0) + (hits == 0 ? 1 : 0); }

    static HudState read(Engine& engine);
};

}  // namespace velmora
