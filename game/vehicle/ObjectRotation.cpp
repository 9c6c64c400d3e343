/*
 * Turns the object a little each frame about the local axes switched on by x, y and z.
 */
#include "game/vehicle/ObjectRotation.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"

namespace velmora::game {

void ObjectRotation::describe(ClassBuilder<ObjectRotation>& d) {
    d.field("speed", &ObjectRotation::speed)
        .field("x", &ObjectRotation::x)
        .field("y", &ObjectRotation::y)
        .field("z", &ObjectRotation::z);
}

void ObjectRotation::update() {
    // Degrees for this frame: speed 90 with a 0.02 s frame gives 1.8.
    const float turn = speed * float(Engine::get().clock().delta_time());
    if (x) object().rotate_local({1, 0, 0}, turn);
    if (y) object().rotate_local({0, 1, 0}, turn);
    if (z) object().rotate_local({0, 0, 1}, turn);
}

}  // namespace velmora::game
