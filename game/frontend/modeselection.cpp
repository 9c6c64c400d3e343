/*
 * Loads the scene "levelsceen" one frame after the button press: `modeadd` starts the sequence by
 * the name `describe` registers, so both strings must match.
 */
#include "game/frontend/modeselection.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/SceneManager.h"

namespace velmora::game {

void modeselection::describe(ClassBuilder<modeselection>& d) {
    d.op("modeadd", &modeselection::modeadd);
    d.sequence("modeaddcall", &modeselection::modeaddcall);
}

void modeselection::modeadd() { start("modeaddcall"); }

Sequence modeselection::modeaddcall() {
    co_await next_frame();
    Engine::get().scenes().load("levelsceen");
}

}  // namespace velmora::game
