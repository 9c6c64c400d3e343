/*
 * Sets the graphics quality first, then starts a timed sequence and calls the ad facade. The
 * sequence shows the title, asks for an interstitial after 2 s and brings up the privacy panel and
 * music 2 s later.
 */
#include "game/frontend/loading.h"

#include "game/session/Session.h"
#include "game/frontend/Links.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/components/Rendering.h"
#include "engine/services/Device.h"

namespace velmora::game {

void loading::describe(ClassBuilder<loading>& d) {
    d.field("privcy", &loading::privcy).field("music", &loading::music).field("velmora", &loading::velmora);
    d.op("PrivacyPolicy", &loading::PrivacyPolicy);
    d.sequence("loadingcall", &loading::loadingcall);
}

void loading::start() {
    Engine& e = Engine::get();
    // A device reporting 3072 MB gets level 0, one reporting 3073 gets level 2.
    e.rendering().set_quality(startup_quality(e.device().memory_mb()));
    start("loadingcall");
    session::CallAds::instance->Extra();
}

void loading::PrivacyPolicy() { Links::open(Links::privacyPolicy); }

Sequence loading::loadingcall() {
    velmora.on();
    co_await wait(2);
    session::CallAds::instance->showIntersitial();
    co_await wait(2);
    privcy.on();
    music.on();
}

}  // namespace velmora::game
