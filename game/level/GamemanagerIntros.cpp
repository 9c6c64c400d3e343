/*
 * Plays the opening of each level as a timed chain of switch-ons and switch-offs, and lets the
 * player cut two of them short. `levelscene` picks the intro by level index; the longer ones are
 * built from `cut`, `say` and plain waits, and each ends in `handover`, which shows the
 * instruction panel. `skip` replaces the running intro by `skipcall`, which must leave the scene
 * as the full intro would. A change to what an intro leaves on or off in levels 0 and 5 therefore
 * belongs in `skipcall` too.
 */
#include "game/level/Gamemanager.h"

#include "engine/components/Animator.h"
#include "game/level/GamemanagerParts.h"

namespace velmora::game {

using namespace level;

// ---------------------------------------------------------------- intros

Sequence Gamemanager::cut(const Slot& to, const Slot& from, double seconds) {
    // The new camera comes on before the old one goes off, so there is no moment with both off.
    to.on();
    from.off();
    co_await wait(seconds);
}

Sequence Gamemanager::say(const Slot& panel, const Slot& voice, double seconds, Ends ends) {
    panel.on();
    voice.on();
    co_await wait(seconds);
    (ends == Ends::PanelFirst ? panel : voice).off();
    (ends == Ends::PanelFirst ? voice : panel).off();
}

Sequence Gamemanager::levelscene() {
    // A reference, so each test reads the selection anew after an intro has finished; one block
    // runs as long as the selection stays the same meanwhile.
    const int& levelno = session::Mainmanue::levelno;
    if (levelno == 0) co_await intro_level0();
    if (levelno == 1) co_await intro_level1();
    if (levelno == 2) co_await intro_level2();
    if (levelno == 3) co_await intro_level3();
    if (levelno == 4) co_await intro_level4();
    if (levelno == 5) co_await intro_level5();
    if (levelno == 6 || levelno == 7 || levelno == 8 || levelno == 9 || levelno == 11)
        co_await intro_direct_second_mode();
    if (levelno == 10) co_await intro_level10();
}

// Level 0: the phone order and the showroom visit, 78.5 s.
Sequence Gamemanager::intro_level0() {
    draw_ground(floormat1, floortextures1);
    draw_ground(floormat2, floortextures2);
    draw_ground(floormat3, floortextures3);
    buspassengers.off();
    allsounds.child(1).on();
    co_await wait(5);
    // The skip button appears after 5 s and goes at 75.5 s, just before the hand-over.
    fastbtn.on();
    co_await cut(lvecam2, lelcam1, 6);
    co_await cut(lvlcam3, lvecam2, 10);
    co_await cut(lvelcam4, lvlcam3, 8);
    co_await cut(lvlcam5, lvelcam4, 4);
    // The last camera change is written out because it has no hold of its own: at 33 s the phone
    // scene starts in the same step.
    lvlcam6.on();
    lvlcam5.off();
    allsounds.child(1).off();
    pnl8.on();
    ringingsound.on();
    levels.at_int(session::Mainmanue::levelno).child(0).child(0).get<Animator>().enable();
    co_await wait(2);
    ringingsound.off();
    pnl8.off();
    seen2.on();
    co_await wait(3);
    co_await say(lvl1pnl1, hellosir, 2);
    co_await say(lvl1pnl2, hisir, 2, Ends::VoiceFirst);
    co_await say(lvl1pnl3, orderdbus, 4);
    co_await say(lvl1pnl4, showroom, 4);
    co_await say(lvl1pnl5, justcome, 3, Ends::VoiceFirst);
    co_await say(pnl9, waitingsound, 3);
    wi8pnl.on();
    co_await wait(1);
    fewmoments.on();
    seen1.off();
    seen2.off();
    co_await wait(1.5);
    seen3.on();
    wi8pnl.off();
    fewmoments.off();
    co_await wait(11);
    co_await say(lvl1pnl6, likethebus, 3, Ends::VoiceFirst);
    // Not a `say`, since `damybus` has to go off between the voice and the panel.
    lvl1pnl7.on();
    itssame.on();
    co_await wait(3);
    itssame.off();
    damybus.off();
    lvl1pnl7.off();
    seen3.off();
    fastbtn.off();
    seen4.on();
    drivecam.on();
    co_await handover(true, 12, 3, instructionpnllvl1);
}

// Level 1: the runaway bus and the puncture call, 38 s.
Sequence Gamemanager::intro_level1() {
    draw_ground(floormat4, floortextures4);
    draw_ground(floormat5, floortextures5);
    draw_ground(floormat6, floortextures6);
    buspassengers.off();
    TRAFFIC.off();
    allsounds.child(1).on();
    co_await wait(3);
    // Children of `buslvl2` take turns: child 1 from 3 s, child 2 from 7 s, child 3 from 9 s until
    // `lvl2cam2` takes over at 12.5 s.
    buslvl2.child(1).on();
    buslvl2.child(0).off();
    busoutofcontrol.on();
    crowd.on();
    co_await wait(4);
    buslvl2.child(1).off();
    buslvl2.child(2).on();
    co_await wait(2);
    buslvl2.child(2).off();
    buslvl2.child(3).on();
    allsounds.child(1).off();
    co_await wait(3);
    buslvl2->get<Animator>().enable();
    busoutofcontrol.off();
    co_await wait(0.5);
    lvl2cam2.on();
    buslvl2.child(3).off();
    co_await wait(2);
    dontpanic.on();
    co_await wait(4);
    lvl2cutseen.off();
    crowd.off();
    cutseen2.on();
    co_await wait(2);
    pnl8.on();
    ringingsound.on();
    CUTSEEN3.on();
    CUTSEEN3.child(0).get<Animator>().enable();
    co_await wait(3);
    pnl8.off();
    ringingsound.off();
    co_await say(lvl1pnl1, hellosir, 2);
    co_await say(lvl1pnl2, hisir, 2, Ends::VoiceFirst);
    co_await say(lvl2pnl1, puncture, 5.5);
    co_await say(lvl2pnl2, okay, 2);
    drivecam.on();
    co_await handover(true, 12, 3, instructionpnllvl2);
    // Both scenes stay on through the 3 s of the hand-over and go off after the instruction panel
    // has come on.
    cutseen2.off();
    CUTSEEN3.off();
}

// Level 2: straight to driving, 3 s.
Sequence Gamemanager::intro_level2() {
    draw_ground(floormat7, floortextures7);
    draw_ground(floormat8, floortextures8);
    draw_ground(floormat9, floortextures9);
    // `handover` sets the chase camera's distance and height but doesn't switch `drivecam` on, so
    // this has to come first.
    drivecam.on();
    co_await handover(true, 12, 3, instructionpnllvl3);
}

// Level 3: the refuelling scene, 15 s.
Sequence Gamemanager::intro_level3() {
    draw_ground(floormat10, floortextures10);
    draw_ground(floormat11, floortextures11);
    draw_ground(floormat12, floortextures12);
    co_await wait(2);
    co_await say(lvl4pnl, petrolneed, 2);
    co_await say(lvl4pnl2, filltank, 2);
    // The bar shows from 6 s to 12 s; then the second scene replaces the first and driving is
    // handed over.
    fillerbar.on();
    co_await wait(6);
    fillerbar.off();
    lvl4cutseen.off();
    lvl4cutseen2.on();
    drivecam.on();
    co_await handover(true, 12, 3, instructionpnllvl4);
}

// Level 4: straight to driving, 3 s, on the ground materials of level 0.
Sequence Gamemanager::intro_level4() {
    draw_ground(floormat1, floortextures1);
    draw_ground(floormat2, floortextures2);
    draw_ground(floormat3, floortextures3);
    traffic4.off();
    drivecam.on();
    // This panel is shared with level 2 and the second-mode intros, so a change to it shows in all
    // of them.
    co_await handover(true, 12, 3, instructionpnllvl3);
}

// Level 5: departure from the bus station, 24 s, seen through the station camera while
// the chase camera object is on without rendering.
Sequence Gamemanager::intro_level5() {
    draw_ground(floormat, floortextures);
    set_skybox(dayskybox);
    // Disabled before `drivecam` comes on, so the chase camera doesn't render over the station
    // view; it is enabled again at 21 s.
    chase_camera_camera().disable();
    drivecam.on();
    mode2bus.on();
    co_await wait(2);
    fastbtn.on();
    co_await wait(4);
    bustationdoor2->get<Animator>().enable();
    co_await wait(2);
    damybus26lvl.off();
    co_await wait(13);
    // The skip button goes with the station camera: once the intro has handed over,
    // there is nothing left to skip.
    lvl6strtcam.off();
    fastbtn.off();
    chase_camera_camera().enable();
    bustationdoor2.off();
    bustationdoor.on();
    lvl6fistpick.on();
    co_await handover(false, 11, 2, instructionpnllvl3);
}

// Levels 6 to 9 and 11: straight to driving, 3 s.
Sequence Gamemanager::intro_direct_second_mode() {
    draw_ground(floormat, floortextures);
    set_skybox(dayskybox);
    // The bus is switched on here because `handover` with `false` shows its child 1 but not the
    // bus itself.
    mode2bus.on();
    drivecam.on();
    co_await handover(false, 11, 2, instructionpnllvl3);
}

// Level 10: the opening scene plays as the content has it for 8 s, then driving.
Sequence Gamemanager::intro_level10() {
    set_skybox(dayskybox);
    co_await wait(8);
    lvl11cutseen.off();
    // The ground is drawn after the 8 s scene, while the sky is already set at its start.
    draw_ground(floormat, floortextures);
    mode2bus.on();
    drivecam.on();
    lvl11cam1.off();
    co_await handover(false, 11, 2, instructionpnllvl3);
    // Comes on after the hand-over, 11 s into the level.
    lvl11picpoin.on();
}

// ---------------------------------------------------------------- skip

void Gamemanager::skip() {
    // `skipcall` has steps for levels 0 and 5 alone, while "levelscene" is stopped at any level.
    // Elsewhere a skip would end the intro without a hand-over, so the button must be offered in
    // those two levels only.
    start("skipcall");
    stop("levelscene");
}

Sequence Gamemanager::skipcall() {
    const int levelno = session::Mainmanue::levelno;
    if (levelno == 0) {
        ads().hideTopBanner();
        ads().hideBottomLeftBanner();
        comercialpnl2.on();
        buspassengers.off();
        // The intro switches this child off at 33 s, so a skip after that has to bring it back.
        allsounds.child(1).on();
        // A skip can come at any point of the intro, so the list also names objects whose turn
        // hasn't come yet. Anything the intro newly switches on for a while needs an entry here.
        for (const Slot* s : {&lelcam1, &lvecam2, &lvlcam3, &lvelcam4, &lvlcam5, &ringingsound, &pnl8, &lvl1pnl1,
                              &hellosir, &hisir, &lvl1pnl2, &lvl1pnl3, &orderdbus, &lvl1pnl4, &showroom, &justcome,
                              &lvl1pnl5, &pnl9, &waitingsound, &seen1, &seen2, &wi8pnl, &fewmoments, &likethebus,
                              &lvl1pnl6, &itssame, &damybus, &lvl1pnl7, &seen3, &fastbtn})
            s->off();
        seen4.on();
        // The ad is asked for at 2 s, the cover panel goes at 3 s and the instruction panel
        // follows at 6 s; the top banner returns after that.
        co_await wait(2);
        ads().showIntersitial();
        co_await wait(1);
        comercialpnl2.off();
        drivecam.on();
        co_await handover(true, 12, 3, instructionpnllvl1);
        ads().showTopBanner();
    } else if (levelno == 5) {
        ads().hideTopBanner();
        ads().hideBottomLeftBanner();
        comercialpnl2.on();
        fastbtn.off();
        draw_ground(floormat, floortextures);
        set_skybox(dayskybox);
        co_await wait(2);
        ads().showIntersitial();
        co_await wait(1);
        comercialpnl2.off();
        // The intro keeps this camera disabled until 21 s, so an earlier skip must enable it or
        // the chase view would not render.
        chase_camera_camera().enable();
        drivecam.on();
        mode2bus.on();
        // From here to `lvl6fistpick` the steps bring the station to the state the intro reaches
        // by itself: dummy bus and station camera off, doors exchanged.
        damybus26lvl.off();
        lvl6strtcam.off();
        bustationdoor2.off();
        bustationdoor.on();
        lvl6fistpick.on();
        co_await handover(false, 11, 2, instructionpnllvl3);
        ads().showTopBanner();
    }
}

}  // namespace velmora::game
