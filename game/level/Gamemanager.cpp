#include "game/level/Gamemanager.h"

#include <string>

#include "engine/components/Animator.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/components/Rigidbody.h"
#include "engine/components/Rendering.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Device.h"
#include "engine/services/Settings.h"
#include "engine/systems/VehicleControls.h"

namespace velmora::game {

void Gamemanager::describe(ClassBuilder<Gamemanager>& d) {
#define VELMORA_DESCRIBE_SLOT(type, name) d.field(#name, &Gamemanager::name);
    VELMORA_LEVEL_SLOTS(VELMORA_DESCRIBE_SLOT)
#undef VELMORA_DESCRIBE_SLOT

    d.op("skip", &Gamemanager::skip);
    d.op("enginestrt", &Gamemanager::enginestrt);
    d.op("seatbelt", &Gamemanager::seatbelt);
    d.op("pause", &Gamemanager::pause);
    d.op("resume", &Gamemanager::resume);
    d.op("Restart", &Gamemanager::Restart);
    d.op("home", &Gamemanager::home);
    d.op("next", &Gamemanager::next);
    d.op("rain", &Gamemanager::rain);
    d.op("snow", &Gamemanager::snow);
    d.op("night", &Gamemanager::night);
    d.op("day", &Gamemanager::day);
    d.op("day2", &Gamemanager::day2);
    d.op("postions", &Gamemanager::postions);
    d.op("postionsm_call", &Gamemanager::postionsm_call);
    d.op("postions2", &Gamemanager::postions2);
    d.op("postionsm2_call", &Gamemanager::postionsm2_call);
    d.op("DropPassengers", &Gamemanager::DropPassengers);
    d.op("Wait", &Gamemanager::Wait);

    d.sequence("levelscene", &Gamemanager::levelscene);
    d.sequence("skipcall", &Gamemanager::skipcall);
    d.sequence("enginestrtcall", &Gamemanager::enginestrtcall);
    d.sequence("seatbeltcall", &Gamemanager::seatbeltcall);
    d.sequence("pausecall", &Gamemanager::pausecall);
    d.sequence("Homecall", &Gamemanager::Homecall);
    d.sequence("Restartcall", &Gamemanager::Restartcall);
    d.sequence("nextcall", &Gamemanager::nextcall);
    d.sequence("raincall", &Gamemanager::raincall);
    d.sequence("snowcall", &Gamemanager::snowcall);
    d.sequence("nightcall", &Gamemanager::nightcall);
    d.sequence("musiccall", &Gamemanager::musiccall);
    d.sequence("positioncall", &Gamemanager::positioncall);
    d.sequence("position2call", &Gamemanager::position2call);
    d.sequence("DropPassengersWait", &Gamemanager::DropPassengersWait);
}

// ---------------------------------------------------------------- helpers

namespace {

AdFacade& ads() { return session::CallAds::instance.get(); }

void drag(Object& o, float d) { o.get<Rigidbody>().set_drag(d); }

// Position, then rotation, as two moves: the trace shows both.
void copy_pose(const Object& from, Object& to) {
    to.set_position(from.position());
    to.set_rotation(from.rotation());
}

void all_off(const SlotArray& a) {
    for (std::size_t k = 0; k < a.size(); ++k) a[k].off();
}

}  // namespace

void Gamemanager::draw_ground(const AssetRef<Material>& material, const AssetArray<Texture>& textures) {
    Material& m = material.get();
    int k = Engine::get().random().range_int(0, int(textures.size()) - 1);
    m.set_main_texture(textures[std::size_t(k)]);
}

void Gamemanager::set_skybox(const AssetRef<Material>& sky) {
    sky.get();  // an empty slot is a content fault, not "no sky"
    Engine::get().rendering().set_skybox(sky.shared());
}

void Gamemanager::set_chase_camera(float distance, float height) {
    Engine::get().vehicles().set_chase_camera(distance, height);
}

Camera& Gamemanager::chase_camera_camera() const { return drivecam.child(0).child(0).get<Camera>(); }

Sequence Gamemanager::handover(bool first_mode, float distance, float height, const Slot& panel) {
    set_chase_camera(distance, height);
    if (first_mode) selected_bus().on();
    (first_mode ? selected_bus() : mode2bus.get()).child(1).on();
    co_await wait(3);
    (first_mode ? selected_bus() : mode2bus.get()).child(1).off();
    panel.on();
}

// ---------------------------------------------------------------- level start

void Gamemanager::start() {
    const int levelno = session::Mainmanue::levelno;
    Engine& e = Engine::get();
    instac.set(this);
    e.device().set_sleep_timeout(-1);
    levels.at_int(levelno).on();
    // The scheme the player chose in the menu lasts: 1 is the touch buttons (scheme 0);
    // anything else, a missing key included, the steering wheel (scheme 2).
    e.vehicles().select_scheme(e.settings().get_int("control") == 1 ? 0 : 2);
    Leveltext->set_text(std::to_string(levelno + 1));
    const Object& marker = startposition.at_int(levelno);
    copy_pose(marker, selected_bus());
    copy_pose(marker, mode2bus.get());

    if (levelno >= 0 && levelno <= 4) {
        mcamera->set_far_clip(170);
        panalplayerbtn.on();
        nightmusicon.on();
        nightmusicoff.on();
        mode3music.off();
        mode2.off();
        daybtn.off();
        daybtn2.on();
        start("levelscene");
    }
    if (levelno == 5) {
        reversebtnlvl6.on();
        second_mode_setup();
        start("levelscene");
    }
    if (levelno >= 6 && levelno <= 10) {
        second_mode_setup();
        flag.on();
        start("levelscene");
    }
    if (levelno == 11) {
        reversebtn12.on();
        second_mode_setup();
        flag.on();
        start("levelscene");
    }
    ads().hideBottomLeftBanner();
    ads().showTopBanner();
}

void Gamemanager::second_mode_setup() {
    othermodemusicoff.on();
    othermodemusicon.on();
    panalplayerbtn.on();
    start("musiccall");
    gameplaymusic.off();
    gameplaymusic2.on();
    cammode1.off();
    cammode2.on();
    mode1.off();
    mission.off();
    directonlite.on();
    mcamera->set_far_clip(150);
}

// The second mode's music: whatever plays at the start for 219 s, then entry 1 (240 s),
// entry 2 (219 s), entry 0 (219 s) and round again; each run hands over to the next.
Sequence Gamemanager::musiccall() {
    co_await wait(219);
    all_off(bgmusic);
    bgmusic[1].on();
    co_await wait(240);
    all_off(bgmusic);
    bgmusic[2].on();
    co_await wait(219);
    all_off(bgmusic);
    bgmusic[0].on();
    start("musiccall");
}

// ---------------------------------------------------------------- intros

Sequence Gamemanager::levelscene() {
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
    fastbtn.on();
    lvecam2.on();
    lelcam1.off();
    co_await wait(6);
    lvlcam3.on();
    lvecam2.off();
    co_await wait(10);
    lvelcam4.on();
    lvlcam3.off();
    co_await wait(8);
    lvlcam5.on();
    lvelcam4.off();
    co_await wait(4);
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
    lvl1pnl1.on();
    hellosir.on();
    co_await wait(2);
    lvl1pnl1.off();
    hellosir.off();
    lvl1pnl2.on();
    hisir.on();
    co_await wait(2);
    hisir.off();
    lvl1pnl2.off();
    lvl1pnl3.on();
    orderdbus.on();
    co_await wait(4);
    lvl1pnl3.off();
    orderdbus.off();
    lvl1pnl4.on();
    showroom.on();
    co_await wait(4);
    lvl1pnl4.off();
    showroom.off();
    lvl1pnl5.on();
    justcome.on();
    co_await wait(3);
    justcome.off();
    lvl1pnl5.off();
    pnl9.on();
    waitingsound.on();
    co_await wait(3);
    pnl9.off();
    waitingsound.off();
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
    lvl1pnl6.on();
    likethebus.on();
    co_await wait(3);
    likethebus.off();
    lvl1pnl6.off();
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
    lvl1pnl1.on();
    hellosir.on();
    co_await wait(2);
    lvl1pnl1.off();
    hellosir.off();
    lvl1pnl2.on();
    hisir.on();
    co_await wait(2);
    hisir.off();
    lvl1pnl2.off();
    lvl2pnl1.on();
    puncture.on();
    co_await wait(5.5);
    lvl2pnl1.off();
    puncture.off();
    lvl2pnl2.on();
    okay.on();
    co_await wait(2);
    lvl2pnl2.off();
    okay.off();
    drivecam.on();
    co_await handover(true, 12, 3, instructionpnllvl2);
    cutseen2.off();
    CUTSEEN3.off();
}

// Level 2: straight to driving, 3 s.
Sequence Gamemanager::intro_level2() {
    draw_ground(floormat7, floortextures7);
    draw_ground(floormat8, floortextures8);
    draw_ground(floormat9, floortextures9);
    drivecam.on();
    co_await handover(true, 12, 3, instructionpnllvl3);
}

// Level 3: the refuelling scene, 15 s.
Sequence Gamemanager::intro_level3() {
    draw_ground(floormat10, floortextures10);
    draw_ground(floormat11, floortextures11);
    draw_ground(floormat12, floortextures12);
    co_await wait(2);
    lvl4pnl.on();
    petrolneed.on();
    co_await wait(2);
    lvl4pnl.off();
    petrolneed.off();
    lvl4pnl2.on();
    filltank.on();
    co_await wait(2);
    lvl4pnl2.off();
    filltank.off();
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
    co_await handover(true, 12, 3, instructionpnllvl3);
}

// Level 5: departure from the bus station, 24 s, seen through the station camera while
// the chase camera object is on without rendering.
Sequence Gamemanager::intro_level5() {
    draw_ground(floormat, floortextures);
    set_skybox(dayskybox);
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
    mode2bus.on();
    drivecam.on();
    co_await handover(false, 11, 2, instructionpnllvl3);
}

// Level 10: the opening scene plays as the content has it for 8 s, then driving.
Sequence Gamemanager::intro_level10() {
    set_skybox(dayskybox);
    co_await wait(8);
    lvl11cutseen.off();
    draw_ground(floormat, floortextures);
    mode2bus.on();
    drivecam.on();
    lvl11cam1.off();
    co_await handover(false, 11, 2, instructionpnllvl3);
    lvl11picpoin.on();
}

// ---------------------------------------------------------------- skip

void Gamemanager::skip() {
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
        allsounds.child(1).on();
        for (const Slot* s : {&lelcam1, &lvecam2, &lvlcam3, &lvelcam4, &lvlcam5, &ringingsound, &pnl8, &lvl1pnl1,
                              &hellosir, &hisir, &lvl1pnl2, &lvl1pnl3, &orderdbus, &lvl1pnl4, &showroom, &justcome,
                              &lvl1pnl5, &pnl9, &waitingsound, &seen1, &seen2, &wi8pnl, &fewmoments, &likethebus,
                              &lvl1pnl6, &itssame, &damybus, &lvl1pnl7, &seen3, &fastbtn})
            s->off();
        seen4.on();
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
        chase_camera_camera().enable();
        drivecam.on();
        mode2bus.on();
        damybus26lvl.off();
        lvl6strtcam.off();
        bustationdoor2.off();
        bustationdoor.on();
        lvl6fistpick.on();
        co_await handover(false, 11, 2, instructionpnllvl3);
        ads().showTopBanner();
    }
}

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

// ---------------------------------------------------------------- pause and navigation

void Gamemanager::pause() { start("pausecall"); }

void Gamemanager::resume() {
    pausepanal.off();
    playerbtn.on();
    drag(selected_bus(), 0.01f);
    allsounds.child(1).on();
}

void Gamemanager::Restart() { start("Restartcall"); }

void Gamemanager::home() {
    profile = true;
    failpanal.off();
    start("Homecall");
}

void Gamemanager::next() {
    loading.on();
    start("nextcall");
}

Sequence Gamemanager::pausecall() {
    allsounds.child(1).off();
    comercialpnl.on();
    co_await wait(2);
    ads().showIntersitial();
    co_await wait(1);
    comercialpnl.off();
    splashpnl.on();
    co_await wait(3);
    pausepanal.on();
    splashpnl.off();
    drag(selected_bus(), 5);
}

Sequence Gamemanager::Restartcall() {
    loading.on();
    co_await wait(2);
    Engine::get().scenes().load("Gameplay");
    losssound.off();
}

Sequence Gamemanager::Homecall() {
    pausepanal.off();
    comercialpnl.on();
    co_await wait(2);
    ads().showIntersitial();
    co_await wait(1);
    comercialpnl.off();
    loading.on();
    co_await wait(2);
    Engine::get().scenes().load("Mainmanue");
    ads().hideBottomLeftBanner();
    losssound.off();
}

Sequence Gamemanager::nextcall() {
    co_await wait(1);
    int& levelno = session::Mainmanue::levelno;
    if (levelno == 4 || levelno == 5 || levelno == 10 || levelno == 11) {
        // The last level of a mode, and the mode's first and second-to-last, return to
        // the menu's mode panel.
        ads().showIntersitial();
        Engine::get().scenes().load("Mainmanue");
        modepanel1 = true;
        co_return;
    }
    ++levelno;
    Engine::get().scenes().load("Gameplay");
    co_await wait(1);
    loading.off();
    completepnal2.off();
}

// ---------------------------------------------------------------- weather and time of day

void Gamemanager::rain() {
    ads().showIntersitial();
    set_skybox(darksky);
    start("raincall");
}

void Gamemanager::snow() {
    ads().showIntersitial();
    set_skybox(darksky);
    start("snowcall");
}

void Gamemanager::night() {
    ads().showIntersitial();
    set_skybox(nightsky);
    cityenvironmentcityday.off();
    cityenvironmentcitynight.on();
    start("nightcall");
}

void Gamemanager::day() {
    ads().showIntersitial();
    set_skybox(dayskybox);
}

void Gamemanager::day2() {
    ads().showIntersitial();
    set_skybox(dayskybox2);
    cityenvironmentcityday.on();
    cityenvironmentcitynight.off();
}

namespace {
// A weather notice: on 3 s after the press, off 3 s later.
Sequence notice(const Slot& s) {
    co_await wait(3);
    s.on();
    co_await wait(3);
    s.off();
}
}  // namespace

Sequence Gamemanager::raincall() { co_await notice(rainsrted); }
Sequence Gamemanager::snowcall() { co_await notice(snowfallstrted); }
Sequence Gamemanager::nightcall() { co_await notice(beautifulweather); }

// ---------------------------------------------------------------- respawns and passengers

void Gamemanager::postions() {
    if (P >= 0 && P <= 2) ++P;
    else if (P == 3) P = 0;
    postionsm_call();
}

void Gamemanager::postionsm_call() { start("positioncall"); }

void Gamemanager::postions2() {
    if (P2 >= 0 && P2 <= 4) ++P2;
    else if (P2 == 5) P2 = 0;
    postionsm2_call();
}

void Gamemanager::postionsm2_call() { start("position2call"); }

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
