#pragma once

namespace velmora {

class Registry;

// Puts the script classes of this folder into the registry.
void register_tasks_classes(Registry& r);

}  // namespace velmora
