#include "game/frontend/levellock.h"

#include "game/frontend/Mainmanue.h"
#include "game/frontend/SettingsKeys.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/services/Settings.h"
#include "engine/systems/HudState.h"

namespace velmora::game {

void levellock::describe(ClassBuilder<levellock>&) {}

void levellock::on_enable() {
    const int k = Mainmanue::levelno;
    if (k < 0 || k > 11) return;
    Settings& s = Engine::get().settings();
    s.set_int(keys::lock(k + 1), 1);
    // The level's stars as it ends, kept when better than the best so far.
    const int stars = HudState::read(Engine::get()).stars();
    if (stars > s.get_int(keys::stars(k + 1))) s.set_int(keys::stars(k + 1), stars);
}

}  // namespace velmora::game
