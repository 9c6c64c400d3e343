/*
 * Adds the Gamemanager and Player scripts to the registry it is given.
 */
#include "level/LevelClasses.h"

#include "level/Gamemanager.h"
#include "level/Player.h"
#include "platform/Registry.h"

namespace velmora {

void register_level_classes(Registry& r) {
    r.add_script<Gamemanager>();
    r.add_script<Player>();
}

}  // namespace velmora
