/*
 * Derives the offset from total time, not from the previous frame, so changing scrollSpeed while
 * running makes the texture jump.
 */
#include "game/vehicle/ScrollMaterial.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"

namespace velmora::game {

void ScrollMaterial::describe(ClassBuilder<ScrollMaterial>& d) {
    d.field("scrollSpeed", &ScrollMaterial::scrollSpeed).field("rend", &ScrollMaterial::rend);
}

// Replaces whatever rend held before; update relies on it.
void ScrollMaterial::start() { rend.set(object().find<MeshRenderer>()); }

void ScrollMaterial::update() {
    const float t = float(Engine::get().clock().time());
    rend->material().set_texture_offset("_MainTex", {t * scrollSpeed, 0.0f});
}

}  // namespace velmora::game
