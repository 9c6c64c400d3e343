#include "platform/desktop/MeshArrays.h"

#include <cmath>
#include <utility>
#include <glm/geometric.hpp>

#include "engine/assets/BuiltinMeshes.h"

namespace velmora {

MeshArrays MeshArrays::build(const std::string& mesh_name) {
    MeshArrays m;
    m.positions = builtin_mesh(mesh_name);
    m.normals.reserve(m.positions.size());
    m.uvs.reserve(m.positions.size());
    for (std::size_t i = 0; i + 2 < m.positions.size(); i += 3) {
        glm::vec3 &a = m.positions[i], &b = m.positions[i + 1], &c = m.positions[i + 2];
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        n = len > 0 ? n / len : glm::vec3(0, 1, 0);
        // Every built-in mesh is convex around its origin: a face looks away from it. A
        // plane goes through the origin and looks up. Faces are turned so that they
        // wind counter-clockwise seen from the side they look to.
        const glm::vec3 centre = (a + b + c) / 3.0f;
        const float side = glm::dot(n, centre);
        if (side < -1e-6f || (std::abs(side) <= 1e-6f && n.y < 0)) {
            n = -n;
            std::swap(b, c);
        }
        const glm::vec3 an = glm::abs(n);
        for (const glm::vec3& p : {a, b, c}) {
            m.normals.push_back(n);
            glm::vec2 uv;
            if (an.y >= an.x && an.y >= an.z) uv = {p.x, p.z};
            else if (an.x >= an.z) uv = {p.z, p.y};
            else uv = {p.x, p.y};
            m.uvs.push_back(uv + 0.5f);
        }
    }
    return m;
}

}  // namespace velmora
