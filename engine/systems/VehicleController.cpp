#include "engine/systems/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/components/Rigidbody.h"
#include "engine/components/WheelCollider.h"
#include "engine/systems/VehicleControls.h"

namespace velmora {

void VehicleController::describe(ClassBuilder<VehicleController>& d) {
    d.field("maxSpeed", &VehicleController::max_speed)
        .field("motorTorque", &VehicleController::motor_torque)
        .field("brakeTorque", &VehicleController::brake_torque)
        .field("idleBrake", &VehicleController::idle_brake)
        .field("maxSteer", &VehicleController::max_steer)
        .field("camera", &VehicleController::camera)
        .field("controls", &VehicleController::controls);
}

bool VehicleController::takes_input() const {
    const Object* shown = controls.get_or_null();
    return !shown || shown->active_in_hierarchy();
}

Rigidbody* VehicleController::body() const {
    for (Object* o = &object(); o; o = o->parent())
        if (auto* rb = o->find<Rigidbody>()) return rb;
    return nullptr;
}

std::vector<WheelCollider*> VehicleController::wheels() const {
    std::vector<Component*> all;
    object().collect_components(all);
    std::vector<WheelCollider*> out;
    Rigidbody* rb = body();
    for (Component* c : all)
        if (auto* w = dynamic_cast<WheelCollider*>(c); w && w->live() && w->attached_rigidbody() == rb) out.push_back(w);
    return out;
}

bool VehicleController::is_front(const WheelCollider& w) const {
    const Object& base = body() ? body()->object() : object();
    const glm::vec3 hub = w.object().position() + w.object().rotation() * w.center;
    return glm::dot(hub - base.position(), base.forward()) > 0.0f;
}

void VehicleController::drive(float vertical, float horizontal) {
    throttle = std::clamp(vertical, -1.0f, 1.0f);
    steering = std::clamp(horizontal, -1.0f, 1.0f);
    Rigidbody* rb = body();
    const Object& base = rb ? rb->object() : object();
    speed_kmh = rb ? glm::dot(rb->velocity, base.forward()) * 3.6f : 0.0f;

    float motor = 0, brake = 0;
    const bool against = (throttle > 0 && speed_kmh < -1.0f) || (throttle < 0 && speed_kmh > 1.0f);
    if (throttle == 0.0f) {
        brake = idle_brake;
    } else if (against) {
        brake = std::abs(throttle) * brake_torque;
    } else if (std::abs(speed_kmh) < max_speed) {
        motor = throttle * motor_torque;
    }
    for (WheelCollider* w : wheels()) {
        const bool front = is_front(*w);
        w->motor_torque = front ? 0.0f : motor;
        w->brake_torque = brake;
        w->steer_angle = front ? steering * max_steer : 0.0f;
    }
}

void VehicleController::release() {
    throttle = steering = 0;
    for (WheelCollider* w : wheels()) {
        w->motor_torque = 0;
        w->steer_angle = 0;
        w->brake_torque = idle_brake;
    }
}

void VehicleController::on_live() {
    Engine::get().vehicles().controller_live(*this, true);
    Engine::get().notify_live(*this, true);
}
void VehicleController::on_dead() {
    Engine::get().vehicles().controller_live(*this, false);
    Engine::get().notify_live(*this, false);
    release();
}

}  // namespace velmora
