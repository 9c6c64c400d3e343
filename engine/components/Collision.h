#pragma once
#include <glm/vec3.hpp>

namespace velmora {

class Collider;
class Object;

// What a collision handler gets: the collider and object that were hit.
struct Collision {
    Collider* collider = nullptr;
    Object* object = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

}  // namespace velmora
