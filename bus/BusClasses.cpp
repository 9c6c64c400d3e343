#include "bus/BusClasses.h"

#include "platform/Registry.h"

namespace velmora {

void register_bus_classes(Registry& r) { (void)r; }

}  // namespace velmora
