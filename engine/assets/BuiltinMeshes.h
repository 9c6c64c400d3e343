#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace velmora {

// The built-in meshes ("cube", "plane", "sphere", "cylinder", "capsule"), each filling
// the unit cube around its origin, as triangle lists. Mesh colliders and the window's
// renderer share them, so what the player sees is what the bus bumps into. An unknown
// name gives the cube.
std::vector<glm::vec3> builtin_mesh(const std::string& name);

}  // namespace velmora
