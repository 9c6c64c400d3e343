#pragma once
#include <glm/vec3.hpp>
#include <string>

namespace velmora {

// A texture asset: an image file of the content, or a generated checker.
struct Texture {
    static const char* kind_name() { return "texture"; }
    std::string name;
    std::string file;  // relative to the content folder; empty for a generated one
    glm::vec3 checker_a{1.0f}, checker_b{0.0f};
    int size = 64;
};

}  // namespace velmora
