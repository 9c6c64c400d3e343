#include "engine/assets/BuiltinMeshes.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <utility>

namespace velmora {

namespace {

void add_quad(std::vector<glm::vec3>& v, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    v.insert(v.end(), {a, b, c, a, c, d});
}

std::vector<glm::vec3> box_mesh() {
    std::vector<glm::vec3> v;
    const float h = 0.5f;
    const glm::vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                            {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    add_quad(v, p[0], p[3], p[2], p[1]);
    add_quad(v, p[4], p[5], p[6], p[7]);
    add_quad(v, p[0], p[1], p[5], p[4]);
    add_quad(v, p[3], p[7], p[6], p[2]);
    add_quad(v, p[0], p[4], p[7], p[3]);
    add_quad(v, p[1], p[2], p[6], p[5]);
    return v;
}

std::vector<glm::vec3> plane_mesh() {
    std::vector<glm::vec3> v;
    add_quad(v, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
    return v;
}

// Rings of points from bottom to top, each at height y with radius r.
std::vector<glm::vec3> lathe_mesh(const std::vector<std::pair<float, float>>& rings, int sides) {
    std::vector<glm::vec3> v;
    auto at = [&](std::size_t ring, int side) {
        const float a = glm::two_pi<float>() * float(side % sides) / float(sides);
        return glm::vec3(rings[ring].second * std::cos(a), rings[ring].first, rings[ring].second * std::sin(a));
    };
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < sides; ++s) add_quad(v, at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
    // Caps for rings that do not close to a point.
    for (std::size_t r : {std::size_t(0), rings.size() - 1})
        if (rings[r].second > 0)
            for (int s = 0; s < sides; ++s) v.insert(v.end(), {glm::vec3(0, rings[r].first, 0), at(r, s), at(r, s + 1)});
    return v;
}

std::vector<glm::vec3> sphere_mesh() {
    std::vector<std::pair<float, float>> rings;
    for (int i = 0; i <= 6; ++i) {
        const float a = -glm::half_pi<float>() + glm::pi<float>() * float(i) / 6.0f;
        rings.push_back({0.5f * std::sin(a), 0.5f * std::cos(a)});
    }
    rings.front().second = rings.back().second = 0;
    return lathe_mesh(rings, 12);
}

std::vector<glm::vec3> cylinder_mesh() { return lathe_mesh({{-0.5f, 0.5f}, {0.5f, 0.5f}}, 12); }

std::vector<glm::vec3> capsule_mesh() {
    // Radius 0.5 and end-to-end height 1 would leave no straight part: the capsule is a
    // quarter of the height at each end, so it reads as one against a cylinder.
    std::vector<std::pair<float, float>> rings;
    for (int i = 0; i <= 3; ++i) {
        const float a = -glm::half_pi<float>() + glm::half_pi<float>() * float(i) / 3.0f;
        rings.push_back({-0.25f + 0.25f * std::sin(a), 0.5f * std::cos(a)});
    }
    for (int i = 0; i <= 3; ++i) {
        const float a = glm::half_pi<float>() * float(i) / 3.0f;
        rings.push_back({0.25f + 0.25f * std::sin(a), 0.5f * std::cos(a)});
    }
    rings.front().second = rings.back().second = 0;
    return lathe_mesh(rings, 12);
}

}  // namespace

std::vector<glm::vec3> builtin_mesh(const std::string& name) {
    if (name == "plane") return plane_mesh();
    if (name == "sphere") return sphere_mesh();
    if (name == "cylinder") return cylinder_mesh();
    if (name == "capsule") return capsule_mesh();
    return box_mesh();  // "cube", and whatever the renderer cannot draw either
}

}  // namespace velmora
