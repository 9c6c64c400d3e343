/*
 * Implements the object tree: ownership of children and components, world poses worked out from
 * local ones, paths, and the active flags that decide which components are live. World position
 * and rotation are not stored but computed up the parent chain on each call. Changes to a
 * transform or parent go through moved(), which bumps a counter shared by all objects. Activation
 * is cached instead, so set_active() asks the engine for a refresh, and refresh_hierarchy()
 * recomputes the flags from the top down.
 */
#include "engine/scene/Object.h"

#include <cstdio>
#include <glm/gtx/quaternion.hpp>

#include "engine/scene/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Euler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace velmora {

Object::Object(std::string name) : name_(std::move(name)), cell_(this) {}

Object::~Object() {
    cell_.clear();
    // Components before children, so a script's handles to its children stay valid
    // while it goes.
    components_.clear();
    children_.clear();
}

// Reads the parent's cached flag, so a parent must be refreshed before its children.
bool Object::parent_active() const { return parent_ ? parent_->active_in_hierarchy_ : in_world_; }

// Without a running engine only the object's own flag changes; active_in_hierarchy() keeps its old
// value until a refresh.
void Object::set_active(bool active) {
    if (active == active_self_) return;
    active_self_ = active;
    Engine* e = Engine::current();
    if (!e) return;
    e->trace().emit((active ? "on " : "off ") + path());
    e->refresh(*this);
}

Object& Object::child(std::size_t index) const {
    if (index < children_.size()) return *children_[index];
    throw ContentFault("", name_ + "/" + std::to_string(index),
                       "missing child " + std::to_string(index) + " of \"" + path() + "\" (it has " +
                           std::to_string(children_.size()) + ")");
}

Object* Object::child_or_null(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Object& Object::add_child(std::unique_ptr<Object> child) {
    child->parent_ = this;
    // Only roots hold a scene pointer; scene() climbs to the root to find it.
    child->scene_ = nullptr;
    moved();
    children_.push_back(std::move(child));
    return *children_.back();
}

std::unique_ptr<Object> Object::detach_child(Object& child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == &child) {
            auto p = std::move(*it);
            children_.erase(it);
            p->parent_ = nullptr;
            moved();
            return p;
        }
    }
    return nullptr;
}

Object* Object::find_child(const std::string& name, std::size_t nth) const {
    std::size_t seen = 0;
    for (auto& c : children_)
        if (c->name() == name && seen++ == nth) return c.get();
    return nullptr;
}

glm::vec3 Object::position() const {
    if (!parent_) return local_position_;
    // Scale comes first, then rotation, then the parent's position. With an unrotated parent at x
    // 10 and scale 2, a local x of 1 lies at world x 12.
    return parent_->position() + parent_->rotation() * (parent_->world_scale_hint() * local_position_);
}

glm::quat Object::rotation() const {
    if (!parent_) return local_rotation_;
    return parent_->rotation() * local_rotation_;
}

glm::vec3 Object::world_scale_hint() const {
    glm::vec3 s = local_scale_;
    for (Object* p = parent_; p; p = p->parent_) s *= p->local_scale_;
    return s;
}

glm::vec3 Object::forward() const { return rotation() * glm::vec3(0, 0, 1); }

void Object::set_world_position(const glm::vec3& p) {
    moved();
    if (!parent_) {
        local_position_ = p;
        return;
    }
    // Undoes position() in reverse order: world x 12 under a parent at x 10 with scale 2 gives (12
    // - 10) / 2 = 1.
    glm::vec3 rel = glm::inverse(parent_->rotation()) * (p - parent_->position());
    local_position_ = rel / parent_->world_scale_hint();
}

void Object::set_world_rotation(const glm::quat& r) {
    moved();
    local_rotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : glm::normalize(r);
}

static bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-5f))); }
// A quaternion and its negative are the same rotation, so a dot product of -1 counts as equal as
// well as 1.
static bool near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f; }

void Object::set_position(const glm::vec3& p) {
    // Compared before the move, since afterwards position() would already give p. The move is made
    // even when it is too small to trace.
    bool same = near(position(), p);
    set_world_position(p);
    if (!same) trace_place();
}

void Object::set_rotation(const glm::quat& r) {
    bool same = near(rotation(), r);
    set_world_rotation(r);
    if (!same) trace_place();
}

void Object::place(const glm::vec3& p, const glm::quat& r) {
    bool same = near(position(), p) && near(rotation(), r);
    set_world_position(p);
    set_world_rotation(r);
    if (!same) trace_place();
}

void Object::trace_place() const {
    Engine* e = Engine::current();
    if (!e) return;
    glm::vec3 p = position();
    glm::vec3 r = quat_to_euler(rotation());
    char buf[160];
    std::snprintf(buf, sizeof buf, " %.3f %.3f %.3f %.3f %.3f %.3f", p.x, p.y, p.z, r.x, r.y, r.z);
    e->trace().emit("place " + path() + buf);
}

void Object::rotate_local(const glm::vec3& axis, float degrees) {
    moved();
    // Multiplying on the right turns about the object's own axis rather than the parent's. The
    // axis may have any length except zero, and normalizing keeps rounding errors from building up
    // over many calls.
    local_rotation_ = glm::normalize(local_rotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

Component& Object::add_component(std::unique_ptr<Component> c) {
    c->attach(this);
    components_.push_back(std::move(c));
    // Refers to the component itself, not its slot, so it stays valid if on_live() adds more
    // components and the vector grows.
    Component& ref = *components_.back();
    if (Engine* e = Engine::current(); e && ref.should_be_live()) {
        ref.go_live();
        ref.go_started();
    }
    return ref;
}

// A component that was asked to go can still be found while it is live, and drops out of find()
// once it is dead.
bool Object::c_removed(const Component& c) { return c.remove_requested() && !c.live(); }

void Object::throw_missing_component(const char* kind) const {
    throw ContentFault("", name_, std::string("object \"") + path() + "\" carries no " + kind);
}

void Object::destroy() {
    if (destroy_requested_) return;
    destroy_requested_ = true;
    if (Engine* e = Engine::current()) e->request_destroy(*this);
}

void Object::dont_destroy_on_load() {
    // Called on a child, this keeps the whole tree it belongs to, from the root down.
    Object* root = this;
    while (root->parent_) root = root->parent_;
    if (root->survives_loads_) return;
    if (Engine* e = Engine::current()) e->scenes().keep_across_loads(*root);
}

Scene* Object::scene() const {
    const Object* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

std::string Object::path() const {
    std::string seg = name_;
    const std::vector<std::unique_ptr<Object>>* siblings = nullptr;
    if (parent_) siblings = &parent_->children_;
    else if (scene_) siblings = &scene_->roots();
    if (siblings) {
        std::size_t k = 0;
        for (auto& s : *siblings) {
            // Stops at this object, so k counts only earlier siblings of the same name. Two doors
            // become "Door" and "Door[1]", the form find_path() reads back. The path changes if an
            // earlier namesake is removed.
            if (s.get() == this) break;
            if (s->name_ == name_) ++k;
        }
        if (k > 0) seg += "[" + std::to_string(k) + "]";
    }
    return parent_ ? parent_->path() + "/" + seg : seg;
}

void Object::refresh_hierarchy(std::vector<Component*>& gained, std::vector<Component*>& lost) {
    bool now = active_self_ && parent_active();
    // If the flag here stays the same, nothing below can change because of it, so the subtree is
    // skipped. A child that is itself off is passed over this way when its parent goes off.
    if (now == active_in_hierarchy_) return;
    // Must be stored before the loops: should_be_live() reads it for the components and
    // parent_active() for the children. Components are only listed, so no hook runs while the
    // flags are half updated.
    active_in_hierarchy_ = now;
    for (auto& c : components_) {
        if (c->should_be_live() && !c->live()) gained.push_back(c.get());
        else if (!c->should_be_live() && c->live()) lost.push_back(c.get());
    }
    for (auto& ch : children_) ch->refresh_hierarchy(gained, lost);
}

void Object::collect_components(std::vector<Component*>& out) const {
    for (auto& c : components_) out.push_back(c.get());
    for (auto& ch : children_) ch->collect_components(out);
}

void Object::remove_component_now(Component& c) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == &c) {
            // Destroys the component at once without calling go_dead(), so c must not be used
            // afterwards.
            components_.erase(it);
            return;
        }
    }
}

}  // namespace velmora
