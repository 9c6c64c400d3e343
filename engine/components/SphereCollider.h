/*
 * A sphere-shaped collider that adds a radius to Collider, which supplies the centre, trigger flag
 * and live notices.
 */
#pragma once
#include "engine/components/Collider.h"
#include "engine/content/Registry.h"

namespace velmora {

class SphereCollider : public Collider {
public:
    static const char* kind_name() { return "SphereCollider"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<SphereCollider>& d);
    float radius = 0.5f;
};

}  // namespace velmora
