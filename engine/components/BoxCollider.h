/*
 * A box-shaped collider that adds its size to Collider, which supplies the centre, trigger flag
 * and live notices.
 */
#pragma once
#include "engine/components/Collider.h"
#include "engine/content/Registry.h"

namespace velmora {

class BoxCollider : public Collider {
public:
    static const char* kind_name() { return "BoxCollider"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<BoxCollider>& d);
    glm::vec3 size{1.0f};
};

}  // namespace velmora
