/*
 * Drives the active vehicle from combined input in the fixed step, then moves its chase camera in
 * the late update. Both ask for the active vehicle afresh, so a change of vehicle takes effect at
 * the next call.
 */
#include "platform/VehicleSystem.h"

#include <algorithm>

#include "platform/ChaseCamera.h"
#include "platform/Engine.h"
#include "platform/VehicleController.h"

namespace velmora {

void VehicleSystem::fixed_step(double) {
    VehicleControls& controls = engine_.vehicles();
    VehicleController* active = controls.active();
    for (VehicleController* v : controls.live_controllers())
        if (v != active) v->release();
    if (!active) return;
    Input& in = engine_.input();
    // Both sources add up before the clamp: 1 and 0.5 give 1, while 1 and -1 cancel to 0.
    active->drive(std::clamp(in.axis("Vertical") + controls.vertical(), -1.0f, 1.0f),
                  std::clamp(in.axis("Horizontal") + controls.horizontal(), -1.0f, 1.0f));
}

void VehicleSystem::late_update(double dt) {
    VehicleController* active = engine_.vehicles().active();
    if (!active) return;
    ChaseCamera* cam = active->camera.get_or_null();
    if (!cam || !cam->live()) return;
    const Object* target = cam->target.get_or_null();
    // A camera without a target of its own follows the vehicle.
    if (!target) target = &active->object();
    cam->follow(*target, dt);
}

}  // namespace velmora
