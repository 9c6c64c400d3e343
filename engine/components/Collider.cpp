/*
 * Finds the body a collider belongs to and keeps the engine told of its live state and trigger
 * flag.
 */
#include "engine/components/Collider.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/components/Rigidbody.h"

namespace velmora {

// The walk starts at the collider's own object, so a body there wins over one on a parent.
Rigidbody* Collider::attached_rigidbody() const {
    for (Object* o = &object(); o; o = o->parent())
        if (auto* rb = o->find<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::set_trigger(bool t) {
    if (trigger == t) return;
    trigger = t;
    if (live()) Engine::get().notify_changed(*this);
}

void Collider::on_live() { Engine::get().notify_live(*this, true); }
void Collider::on_dead() { Engine::get().notify_live(*this, false); }

}  // namespace velmora
