/*
 * Registers the level manager and the passengers' path holder as script classes.
 */
#include "game/level/LevelClasses.h"

#include "game/level/Gamemanager.h"
#include "game/session/Player.h"
#include "engine/content/Registry.h"

namespace velmora::game {

void register_level_classes(Registry& r) {
    r.add_script<Gamemanager>();
    r.add_script<Player>();
}

}  // namespace velmora::game
