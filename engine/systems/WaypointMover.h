#pragma once
#include "engine/scene/Component.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"

namespace velmora {

// Moves its object along its own list of points at its speed once enabled, facing the
// direction of travel (turning about the vertical only, so walkers and buses stay
// upright). Disabled, it stops where it is and goes on from there when enabled again.
// The WaypointSystem moves every live mover once a frame.
class WaypointMover : public Component {
public:
    static const char* kind_name() { return "WaypointMover"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<WaypointMover>& d);

    SlotArray path;
    float speed = 5;  // metres per second
    bool loop = false;
    std::size_t next_point = 0;
    bool finished = false;  // reached the last point of a path that does not loop

    // Moves the object by speed * dt along the path, through as many points as that
    // reaches. Empty entries of the path are passed over.
    void advance(double dt);

protected:
    void on_live() override;
    void on_dead() override;
};

}  // namespace velmora
