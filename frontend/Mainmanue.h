#pragma once
#include "platform/Registry.h"
#include "platform/Script.h"
#include "platform/Slot.h"

namespace velmora {

// The main menu of the scene "Mainmanue". Its statics are the current selection, which
// survives scene loads.
class Mainmanue : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "Mainmanue"; }
    static void describe(ClassBuilder<Mainmanue>& d);

    static int levelno;   // selected level index, 0 to 11
    static int i;         // selected bus of the level manager's list; stays 0
    static int controls;  // last control-scheme choice
};

}  // namespace velmora
