#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace velmora {

// A built-in mesh ready to draw flat-shaded: triangles wound counter-clockwise seen
// from outside, per-vertex copies of each one's outward face normal, and texture coordinates projected along the face's main axis
// (so a plane or a box face shows its texture once, across the whole face).
struct MeshArrays {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;

    static MeshArrays build(const std::string& mesh_name);
};

}  // namespace velmora
