/*
 * Binds the body's scene fields, reports its live state and traces changes of drag.
 */
#include "engine/components/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/core/Format.h"

namespace velmora {


void Rigidbody::describe(ClassBuilder<Rigidbody>& d) {
    d.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angular_drag)
        .field("kinematic", &Rigidbody::kinematic);
}

// The trace is written even for a body that is not live; the engine's change notice is sent only
// for a live one. Setting the same drag again does neither.
void Rigidbody::set_drag(float d) {
    if (d == drag_) return;
    drag_ = d;
    Engine& e = Engine::get();
    e.trace().emit("drag " + object().path() + " " + num(d));
    if (live()) e.notify_changed(*this);
}

void Rigidbody::on_live() { Engine::get().notify_live(*this, true); }
void Rigidbody::on_dead() { Engine::get().notify_live(*this, false); }

}  // namespace velmora
