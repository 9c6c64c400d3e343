#pragma once
#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/Slot.h"

namespace velmora {

// Moves its object along its own list of points at its speed once enabled, facing the
// direction of travel.
class WaypointMover : public Component {
public:
    static const char* kind_name() { return "WaypointMover"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<WaypointMover>& d);

    SlotArray path;
    float speed = 5;
    bool loop = false;
    std::size_t next_point = 0;
    bool finished = false;

protected:
    void on_live() override;
    void on_dead() override;
};

}  // namespace velmora
