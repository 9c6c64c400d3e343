/*
 * Brings up the selected level and holds the helpers that the intros share. `start` publishes the
 * manager, switches on the level object, places both buses and sets up the first or second mode,
 * then starts "levelscene", which plays the intro and ends in `handover`. Buttons and sequences
 * are reached through the names bound in `describe`. The selection in
 * `session::Mainmanue::levelno` decides each of these choices, so it must be set before the scene
 * starts.
 */
#include "game/level/Gamemanager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/components/Rendering.h"
#include "engine/services/Device.h"
#include "engine/services/Settings.h"
#include "engine/systems/VehicleControls.h"
#include "game/level/GamemanagerParts.h"

namespace velmora::game {

using namespace level;

void Gamemanager::describe(ClassBuilder<Gamemanager>& d) {
#define VELMORA_DESCRIBE_SLOT(type, name) d.field(#name, &Gamemanager::name);
    // The macro uses the member's own name as its field name, so renaming a slot also changes the
    // name that content is bound by.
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

    // These strings are what `start` and `stop` are called with; a sequence renamed here must be
    // renamed at those calls too.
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

// Index 0 is the lowest bound and size - 1 the highest, so `textures` needs at least one entry: an
// empty list would give the bounds 0 and -1.
void Gamemanager::draw_ground(const AssetRef<Material>& material, const AssetArray<Texture>& textures) {
    Material& m = material.get();
    int k = Engine::get().random().range_int(0, int(textures.size()) - 1);
    m.set_main_texture(textures[std::size_t(k)]);
}

void Gamemanager::set_skybox(const AssetRef<Material>& sky) {
    // Every change of the sky is a change of weather: rain and snow set theirs after it.
    Engine::get().rendering().set_weather(Rendering::Weather::Clear);
    sky.get();  // an empty slot is a content fault, not "no sky"
    Engine::get().rendering().set_skybox(sky.shared());
}

void Gamemanager::set_chase_camera(float distance, float height) {
    Engine::get().vehicles().set_chase_camera(distance, height);
}

Camera& Gamemanager::chase_camera_camera() const { return drivecam.child(0).child(0).get<Camera>(); }

// `drivecam` must be switched on by the caller, and in the second mode `mode2bus` as well, because
// here the bus itself is switched on in the first mode alone. `panel` is a reference used after
// the 3 s wait, so it has to outlive the sequence; the callers pass member slots.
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
    // Set before the level object is switched on, so code that runs on that switch can already
    // reach this manager.
    instac.set(this);
    e.device().set_sleep_timeout(-1);
    levels.at_int(levelno).on();
    // The scheme the player chose in the menu lasts: 1 is the touch buttons (scheme 0);
    // anything else, a missing key included, the steering wheel (scheme 2).
    e.vehicles().select_scheme(e.settings().get_int("control") == 1 ? 0 : 2);
    // The index counts from 0 and the label from 1: index 4 shows "5".
    Leveltext->set_text(std::to_string(levelno + 1));
    // Both buses take the level's start pose, whichever mode it belongs to; the intro later
    // switches on the one that is driven.
    const Object& marker = startposition.at_int(levelno);
    copy_pose(marker, selected_bus());
    copy_pose(marker, mode2bus.get());

    // The four range checks don't overlap and together cover 0 to 11, so a level in that range
    // gets one setup and one start of "levelscene".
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
    // Levels 5 and 11 each have a reverse button of their own. Level 5 is also the one second-mode
    // level that leaves `flag` untouched.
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

// Counterpart of the setup for levels 0 to 4: it swaps the music, camera and mode objects and uses
// a far clip of 150 instead of 170. It leaves the intro to the caller, which starts "levelscene"
// afterwards.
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
    // Entry 1 comes on at 219 s, entry 2 at 459 s and entry 0 at 678 s. The restarted sequence
    // then waits its first 219 s while entry 0 plays, so `bgmusic` needs at least three entries,
    // and clearing them before each switch keeps one on at a time.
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

}  // namespace velmora::game
