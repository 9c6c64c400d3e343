#pragma once

namespace velmora {

class Registry;

// Puts every built-in component kind into the registry.
void register_builtin_kinds(Registry& r);

}  // namespace velmora
