/*
 * A capsule-shaped collider that adds radius, height and axis to Collider; by default it stands
 * along y, direction being 1.
 */
#pragma once
#include "engine/components/Collider.h"
#include "engine/content/Registry.h"

namespace velmora {

class CapsuleCollider : public Collider {
public:
    static const char* kind_name() { return "CapsuleCollider"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<CapsuleCollider>& d);
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // axis: 0 x, 1 y, 2 z
};

}  // namespace velmora
