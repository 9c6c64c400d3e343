#pragma once

namespace velmora {
class Registry;
}  // namespace velmora

namespace velmora::game {

// Puts the script classes of this folder into the registry.
void register_level_classes(Registry& r);

}  // namespace velmora::game
