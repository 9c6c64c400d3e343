#include "game/tasks/TasksTrigger.h"

#include <vector>

#include "game/session/Session.h"
#include "engine/components/Animator.h"
#include "engine/components/BoxCollider.h"
#include "engine/components/Collider.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/Object.h"
#include "engine/components/Rigidbody.h"
#include "game/tasks/Petrol.h"

namespace velmora::game {

namespace {

using GmSlot = Slot LevelManager::*;

LevelManager& manager() { return session::Gamemanager::instac.get(); }

Object& below(Object& o, const std::vector<std::size_t>& path) {
    Object* at = &o;
    for (std::size_t k : path) at = &at->child(k);
    return *at;
}

}  // namespace

// The blocks' rows (PickupBlock, DropBlock, declared in the header) hold these, so they
// are the game's own types, not the file's.

// Which bus a block drives and where its doors sit below it (child index paths).
struct BusRig {
    Object& (*pick)(LevelManager&);
    std::vector<std::size_t> door_path, closed_door_path, seated_path;  // seated: passengers inside (first mode)

    Object& bus() const { return pick(manager()); }
    Object& door() const { return below(bus(), door_path); }
    Object& closed_door() const { return below(bus(), closed_door_path); }
    Object& seated() const { return below(bus(), seated_path); }
};

// A slot of the level manager switched only in one level.
struct LevelSlot {
    int level;
    GmSlot slot;
};

namespace {

Object& first_mode_bus(LevelManager& m) { return m.selected_bus(); }
Object& second_mode_bus(LevelManager& m) { return m.mode2bus.get(); }

const BusRig kFirstModeBus{&first_mode_bus, {2, 0, 9}, {2, 0, 10}, {2, 0, 0}};
const BusRig kSecondModeBus{&second_mode_bus, {2, 1}, {2, 2}, {}};

// Step 1 of every block: the controls go, the zone works once, its marker goes and the
// bus is braked.
void hold(Object& zone, const BusRig& rig) {
    manager().playerbtn.off();
    zone.get<BoxCollider>().disable();
    zone.child(0).off();
    rig.bus().get<Rigidbody>().set_drag(6);
}

void switch_for_level(LevelManager& m, const std::vector<LevelSlot>& list, bool on) {
    for (const auto& e : list)
        if (session::Mainmanue::levelno == e.level) (m.*e.slot).set_active(on);
}

}  // namespace

// What a pick-up does first in step 7, before the chase camera comes back.
enum class Step7 { ShowSeated, OpenDoor, AnimateDoor };

// One pick-up block. The steps are the same for all five; a row holds what differs.
struct PickupBlock {
    bool TasksTrigger::*flag;
    const BusRig* rig;
    GmSlot seated_on_arrival;           // switched on in step 2 (nullptr: none)
    int hide_step;                      // step (3 or 5) of the level-specific hides
    std::vector<LevelSlot> hides;
    bool animate_zone_camera;           // the animator on firstCamera enabled in step 4
    GmSlot walkers;                     // the group that walks in steps 5 and 6
    double walk_time;                   // wait of step 5
    Step7 step7;
    GmSlot belt_camera;                 // steps 8 and 9
    bool driving_sound;                 // child 1 of allsounds on in step 10
    std::vector<LevelSlot> shows;       // level-specific shows of step 10
};

struct DropBlock {
    bool TasksTrigger::*flag;
    const BusRig* rig;
    double walk_time;  // wait of step 5, while the passengers leave
};

namespace {

using G = LevelManager;

// In flag order: the first mode, then the second mode's four stops.
const std::vector<PickupBlock> kPickups = {
    {&TasksTrigger::pickTrigger, &kFirstModeBus, nullptr, 5, {{2, &G::passengers}, {4, &G::lvl5passenger}}, true,
     &G::waypoints, 6, Step7::ShowSeated, &G::pick1cam, true, {{2, &G::lvl3arow}, {4, &G::arowlvl5}}},
    {&TasksTrigger::pickTrigger1, &kSecondModeBus, &G::buspassengers2, 3, {{5, &G::lvl6passenger}}, false,
     &G::waypoints1, 7, Step7::OpenDoor, &G::pick1cam2, false, {{5, &G::lvl6chkpoints}, {6, &G::lvl7chkpoints}}},
    {&TasksTrigger::pickTrigger2, &kSecondModeBus, &G::buspassengers2, 3,
     {{5, &G::lvl6passenger1}, {8, &G::lvl9passenger1}, {10, &G::lvl11passenger}, {11, &G::lvl12passenger}}, false,
     &G::waypoints2, 7, Step7::AnimateDoor, &G::pick1cam2, false,
     {{8, &G::lvl9chkpoints}, {10, &G::lvl11chkpoints}, {11, &G::lvl12chkpoints}}},
    {&TasksTrigger::pickTrigger3, &kSecondModeBus, &G::buspassengers2, 3, {{5, &G::lvl6passenger2}}, false,
     &G::waypoints3, 7, Step7::AnimateDoor, &G::pick1cam2, false, {}},
    {&TasksTrigger::pickTrigger4, &kSecondModeBus, &G::buspassengers2, 3, {{5, &G::lvl6passenger3}}, false,
     &G::waypoints4, 7, Step7::AnimateDoor, &G::pick1cam2, false, {{7, &G::lvl8chkpoints}}},
};

const std::vector<DropBlock> kDrops = {
    {&TasksTrigger::dropTrigger, &kFirstModeBus, 8},
    {&TasksTrigger::dropTrigger2, &kSecondModeBus, 6},
};

}  // namespace

void TasksTrigger::describe(ClassBuilder<TasksTrigger>& d) {
    d.field("pickTrigger", &TasksTrigger::pickTrigger)
        .field("pickTrigger1", &TasksTrigger::pickTrigger1)
        .field("pickTrigger2", &TasksTrigger::pickTrigger2)
        .field("pickTrigger3", &TasksTrigger::pickTrigger3)
        .field("pickTrigger4", &TasksTrigger::pickTrigger4)
        .field("dropTrigger", &TasksTrigger::dropTrigger)
        .field("dropTrigger2", &TasksTrigger::dropTrigger2)
        .field("busPosition", &TasksTrigger::busPosition)
        .field("firstCamera", &TasksTrigger::firstCamera)
        .field("dropPoint", &TasksTrigger::dropPoint)
        .field("passengers", &TasksTrigger::passengers);
    d.op("MovePassenger", &TasksTrigger::MovePassenger);
    d.sequence("MovePassenger", &TasksTrigger::MovePassengerSteps);
}

void TasksTrigger::trigger_enter(Collider& other) { start(entered(other.object().tag()), "entered"); }

Sequence TasksTrigger::entered(std::string tag) {
    if (tag != "Player") co_return;
    // Every set flag runs its block to the end, in this fixed order.
    for (const PickupBlock& b : kPickups)
        if (this->*b.flag) co_await pickup(b);
    for (const DropBlock& b : kDrops)
        if (this->*b.flag) co_await dropoff(b);
}

Sequence TasksTrigger::pickup(const PickupBlock& b) {
    const BusRig& rig = *b.rig;

    // 1: the bus arrives and is held.
    manager().arivalsound.on();
    hold(object(), rig);
    co_await wait(1);

    // 2: cut to black and park the bus on the stop.
    manager().BlackScreen.on();
    if (b.seated_on_arrival) (manager().*b.seated_on_arrival).on();
    rig.bus().place(busPosition->position(), busPosition->rotation());
    manager().drivecam.off();
    co_await wait(1);

    // 3: the stop seen from the zone's camera.
    if (b.hide_step == 3) switch_for_level(manager(), b.hides, false);
    manager().BlackScreen.off();
    firstCamera.on();
    co_await wait(1.5);

    // 4: the doors open.
    rig.door().get<Animator>().enable();
    if (b.animate_zone_camera) firstCamera->get<Animator>().enable();
    manager().dooropn.on();
    manager().dooropnsound1.on();
    co_await wait(1.5);

    // 5: the passengers walk; the level manager releases the first-mode bus's brake.
    manager().arivalsound.off();
    if (b.hide_step == 5) switch_for_level(manager(), b.hides, false);
    (manager().*b.walkers).on();
    manager().dooropn.off();
    manager().dooropnsound1.off();
    manager().Wait();
    co_await wait(b.walk_time);

    // 6: the doors close.
    (manager().*b.walkers).off();
    rig.door().get<Animator>().disable();
    rig.closed_door().on();
    rig.door().off();
    manager().doorclosed.on();
    manager().doorclosed1.on();
    co_await wait(3);

    // 7: back to the chase camera, the bus free to roll; the next target shows.
    switch (b.step7) {
        case Step7::ShowSeated: rig.seated().on(); break;
        case Step7::OpenDoor:
            rig.door().on();
            rig.closed_door().off();
            break;
        case Step7::AnimateDoor: rig.door().get<Animator>().enable(); break;
    }
    manager().drivecam.on();
    rig.bus().get<Rigidbody>().set_drag(0.1f);
    dropPoint.on();
    co_await wait(3);

    // 8: the seat-belt scene.
    manager().seatbeltsound.on();
    manager().doorclosed.off();
    manager().doorclosed1.off();
    (manager().*b.belt_camera).on();
    co_await wait(4);

    // 9: the start-of-journey panel.
    (manager().*b.belt_camera).off();
    manager().seatbeltsound.off();
    manager().strtjourneypnl.on();
    manager().strtjourney.on();
    co_await wait(3);

    // 10: the controls come back.
    manager().playerbtn.on();
    manager().strtjourneypnl.off();
    manager().strtjourney.off();
    if (b.driving_sound) manager().allsounds.child(1).on();
    firstCamera.off();
    switch_for_level(manager(), b.shows, true);
}

Sequence TasksTrigger::dropoff(const DropBlock& b) {
    const BusRig& rig = *b.rig;

    // 1: the bus arrives and is held.
    hold(object(), rig);
    co_await wait(1);

    // 2: cut to black and park the bus; it stays braked from here on.
    manager().BlackScreen.on();
    manager().drivecam.off();
    rig.bus().get<Rigidbody>().set_drag(5);
    rig.bus().place(busPosition->position(), busPosition->rotation());
    co_await wait(1);

    // 3: the arrival from the zone's camera.
    firstCamera.on();
    manager().BlackScreen.off();
    manager().reachdestination.on();
    co_await wait(1.5);

    // 4: the doors open.
    rig.closed_door().off();
    rig.door().on();
    rig.door().get<Animator>().enable();
    co_await wait(1.5);

    // 5: the level's passengers get off.
    manager().reachdestination.off();
    manager().DropPassengers();
    co_await wait(b.walk_time);

    // 6: the doors close.
    rig.closed_door().on();
    rig.door().off();
    co_await wait(1.5);

    // 7: the bus's model swaps to its emptied state.
    rig.bus().child(7).on();
    rig.bus().child(3).off();
    co_await wait(4);

    // 8: the celebration.
    firstCamera.child(0).on();
    manager().congsound.on();
    co_await wait(1);

    // 9: music gives way to applause.
    manager().gameplaymusic.off();
    manager().mode3music.off();
    manager().nightmusic.off();
    manager().clap.on();
    manager().winsound.on();
    co_await wait(2);

    // 10: the victory panel, with an interstitial.
    manager().pickpoint.off();
    manager().clap.off();
    firstCamera.off();
    manager().victorypanal.on();
    session::CallAds::instance->hideTopBanner();
    session::CallAds::instance->showIntersitial();
    co_await wait(5);

    // 11: the level-complete panel.
    manager().victorypanal.off();
    manager().completepnal2.on();
    manager().winsound.off();
}

void TasksTrigger::MovePassenger() { start(MovePassengerSteps(), "MovePassenger"); }

Sequence TasksTrigger::MovePassengerSteps() {
    for (std::size_t k = 0; k < passengers.size(); ++k) {
        passengers[k].get<Petrol>().enable();
        co_await wait(1.5);
    }
}

}  // namespace velmora::game
