/*
 * Loads the scene "levelsceen" one frame after modeadd is called.
 */
#include "frontend/modeselection.h"

#include "platform/Engine.h"
#include "platform/FieldTraits.h"

namespace velmora {

void modeselection::describe(ClassBuilder<modeselection>& d) {
    d.op("modeadd", &modeselection::modeadd);
    d.sequence("modeaddcall", &modeselection::modeaddcall);
}

// The sequence is started by name, so this string must match the one registered in describe().
void modeselection::modeadd() { start("modeaddcall"); }

Sequence modeselection::modeaddcall() {
    co_await next_frame();
    Engine::get().scenes().load("levelsceen");
}

}  // namespace velmora
