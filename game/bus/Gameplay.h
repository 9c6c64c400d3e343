#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"

namespace velmora::game {

// The script on the player's bus. It reads the name of every trigger zone the bus drives
// into and reacts by the zone table in Gameplay.cpp: it hides the controls and brakes the
// bus, switches cameras, plays announcements and starts the story cutscenes and the level
// endings. Hitting a solid object named "fail" loses the level. It keeps no state of its
// own: everything it switches belongs to the level manager, reached through
// `session::Gamemanager::instac` (game/session/Session.h).
class Gameplay : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "Gameplay"; }
    static void describe(ClassBuilder<Gameplay>& d);

    void trigger_enter(Collider& other) override;
    void collision_enter(Collision& collision) override;

private:
    // Level endings.
    Sequence finishcall();
    Sequence lvl9cutseencall();
    Sequence lvl10cutseen2call();
    Sequence failcall();

    // Story cutscenes on the selected first-mode bus.
    Sequence lookingwowcall();
    Sequence lvl5cutseencall();
    // Story cutscenes on the second-mode bus.
    Sequence brisvanepnlcall();
    Sequence girlboyecall();
    Sequence treefallcall();
    Sequence villageanicall();
    Sequence lvl10cutseencall();
    Sequence lvl11cutseencall();
    Sequence lvl8cutseencall();
    Sequence lvl9cutseen2call();
    Sequence lvl6cutseencall();
    Sequence zooanimationcall();
    Sequence landslidingcall();
    Sequence lvl6cutseen3call();
    // Announcements: the bus drives on.
    Sequence amzingplacecall();
    Sequence arrivelsoundcall();
};

}  // namespace velmora::game
