#pragma once
#include <string>

#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora {
class Collider;
}  // namespace velmora

namespace velmora::game {

struct PickupBlock;
struct DropBlock;

// A task zone at a bus stop or a destination. When the player's bus drives in, the zone
// takes over for a scripted stop: it parks the bus, shows the stop from its own camera,
// lets the passengers walk, and then either gives the bus back (pick-ups) or ends the
// level on the victory panel (drop-offs). Its flags choose which blocks it runs.
class TasksTrigger : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "TasksTrigger"; }
    static void describe(ClassBuilder<TasksTrigger>& d);

    bool pickTrigger = false;   // first-mode pick-up
    bool pickTrigger1 = false;  // second-mode pick-ups 1 to 4
    bool pickTrigger2 = false;
    bool pickTrigger3 = false;
    bool pickTrigger4 = false;
    bool dropTrigger = false;   // first-mode drop-off
    bool dropTrigger2 = false;  // second-mode drop-off
    Slot busPosition;           // where the bus is parked at the stop
    Slot firstCamera;           // the zone's own stop camera; child 0 is the celebration
    Slot dropPoint;             // the next target, switched on when a pick-up completes
    SlotArray passengers;       // walkers started one by one by MovePassenger

    void trigger_enter(Collider& other) override;

    // Each entry of the bus runs this on its own; `tag` is the entering object's tag.
    Sequence entered(std::string tag);
    // Starts the walkers of `passengers` 1.5 s apart, as the run "MovePassenger". Nothing in
    // the game calls it; the scene content may bind it to a button.
    void MovePassenger();
    Sequence MovePassengerSteps();

private:
    Sequence pickup(const PickupBlock& b);
    Sequence dropoff(const DropBlock& b);
};

}  // namespace velmora::game
