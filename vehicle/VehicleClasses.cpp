#include "vehicle/VehicleClasses.h"

#include "platform/Registry.h"

namespace velmora {

void register_vehicle_classes(Registry& r) { (void)r; }

}  // namespace velmora
