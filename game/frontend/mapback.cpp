#include "game/frontend/mapback.h"

#include "game/session/Session.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/SceneManager.h"

namespace velmora::game {

void mapback::describe(ClassBuilder<mapback>& d) {
    d.op("backadd", &mapback::backadd);
    d.sequence("backaddcall", &mapback::backaddcall);
}

void mapback::backadd() { start("backaddcall"); }

Sequence mapback::backaddcall() {
    co_await next_frame();
    // The menu's own "skip the profile" flag: it opens on the main panel and clears it.
    session::Gamemanager::profile = true;
    Engine::get().scenes().load("Mainmanue");
}

}  // namespace velmora::game
