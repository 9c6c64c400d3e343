#pragma once
#include <vector>

#include "engine/core/System.h"

namespace velmora {

class WaypointMover;

// Moves every live waypoint mover once a frame, in the update phase.
class WaypointSystem : public System {
public:
    void update(double dt) override;
    void component_live(Component& c, bool live) override;
    std::size_t live_count() const { return movers_.size(); }

private:
    std::vector<WaypointMover*> movers_;
};

}  // namespace velmora
