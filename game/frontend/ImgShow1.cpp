#include "game/frontend/ImgShow1.h"

#include "game/ads/CallAds.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/SceneManager.h"

namespace velmora {

void ImgShow1::describe(ClassBuilder<ImgShow1>&) {}

void ImgShow1::start() {
    CallAds::instance->showBottomLeftBanner();
    start(to_menu());
}

Sequence ImgShow1::to_menu() {
    co_await wait(5);
    Engine::get().scenes().load("Mainmanue");
    CallAds::instance->showTopBanner();
}

}  // namespace velmora
