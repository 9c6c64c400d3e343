/*
 * Looks the renderer up on every update, so it needs no start step or stored reference.
 */
#include "game/vehicle/ScrollUV.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/components/MeshRenderer.h"

namespace velmora::game {

void ScrollUV::describe(ClassBuilder<ScrollUV>& d) {
    d.field("scrollSpeed_X", &ScrollUV::scrollSpeed_X).field("scrollSpeed_Y", &ScrollUV::scrollSpeed_Y);
}

void ScrollUV::update() {
    const float t = float(Engine::get().clock().time());
    // With both speeds at 0.5, the offset at 3 seconds is (1.5, 1.5).
    object().get<MeshRenderer>().material().set_main_texture_offset({t * scrollSpeed_X, t * scrollSpeed_Y});
}

}  // namespace velmora::game
