/*
 * Stores a setting for the menu's selected level whenever its object is enabled.
 */
#include "frontend/levellock.h"

#include "frontend/Mainmanue.h"
#include "frontend/SettingsKeys.h"
#include "platform/Engine.h"
#include "platform/FieldTraits.h"

namespace velmora {

void levellock::describe(ClassBuilder<levellock>&) {}

void levellock::on_enable() {
    const int k = Mainmanue::levelno;
    // Index 0 writes 1 under lock(1) and index 11 under lock(12); outside that range nothing is
    // written.
    if (k >= 0 && k <= 11) Engine::get().settings().set_int(keys::lock(k + 1), 1);
}

}  // namespace velmora
