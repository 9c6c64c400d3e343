/*
 * Shows a banner, then a timed sequence loads the menu scene.
 */
#include "game/frontend/ImgShow1.h"

#include "game/session/Session.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/SceneManager.h"

namespace velmora::game {

void ImgShow1::describe(ClassBuilder<ImgShow1>&) {}

void ImgShow1::start() {
    session::CallAds::instance->showBottomLeftBanner();
    // This overload takes a sequence and comes from Script; the using declaration keeps it visible
    // beside the override.
    start(to_menu());
}

Sequence ImgShow1::to_menu() {
    co_await wait(5);
    Engine::get().scenes().load("Mainmanue");
    session::CallAds::instance->showTopBanner();
}

}  // namespace velmora::game
