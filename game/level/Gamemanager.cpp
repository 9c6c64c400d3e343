#include "game/level/Gamemanager.h"

#include <string>

#include "game/ads/CallAds.h"
#include "game/frontend/Mainmanue.h"
#include "engine/components/Animator.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/components/Rigidbody.h"
#include "engine/components/Rendering.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Device.h"
#include "engine/services/Settings.h"
#include "engine/systems/VehicleControls.h"

namespace velmora {

Ref<Gamemanager> Gamemanager::instac = [] {
    Ref<Gamemanager> r;
    r.meta.set("Gamemanager", "instac");
    return r;
}();
std::int32_t Gamemanager::P = 0;
std::int32_t Gamemanager::P2 = 0;
bool Gamemanager::modepanel1 = false;
bool Gamemanager::profile = false;

void Gamemanager::describe(ClassBuilder<Gamemanager>& d) {
    d.field("levels", &Gamemanager::levels);
    d.field("startposition", &Gamemanager::startposition);
    d.field("bus", &Gamemanager::bus);
    d.field("mode2bus", &Gamemanager::mode2bus);
    d.field("offroadModeLevelInfo", &Gamemanager::offroadModeLevelInfo);
    d.field("Leveltext", &Gamemanager::Leveltext);
    d.field("flag", &Gamemanager::flag);
    d.field("reversebtnlvl6", &Gamemanager::reversebtnlvl6);
    d.field("reversebtn12", &Gamemanager::reversebtn12);
    d.field("directonlite", &Gamemanager::directonlite);
    d.field("mode1", &Gamemanager::mode1);
    d.field("mission", &Gamemanager::mission);
    d.field("mode2", &Gamemanager::mode2);
    d.field("cammode1", &Gamemanager::cammode1);
    d.field("cammode2", &Gamemanager::cammode2);
    d.field("damybus", &Gamemanager::damybus);
    d.field("damybus26lvl", &Gamemanager::damybus26lvl);
    d.field("buslvl2", &Gamemanager::buslvl2);
    d.field("buspassengers", &Gamemanager::buspassengers);
    d.field("buspassengers2", &Gamemanager::buspassengers2);
    d.field("bus1", &Gamemanager::bus1);
    d.field("bus2", &Gamemanager::bus2);
    d.field("bustationdoor", &Gamemanager::bustationdoor);
    d.field("bustationdoor2", &Gamemanager::bustationdoor2);
    d.field("lvl6fistpick", &Gamemanager::lvl6fistpick);
    d.field("lvl11picpoin", &Gamemanager::lvl11picpoin);
    d.field("pickpoint", &Gamemanager::pickpoint);
    d.field("strtjourney", &Gamemanager::strtjourney);
    d.field("strtjourneypnl", &Gamemanager::strtjourneypnl);
    d.field("lvl3arow", &Gamemanager::lvl3arow);
    d.field("arowlvl5", &Gamemanager::arowlvl5);
    d.field("waypoints", &Gamemanager::waypoints);
    d.field("waypoints1", &Gamemanager::waypoints1);
    d.field("waypoints2", &Gamemanager::waypoints2);
    d.field("waypoints3", &Gamemanager::waypoints3);
    d.field("waypoints4", &Gamemanager::waypoints4);
    d.field("passengers", &Gamemanager::passengers);
    d.field("lvl5passenger", &Gamemanager::lvl5passenger);
    d.field("lvl6passenger", &Gamemanager::lvl6passenger);
    d.field("lvl6passenger1", &Gamemanager::lvl6passenger1);
    d.field("lvl6passenger2", &Gamemanager::lvl6passenger2);
    d.field("lvl6passenger3", &Gamemanager::lvl6passenger3);
    d.field("lvl9passenger1", &Gamemanager::lvl9passenger1);
    d.field("lvl11passenger", &Gamemanager::lvl11passenger);
    d.field("lvl12passenger", &Gamemanager::lvl12passenger);
    d.field("lvl6chkpoints", &Gamemanager::lvl6chkpoints);
    d.field("lvl7chkpoints", &Gamemanager::lvl7chkpoints);
    d.field("lvl8chkpoints", &Gamemanager::lvl8chkpoints);
    d.field("lvl9chkpoints", &Gamemanager::lvl9chkpoints);
    d.field("lvl11chkpoints", &Gamemanager::lvl11chkpoints);
    d.field("lvl12chkpoints", &Gamemanager::lvl12chkpoints);
    d.field("reachdestination", &Gamemanager::reachdestination);
    d.field("congsound", &Gamemanager::congsound);
    d.field("seatbeltsound", &Gamemanager::seatbeltsound);
    d.field("doorclosed", &Gamemanager::doorclosed);
    d.field("doorclosed1", &Gamemanager::doorclosed1);
    d.field("dooropn", &Gamemanager::dooropn);
    d.field("dooropnsound1", &Gamemanager::dooropnsound1);
    d.field("BlackScreen", &Gamemanager::BlackScreen);
    d.field("lvl1arow", &Gamemanager::lvl1arow);
    d.field("lvl2arow", &Gamemanager::lvl2arow);
    d.field("arowlvl4", &Gamemanager::arowlvl4);
    d.field("finishlel1", &Gamemanager::finishlel1);
    d.field("finishlel2", &Gamemanager::finishlel2);
    d.field("lvl2seen4", &Gamemanager::lvl2seen4);
    d.field("lvl10chk", &Gamemanager::lvl10chk);
    d.field("lvl5cutseen", &Gamemanager::lvl5cutseen);
    d.field("lvl5cutseen2", &Gamemanager::lvl5cutseen2);
    d.field("lvl5hotball", &Gamemanager::lvl5hotball);
    d.field("fireeffect", &Gamemanager::fireeffect);
    d.field("landsliding", &Gamemanager::landsliding);
    d.field("treefall", &Gamemanager::treefall);
    d.field("treefallpoint", &Gamemanager::treefallpoint);
    d.field("villagesceen", &Gamemanager::villagesceen);
    d.field("roadblock", &Gamemanager::roadblock);
    d.field("crowd", &Gamemanager::crowd);
    d.field("traffic4", &Gamemanager::traffic4);
    d.field("TRAFFIC", &Gamemanager::TRAFFIC);
    d.field("mcamera", &Gamemanager::mcamera);
    d.field("drivecam", &Gamemanager::drivecam);
    d.field("lelcam1", &Gamemanager::lelcam1);
    d.field("lvecam2", &Gamemanager::lvecam2);
    d.field("lvlcam3", &Gamemanager::lvlcam3);
    d.field("lvelcam4", &Gamemanager::lvelcam4);
    d.field("lvlcam5", &Gamemanager::lvlcam5);
    d.field("lvlcam6", &Gamemanager::lvlcam6);
    d.field("lvl2cam2", &Gamemanager::lvl2cam2);
    d.field("lvl6strtcam", &Gamemanager::lvl6strtcam);
    d.field("lvl11cam1", &Gamemanager::lvl11cam1);
    d.field("lvl2cam3", &Gamemanager::lvl2cam3);
    d.field("lvl5cutseencam", &Gamemanager::lvl5cutseencam);
    d.field("lvl6cutseencam", &Gamemanager::lvl6cutseencam);
    d.field("lvl6cutssencam2", &Gamemanager::lvl6cutssencam2);
    d.field("lvl6cutseen3cam", &Gamemanager::lvl6cutseen3cam);
    d.field("lvl6camgirlboye", &Gamemanager::lvl6camgirlboye);
    d.field("lvl8anicam", &Gamemanager::lvl8anicam);
    d.field("lvl9anicam", &Gamemanager::lvl9anicam);
    d.field("lvl9cam2", &Gamemanager::lvl9cam2);
    d.field("lvl10cam", &Gamemanager::lvl10cam);
    d.field("lvl10cam2", &Gamemanager::lvl10cam2);
    d.field("lvl11cam", &Gamemanager::lvl11cam);
    d.field("pick1cam", &Gamemanager::pick1cam);
    d.field("pick1cam2", &Gamemanager::pick1cam2);
    d.field("seen1", &Gamemanager::seen1);
    d.field("seen2", &Gamemanager::seen2);
    d.field("seen3", &Gamemanager::seen3);
    d.field("seen4", &Gamemanager::seen4);
    d.field("lvl2cutseen", &Gamemanager::lvl2cutseen);
    d.field("cutseen2", &Gamemanager::cutseen2);
    d.field("CUTSEEN3", &Gamemanager::CUTSEEN3);
    d.field("lvl4cutseen", &Gamemanager::lvl4cutseen);
    d.field("lvl4cutseen2", &Gamemanager::lvl4cutseen2);
    d.field("lvl11cutseen", &Gamemanager::lvl11cutseen);
    d.field("lvl1pnl1", &Gamemanager::lvl1pnl1);
    d.field("lvl1pnl2", &Gamemanager::lvl1pnl2);
    d.field("lvl1pnl3", &Gamemanager::lvl1pnl3);
    d.field("lvl1pnl4", &Gamemanager::lvl1pnl4);
    d.field("lvl1pnl5", &Gamemanager::lvl1pnl5);
    d.field("lvl1pnl6", &Gamemanager::lvl1pnl6);
    d.field("lvl1pnl7", &Gamemanager::lvl1pnl7);
    d.field("pnl8", &Gamemanager::pnl8);
    d.field("pnl9", &Gamemanager::pnl9);
    d.field("wi8pnl", &Gamemanager::wi8pnl);
    d.field("lvl2pnl1", &Gamemanager::lvl2pnl1);
    d.field("lvl2pnl2", &Gamemanager::lvl2pnl2);
    d.field("lvl4pnl", &Gamemanager::lvl4pnl);
    d.field("lvl4pnl2", &Gamemanager::lvl4pnl2);
    d.field("fillerbar", &Gamemanager::fillerbar);
    d.field("hellosir", &Gamemanager::hellosir);
    d.field("hisir", &Gamemanager::hisir);
    d.field("orderdbus", &Gamemanager::orderdbus);
    d.field("showroom", &Gamemanager::showroom);
    d.field("justcome", &Gamemanager::justcome);
    d.field("likethebus", &Gamemanager::likethebus);
    d.field("itssame", &Gamemanager::itssame);
    d.field("ringingsound", &Gamemanager::ringingsound);
    d.field("waitingsound", &Gamemanager::waitingsound);
    d.field("fewmoments", &Gamemanager::fewmoments);
    d.field("puncture", &Gamemanager::puncture);
    d.field("okay", &Gamemanager::okay);
    d.field("busoutofcontrol", &Gamemanager::busoutofcontrol);
    d.field("dontpanic", &Gamemanager::dontpanic);
    d.field("petrolneed", &Gamemanager::petrolneed);
    d.field("filltank", &Gamemanager::filltank);
    d.field("instructionpnllvl1", &Gamemanager::instructionpnllvl1);
    d.field("instructionpnllvl2", &Gamemanager::instructionpnllvl2);
    d.field("instructionpnllvl3", &Gamemanager::instructionpnllvl3);
    d.field("instructionpnllvl4", &Gamemanager::instructionpnllvl4);
    d.field("fastbtn", &Gamemanager::fastbtn);
    d.field("playerbtn", &Gamemanager::playerbtn);
    d.field("panalplayerbtn", &Gamemanager::panalplayerbtn);
    d.field("seatbeltbtn", &Gamemanager::seatbeltbtn);
    d.field("gobtn", &Gamemanager::gobtn);
    d.field("timerclock", &Gamemanager::timerclock);
    d.field("sound1", &Gamemanager::sound1);
    d.field("sound2", &Gamemanager::sound2);
    d.field("sound3", &Gamemanager::sound3);
    d.field("timersound", &Gamemanager::timersound);
    d.field("pausepanal", &Gamemanager::pausepanal);
    d.field("splashpnl", &Gamemanager::splashpnl);
    d.field("loading", &Gamemanager::loading);
    d.field("failpanal", &Gamemanager::failpanal);
    d.field("victorypanal", &Gamemanager::victorypanal);
    d.field("completepnal2", &Gamemanager::completepnal2);
    d.field("comercialpnl", &Gamemanager::comercialpnl);
    d.field("comercialpnl2", &Gamemanager::comercialpnl2);
    d.field("newcomercialpnl", &Gamemanager::newcomercialpnl);
    d.field("daybtn", &Gamemanager::daybtn);
    d.field("daybtn2", &Gamemanager::daybtn2);
    d.field("nightmusicon", &Gamemanager::nightmusicon);
    d.field("nightmusicoff", &Gamemanager::nightmusicoff);
    d.field("othermodemusicon", &Gamemanager::othermodemusicon);
    d.field("othermodemusicoff", &Gamemanager::othermodemusicoff);
    d.field("brisvane", &Gamemanager::brisvane);
    d.field("brisvanepnl", &Gamemanager::brisvanepnl);
    d.field("passangerwaitin", &Gamemanager::passangerwaitin);
    d.field("dontstopbus", &Gamemanager::dontstopbus);
    d.field("horrible", &Gamemanager::horrible);
    d.field("amazingplace", &Gamemanager::amazingplace);
    d.field("amazingview", &Gamemanager::amazingview);
    d.field("lookingwowsound", &Gamemanager::lookingwowsound);
    d.field("animalsound", &Gamemanager::animalsound);
    d.field("stonesound", &Gamemanager::stonesound);
    d.field("sabzisound", &Gamemanager::sabzisound);
    d.field("arivalsound", &Gamemanager::arivalsound);
    d.field("oyebhai", &Gamemanager::oyebhai);
    d.field("busdatalvl3", &Gamemanager::busdatalvl3);
    d.field("man1", &Gamemanager::man1);
    d.field("man2", &Gamemanager::man2);
    d.field("man3", &Gamemanager::man3);
    d.field("stopbus", &Gamemanager::stopbus);
    d.field("allsounds", &Gamemanager::allsounds);
    d.field("gameplaymusic", &Gamemanager::gameplaymusic);
    d.field("gameplaymusic2", &Gamemanager::gameplaymusic2);
    d.field("bgmusic", &Gamemanager::bgmusic);
    d.field("nightmusic", &Gamemanager::nightmusic);
    d.field("mode3music", &Gamemanager::mode3music);
    d.field("nightsound", &Gamemanager::nightsound);
    d.field("winsound", &Gamemanager::winsound);
    d.field("clap", &Gamemanager::clap);
    d.field("losssound", &Gamemanager::losssound);
    d.field("rainsrted", &Gamemanager::rainsrted);
    d.field("snowfallstrted", &Gamemanager::snowfallstrted);
    d.field("beautifulweather", &Gamemanager::beautifulweather);
    d.field("floormat", &Gamemanager::floormat);
    d.field("floormat1", &Gamemanager::floormat1);
    d.field("floormat2", &Gamemanager::floormat2);
    d.field("floormat3", &Gamemanager::floormat3);
    d.field("floormat4", &Gamemanager::floormat4);
    d.field("floormat5", &Gamemanager::floormat5);
    d.field("floormat6", &Gamemanager::floormat6);
    d.field("floormat7", &Gamemanager::floormat7);
    d.field("floormat8", &Gamemanager::floormat8);
    d.field("floormat9", &Gamemanager::floormat9);
    d.field("floormat10", &Gamemanager::floormat10);
    d.field("floormat11", &Gamemanager::floormat11);
    d.field("floormat12", &Gamemanager::floormat12);
    d.field("floortextures", &Gamemanager::floortextures);
    d.field("floortextures1", &Gamemanager::floortextures1);
    d.field("floortextures2", &Gamemanager::floortextures2);
    d.field("floortextures3", &Gamemanager::floortextures3);
    d.field("floortextures4", &Gamemanager::floortextures4);
    d.field("floortextures5", &Gamemanager::floortextures5);
    d.field("floortextures6", &Gamemanager::floortextures6);
    d.field("floortextures7", &Gamemanager::floortextures7);
    d.field("floortextures8", &Gamemanager::floortextures8);
    d.field("floortextures9", &Gamemanager::floortextures9);
    d.field("floortextures10", &Gamemanager::floortextures10);
    d.field("floortextures11", &Gamemanager::floortextures11);
    d.field("floortextures12", &Gamemanager::floortextures12);
    d.field("darksky", &Gamemanager::darksky);
    d.field("nightsky", &Gamemanager::nightsky);
    d.field("dayskybox", &Gamemanager::dayskybox);
    d.field("dayskybox2", &Gamemanager::dayskybox2);
    d.field("cityenvironmentcityday", &Gamemanager::cityenvironmentcityday);
    d.field("cityenvironmentcitynight", &Gamemanager::cityenvironmentcitynight);
    d.field("pos", &Gamemanager::pos);
    d.field("pos2", &Gamemanager::pos2);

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

Object& Gamemanager::selected_bus() const { return bus.at_int(Mainmanue::i); }

// ---------------------------------------------------------------- helpers

namespace {

CallAds& ads() { return CallAds::instance.get(); }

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
    // Every change of the sky is a change of weather: rain and snow set theirs after it.
    Engine::get().rendering().set_weather(Rendering::Weather::Clear);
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
    const int levelno = Mainmanue::levelno;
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
    const int& levelno = Mainmanue::levelno;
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
    levels.at_int(Mainmanue::levelno).child(0).child(0).get<Animator>().enable();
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
    const int levelno = Mainmanue::levelno;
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
    switch (Mainmanue::levelno) {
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
    int& levelno = Mainmanue::levelno;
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
    Engine::get().rendering().set_weather(Rendering::Weather::Rain);
    start("raincall");
}

void Gamemanager::snow() {
    ads().showIntersitial();
    set_skybox(darksky);
    Engine::get().rendering().set_weather(Rendering::Weather::Snow);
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
    const int levelno = Mainmanue::levelno;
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

}  // namespace velmora
