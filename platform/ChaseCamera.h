#pragma once
#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/Slot.h"

namespace velmora {

// The camera that follows the player's bus at a distance behind it and a height above.
class ChaseCamera : public Component {
public:
    static const char* kind_name() { return "ChaseCamera"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<ChaseCamera>& d);

    Slot target;
    float distance = 12;
    float height = 3;
    float smoothing = 5;  // how fast it catches up, per second
};

}  // namespace velmora
