/*
 * Advances the listed movers by dt each update.
 */
#include "engine/systems/WaypointSystem.h"

#include <algorithm>

#include "engine/systems/WaypointMover.h"

namespace velmora {

void WaypointSystem::component_live(Component& c, bool live) {
    auto* m = dynamic_cast<WaypointMover*>(&c);
    if (!m) return;
    // Erasing first keeps a repeated live notice from listing a mover twice, which would move it
    // twice a frame.
    std::erase(movers_, m);
    if (live) movers_.push_back(m);
}

void WaypointSystem::update(double dt) {
    for (WaypointMover* m : movers_) m->advance(dt);
}

}  // namespace velmora
