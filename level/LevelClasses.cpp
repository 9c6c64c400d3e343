#include "level/LevelClasses.h"

#include "platform/Registry.h"

namespace velmora {

void register_level_classes(Registry& r) { (void)r; }

}  // namespace velmora
