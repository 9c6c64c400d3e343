/*
 * Scaling by the frame time keeps the turn rate independent of frame rate: speed 30 completes a
 * circle in 12 seconds.
 */
#include "game/vehicle/Rotateballoon.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"

namespace velmora::game {

void Rotateballoon::describe(ClassBuilder<Rotateballoon>& d) { d.field("speed", &Rotateballoon::speed); }

void Rotateballoon::update() {
    object().rotate_local({0, 1, 0}, speed * float(Engine::get().clock().delta_time()));
}

}  // namespace velmora::game
