/*
 * Tracks which vehicle controllers are live and treats the last of the list as the active one,
 * through which the chase camera is found and adjusted. Scheme and camera changes go to the trace
 * only when a value differs.
 */
#include "platform/VehicleControls.h"

#include <algorithm>

#include "platform/ChaseCamera.h"
#include "platform/ContentFault.h"
#include "platform/Format.h"
#include "platform/Trace.h"
#include "platform/VehicleController.h"

namespace velmora {

void VehicleControls::select_scheme(int scheme) {
    if (scheme == scheme_) return;
    scheme_ = scheme;
    trace_.emit("scheme " + std::to_string(scheme));
}

VehicleController* VehicleControls::active() const { return live_.empty() ? nullptr : live_.back(); }

ChaseCamera* VehicleControls::active_chase_camera() const {
    VehicleController* v = active();
    return v ? v->camera.get_or_null() : nullptr;
}

void VehicleControls::set_chase_camera(float distance, float height) {
    ChaseCamera* cam = active_chase_camera();
    if (!cam) throw ContentFault("", "chase camera", "no active vehicle controller with a chase camera");
    if (cam->distance == distance && cam->height == height) return;
    cam->distance = distance;
    cam->height = height;
    trace_.emit("chasecam " + num(distance) + " " + num(height));
}

void VehicleControls::controller_live(VehicleController& c, bool live) {
    // Removing first keeps each controller in the list once: with A, B live, a second call for A
    // gives B, A, making A active. The list holds plain pointers, so a controller must be taken
    // out before it is destroyed.
    live_.erase(std::remove(live_.begin(), live_.end(), &c), live_.end());
    if (live) live_.push_back(&c);
}

}  // namespace velmora
