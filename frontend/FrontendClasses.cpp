#include "frontend/FrontendClasses.h"

#include "platform/Registry.h"

namespace velmora {

void register_frontend_classes(Registry& r) { (void)r; }

}  // namespace velmora
