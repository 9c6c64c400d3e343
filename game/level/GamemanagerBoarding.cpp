/*
 * Takes the player from starting the engine to having the driving controls, in two button steps.
 * The first reveals the seat-belt button after a second; the second switches on `playerbtn`
 * together with whatever the current level adds, such as arrows or finish objects. Level 0 puts a
 * timed countdown in front of that.
 */
#include "game/level/Gamemanager.h"

#include "game/level/GamemanagerParts.h"

namespace velmora::game {

using namespace level;

// ---------------------------------------------------------------- boarding ritual

void Gamemanager::enginestrt() { start("enginestrtcall"); }
void Gamemanager::seatbelt() { start("seatbeltcall"); }

Sequence Gamemanager::enginestrtcall() {
    co_await wait(1);
    seatbeltbtn.on();
}

Sequence Gamemanager::seatbeltcall() {
    switch (session::Mainmanue::levelno) {
    case 0:  // the first level counts down before handing over the controls
        co_await wait(1);
        // The clock shows from 1 s, the sounds follow at 2, 3 and 4 s, and at 5 s they give way to
        // `gobtn`, which stays until 7 s.
        timerclock.on();
        co_await wait(1);
        sound1.on();
        co_await wait(1);
        sound2.on();
        co_await wait(1);
        sound3.on();
        co_await wait(1);
        timerclock.off();
        sound1.off();
        sound2.off();
        sound3.off();
        gobtn.on();
        co_await wait(2);
        gobtn.off();
        playerbtn.on();
        lvl1arow.on();
        allsounds.child(1).on();
        finishlel1.on();
        break;
    case 1:
        playerbtn.on();
        lvl2arow.on();
        allsounds.child(1).on();
        finishlel2.on();
        lvl2seen4.on();
        break;
    case 2:
    case 4:
        playerbtn.on();
        allsounds.child(1).on();
        break;
    case 3:
        playerbtn.on();
        allsounds.child(1).on();
        arowlvl4.on();
        break;
    case 9:
        playerbtn.on();
        lvl10chk.on();
        break;
    default:  // 5 to 8, 10, 11
        playerbtn.on();
        break;
    }
}

}  // namespace velmora::game
