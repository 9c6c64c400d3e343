#include "frontend/FrontendClasses.h"

#include "frontend/Mainmanue.h"
#include "platform/Registry.h"

namespace velmora {

void register_frontend_classes(Registry& r) { r.add_script<Mainmanue>(); }

}  // namespace velmora
