/*
 * Connects player input to the active vehicle controller in each phase of the frame. The fixed
 * step eases the controls and drives, update plays the sounds, and the late update moves the chase
 * camera. The active controller is asked for anew each time, so a switch takes effect at the next
 * call.
 */
#include "engine/systems/VehicleSystem.h"

#include <algorithm>

#include "engine/systems/ChaseCamera.h"
#include "engine/core/Engine.h"
#include "engine/systems/VehicleController.h"
#include "engine/services/Input.h"
#include "engine/systems/VehicleControls.h"

namespace velmora {

void VehicleSystem::fixed_step(double dt) {
    VehicleControls& controls = engine_.vehicles();
    // Runs before the early returns, so the easing goes on even while no vehicle takes input.
    controls.step(float(dt));
    VehicleController* active = controls.active();
    for (VehicleController* v : controls.live_controllers())
        if (v != active) v->release();
    if (!active) return;
    if (active->takes_input()) controls.run().seconds += dt;
    if (!active->takes_input()) {
        active->drive(0, 0, float(dt));
        return;
    }
    Input& in = engine_.input();
    // Clamping the sum means a key and an on-screen pedal held together still give no more than
    // full throttle.
    active->drive(std::clamp(in.axis("Vertical") + controls.eased_vertical(), -1.0f, 1.0f),
                  std::clamp(in.axis("Horizontal") + controls.eased_horizontal(), -1.0f, 1.0f), float(dt));
}

void VehicleSystem::update(double) {
    VehicleControls& controls = engine_.vehicles();
    if (VehicleController* active = controls.active()) active->sound(controls.indicator() != VehicleControls::Indicator::Off);
}

void VehicleSystem::scene_loaded() { engine_.vehicles().run() = {}; }

void VehicleSystem::late_update(double dt) {
    VehicleController* active = engine_.vehicles().active();
    if (!active) return;
    ChaseCamera* cam = active->camera.get_or_null();
    if (!cam || !cam->live()) return;
    // A target that is out of the world (the bus of the other mode, switched off with its
    // holder) gives way to the bus being driven.
    const Object* target = cam->target.get_or_null();
    if (!target || !target->active_in_hierarchy()) target = &active->object();
    cam->follow(*target, dt);
}

}  // namespace velmora
