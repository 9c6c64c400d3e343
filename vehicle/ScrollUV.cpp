/*
 * Shifts the main texture of the object's own renderer on each update, with a separate speed per
 * axis.
 */
#include "vehicle/ScrollUV.h"

#include "platform/Engine.h"
#include "platform/FieldTraits.h"
#include "platform/MeshRenderer.h"

namespace velmora {

void ScrollUV::describe(ClassBuilder<ScrollUV>& d) {
    d.field("scrollSpeed_X", &ScrollUV::scrollSpeed_X).field("scrollSpeed_Y", &ScrollUV::scrollSpeed_Y);
}

void ScrollUV::update() {
    // The offset is recomputed from clock time, not accumulated: speed 0.5 at time 4 gives 2.
    const float t = float(Engine::get().clock().time());
    object().get<MeshRenderer>().material().set_main_texture_offset({t * scrollSpeed_X, t * scrollSpeed_Y});
}

}  // namespace velmora
