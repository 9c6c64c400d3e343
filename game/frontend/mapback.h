#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"

namespace velmora::game {

// The back button of the route map "levelsceen": returns to the main menu, which then
// opens on its main panel (the profile was filled in on the way here), as it does when
// a level is left through `home`.
class mapback : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "mapback"; }
    static void describe(ClassBuilder<mapback>& d);

    void backadd();
    Sequence backaddcall();
};

}  // namespace velmora::game
