#include "game/frontend/Mainmanue.h"

#include "game/frontend/Links.h"
#include "game/frontend/SettingsKeys.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/components/Rendering.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Device.h"
#include "engine/services/Settings.h"
#include "engine/systems/VehicleControls.h"

namespace velmora::game {

void Mainmanue::describe(ClassBuilder<Mainmanue>& d) {
    d.field("Nametext", &Mainmanue::Nametext)
        .field("PlayerName", &Mainmanue::PlayerName)
        .field("Nameholder", &Mainmanue::Nameholder)
        .field("Menunameholder", &Mainmanue::Menunameholder)
        .field("Nametext1", &Mainmanue::Nametext1)
        .field("PlayerName1", &Mainmanue::PlayerName1)
        .field("Nameholder1", &Mainmanue::Nameholder1)
        .field("Menunameholder1", &Mainmanue::Menunameholder1)
        .field("Loadingpanal", &Mainmanue::Loadingpanal)
        .field("comercialpnl", &Mainmanue::comercialpnl)
        .field("adslodingpnl", &Mainmanue::adslodingpnl)
        .field("levelpnl", &Mainmanue::levelpnl)
        .field("modepanel", &Mainmanue::modepanel)
        .field("manuepnl", &Mainmanue::manuepnl)
        .field("setingpnl", &Mainmanue::setingpnl)
        .field("profilepnl", &Mainmanue::profilepnl)
        .field("locklevels", &Mainmanue::locklevels)
        .field("completelevels", &Mainmanue::completelevels)
        .field("seletedlevels", &Mainmanue::seletedlevels);
    d.op("Name_save", &Mainmanue::Name_save)
        .op("playadd", &Mainmanue::playadd)
        .op("setingadd", &Mainmanue::setingadd)
        .op("modeadd", &Mainmanue::modeadd)
        .op("levelsbackadd", &Mainmanue::levelsbackadd)
        .op("btncontrol", &Mainmanue::btncontrol)
        .op("steeringcntrl", &Mainmanue::steeringcntrl)
        .op("quality", &Mainmanue::quality)
        .op("Exit", &Mainmanue::Exit)
        .op("RateUs", &Mainmanue::RateUs)
        .op("More", &Mainmanue::More)
        .op("PrivacyPolicy", &Mainmanue::PrivacyPolicy)
        .op("MoreGame", &Mainmanue::MoreGame)
        .op("ad", &Mainmanue::ad)
        .op("levelfunction", &Mainmanue::levelfunction)
        .op("unlocklevels", &Mainmanue::unlocklevels);
    d.sequence("playaddcall", &Mainmanue::playaddcall)
        .sequence("setingaddcall", &Mainmanue::setingaddcall)
        .sequence("modeaddcall", &Mainmanue::modeaddcall)
        .sequence("levelsbackaddcall", &Mainmanue::levelsbackaddcall)
        .sequence("Loadingcall", &Mainmanue::Loadingcall);
}

// Runs in every scene that carries the menu: "Mainmanue" and "levelsceen".
void Mainmanue::start() {
    Engine& e = Engine::get();
    e.set_time_scale(1);
    // Back from a level through `next` at the end of a mode: straight to the modes.
    if (session::Gamemanager::modepanel1) {
        modepanel.on();
        manuepnl.off();
        session::Gamemanager::modepanel1 = false;
    }
    // Back through `home`: the profile was filled in already.
    if (session::Gamemanager::profile) {
        profilepnl.off();
        manuepnl.on();
        session::Gamemanager::profile = false;
        session::CallAds::instance->hideBottomLeftBanner();
    }
    e.device().set_sleep_timeout(-1);
    unlocklevels();
    // The control scheme chosen in the settings lasts from one start to the next.
    e.vehicles().select_scheme(e.settings().get_int(keys::control) == 1 ? 0 : 2);
    session::CallAds::instance->Extra();
    Menunameholder->set_text(e.settings().get_string(keys::PlayerName));
    Menunameholder1->set_text(e.settings().get_string(keys::PlayerName1));
    // A returning player's names are the profile's suggestions, so that Save without
    // typing keeps them instead of putting the fixed suggestions over them.
    const std::string stored = e.settings().get_string(keys::PlayerName);
    const std::string stored1 = e.settings().get_string(keys::PlayerName1);
    if (Text* t = Nameholder.get_or_null(); t && !stored.empty()) t->set_text(stored);
    if (Text* t = Nameholder1.get_or_null(); t && !stored1.empty()) t->set_text(stored1);
}

void Mainmanue::Name_save() {
    session::CallAds::instance->hideBottomLeftBanner();
    // Only the first typed name decides: nothing typed there means both suggestions.
    if (Nametext->text().empty()) {
        PlayerName = Nameholder->text();
        PlayerName1 = Nameholder1->text();
    } else {
        PlayerName = Nametext->text();
        PlayerName1 = Nametext1->text();
    }
    Settings& s = Engine::get().settings();
    s.set_string(keys::PlayerName, PlayerName);
    s.set_string(keys::PlayerName1, PlayerName1);
    Menunameholder->set_text(s.get_string(keys::PlayerName));
    Menunameholder1->set_text(s.get_string(keys::PlayerName1));
}

void Mainmanue::playadd() { start("playaddcall"); }
void Mainmanue::setingadd() { start("setingaddcall"); }
void Mainmanue::modeadd() { start("modeaddcall"); }
void Mainmanue::levelsbackadd() { start("levelsbackaddcall"); }

// The ad interlude between two panels: notice, interstitial, a short wait, then the panel.
Sequence Mainmanue::interlude(Slot& destination) {
    comercialpnl.on();
    session::CallAds::instance->showTopBanner();
    session::CallAds::instance->showBottomLeftBanner();
    co_await wait(2);
    session::CallAds::instance->showIntersitial();
    co_await wait(1);
    comercialpnl.off();
    adslodingpnl.on();
    co_await wait(3);
    adslodingpnl.off();
    destination.on();
}

Sequence Mainmanue::playaddcall() { co_await interlude(modepanel); }
Sequence Mainmanue::setingaddcall() { co_await interlude(setingpnl); }

Sequence Mainmanue::next_frame_then_show(Slot& panel) {
    co_await next_frame();
    panel.on();
}

Sequence Mainmanue::modeaddcall() { co_await next_frame_then_show(levelpnl); }
Sequence Mainmanue::levelsbackaddcall() { co_await next_frame_then_show(modepanel); }

void Mainmanue::btncontrol() {
    controls = 1;
    Engine& e = Engine::get();
    e.vehicles().select_scheme(0);
    e.settings().set_int(keys::control, controls);
}

void Mainmanue::steeringcntrl() {
    controls = 0;
    Engine& e = Engine::get();
    e.vehicles().select_scheme(2);
    e.settings().set_int(keys::control, controls);
}

int Mainmanue::menu_quality(int m) {
    if (m < 2500) return 1;
    if (m > 3000 && m < 5000) return 2;
    if (m > 5000) return 3;
    return -1;  // 2500 to 3000 MB and exactly 5000 MB keep the start-up choice
}

void Mainmanue::quality() {
    Engine& e = Engine::get();
    if (int level = menu_quality(e.device().memory_mb()); level >= 0) e.rendering().set_quality(level);
}

void Mainmanue::Exit() { Engine::get().device().quit(); }
void Mainmanue::RateUs() { Links::open(Links::storePage); }
void Mainmanue::More() { Links::open(Links::developerPage); }
void Mainmanue::PrivacyPolicy() { Links::open(Links::privacyPolicy); }
void Mainmanue::MoreGame() { Links::open(Links::moreGame); }
void Mainmanue::ad() { Links::open(Links::otherGame); }

void Mainmanue::levelfunction(int levelname) {
    levelno = levelname;
    start("Loadingcall");
}

Sequence Mainmanue::Loadingcall() {
    comercialpnl.on();
    session::CallAds::instance->showTopBanner();
    session::CallAds::instance->showBottomLeftBanner();
    co_await wait(2);
    session::CallAds::instance->showIntersitial();
    co_await wait(1);
    comercialpnl.off();
    Loadingpanal.on();
    co_await wait(2);
    // Whatever level was pressed last by now is the one that starts.
    Engine::get().scenes().load("Gameplay");
}

// Each level button shows a lock, a completed mark or the next-to-play mark, from the
// stored flags "lock1".."lock12" (flag N: level index N-1 finished). Every flag is
// applied on its own; entries without a flag keep what the scene gives them.
void Mainmanue::unlocklevels() {
    const Settings& s = Engine::get().settings();
    auto done = [&](int n) { return s.get_int(keys::lock(n)) == 1; };
    for (int n = 1; n <= 10; ++n) {
        if (!done(n)) continue;
        locklevels[n - 1].off();
        completelevels[n - 1].on();
        seletedlevels[n - 1].off();
        seletedlevels[n].on();
    }
    // With a button for the twelfth level, it shows its state like the others.
    const bool twelfth = locklevels.size() > 11 && completelevels.size() > 11 && seletedlevels.size() > 11;
    if (done(11)) {
        completelevels[10].on();
        seletedlevels[10].off();
        locklevels[10].off();
        if (twelfth) seletedlevels[11].on();
    }
    if (twelfth && done(12)) {
        locklevels[11].off();
        completelevels[11].on();
        seletedlevels[11].off();
    }
}

}  // namespace velmora::game
