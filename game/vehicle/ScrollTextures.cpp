/*
 * Adds a small step to a stored offset each frame, so a change of scrollSpeed alters the pace
 * without a jump.
 */
#include "game/vehicle/ScrollTextures.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"

namespace velmora::game {

void ScrollTextures::describe(ClassBuilder<ScrollTextures>& d) {
    d.field("scrollSpeed", &ScrollTextures::scrollSpeed)
        .field("offset", &ScrollTextures::offset)
        .field("mesh", &ScrollTextures::mesh);
}

void ScrollTextures::start() { mesh.set(object().find<MeshRenderer>()); }

void ScrollTextures::update() {
    // Speed 5 held for 2 seconds adds 5 * 2 / 10 = 1.0.
    offset += float(Engine::get().clock().delta_time()) * scrollSpeed / 10.0f;
    mesh->material().set_texture_offset("_MainTex", {offset, 0.0f});
}

}  // namespace velmora::game
