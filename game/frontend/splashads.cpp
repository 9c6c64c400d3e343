/*
 * Starts a two-second wait with the scene and then loads "Splash"; `start` finds the sequence by
 * the name registered in `describe`.
 */
#include "game/frontend/splashads.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/SceneManager.h"

namespace velmora::game {

void splashads::describe(ClassBuilder<splashads>& d) { d.sequence("loadingcall", &splashads::loadingcall); }

void splashads::start() { start("loadingcall"); }

Sequence splashads::loadingcall() {
    co_await wait(2);
    Engine::get().scenes().load("Splash");
}

}  // namespace velmora::game
