/*
 * Puts the second-mode bus back on the road at fixed points, and handles the passengers' drop.
 * Each press advances a process-wide counter and starts a sequence that picks the respawn point
 * from it, or shows the fail panel once the points are used up. Drag serves as the brake: 5 holds
 * the bus, 0.01 lets it drive.
 */
#include "game/level/Gamemanager.h"

#include "game/level/GamemanagerParts.h"

namespace velmora::game {

using namespace level;

// ---------------------------------------------------------------- respawns and passengers

void Gamemanager::postions() {
    // Cycles 0, 1, 2, 3, 0: two presses respawn, the third fails, and the fourth returns to 0, for
    // which positioncall has no branch.
    if (P >= 0 && P <= 2) ++P;
    else if (P == 3) P = 0;
    postionsm_call();
}

void Gamemanager::postionsm_call() { start("positioncall"); }

void Gamemanager::postions2() {
    // The same cycle with four respawn points: the fifth press fails and the sixth returns to 0.
    if (P2 >= 0 && P2 <= 4) ++P2;
    else if (P2 == 5) P2 = 0;
    postionsm2_call();
}

void Gamemanager::postionsm2_call() { start("position2call"); }

// The bus is braked and playerbtn hidden before the wait, and the drag is released only after the
// move, so the bus is held until it stands at its new pose.
Sequence Gamemanager::respawn(const SlotArray& points, int k) {
    newcomercialpnl.on();
    drag(mode2bus.get(), 5);
    playerbtn.off();
    co_await wait(2);
    ads().showIntersitial();
    newcomercialpnl.off();
    copy_pose(points.at_int(k), mode2bus.get());
    playerbtn.on();
    drag(mode2bus.get(), 0.01f);
}

// Each test reads the counter when it is reached, so a press during an earlier
// respawn's wait lets this run go on to the next branch too.
Sequence Gamemanager::positioncall() {
    all_off(pos);
    if (P == 1) co_await respawn(pos, 0);
    if (P == 2) co_await respawn(pos, 1);
    if (P == 3) failpanal.on();
}

Sequence Gamemanager::position2call() {
    all_off(pos2);
    if (P2 == 1) co_await respawn(pos2, 0);
    if (P2 == 2) co_await respawn(pos2, 1);
    if (P2 == 3) co_await respawn(pos2, 2);
    if (P2 == 4) co_await respawn(pos2, 3);
    if (P2 == 5) failpanal.on();
}

void Gamemanager::DropPassengers() {
    const int levelno = session::Mainmanue::levelno;
    // The negative test must come first: cast to size_t, -1 would turn into a huge index. With 12
    // entries, 0 to 11 pass.
    if (levelno < 0 || std::size_t(levelno) >= offroadModeLevelInfo.size())
        throw ContentFault("Gamemanager", "offroadModeLevelInfo",
                           "no entry for level " + std::to_string(levelno) + " (size " +
                               std::to_string(offroadModeLevelInfo.size()) + ")");
    offroadModeLevelInfo[std::size_t(levelno)].passengers.on();
}

void Gamemanager::Wait() { start(DropPassengersWait(), "DropPassengersWait"); }

Sequence Gamemanager::DropPassengersWait() {
    co_await wait(0.01);
    drag(selected_bus(), 0.01f);
}

}  // namespace velmora::game
