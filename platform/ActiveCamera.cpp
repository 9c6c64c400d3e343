/*
 * Finds the live camera with the greatest depth by scanning the components of the live objects, or
 * null if there is none.
 */
#include "platform/ActiveCamera.h"

#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/LiveObjects.h"

namespace velmora {

Camera* active_camera(Engine& engine) {
    Camera* best = nullptr;
    for_each_live_object(engine, [&](Object& o) {
        // The >= below lets the later camera win a tie: depths 0, 1, 1 give the third.
        for (auto& c : o.components())
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->live())
                if (!best || cam->depth >= best->depth) best = cam;
    });
    return best;
}

}  // namespace velmora
