#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"

namespace velmora::game {

// The button of the mode panel that leaves the menu for the level-selection scene.
class modeselection : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "modeselection"; }
    static void describe(ClassBuilder<modeselection>& d);

    void modeadd();
    Sequence modeaddcall();
};

}  // namespace velmora::game
