#pragma once
#include <cstdint>

#include "engine/content/Slot.h"
#include "engine/scene/Script.h"
#include "game/session/LevelSlots.h"

namespace velmora::game {

// The game's process-wide state and the little each folder needs to know of another.
// Game folders reach each other only through this folder: a class that others use
// declares here what they use of it, and its definition stays in its own folder.

// The level manager (Gamemanager, game/level/) as the other classes see it: the slots
// of the driving scene, the selected bus and the two operations others call.
class LevelManager : public Script, public LevelSlots {
public:
    static const char* kind_name() { return "Gamemanager"; }

    // The selected first-mode bus: entry `Mainmanue::i` of `bus`.
    Object& selected_bus() const;

    virtual void DropPassengers() = 0;  // the level's drop group leaves the bus
    virtual void Wait() = 0;            // starts "DropPassengersWait"
};

// The one way from the game to the advertising service (CallAds, game/ads/).
class AdFacade : public Script {
public:
    static const char* kind_name() { return "CallAds"; }

    virtual void showTopBanner() = 0;
    virtual void hideTopBanner() = 0;
    virtual void Extra() = 0;
    virtual void showBottomLeftBanner() = 0;
    virtual void hideBottomLeftBanner() = 0;
    virtual void showIntersitial() = 0;
    virtual void showIntersitialLowEnd() = 0;
    virtual void showIntersitialAppLovin() = 0;
};

// The statics, under the names the classes give them. Each owning class derives from
// its namesake here, so `Gamemanager::instac`, `Mainmanue::levelno`, `camchang::C` and
// `CallAds::instance` keep working inside their folders; other folders write
// `session::Gamemanager::instac` and so on. They survive scene loads and nothing
// resets them.
namespace session {

struct Gamemanager {
    static Ref<LevelManager> instac;  // the running level manager
    static std::int32_t P, P2;        // respawn counters of the two respawn walks
    static bool modepanel1;           // set after the last level: the menu opens on the modes
    static bool profile;              // set on the way home: the menu skips the profile
};

// The current selection, made in the menu.
struct Mainmanue {
    static int levelno;   // selected level index, 0 to 11
    static int i;         // selected bus of the level manager's list; stays 0
    static int controls;  // last control-scheme choice: 1 touch buttons, 0 steering wheel
};

// The view counters of the two camera buttons, 0, 1 or 2.
struct camchang {
    static int C;
};
struct camchang1 {
    static int C;
};

struct CallAds {
    static Ref<AdFacade> instance;  // the facade of the first scene
};

}  // namespace session

}  // namespace velmora::game
