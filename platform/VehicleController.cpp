/*
 * Binds the vehicle's tuning values and camera under camel-case names, such as maxSpeed for
 * max_speed, and reports going live or dead to the vehicle system first and then to the engine.
 */
#include "platform/VehicleController.h"

#include "platform/Engine.h"
#include "platform/FieldTraits.h"

namespace velmora {

void VehicleController::describe(ClassBuilder<VehicleController>& d) {
    d.field("maxSpeed", &VehicleController::max_speed)
        .field("motorTorque", &VehicleController::motor_torque)
        .field("brakeTorque", &VehicleController::brake_torque)
        .field("maxSteer", &VehicleController::max_steer)
        .field("camera", &VehicleController::camera);
}

void VehicleController::on_live() {
    Engine::get().vehicles().controller_live(*this, true);
    Engine::get().notify_live(*this, true);
}
void VehicleController::on_dead() {
    Engine::get().vehicles().controller_live(*this, false);
    Engine::get().notify_live(*this, false);
}

}  // namespace velmora
