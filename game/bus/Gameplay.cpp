#include "game/bus/Gameplay.h"

#include <functional>
#include <string_view>
#include <vector>

#include "game/session/Session.h"
#include "engine/components/Animator.h"
#include "engine/components/BoxCollider.h"
#include "engine/components/Collision.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/components/MeshCollider.h"
#include "engine/components/Rigidbody.h"
#include "engine/systems/VehicleControls.h"
#include "engine/systems/WaypointMover.h"

namespace velmora::game {

namespace {

using GM = LevelManager;
using SlotOf = Slot GM::*;

// The brakes: drag on the bus's rigid body.
constexpr float kHoldDrag = 5.0f;
constexpr float kDriveDrag = 0.01f;
constexpr float kCrashDrag = 10.0f;

GM& gm() { return session::Gamemanager::instac.get(); }
Object& selected_bus() { return gm().selected_bus(); }
Object& mode2bus() { return gm().mode2bus.get(); }
void brake(Object& bus, float drag) { bus.get<Rigidbody>().set_drag(drag); }

// ---- the zone table ------------------------------------------------------------------

// One action of a zone row, done on the zone that was entered.
using Action = std::function<void(Object& zone)>;

struct ZoneRow {
    std::string_view zone;        // the zone object's whole name, case-sensitive
    std::vector<Action> actions;  // in this order
    const char* sequence;         // started after the actions; nullptr: none
};

Action on(SlotOf s) {
    return [s](Object&) { (gm().*s).on(); };
}
Action off(SlotOf s) {
    return [s](Object&) { (gm().*s).off(); };
}
Action off_child(SlotOf s, std::size_t i) {
    return [s, i](Object&) { (gm().*s).child(i).off(); };
}
Action enable_animator(SlotOf s) {
    return [s](Object&) { (gm().*s)->get<Animator>().enable(); };
}
Action enable_mover(SlotOf s) {
    return [s](Object&) { (gm().*s)->get<WaypointMover>().enable(); };
}
// A zone that switches its own box collider off acts once per loaded scene.
Action zone_collider_off() {
    return [](Object& zone) { zone.get<BoxCollider>().disable(); };
}
Action zone_child_off(std::size_t i) {
    return [i](Object& zone) { zone.child(i).off(); };
}
Action zone_child_on(std::size_t i) {
    return [i](Object& zone) { zone.child(i).on(); };
}
Action brake_mode2bus() {
    return [](Object&) { brake(mode2bus(), kHoldDrag); };
}
// Tunnels pull the chase camera in; leaving one keeps it there.
Action tunnel_camera() {
    return [](Object&) { Engine::get().vehicles().set_chase_camera(11, 2); };
}
// The two holds that take the bus away from the player while a scene plays.
Action first_mode_hold() {
    return [](Object&) {
        gm().playerbtn.off();
        brake(selected_bus(), kHoldDrag);
    };
}
Action second_mode_hold() {
    return [](Object& zone) {
        zone.get<BoxCollider>().disable();
        gm().playerbtn.off();
        brake(mode2bus(), kHoldDrag);
        gm().drivecam.off();
    };
}

// Every zone the bus recognises by name, in the order they are tested.
const std::vector<ZoneRow>& zone_table() {
    static const std::vector<ZoneRow> rows = {
        {"finish",
         {zone_collider_off(), off_child(&GM::allsounds, 1), off(&GM::mode3music), off(&GM::nightsound),
          first_mode_hold(), zone_child_off(0)},
         "finishcall"},
        {"arrivelsound", {on(&GM::arivalsound)}, "arrivelsoundcall"},
        {"TunnelIn", {tunnel_camera()}, nullptr},
        {"Tunnelout", {tunnel_camera()}, nullptr},
        {"chkpoint", {zone_collider_off(), zone_child_off(0), zone_child_on(1)}, nullptr},
        {"amzingplace", {on(&GM::amazingplace)}, "amzingplacecall"},
        {"dontstopbus", {on(&GM::dontstopbus)}, nullptr},
        {"horibletrack", {on(&GM::horrible)}, nullptr},
        {"passengerwaiting", {on(&GM::passangerwaitin)}, nullptr},
        {"lookingwow", {zone_collider_off(), first_mode_hold(), off(&GM::drivecam), on(&GM::lvl2cam3)}, "lookingwowcall"},
        {"lvl5cutseen", {zone_collider_off(), first_mode_hold(), off(&GM::drivecam), on(&GM::lvl5cutseencam)},
         "lvl5cutseencall"},
        {"lvl8cutseen", {second_mode_hold(), on(&GM::lvl8anicam)}, "lvl8cutseencall"},
        {"lvl9cutseen", {second_mode_hold(), on(&GM::lvl9anicam)}, "lvl9cutseencall"},
        {"lvl9cutseen2", {second_mode_hold(), on(&GM::lvl9cam2)}, "lvl9cutseen2call"},
        {"lvl10cutseen2",
         {second_mode_hold(), on(&GM::lvl10cam2), enable_mover(&GM::bus1), enable_mover(&GM::bus2)},
         "lvl10cutseen2call"},
        {"lvl10cutseen", {second_mode_hold(), on(&GM::lvl10cam)}, "lvl10cutseencall"},
        {"lvl11cutseen", {second_mode_hold(), on(&GM::lvl11cam)}, "lvl11cutseencall"},
        {"lvl6cutseen", {second_mode_hold(), on(&GM::lvl6cutseencam)}, "lvl6cutseencall"},
        {"zooanimation", {second_mode_hold(), on(&GM::lvl6cutssencam2)}, "zooanimationcall"},
        {"landsliding", {second_mode_hold(), on(&GM::landsliding)}, "landslidingcall"},
        {"lvl6cutseen3", {second_mode_hold(), on(&GM::lvl6cutseen3cam)}, "lvl6cutseen3call"},
        // The panel plays over the drive camera, which stays on.
        {"brisvanepnl", {zone_collider_off(), off(&GM::playerbtn), brake_mode2bus(), on(&GM::brisvanepnl)},
         "brisvanepnlcall"},
        {"girlboye", {second_mode_hold(), on(&GM::lvl6camgirlboye)}, "girlboyecall"},
        {"treefall", {second_mode_hold(), on(&GM::treefall)}, "treefallcall"},
        {"villageani", {second_mode_hold(), on(&GM::villagesceen)}, "villageanicall"},
        {"dooropen", {enable_animator(&GM::bustationdoor)}, nullptr},
    };
    return rows;
}

// ---- steps shared by the sequences ---------------------------------------------------

// Gives a held bus back to the player.
void release(Object& bus) {
    gm().playerbtn.on();
    brake(bus, kDriveDrag);
    gm().drivecam.on();
}

void show_interstitial() { session::CallAds::instance->showIntersitial(); }

// The close of every won level: applause and the win sound, two seconds later the victory
// panel with an interstitial, five seconds later the completion panel. A closing cutscene
// may switch one of its own objects off with the applause and one with the panel.
Sequence victorytail(SlotOf off_with_applause = nullptr, SlotOf off_with_panel = nullptr) {
    if (off_with_applause) (gm().*off_with_applause).off();
    gm().clap.on();
    gm().winsound.on();
    co_await wait(2);
    gm().clap.off();
    gm().victorypanal.on();
    if (off_with_panel) (gm().*off_with_panel).off();
    show_interstitial();
    co_await wait(5);
    gm().victorypanal.off();
    gm().completepnal2.on();
    gm().winsound.off();
}

}  // namespace

void Gameplay::describe(ClassBuilder<Gameplay>& d) {
    d.sequence("finishcall", &Gameplay::finishcall)
        .sequence("lvl9cutseencall", &Gameplay::lvl9cutseencall)
        .sequence("lvl10cutseen2call", &Gameplay::lvl10cutseen2call)
        .sequence("failcall", &Gameplay::failcall)
        .sequence("lookingwowcall", &Gameplay::lookingwowcall)
        .sequence("lvl5cutseencall", &Gameplay::lvl5cutseencall)
        .sequence("brisvanepnlcall", &Gameplay::brisvanepnlcall)
        .sequence("girlboyecall", &Gameplay::girlboyecall)
        .sequence("treefallcall", &Gameplay::treefallcall)
        .sequence("villageanicall", &Gameplay::villageanicall)
        .sequence("lvl10cutseencall", &Gameplay::lvl10cutseencall)
        .sequence("lvl11cutseencall", &Gameplay::lvl11cutseencall)
        .sequence("lvl8cutseencall", &Gameplay::lvl8cutseencall)
        .sequence("lvl9cutseen2call", &Gameplay::lvl9cutseen2call)
        .sequence("lvl6cutseencall", &Gameplay::lvl6cutseencall)
        .sequence("zooanimationcall", &Gameplay::zooanimationcall)
        .sequence("landslidingcall", &Gameplay::landslidingcall)
        .sequence("lvl6cutseen3call", &Gameplay::lvl6cutseen3call)
        .sequence("amzingplacecall", &Gameplay::amzingplacecall)
        .sequence("arrivelsoundcall", &Gameplay::arrivelsoundcall);
}

// Every row is tested, in order, even after one has acted: one name matches one row at
// most, and a zone named after no row does nothing.
void Gameplay::trigger_enter(Collider& other) {
    Object& zone = other.object();
    for (const ZoneRow& row : zone_table()) {
        if (zone.name() != row.zone) continue;
        for (const Action& act : row.actions) act(zone);
        if (row.sequence) start(row.sequence);
    }
}

// Only a solid object named "fail" counts; its collider goes off so it fails the level
// once, but another "fail" object can start the failure again.
void Gameplay::collision_enter(Collision& collision) {
    Object& hit = *collision.object;
    if (hit.name() != "fail") return;
    hit.get<MeshCollider>().disable();
    gm().allsounds.child(1).off();
    gm().mode3music.off();
    gm().nightsound.off();
    gm().oyebhai.on();
    gm().playerbtn.off();
    start("failcall");
}

// ---- level endings -------------------------------------------------------------------

// Entered with the finish zone's collider and the driving sounds off, the controls hidden
// and the selected bus braked. Both buses show their child 0, whatever the mode.
Sequence Gameplay::finishcall() {
    co_await wait(1);
    gm().drivecam.off();
    selected_bus().child(0).on();
    mode2bus().child(0).on();
    co_await wait(4);
    co_await victorytail();
}

// Entered after the second-mode hold, with `lvl9anicam` on.
Sequence Gameplay::lvl9cutseencall() {
    co_await wait(4);
    gm().roadblock.on();
    co_await wait(8);
    gm().roadblock.off();
    gm().lvl9anicam.off();
    mode2bus().child(0).on();
    co_await wait(4);
    co_await victorytail();
}

// Entered after the second-mode hold, with `lvl10cam2` on and the two traffic buses
// moving along their waypoints.
Sequence Gameplay::lvl10cutseen2call() {
    co_await wait(4);
    gm().crowd.on();
    co_await wait(4);
    gm().bus1->get<Animator>().enable();
    co_await wait(10);
    co_await victorytail(&GM::crowd, &GM::lvl10cam2);
}

// Entered with the fail object's collider and the driving sounds off, `oyebhai` on and the
// controls hidden. The crash brakes both buses hard whatever the mode.
Sequence Gameplay::failcall() {
    brake(selected_bus(), kCrashDrag);
    brake(mode2bus(), kCrashDrag);
    co_await wait(1);
    gm().oyebhai.off();
    gm().losssound.on();
    gm().allsounds.child(0).off();
    gm().drivecam.off();
    gm().comercialpnl.on();
    gm().mode2.off();
    co_await wait(2);
    show_interstitial();
    co_await wait(1);
    gm().comercialpnl.off();
    gm().failpanal.on();
}

// ---- story cutscenes on the selected bus ---------------------------------------------

Sequence Gameplay::lookingwowcall() {
    co_await wait(4);
    gm().lookingwowsound.on();
    co_await wait(5);
    gm().lookingwowsound.off();
    gm().lvl2cam3.off();
    release(selected_bus());
}

// The last step switches `lvl5cutseen` off; its camera `lvl5cutseencam` keeps its flag.
Sequence Gameplay::lvl5cutseencall() {
    co_await wait(3);
    gm().lvl5hotball->get<Animator>().enable();
    gm().fireeffect.on();
    co_await wait(4);
    gm().amazingview.on();
    co_await wait(3);
    gm().fireeffect.off();
    gm().lvl5cutseen2.on();
    release(selected_bus());
    gm().lvl5cutseen.off();
    gm().amazingview.off();
    gm().traffic4.on();
}

// ---- story cutscenes on the second-mode bus ------------------------------------------

// The drive camera was never switched off, so the release leaves it alone.
Sequence Gameplay::brisvanepnlcall() {
    co_await wait(2);
    gm().brisvane.on();
    co_await wait(5);
    gm().brisvane.off();
    gm().brisvanepnl.off();
    gm().playerbtn.on();
    brake(mode2bus(), kDriveDrag);
}

Sequence Gameplay::girlboyecall() {
    co_await wait(7);
    gm().lvl6camgirlboye.off();
    release(mode2bus());
}

// The bus drives again two seconds before the fallen tree's point goes.
Sequence Gameplay::treefallcall() {
    co_await wait(9);
    gm().treefall.off();
    release(mode2bus());
    co_await wait(2);
    gm().treefallpoint.off();
}

Sequence Gameplay::villageanicall() {
    co_await wait(17);
    gm().villagesceen.off();
    release(mode2bus());
}

Sequence Gameplay::lvl10cutseencall() {
    co_await wait(4);
    gm().sabzisound.on();
    co_await wait(14);
    gm().sabzisound.off();
    gm().lvl10cam.off();
    release(mode2bus());
}

Sequence Gameplay::lvl11cutseencall() {
    co_await wait(12);
    gm().lvl11cam.off();
    release(mode2bus());
}

Sequence Gameplay::lvl8cutseencall() {
    co_await wait(12);
    release(mode2bus());
    gm().lvl8anicam.off();
}

Sequence Gameplay::lvl9cutseen2call() {
    co_await wait(12);
    release(mode2bus());
    gm().lvl9cam2.off();
}

Sequence Gameplay::lvl6cutseencall() {
    co_await wait(3);
    gm().amazingview.on();
    co_await wait(13);
    gm().lvl6cutseencam.off();
    release(mode2bus());
    gm().amazingview.off();
}

Sequence Gameplay::zooanimationcall() {
    co_await wait(3);
    gm().animalsound.on();
    co_await wait(8);
    gm().animalsound.off();
    gm().lvl6cutssencam2.off();
    release(mode2bus());
}

Sequence Gameplay::landslidingcall() {
    co_await wait(3);
    gm().stonesound.on();
    co_await wait(8);
    gm().stonesound.off();
    gm().landsliding.off();
    release(mode2bus());
}

Sequence Gameplay::lvl6cutseen3call() {
    co_await wait(3);
    gm().amazingplace.on();
    co_await wait(8);
    gm().amazingplace.off();
    gm().lvl6cutseen3cam.off();
    release(mode2bus());
}

// ---- announcements -------------------------------------------------------------------

// Shares `amazingplace` with lvl6cutseen3call: whichever step runs later wins.
Sequence Gameplay::amzingplacecall() {
    co_await wait(3);
    gm().amazingplace.off();
}

// Each entry starts its own run; the first run to end silences the sound.
Sequence Gameplay::arrivelsoundcall() {
    co_await wait(4);
    gm().arivalsound.off();
}

}  // namespace velmora::game
