/*
 * Runs a storm as one endless coroutine, started whenever the script is enabled. Each round lights
 * the flash, waits, plays a random clap, waits again, then goes dark for a random time.
 */
#include "game/vehicle/Lightning.h"

#include "engine/components/AudioSource.h"
#include "engine/components/Rendering.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"

namespace velmora::game {

void Lightning::describe(ClassBuilder<Lightning>& d) {
    d.field("offMin", &Lightning::offMin)
        .field("offMax", &Lightning::offMax)
        .field("onMin", &Lightning::onMin)
        .field("onMax", &Lightning::onMax)
        .field("lightning", &Lightning::lightning)
        .field("Thunder", &Lightning::Thunder)
        .sequence("lighter", &Lightning::lighter);
}

// The string must match the name given to sequence() in describe.
void Lightning::on_enable() { start("lighter"); }

Sequence Lightning::lighter() {
    Random& rnd = Engine::get().random();
    // A dark wait comes first, so enabling the script does not flash at once.
    co_await wait(rnd.range_float(offMin, offMax));
    for (;;) {
        lightning.on();
        Engine::get().rendering().set_flash(true);
        // The flash stays lit through this delay, so with the default onMin and onMax it lasts 0.3
        // to 2.1 seconds in all.
        co_await wait(rnd.range_float(0.25f, 2.0f));
        // A storm without thunder clips just flashes.
        if (!Thunder.empty())
            object().get<AudioSource>().play_one_shot(Thunder[std::size_t(rnd.range_int(0, int(Thunder.size()) - 1))]);
        co_await wait(rnd.range_float(onMin, onMax));
        lightning.off();
        Engine::get().rendering().set_flash(false);
        co_await wait(rnd.range_float(offMin, offMax));
    }
}

}  // namespace velmora::game
