/*
 * Defines the process-wide statics once for the program, with their starting values, and looks up
 * the selected bus.
 */
#include "game/session/Session.h"

namespace velmora::game {

// Reads the shared index on each call, so a changed selection takes effect at the next call.
Object& LevelManager::selected_bus() const { return bus.at_int(session::Mainmanue::i); }

namespace session {

// The lambda lets the reference carry its owner and field name from initialization on, before
// anything is assigned to it.
Ref<LevelManager> Gamemanager::instac = [] {
    Ref<LevelManager> r;
    r.meta.set("Gamemanager", "instac");
    return r;
}();
std::int32_t Gamemanager::P = 0;
std::int32_t Gamemanager::P2 = 0;
bool Gamemanager::modepanel1 = false;
bool Gamemanager::profile = false;

int Mainmanue::levelno = 0;
int Mainmanue::i = 0;
int Mainmanue::controls = 0;

int camchang::C = 0;
int camchang1::C = 0;

Ref<AdFacade> CallAds::instance = [] {
    Ref<AdFacade> r;
    r.meta.set("CallAds", "instance");
    return r;
}();

}  // namespace session

}  // namespace velmora::game
