#include "engine/systems/ActiveCamera.h"

#include "engine/components/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/LiveObjects.h"

namespace velmora {

Camera* active_camera(Engine& engine) {
    Camera* best = nullptr;
    for_each_live_object(engine, [&](Object& o) {
        for (auto& c : o.components())
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->live())
                if (!best || cam->depth >= best->depth) best = cam;
    });
    return best;
}

}  // namespace velmora
