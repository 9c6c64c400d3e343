#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace velmora {

class Rigidbody;

// Base of the collider kinds. A trigger collider reports entries and exits; a solid one
// reports collisions. Disabling it stops its events (and reports no exit).
class Collider : public Component {
public:
    bool trigger = false;
    glm::vec3 center{0.0f};
    // The rigid body this collider moves with: on its own object or the nearest ancestor.
    Rigidbody* attached_rigidbody() const;
    void set_trigger(bool t);

protected:
    void on_live() override;
    void on_dead() override;
};

}  // namespace velmora
