/*
 * Drives the level's pause, restart, home and next-level actions and its weather and time-of-day
 * changes. Handlers with delayed steps start a named sequence, which spreads those steps over
 * timed waits while panels are swapped, an ad is requested or a scene is loaded. The level index
 * and the menu flags are process-wide, so a value set here is still there in the scene loaded
 * next.
 */
#include "game/level/Gamemanager.h"

#include "engine/components/Rendering.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/level/GamemanagerParts.h"

namespace velmora::game {

using namespace level;

// ---------------------------------------------------------------- pause and navigation

void Gamemanager::pause() { start("pausecall"); }

// Reverses the end state of pausecall: the bus drag goes from 5 back to 0.01, and the second child
// of allsounds, silenced at the start of the pause, comes back on.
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

// The steps add up to 6 s: the ad is requested at 2 s, the splash replaces the commercial panel at
// 3 s, and the pause panel opens at 6 s. The drag rises to 5 only at that last step, so the bus
// keeps its driving drag until then.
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

// The ad comes at 2 s and the menu load at 5 s (2 + 1 + 2), with the loading panel up for the last
// two.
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
    // A reference, so the increment below changes the shared selection itself.
    int& levelno = session::Mainmanue::levelno;
    if (levelno == 4 || levelno == 5 || levelno == 10 || levelno == 11) {
        // The last level of a mode, and the mode's first and second-to-last, return to
        // the menu's mode panel.
        ads().showIntersitial();
        Engine::get().scenes().load("Mainmanue");
        modepanel1 = true;
        co_return;
    }
    // Must come before the load, so that the new Gameplay scene starts with the new index: from
    // level 3 it loads with 4. Levels 4 and 10 have already left above without counting up, so a
    // valid index cannot pass 11 here.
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

// Undoes night's swap of the two city objects as well as changing the sky.
void Gamemanager::day2() {
    ads().showIntersitial();
    set_skybox(dayskybox2);
    cityenvironmentcityday.on();
    cityenvironmentcitynight.off();
}

namespace {
// A weather notice: on 3 s after the press, off 3 s later.
Sequence notice(const Slot& s) {
    // The coroutine keeps s as a reference for the whole 6 s, so callers must pass a slot that
    // lives that long, such as a member.
    co_await wait(3);
    s.on();
    co_await wait(3);
    s.off();
}
}  // namespace

Sequence Gamemanager::raincall() { co_await notice(rainsrted); }
Sequence Gamemanager::snowcall() { co_await notice(snowfallstrted); }
Sequence Gamemanager::nightcall() { co_await notice(beautifulweather); }

}  // namespace velmora::game
