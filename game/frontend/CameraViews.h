#pragma once
#include "engine/scene/Object.h"
#include "engine/content/Slot.h"

namespace velmora {

// The view walk the camera buttons share: each press moves the counter 0, 1, 2, 0; view 2
// shows the camera the bus carries, view 0 the scene camera, view 1 leaves the view as is.
// Each button class keeps its own counter; the bus camera is looked up only when shown.
class CameraViews {
public:
    static void next(int& counter);
    template <class BusCamera>
    static void show(int counter, const Slot& scene_camera, BusCamera bus_camera) {
        if (counter == 2) {
            bus_camera().on();
            scene_camera.off();
        } else if (counter == 0) {
            scene_camera.on();
            bus_camera().off();
        }
    }
};

}  // namespace velmora
