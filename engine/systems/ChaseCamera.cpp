#include "engine/systems/ChaseCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Euler.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/systems/PhysicsSystem.h"
#include "engine/content/FieldTraits.h"

namespace velmora {

void ChaseCamera::describe(ClassBuilder<ChaseCamera>& d) {
    d.field("target", &ChaseCamera::target)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("smoothing", &ChaseCamera::smoothing);
}

glm::vec3 ChaseCamera::place_behind(const Object& t) const {
    // Behind along the target's heading on the ground plane, so a bus on a slope or
    // rolling in a bend does not swing the camera into the road.
    glm::vec3 fwd = t.forward();
    fwd.y = 0;
    const float len = glm::length(fwd);
    fwd = len > 1e-5f ? fwd / len : glm::vec3(0, 0, 1);
    return t.position() - fwd * distance + glm::vec3(0, height, 0);
}

void ChaseCamera::follow(const Object& t, double dt) {
    Object& self = object();
    const glm::vec3 wanted = place_behind(t);
    glm::vec3 pos = wanted;
    if (!snap_) {
        const float k = 1.0f - float(std::exp(-double(smoothing) * dt));
        pos = glm::mix(self.position(), wanted, k);
    }
    snap_ = false;
    // A spring arm: from above the bus to the camera, the first wall, building or bank in
    // between pulls the camera in front of it, so the view is never from inside geometry.
    if (auto* physics = Engine::get().system<PhysicsSystem>()) {
        const glm::vec3 pivot = t.position() + glm::vec3(0, std::min(height, 2.5f), 0);
        const glm::vec3 arm = pos - pivot;
        const float len = glm::length(arm);
        const float clear = len > 1e-3f ? physics->world().clear_fraction(pivot, pos) : 1.0f;
        if (clear < 1.0f) {
            constexpr float kMargin = 0.4f;  // metres kept from the surface
            pos = pivot + arm * std::max(0.0f, clear - kMargin / len);
        }
    }
    self.set_world_position(pos);
    const glm::vec3 look = t.position() - pos;
    const float flat = std::sqrt(look.x * look.x + look.z * look.z);
    if (flat < 1e-5f && std::abs(look.y) < 1e-5f) return;
    const float yaw = glm::degrees(std::atan2(look.x, look.z));
    const float pitch = glm::degrees(std::atan2(-look.y, flat));
    self.set_world_rotation(euler_to_quat({pitch, yaw, 0}));
}

}  // namespace velmora
