/*
 * Keeps the wish to be live (enabled, not being removed, object active) apart from the live state
 * itself, which changes only in go_live() and go_dead().
 */
#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"

namespace velmora {

Component::~Component() { cell_.clear(); }

bool Component::should_be_live() const {
    return enabled_ && !remove_requested_ && object_ && object_->active_in_hierarchy();
}

void Component::set_enabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Engine& e = Engine::get();
    e.trace().emit((enabled ? "enable " : "disable ") + object_->path() + " " + kind());
    e.set_component_enabled(*this);
}

void Component::remove() {
    if (remove_requested_) return;
    Engine::get().request_remove(*this);
    remove_requested_ = true;
}

void Component::go_live() {
    if (live_) return;
    // Set before the hook, so on_live() already sees live() as true and a nested go_live() does
    // nothing.
    live_ = true;
    on_live();
}

void Component::go_started() {
    // on_live() may have led to the component going dead again, and then it must not start.
    if (live_) on_started();
}

void Component::go_dead() {
    if (!live_) return;
    live_ = false;
    on_dead();
}

}  // namespace velmora
