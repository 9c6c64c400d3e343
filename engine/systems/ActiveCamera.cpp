#include "engine/systems/ActiveCamera.h"

#include "engine/components/Camera.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/LiveObjects.h"

namespace velmora {

Camera* active_camera(Engine& engine) {
    // Asked every frame (the renderer, the mixer's listener) of every live component: a
    // component made from a scene file names its kind, so only those of no kind (made in
    // code) are asked their type.
    const KindInfo* camera_kind = engine.registry().find(Camera::kind_name());
    Camera* best = nullptr;
    for_each_live_object(engine, [&](Object& o) {
        for (auto& c : o.components()) {
            const KindInfo* k = c->kind_info();
            if (k && k != camera_kind) continue;
            auto* cam = k ? static_cast<Camera*>(c.get()) : dynamic_cast<Camera*>(c.get());
            if (cam && cam->live() && (!best || cam->depth >= best->depth)) best = cam;
        }
    });
    return best;
}

}  // namespace velmora
