/*
 * Registers Gameplay as a script type with the given registry.
 */
#include "bus/BusClasses.h"

#include "bus/Gameplay.h"
#include "platform/Registry.h"

namespace velmora {

void register_bus_classes(Registry& r) { r.add_script<Gameplay>(); }

}  // namespace velmora
