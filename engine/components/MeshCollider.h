#pragma once
#include <string>

#include "engine/components/Collider.h"
#include "engine/content/Registry.h"

namespace velmora {

// A collider shaped like a mesh: a built-in shape name ("cube", "plane", ...) scaled by
// `size`, or the mesh of the object's renderer when `mesh` is empty.
class MeshCollider : public Collider {
public:
    static const char* kind_name() { return "MeshCollider"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<MeshCollider>& d);
    std::string mesh;
    glm::vec3 size{1.0f};
};

}  // namespace velmora
