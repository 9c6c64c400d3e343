#include "game/frontend/levellock.h"

#include "game/frontend/Mainmanue.h"
#include "game/frontend/SettingsKeys.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/services/Settings.h"

namespace velmora::game {

void levellock::describe(ClassBuilder<levellock>&) {}

void levellock::on_enable() {
    const int k = Mainmanue::levelno;
    if (k >= 0 && k <= 11) Engine::get().settings().set_int(keys::lock(k + 1), 1);
}

}  // namespace velmora::game
