/*
 * Mirrors the scene's live rigidbodies, colliders and wheels into a PhysicsWorld and carries poses
 * and velocities both ways around each step. Components going live are only queued; fixed_step
 * builds them, pushes in what the game changed, steps, writes the results back and then dispatches
 * events. Going dead takes effect at once for bodies and colliders, while a vehicle is rebuilt at
 * the next step from its body's remaining wheels. Each record holds the last synced pose, and
 * comparing against it tells a move by the game from the world's own.
 */
#include "engine/systems/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/gtc/constants.hpp>

#include "engine/components/BoxCollider.h"
#include "engine/assets/BuiltinMeshes.h"
#include "engine/components/CapsuleCollider.h"
#include "engine/core/Engine.h"
#include "engine/components/MeshCollider.h"
#include "engine/components/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/components/Rigidbody.h"
#include "engine/components/SphereCollider.h"
#include "engine/systems/VehicleController.h"
#include "engine/components/WheelCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/systems/VehicleControls.h"

namespace velmora {

namespace {

// Multiplies the local scales up the parent chain, axis by axis and without regard to rotation. A
// scale of 2 under a parent of -3 gives 6: the sign is dropped, so mirroring does not reach the
// shape sizes.
glm::vec3 world_scale(const Object& o) {
    glm::vec3 s = o.local_scale();
    for (const Object* p = o.parent(); p; p = p->parent()) s *= p->local_scale();
    return glm::abs(s);
}

float max_of(const glm::vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), world_(std::make_unique<PhysicsWorld>()) {}

// Defined here, where PhysicsWorld is a complete type, as destroying the unique_ptr requires.
PhysicsSystem::~PhysicsSystem() = default;

// Gives a default id for a body that is still queued or that the world refused. The const_cast
// only serves the map's key type.
BodyId PhysicsSystem::body_of(const Rigidbody& rb) const {
    auto it = bodies_.find(const_cast<Rigidbody*>(&rb));
    return it == bodies_.end() ? BodyId{} : it->second->id;
}

ColliderId PhysicsSystem::collider_of(const Collider& c) const {
    auto it = colliders_.find(const_cast<Collider*>(&c));
    return it == colliders_.end() ? ColliderId{} : it->second->id;
}

VehicleId PhysicsSystem::vehicle_of(const Rigidbody& rb) const {
    auto it = bodies_.find(const_cast<Rigidbody*>(&rb));
    return it == bodies_.end() ? VehicleId{} : it->second->vehicle;
}

// ---- components going live and dead ----

void PhysicsSystem::component_live(Component& c, bool live) {
    if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
        // Erasing first keeps a component that toggles several times between steps queued once,
        // and takes out one that goes dead before it was built.
        std::erase(pending_bodies_, rb);
        if (live) pending_bodies_.push_back(rb);
        else drop_body(*rb);
    } else if (auto* w = dynamic_cast<WheelCollider*>(&c)) {
        // Wheels are tested before the general Collider, or they would be queued as ordinary
        // shapes.
        std::erase(pending_wheels_, w);
        if (live) {
            pending_wheels_.push_back(w);
        } else if (auto it = wheels_.find(w); it != wheels_.end()) {
            // The body's own wheel list still holds this pointer. Marking the vehicle makes
            // apply_pending rebuild that list before sync_in reads it again.
            mark_vehicle(it->second);
            wheels_.erase(it);
        }
    } else if (auto* col = dynamic_cast<Collider*>(&c)) {
        std::erase(pending_colliders_, col);
        if (live) pending_colliders_.push_back(col);
        else drop_collider(*col);
    }
}

// Only a body's drag and a collider's trigger flag are passed on here. Shape sizes and mass are
// read when the component is built, so changing them later has no effect until it is built again.
void PhysicsSystem::component_changed(Component& c) {
    if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
        if (auto it = bodies_.find(rb); it != bodies_.end()) world_->set_drag(it->second->id, std::max(0.0f, rb->drag()));
    } else if (auto* col = dynamic_cast<Collider*>(&c)) {
        if (auto it = colliders_.find(col); it != colliders_.end()) world_->set_collider_trigger(it->second->id, col->trigger);
    }
}

// Looks the body up instead of using the pointer directly, so a null, unbuilt or dropped body is
// ignored. The rebuild itself waits for apply_pending, once for however many wheels changed.
void PhysicsSystem::mark_vehicle(Rigidbody* rb) {
    if (!rb) return;
    if (auto it = bodies_.find(rb); it != bodies_.end()) it->second->vehicle_dirty = true;
}

void PhysicsSystem::apply_pending() {
    // Bodies first, so the colliders and wheels that go live with them land on them.
    auto bodies = std::move(pending_bodies_);
    // The queue is emptied before building because add_body may push colliders and wheels that
    // need a new owner. Their queues are taken after the bodies are done, so those are rebuilt in
    // this same call.
    pending_bodies_.clear();
    for (Rigidbody* rb : bodies)
        if (rb->live() && !bodies_.count(rb)) add_body(*rb);
    auto colliders = std::move(pending_colliders_);
    pending_colliders_.clear();
    for (Collider* c : colliders)
        if (c->live() && !colliders_.count(c)) add_collider(*c);
    auto wheels = std::move(pending_wheels_);
    pending_wheels_.clear();
    for (WheelCollider* w : wheels) {
        if (!w->live() || wheels_.count(w)) continue;
        Rigidbody* rb = w->attached_rigidbody();
        if (rb && !bodies_.count(rb)) rb = nullptr;  // a wheel without a live body drives nothing
        // Recorded even with a null body, so that a later add_body finds the wheel here and queues
        // it again for its new owner.
        wheels_[w] = rb;
        mark_vehicle(rb);
    }
    // Runs last, when each wheel has its body, so a bus with four new wheels is rebuilt once and
    // not four times.
    for (BodyRec* b : body_list_)
        if (b->vehicle_dirty) rebuild_vehicle(*b);
}

// ---- bodies ----

void PhysicsSystem::add_body(Rigidbody& rb) {
    Object& o = rb.object();
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &rb;
    rec->pos = o.position();
    rec->rot = o.rotation();
    rec->velocity = rb.velocity;
    BodyDesc d;
    d.mass = std::max(0.0f, rb.mass);
    d.linear_drag = std::max(0.0f, rb.drag());
    d.angular_drag = std::max(0.0f, rb.angular_drag);
    d.kinematic = rb.kinematic;
    d.position = rec->pos;
    d.rotation = rec->rot;
    d.linear_velocity = rb.velocity;
    // The record enters the maps only after the world has accepted the body. On failure it is
    // discarded and not queued again, and colliders that belong to this rigidbody are then built
    // as standalone.
    try {
        rec->id = world_->add_body(d);
    } catch (const std::exception& e) {
        engine_.log_error("physics: " + o.path() + " Rigidbody: " + e.what());
        return;
    }
    rec->kinematic = d.kinematic;
    // A mass of 0, or a negative one clamped to 0, counts as not dynamic: sync_out never moves its
    // object and it gets no vehicle.
    rec->dynamic = !d.kinematic && d.mass > 0.0f;
    BodyRec* b = rec.get();
    bodies_[&rb] = std::move(rec);
    body_list_.push_back(b);

    // Colliders and wheels below that were standalone (or on an outer body) now ride on it.
    std::vector<Component*> below;
    o.collect_components(below);
    for (Component* c : below) {
        auto* col = dynamic_cast<Collider*>(c);
        // Colliders that answer to a different rigidbody, such as one further down, stay where
        // they are.
        if (!col || !col->live() || col->attached_rigidbody() != &rb) continue;
        if (auto* w = dynamic_cast<WheelCollider*>(col)) {
            if (auto it = wheels_.find(w); it != wheels_.end()) {
                mark_vehicle(it->second);
                wheels_.erase(it);
                pending_wheels_.push_back(w);
            }
        } else if (colliders_.count(col)) {
            // A collider's pose is given relative to its owner, so a change of owner means
            // building it anew, under a new user id.
            drop_collider(*col);
            pending_colliders_.push_back(col);
        }
    }
    b->vehicle_dirty = true;
}

void PhysicsSystem::drop_body(Rigidbody& rb) {
    auto it = bodies_.find(&rb);
    if (it == bodies_.end()) return;
    BodyRec* b = it->second.get();
    world_->remove_body(b->id);  // takes its colliders and vehicle along, with no events
    // What was on it and is still live goes back in as standalone.
    std::vector<Collider*> orphans;
    // Collected first, because erasing from colliders_ inside this loop would invalidate its
    // iterator.
    for (auto& [col, rec] : colliders_)
        if (rec->owner == &rb) orphans.push_back(col);
    for (Collider* col : orphans) {
        ColliderRec& rec = *colliders_[col];
        // drop_collider is not used here: the world has already removed these colliders along with
        // the body, and owned ones have no place in standalone_.
        by_user_.erase(rec.user);
        colliders_.erase(col);
        if (col->live()) pending_colliders_.push_back(col);
    }
    for (auto w = wheels_.begin(); w != wheels_.end();) {
        if (w->second != &rb) {
            ++w;
            continue;
        }
        if (w->first->live()) pending_wheels_.push_back(w->first);
        w = wheels_.erase(w);
    }
    // body_list_ holds bare pointers to records owned by bodies_, so the entry must leave the list
    // before the erase below destroys the record.
    std::erase(body_list_, b);
    bodies_.erase(it);
}

// Replaces the vehicle with one made from the wheels now assigned to this body. b.wheels and
// vd.wheels are filled in the same order, and sync_in and sync_out address the world's wheels by
// that index. The flag is cleared first, so a failed build is not retried at each step.
void PhysicsSystem::rebuild_vehicle(BodyRec& b) {
    b.vehicle_dirty = false;
    if (b.vehicle.valid()) world_->remove_vehicle(b.vehicle);
    b.vehicle = {};
    b.wheels.clear();
    Object& o = b.rb->object();
    std::vector<Component*> below;
    o.collect_components(below);
    for (Component* c : below)
        if (auto* w = dynamic_cast<WheelCollider*>(c)) {
            auto it = wheels_.find(w);
            if (it != wheels_.end() && it->second == b.rb) b.wheels.push_back(w);
        }
    // A body that is not dynamic may keep a wheel list without a vehicle; sync_in skips it for the
    // invalid vehicle and sync_out for not being dynamic.
    if (b.wheels.empty() || !b.dynamic) return;
    const glm::quat inv = glm::inverse(o.rotation());
    VehicleDesc vd;
    vd.keep_awake = false;  // sync_in keeps the driven one awake
    if (const auto* driver = o.find<VehicleController>()) vd.mass_height = driver->mass_height;
    for (WheelCollider* w : b.wheels) {
        const Object& wo = w->object();
        const float s = world_scale(wo).y;
        WheelDesc wd;
        // The mount point in the body's own frame. With an unrotated body at (10, 0, 5) and a
        // wheel at (11, 0, 8) with no centre offset this is (1, 0, 3), and its positive z makes it
        // a front wheel.
        wd.connection_point = inv * (wo.position() + wo.rotation() * (w->center * world_scale(wo)) - o.position());
        wd.radius = w->radius * s;
        wd.suspension_rest_length = w->suspension * s;
        wd.suspension_stiffness = w->spring;
        wd.suspension_damping = w->damper;
        wd.friction = w->friction;
        wd.is_front = wd.connection_point.z > 0.0f;
        vd.wheels.push_back(wd);
    }
    try {
        b.vehicle = world_->add_vehicle(b.id, vd);
    } catch (const std::exception& e) {
        engine_.log_error("physics: " + o.path() + " wheels: " + e.what());
        // sync_out asks for the state of each listed wheel without checking the vehicle, so the
        // list must be empty when there is none.
        b.wheels.clear();
    }
}

// ---- colliders ----

void PhysicsSystem::add_collider(Collider& c) {
    Object& o = c.object();
    auto rec = std::make_unique<ColliderRec>();
    rec->c = &c;
    // Ids count up and are not reused, so an event that names a dropped collider finds nothing
    // instead of a newer one.
    rec->user = next_user_++;
    rec->pos = o.position();
    rec->rot = o.rotation();
    Rigidbody* rb = c.attached_rigidbody();
    // A rigidbody without a built body counts as no owner, and the collider then gets a world pose
    // instead of a relative one.
    auto owner = rb ? bodies_.find(rb) : bodies_.end();

    ColliderDesc d;
    const glm::vec3 scale = world_scale(o);
    d.center = c.center * scale;
    d.is_trigger = c.trigger;
    d.user_id = rec->user;
    if (owner != bodies_.end()) {
        rec->owner = rb;
        const Object& bo = rb->object();
        const glm::quat inv = glm::inverse(bo.rotation());
        d.body = owner->second->id;
        d.position = inv * (rec->pos - bo.position());
        d.rotation = inv * rec->rot;
    } else {
        d.position = rec->pos;
        d.rotation = rec->rot;
    }
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        d.shape = ColliderShape::Box;
        d.size = glm::abs(box->size) * scale;
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        d.shape = ColliderShape::Sphere;
        d.radius = sphere->radius * max_of(scale);
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        d.shape = ColliderShape::Capsule;
        const int axis = std::clamp(cap->direction, 0, 2);
        d.direction = axis;
        float across = 0;
        // The radius takes the larger scale of the two axes across the capsule, and the height is
        // kept to at least twice the radius. With direction 1, scale (2, 1, 3), radius 0.5 and
        // height 2, the radius becomes 1.5 and the height max(2, 3) = 3.
        for (int k = 0; k < 3; ++k)
            if (k != axis) across = std::max(across, scale[k]);
        d.radius = cap->radius * across;
        d.height = std::max(cap->height * scale[axis], 2.0f * d.radius);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
        d.shape = ColliderShape::Mesh;
        std::string name = mesh->mesh;
        glm::vec3 size = mesh->size;
        // A collider that names no mesh borrows both name and size from the object's renderer, so
        // the two match; its own size is then ignored.
        if (name.empty())
            if (auto* r = o.find<MeshRenderer>()) {
                name = r->mesh;
                size = r->size;
            }
        d.vertices = builtin_mesh(name);
        for (auto& v : d.vertices) v *= size * scale;
    } else {
        return;  // no shape of its own
    }
    try {
        rec->id = world_->add_collider(d);
    } catch (const std::exception& e) {
        engine_.log_error("physics: " + o.path() + " " + c.kind() + ": " + e.what());
        return;
    }
    ColliderRec* r = rec.get();
    // Only colliders without an owner are listed for sync_in to move; the others ride on their
    // body.
    if (!r->owner) {
        r->standalone_index = standalone_.size();
        standalone_.push_back(r);
    }
    by_user_[r->user] = &c;
    colliders_[&c] = std::move(rec);
}

void PhysicsSystem::drop_collider(Collider& c) {
    auto it = colliders_.find(&c);
    if (it == colliders_.end()) return;
    ColliderRec* r = it->second.get();
    world_->remove_collider(r->id);  // no exit events
    // The last record fills the freed slot and learns its new index, so removal does not search:
    // dropping index 1 of 4 moves record 3 into slot 1. SIZE_MAX means the collider is not in the
    // list.
    if (r->standalone_index != SIZE_MAX) {
        standalone_[r->standalone_index] = standalone_.back();
        standalone_[r->standalone_index]->standalone_index = r->standalone_index;
        standalone_.pop_back();
    }
    by_user_.erase(r->user);
    colliders_.erase(it);
}

Collider* PhysicsSystem::live_collider(std::uint64_t user) const {
    auto it = by_user_.find(user);
    return it != by_user_.end() && it->second->live() ? it->second : nullptr;
}

// ---- the step ----

void PhysicsSystem::sync_in() {
    // Nothing in the process moved since the last step: no pose needs a look.
    const bool anything_moved = Object::transform_epoch() != seen_epoch_;
    // Only the bus the player drives stays awake; a parked one sleeps once it rests.
    const VehicleController* active = engine_.vehicles().active();
    const Rigidbody* driven = active ? active->body() : nullptr;
    for (BodyRec* b : body_list_) {
        const Object& o = b->rb->object();
        // When nothing moved, the recorded pose is used and the comparison below finds no
        // difference, without working out any world pose.
        const glm::vec3 pos = anything_moved ? o.position() : b->pos;
        const glm::quat rot = anything_moved ? o.rotation() : b->rot;
        if (pos != b->pos || rot != b->rot) {  // moved by game code or a mover since the last step
            world_->set_pose(b->id, pos, rot);
            b->pos = pos;
            b->rot = rot;
        }
        // Velocity is a plain field that the transform epoch does not cover, so it is compared at
        // each step. sync_out leaves both copies equal, so a difference means the game wrote a new
        // value.
        if (b->dynamic && b->rb->velocity != b->velocity) {
            world_->set_linear_velocity(b->id, b->rb->velocity);
            b->velocity = b->rb->velocity;
        }
        if (!b->vehicle.valid()) continue;
        if (const bool keep = b->rb == driven; keep != world_->vehicle_keep_awake(b->vehicle))
            world_->set_vehicle_keep_awake(b->vehicle, keep);
        bool driving = false;
        for (std::size_t i = 0; i < b->wheels.size(); ++i) {
            const WheelCollider& w = *b->wheels[i];
            const int k = int(i);
            world_->set_motor_torque(b->vehicle, k, w.motor_torque);
            world_->set_brake_torque(b->vehicle, k, std::max(0.0f, w.brake_torque));
            // The game steers positive to the right; the world turns +Z towards +X, its left.
            world_->set_steer_angle(b->vehicle, k, -w.steer_angle);
            driving = driving || w.motor_torque != 0.0f;
        }
        // Motor torque on any wheel wakes a sleeping body; braking or steering alone does not.
        if (driving && world_->is_sleeping(b->id)) world_->wake(b->id);
    }
    if (!anything_moved) return;
    for (ColliderRec* r : standalone_) {
        const Object& o = r->c->object();
        const glm::vec3 pos = o.position();
        const glm::quat rot = o.rotation();
        if (pos == r->pos && rot == r->rot) continue;
        r->pos = pos;
        r->rot = rot;
        world_->set_collider_pose(r->id, pos, rot);
    }
}

void PhysicsSystem::sync_out(float dt) {
    for (BodyRec* b : body_list_) {
        // Sleeping bodies keep their last pose, and for those that are not dynamic the object
        // leads and the world follows.
        if (!b->dynamic || world_->is_sleeping(b->id)) continue;
        Object& o = b->rb->object();
        o.set_world_position(world_->position(b->id));
        o.set_world_rotation(world_->rotation(b->id));
        // Read back from the object, not copied from the world: rounding on the way through parent
        // transforms would otherwise look like a move by the game at the next sync_in.
        b->pos = o.position();
        b->rot = o.rotation();
        b->velocity = b->rb->velocity = world_->linear_velocity(b->id);
        for (std::size_t i = 0; i < b->wheels.size(); ++i) {
            const WheelState s = world_->wheel_state(b->vehicle, int(i));
            WheelCollider& w = *b->wheels[i];
            w.rpm = s.rpm;
            w.grounded = s.in_contact;
            w.suspension_length = s.suspension_length;
            // At 60 rpm and a step of 0.02 s this adds 60 * 6 * 0.02 = 7.2 degrees. fmod keeps the
            // angle within a turn and keeps its sign when rolling backwards.
            w.spin_angle = std::fmod(w.spin_angle + s.rpm * 6.0f * dt, 360.0f);  // rpm * 360 / 60
            place_wheel_visual(w, o);
        }
    }
}

// The visual wheel hangs at the suspension's current length below the wheel's mount,
// turned by the steering angle about the vehicle's up axis and rolled about its axle.
void PhysicsSystem::place_wheel_visual(WheelCollider& w, const Object& body) {
    Object* v = w.visual.get_or_null();
    if (!v) return;
    const Object& mount = w.object();
    const glm::quat chassis = body.rotation();
    const glm::vec3 top = mount.position() + mount.rotation() * w.center;
    v->set_world_position(top - chassis * glm::vec3(0, 1, 0) * w.suspension_length);
    v->set_world_rotation(chassis * glm::angleAxis(glm::radians(w.steer_angle), glm::vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(w.spin_angle), glm::vec3(1, 0, 0)));
}

void PhysicsSystem::dispatch_events() {
    for (const PhysicsEvent& e : events_) {
        // A handler earlier in this step may have switched a collider off or destroyed it.
        Collider* a = live_collider(e.user_a);
        Collider* b = live_collider(e.user_b);
        if (!a || !b) continue;
        switch (e.type) {
            case PhysicsEventType::TriggerEnter: engine_.dispatch_trigger(*a, *b, true); break;
            case PhysicsEventType::TriggerExit: engine_.dispatch_trigger(*a, *b, false); break;
            case PhysicsEventType::CollisionEnter: {
                // A knock of the driven bus's body counts against the level's result.
                if (const VehicleController* bus = engine_.vehicles().active(); bus && bus->body())
                    if (a->attached_rigidbody() == bus->body() || b->attached_rigidbody() == bus->body())
                        ++engine_.vehicles().run().hits;
                // Dispatched after the count, so a handler that reads the run's hits already sees
                // this knock.
                engine_.dispatch_collision(*a, *b);
                break;
            }
            case PhysicsEventType::CollisionExit: break;  // scripts have no such event
        }
    }
}

void PhysicsSystem::fixed_step(double dt) {
    // Comes before the check for bodies, as it may build the first one, and colliders in a scene
    // without bodies are built as well.
    apply_pending();
    // Events need a rigid body on one side: a scene without bodies has nothing to step.
    if (body_list_.empty()) return;
    sync_in();
    events_ = world_->step(float(dt));
    sync_out(float(dt));
    // The poses written back are the world's own; what moves after this is news.
    seen_epoch_ = Object::transform_epoch();
    // Handlers run after the poses are written back and the epoch is noted. They see this step's
    // results, and anything they move raises the epoch, so the next sync_in picks it up.
    dispatch_events();
}

}  // namespace velmora
