/*
 * Adds the bus's Gameplay script to the registry.
 */
#include "game/bus/BusClasses.h"

#include "game/bus/Gameplay.h"
#include "engine/content/Registry.h"

namespace velmora::game {

void register_bus_classes(Registry& r) { r.add_script<Gameplay>(); }

}  // namespace velmora::game
