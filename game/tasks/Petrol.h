#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora {
class Collider;
}  // namespace velmora

namespace velmora::game {

// A passenger walking between a bus stop and the bus: it walks forward, turns smoothly
// towards its current waypoint, and moves on when it walks into a marker tagged "Ways".
// At the end of its list it stops, ends its walk animation and (by default) goes away.
class Petrol : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "Petrol"; }
    static void describe(ClassBuilder<Petrol>& d);

    float MovementSpeed = 3;
    float TurningSpeed = 6;
    bool loop = false;
    bool destroy = true;
    bool busPassenger = false;  // walks into the bus: the path comes from the selected bus
    SlotArray PassengerWayPoints;
    int CurrentWpNumber = 0;
    bool WpReached = false;     // inside a marker; cleared when leaving one
    bool endMovement = false;

    void start() override;
    void late_update() override;
    void trigger_enter(Collider& other) override;
    void trigger_exit(Collider& other) override;

    Sequence FinalPointReached();
};

}  // namespace velmora::game
