/*
 * Runs a Bullet world behind handles: bodies, colliders and vehicles live in slot maps, and
 * callers hold only ids. An enabled collider reaches Bullet in one of two ways, as a child of its
 * body's compound shape or as a mass-zero rigid body of its own, and restructure moves it between
 * the two. A step applies drag, places the attached objects, feeds the vehicles, simulates once,
 * then reads back wheels and events. Bullet keeps raw pointers to shapes, bodies and tags, so an
 * object has to leave the world before its owner is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/CollisionFilter.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/GlmBullet.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsVehicle.h"
#include "engine/physics/TriggerDispatch.h"

namespace velmora {
namespace {

void require(bool ok, const char* message) {
    if (!ok) throw std::invalid_argument(message);
}

// NaN and infinity fail as well as negative numbers; zero passes.
bool non_negative(float v) { return std::isfinite(v) && v >= 0.0f; }

// Exact comparison without tolerance: it recognises a pose that was simply set again, while the
// smallest real movement counts as a change.
bool same(const btTransform& x, const btTransform& y) {
    return x.getOrigin() == y.getOrigin() && x.getBasis()[0] == y.getBasis()[0] &&
           x.getBasis()[1] == y.getBasis()[1] && x.getBasis()[2] == y.getBasis()[2];
}

}  // namespace

// Bullet stores the raw pointers passed here, so the members are built in dependency order,
// configuration first and world after its parts. Destruction runs the other way and takes the
// world down before the parts it uses.
PhysicsWorld::PhysicsWorld(glm::vec3 gravity)
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      trigger_dispatch_(std::make_unique<TriggerDispatch>(*dispatcher_, *config_)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<CollisionFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      tracker_(std::make_unique<ContactTracker>()) {
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Only awake objects move; refitting the boxes of a whole town every step is waste.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(to_bt(gravity));
}

// Vehicles go first because their destructor still removes an action from the world and changes
// the activation state of the chassis.
PhysicsWorld::~PhysicsWorld() {
    // Bullet's world destructor walks the objects still added, so take them out first.
    for (std::uint64_t id : vehicles_.ids()) vehicles_.take(id);
    // A collider that is only a compound child has in_world false and no entry of its own to
    // remove; it leaves with its body below.
    colliders_.for_each([&](PhysicsCollider& c) {
        if (c.in_world) world_->removeRigidBody(c.object.get());
    });
    bodies_.for_each([&](PhysicsBody& b) { world_->removeRigidBody(b.rigid.get()); });
    // Bodies are freed before colliders because their compounds point at geometry that the
    // colliders own.
    bodies_.clear();
    colliders_.clear();
}

void PhysicsWorld::set_gravity(glm::vec3 gravity) {
    world_->setGravity(to_bt(gravity));
    bodies_.for_each([](PhysicsBody& b) { b.rigid->activate(); });
}

glm::vec3 PhysicsWorld::gravity() const { return to_glm(world_->getGravity()); }

// Casts one ray and returns the fraction of the nearest hit: on a 10 m segment with a wall 4 m
// along, the result is 0.4.
float PhysicsWorld::clear_fraction(glm::vec3 from, glm::vec3 to) const {
    const btVector3 a = to_bt(from), b = to_bt(to);
    // A segment shorter than a micrometre (1e-6 squared is 1e-12) has no usable direction and
    // counts as clear.
    if ((b - a).length2() < 1e-12) return 1.0f;
    btCollisionWorld::ClosestRayResultCallback ray(a, b);
    // Bullet checks the filter both ways. The ray belongs to every group so that no object's own
    // mask rejects it, and the mask below alone decides what can be hit.
    ray.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    ray.m_collisionFilterMask = kGroupStaticSolid;
    world_->rayTest(a, b, ray);
    return ray.hasHit() ? float(ray.m_closestHitFraction) : 1.0f;
}

// ---- stepping

const std::vector<PhysicsEvent>& PhysicsWorld::step(float dt) {
    // Cleared before dt is checked, so a rejected step also empties the events of the step before.
    // The negated comparison catches NaN too.
    events_.clear();
    if (!(dt > 0.0f) || !std::isfinite(dt)) return events_;

    bodies_.for_each([&](PhysicsBody& b) {
        // Objects attached to a static body are placed when they are added and again by set_pose,
        // so they need no work per step.
        if (b.is_static()) return;
        const bool awake = b.rigid->isActive();
        if (b.kind == PhysicsBody::Kind::Dynamic && awake) {
            // The game's drag, applied here rather than through Bullet's damping, which
            // works per second on its own curve: v *= 1 / (1 + drag * dt). It never
            // reverses the velocity however large the drag, and at 50 Hz drag 10 takes
            // a bus from 15 m/s to rest in under a second while 0.1 costs 10 % a second.
            if (b.linear_drag > 0.0f)
                b.rigid->setLinearVelocity(b.rigid->getLinearVelocity() / btScalar(1.0f + b.linear_drag * dt));
            // Same rule for spin: with angular drag 10 and dt 0.02 the divisor is 1.2, so 3 rad/s
            // becomes 2.5.
            if (b.angular_drag > 0.0f)
                b.rigid->setAngularVelocity(b.rigid->getAngularVelocity() / btScalar(1.0f + b.angular_drag * dt));
        }
        // Done before the simulation because Bullet detects collisions at the poses held when the
        // step begins; body and attached triggers are then tested at matching places.
        sync_attached(b, awake);
    });
    // Engine force and brake values must be in Bullet before the step, since the vehicle action
    // consumes them during it.
    vehicles_.for_each([&](PhysicsVehicle& v) { v.before_step(dt); });

    // With zero substeps allowed, Bullet takes dt as given and carries no remainder over to the
    // next call.
    world_->stepSimulation(dt, 0, dt);  // exactly one internal step of dt

    // Standalone colliders woken by set_collider_pose have had their one step and go back to
    // sleep. One disabled since the move is out of the world and only has its flag reset.
    for (PhysicsCollider* c : moved_) {
        c->moved = false;
        if (c->in_world) c->object->forceActivationState(ISLAND_SLEEPING);
    }
    moved_.clear();
    // Wheel speed and chassis acceleration are measured from what the step changed, so this has to
    // follow the simulation.
    vehicles_.for_each([&](PhysicsVehicle& v) { v.after_step(dt); });
    tracker_->update(*dispatcher_, events_);
    return events_;
}

// Triggers on a body ride along with it; they sleep and wake with it so a body at rest
// inside a zone costs no narrowphase work and raises no repeated events.
void PhysicsWorld::sync_attached(PhysicsBody& b, bool awake) {
    // Compound children have in_world false and are skipped, as Bullet moves them with the body.
    // For the others the local pose is applied on top of the body's: a body at x = 10 without
    // rotation and a local offset of 2 put the object at x = 12.
    for (PhysicsCollider* c : b.colliders) {
        if (!c->in_world) continue;
        if (awake) {
            c->object->setWorldTransform(b.rigid->getWorldTransform() * c->local);
            c->object->forceActivationState(ACTIVE_TAG);
        } else {
            // The pose is left alone because a sleeping body does not move, and set_pose wakes a
            // moving body before its next step.
            c->object->forceActivationState(ISLAND_SLEEPING);
        }
    }
}

// ---- bodies

PhysicsBody& PhysicsWorld::body(BodyId id) const {
    // Shared lookup for calls that need a live body. Removal uses find directly instead, so that
    // an unknown id is ignored rather than thrown on.
    PhysicsBody* b = bodies_.find(id.value);
    require(b != nullptr, "PhysicsWorld: unknown body id");
    return *b;
}

// The numbers are checked before anything is created, so a rejected desc leaves the world
// untouched.
BodyId PhysicsWorld::add_body(const BodyDesc& desc) {
    require(non_negative(desc.mass), "BodyDesc: mass must be finite and not negative");
    require(non_negative(desc.linear_drag) && non_negative(desc.angular_drag), "BodyDesc: drag must not be negative");
    auto owned = std::make_unique<PhysicsBody>();
    PhysicsBody& b = *owned;
    // The kinematic flag wins over mass: a kinematic desc with mass 80 becomes Kinematic and
    // stores mass 0. Without the flag, mass 80 gives Dynamic and mass 0 gives Static.
    b.kind = desc.kinematic           ? PhysicsBody::Kind::Kinematic
             : desc.mass > 0.0f ? PhysicsBody::Kind::Dynamic
                                : PhysicsBody::Kind::Static;
    b.mass = b.kind == PhysicsBody::Kind::Dynamic ? desc.mass : 0.0f;
    b.linear_drag = desc.linear_drag;
    b.angular_drag = desc.angular_drag;
    // The rigid body is built on a compound even while that is empty, so colliders can come and go
    // later without replacing the body.
    b.compound = std::make_unique<btCompoundShape>();
    // There is no motion state, so the start transform set below is used directly and poses are
    // later read from the rigid body itself.
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get());
    info.m_startWorldTransform = to_bt(desc.position, desc.rotation);
    info.m_linearDamping = 0;  // the brake is ours, see step()
    info.m_angularDamping = 0;
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    b.rigid = std::make_unique<btRigidBody>(info);
    if (b.kind == PhysicsBody::Kind::Kinematic)
        b.rigid->setCollisionFlags(b.rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // The tag sits inside the heap-allocated body, so its address stays valid when ownership moves
    // into the slot map.
    b.tag.body = &b;
    b.rigid->setUserPointer(&b.tag);
    update_mass(b);
    if (b.kind == PhysicsBody::Kind::Dynamic) {
        b.rigid->setLinearVelocity(to_bt(desc.linear_velocity));
        b.rigid->setAngularVelocity(to_bt(desc.angular_velocity));
    }
    b.id = BodyId{bodies_.insert(std::move(owned))};
    world_->addRigidBody(b.rigid.get(), b.group(), CollisionFilter::mask_for(b.group()));
    return b.id;
}

// The centre of mass stays at the body's origin wherever the colliders are; only the inertia
// follows their shape. Static and kinematic bodies keep mass zero and need none.
void PhysicsWorld::update_mass(PhysicsBody& b) {
    if (b.kind != PhysicsBody::Kind::Dynamic) return;
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) {
        b.compound->calculateLocalInertia(b.mass, inertia);  // from the bounding box of the colliders
    } else {
        // A sphere of radius 0.5 gives 0.4 * mass * 0.25, so a 1000 kg body gets 100 kg*m^2 about
        // each axis.
        btSphereShape(0.5f).calculateLocalInertia(b.mass, inertia);  // no colliders yet: any sane value
    }
    b.rigid->setMassProps(b.mass, inertia);
    b.rigid->updateInertiaTensor();
}

// The body is taken out of the world and put back so Bullet drops the pair caches that
// point at the old compound children; pairs still touching come back in the next step.
void PhysicsWorld::rebuild_compound(PhysicsBody& b) {
    world_->removeRigidBody(b.rigid.get());
    // Removal goes from the last child to the first, so the indices still to be visited remain
    // valid.
    for (int i = b.compound->getNumChildShapes() - 1; i >= 0; --i) b.compound->removeChildShapeByIndex(i);
    b.compound_children.clear();
    // Disabled colliders and triggers stay out. compound_children is filled in step with Bullet's
    // child list, and restructure reads it to learn what the compound currently holds.
    for (PhysicsCollider* c : b.colliders) {
        if (!c->enabled || c->trigger) continue;
        b.compound->addChildShape(c->local, c->geometry.get());
        b.compound_children.push_back(c);
    }
    // Removing children by index does not shrink the compound's bounds, so they are recomputed
    // here, before update_mass derives the inertia from them.
    b.compound->recalculateLocalAabb();
    update_mass(b);
    world_->addRigidBody(b.rigid.get(), b.group(), CollisionFilter::mask_for(b.group()));
    // The shape under a resting body may have changed, so it is woken to settle again. Kinematic
    // bodies need the forced form.
    if (!b.is_static()) b.rigid->activate(true);
}

// Vehicles go first, while the chassis they refer to still exists. The id list is copied because
// remove_vehicle erases from the original.
void PhysicsWorld::remove_body(BodyId id) {
    PhysicsBody* b = bodies_.find(id.value);
    if (!b) return;
    for (VehicleId v : std::vector<VehicleId>(b->vehicles)) remove_vehicle(v);
    // Out of the world before the shapes its compound points at go.
    world_->removeRigidBody(b->rigid.get());
    // drop_collider is used instead of remove_collider because rebuilding the compound would be
    // wasted on a body about to be freed. It leaves stale pointers in the body's list, so the body
    // must go straight after.
    for (PhysicsCollider* c : std::vector<PhysicsCollider*>(b->colliders)) drop_collider(*c);
    bodies_.take(id.value);
}

bool PhysicsWorld::has_body(BodyId id) const { return bodies_.find(id.value) != nullptr; }

glm::vec3 PhysicsWorld::position(BodyId id) const { return to_glm(body(id).rigid->getWorldTransform().getOrigin()); }

glm::quat PhysicsWorld::rotation(BodyId id) const {
    return to_glm(body(id).rigid->getWorldTransform().getRotation());
}

// Keeps the current rotation and, through the default of set_pose, the velocity.
void PhysicsWorld::set_position(BodyId id, glm::vec3 position) { set_pose(id, position, rotation(id)); }

void PhysicsWorld::set_rotation(BodyId id, glm::quat rotation) { set_pose(id, position(id), rotation); }

void PhysicsWorld::set_pose(BodyId id, glm::vec3 position, glm::quat rotation, bool reset_velocity) {
    PhysicsBody& b = body(id);
    btRigidBody& rigid = *b.rigid;
    const btTransform xf = to_bt(position, rotation);
    switch (b.kind) {
    case PhysicsBody::Kind::Dynamic:
        // Unlike setWorldTransform, this also moves the interpolation pose and refreshes the world
        // inertia tensor for the new rotation.
        rigid.setCenterOfMassTransform(xf);
        if (reset_velocity) {
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
        }
        rigid.activate(true);
        break;
    case PhysicsBody::Kind::Kinematic:
        // Leaving the interpolation pose behind lets Bullet derive the walker's velocity.
        rigid.setWorldTransform(xf);
        // Bullet derives a kinematic velocity from the gap between interpolation and world pose:
        // 0.03 m in a 0.02 s step is 1.5 m/s. Moving both poses closes the gap, so a jump does not
        // push what it meets as if it had travelled there.
        if (reset_velocity) {
            rigid.setInterpolationWorldTransform(xf);
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
        }
        rigid.activate(true);  // kinematic bodies only wake when forced
        break;
    case PhysicsBody::Kind::Static:
        rigid.setWorldTransform(xf);
        rigid.setInterpolationWorldTransform(xf);
        break;
    }
    // Moving bodies are awake now: the step refits their boxes and carries their triggers.
    if (!b.is_static()) return;
    // Automatic refitting skips sleeping objects, so without this call the broadphase would keep
    // looking for a static body at its old place.
    world_->updateSingleAabb(&rigid);
    // step passes over static bodies, so their separate objects are moved and refitted here.
    for (PhysicsCollider* c : b.colliders) {
        if (!c->in_world) continue;
        c->object->setWorldTransform(xf * c->local);
        c->object->setInterpolationWorldTransform(xf * c->local);
        world_->updateSingleAabb(c->object.get());
    }
}

glm::vec3 PhysicsWorld::linear_velocity(BodyId id) const { return to_glm(body(id).rigid->getLinearVelocity()); }

glm::vec3 PhysicsWorld::angular_velocity(BodyId id) const { return to_glm(body(id).rigid->getAngularVelocity()); }

// A nonzero velocity wakes the body, because Bullet does not integrate a sleeping one. Setting
// zero leaves a sleeper asleep.
void PhysicsWorld::set_linear_velocity(BodyId id, glm::vec3 velocity) {
    PhysicsBody& b = body(id);
    if (b.is_static()) return;
    b.rigid->setLinearVelocity(to_bt(velocity));
    if (velocity != glm::vec3(0.0f)) b.rigid->activate(true);
}

void PhysicsWorld::set_angular_velocity(BodyId id, glm::vec3 velocity) {
    PhysicsBody& b = body(id);
    if (b.is_static()) return;
    b.rigid->setAngularVelocity(to_bt(velocity));
    if (velocity != glm::vec3(0.0f)) b.rigid->activate(true);
}

// The value is only stored, and step uses it while a dynamic body is awake. Negative drag must be
// refused: -50 at dt 0.02 would make the divisor in step zero.
void PhysicsWorld::set_drag(BodyId id, float drag) {
    require(non_negative(drag), "set_drag: drag must be finite and not negative");
    body(id).linear_drag = drag;
}

float PhysicsWorld::drag(BodyId id) const { return body(id).linear_drag; }

void PhysicsWorld::set_angular_drag(BodyId id, float drag) {
    require(non_negative(drag), "set_angular_drag: drag must be finite and not negative");
    body(id).angular_drag = drag;
}

float PhysicsWorld::angular_drag(BodyId id) const { return body(id).angular_drag; }

// Static bodies also report true, since Bullet puts them to sleep when they are added.
bool PhysicsWorld::is_sleeping(BodyId id) const { return !body(id).rigid->isActive(); }

void PhysicsWorld::wake(BodyId id) {
    PhysicsBody& b = body(id);
    if (!b.is_static()) b.rigid->activate(true);
}

// ---- colliders

PhysicsCollider& PhysicsWorld::collider(ColliderId id) const {
    PhysicsCollider* c = colliders_.find(id.value);
    require(c != nullptr, "PhysicsWorld: unknown collider id");
    return *c;
}

// The owner is looked up first, so an unknown body throws before a collider exists. Without a body
// the collider stands alone and its local pose is its world pose.
ColliderId PhysicsWorld::add_collider(const ColliderDesc& desc) {
    PhysicsBody* owner = desc.body.valid() ? &body(desc.body) : nullptr;
    auto owned = std::make_unique<PhysicsCollider>(desc, !owner || owner->is_static());
    PhysicsCollider& c = *owned;
    c.body = owner;
    // The centre offset is applied inside the collider's own rotation: with a 90 degree turn about
    // Y, a centre of (0, 0, 2) ends up at (2, 0, 0) from the position.
    c.local = to_bt(desc.position, desc.rotation) * btTransform(btQuaternion::getIdentity(), to_bt(desc.center));
    c.center = to_bt(desc.center);
    c.trigger = desc.is_trigger;
    c.user_id = desc.user_id;
    c.friction = desc.friction;
    c.restitution = desc.restitution;
    c.tag = {owner, &c};
    c.id = ColliderId{colliders_.insert(std::move(owned))};
    c.slot = SlotMap<PhysicsCollider>::slot_of(c.id.value);
    // It starts disabled and gets its real state inside restructure, so a new collider enters the
    // world by the same path as one enabled later.
    c.enabled = false;
    // Listed on the owner before restructure, because rebuild_compound finds its children through
    // this list.
    if (owner) owner->colliders.push_back(&c);
    restructure(c, [&] { c.enabled = desc.enabled; });
    return c.id;
}

ColliderId PhysicsWorld::add_static_box(glm::vec3 center, glm::vec3 size, glm::quat rotation, std::uint64_t user_id) {
    ColliderDesc desc;
    desc.shape = ColliderShape::Box;
    desc.position = center;
    desc.rotation = rotation;
    desc.size = size;
    desc.user_id = user_id;
    return add_collider(desc);
}

// Every change of where a collider lives goes through here: its pairs are forgotten
// without events, it leaves the world, `change` runs, and it goes back where it now belongs.
template <class Change>
void PhysicsWorld::restructure(PhysicsCollider& c, Change change) {
    // Read from the list of actual children before the change runs, since afterwards the flags no
    // longer tell where the collider was.
    const bool was_in_compound =
        c.body && std::find(c.body->compound_children.begin(), c.body->compound_children.end(), &c) !=
                      c.body->compound_children.end();
    tracker_->forget(c);
    remove_object(c);
    change();
    const bool now_in_compound = c.enabled && c.in_compound();
    // A rebuild is needed on leaving as well as on entering. A solid turned into a trigger is
    // dropped from the compound here and then added as its own object below.
    if (was_in_compound || now_in_compound) rebuild_compound(*c.body);
    if (c.enabled && !c.in_compound()) add_object(c);
}

// The Bullet object is created on first use and kept through later removals, so disabling and
// enabling again reuses it.
void PhysicsWorld::add_object(PhysicsCollider& c) {
    if (!c.object) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.geometry.get());
        c.object = std::make_unique<btRigidBody>(info);
        c.object->setUserPointer(&c.tag);
        c.object->setFriction(c.friction);
        c.object->setRestitution(c.restitution);
    }
    // Recomputed on every add because the trigger flag may have changed while the object was out.
    // Without contact response, overlaps are detected but nothing is pushed.
    int flags = c.object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    // The body may have moved while this object was out of the world, so the pose is derived
    // afresh.
    const btTransform xf = c.body ? c.body->rigid->getWorldTransform() * c.local : c.local;
    c.object->setWorldTransform(xf);
    c.object->setInterpolationWorldTransform(xf);
    const int group = c.object_group();
    world_->addRigidBody(c.object.get(), group, CollisionFilter::mask_for(group));  // static: starts asleep
    c.in_world = true;
    // Bullet does not test a pair in which both objects sleep, so an object on an awake body is
    // woken with it. The state has to be forced because activate without force ignores static
    // objects.
    if (c.body && !c.body->is_static() && c.body->rigid->isActive()) c.object->forceActivationState(ACTIVE_TAG);
}

// Does nothing for disabled colliders and compound children, so callers need not know where the
// collider lives.
void PhysicsWorld::remove_object(PhysicsCollider& c) {
    if (!c.in_world) return;
    world_->removeRigidBody(c.object.get());
    c.in_world = false;
}

// Final destruction; the reference is dead afterwards. The caller must already have taken the
// geometry out of any compound still in use.
void PhysicsWorld::drop_collider(PhysicsCollider& c) {
    tracker_->forget(c);
    remove_object(c);
    // step dereferences the pointers in moved_, so a collider moved and then removed before the
    // next step must not stay there.
    std::erase(moved_, &c);
    colliders_.take(c.id.value);
}

void PhysicsWorld::remove_collider(ColliderId id) {
    PhysicsCollider* c = colliders_.find(id.value);
    if (!c) return;
    // Disabling first rebuilds the compound without this collider while its geometry is still
    // alive; only then is it unlisted and freed.
    restructure(*c, [&] { c->enabled = false; });
    if (c->body) std::erase(c->body->colliders, c);
    drop_collider(*c);
}

bool PhysicsWorld::has_collider(ColliderId id) const { return colliders_.find(id.value) != nullptr; }

void PhysicsWorld::set_collider_enabled(ColliderId id, bool enabled) {
    PhysicsCollider& c = collider(id);
    // Without this return, enabling an enabled collider would forget its pairs, and an overlap
    // already reported would raise a second enter.
    if (c.enabled == enabled) return;
    restructure(c, [&] { c.enabled = enabled; });
}

bool PhysicsWorld::collider_enabled(ColliderId id) const { return collider(id).enabled; }

void PhysicsWorld::set_collider_trigger(ColliderId id, bool is_trigger) {
    PhysicsCollider& c = collider(id);
    if (c.trigger == is_trigger) return;
    // The trigger flag also decides whether a collider may be a compound child, so a switch can
    // change the body's shape and inertia.
    restructure(c, [&] { c.trigger = is_trigger; });
}

bool PhysicsWorld::collider_is_trigger(ColliderId id) const { return collider(id).trigger; }

void PhysicsWorld::set_collider_pose(ColliderId id, glm::vec3 position, glm::quat rotation) {
    PhysicsCollider& c = collider(id);
    require(c.body == nullptr, "set_collider_pose: the collider is on a body; move the body");
    const btTransform xf = to_bt(position, rotation) * btTransform(btQuaternion::getIdentity(), c.center);
    // Callers may repeat an unchanged pose every step: nothing is refitted and the collider stays
    // asleep.
    if (same(xf, c.local)) return;
    // Stored even for a disabled collider, which then appears at this pose when it is enabled.
    c.local = xf;
    if (!c.in_world) return;
    c.object->setWorldTransform(xf);
    c.object->setInterpolationWorldTransform(xf);
    world_->updateSingleAabb(c.object.get());
    // Awake for one step so that it is tested against bodies that sleep.
    c.object->forceActivationState(ACTIVE_TAG);
    // The flag keeps the list free of duplicates: two moves before a step leave one entry.
    if (!c.moved) {
        c.moved = true;
        moved_.push_back(&c);
    }
}

std::uint64_t PhysicsWorld::collider_user_id(ColliderId id) const { return collider(id).user_id; }

// ---- vehicles

PhysicsVehicle& PhysicsWorld::vehicle(VehicleId id) const {
    PhysicsVehicle* v = vehicles_.find(id.value);
    require(v != nullptr, "PhysicsWorld: unknown vehicle id");
    return *v;
}

VehicleId PhysicsWorld::add_vehicle(BodyId chassis, const VehicleDesc& desc) {
    PhysicsBody& b = body(chassis);
    float g = float(world_->getGravity().length());
    // Vehicles derive default spring rates and force caps from the wheel load, which would be zero
    // without gravity. With 9.81, a 10000 kg chassis on four wheels gets a load of 24525 N per
    // wheel.
    if (!(g > 0.0f)) g = 9.81f;
    // The constructor may throw on a bad chassis or wheel; that happens before the insert, so no
    // handle is left behind.
    const VehicleId id{vehicles_.insert(std::make_unique<PhysicsVehicle>(*world_, b, desc, g))};
    b.vehicles.push_back(id);
    return id;
}

void PhysicsWorld::remove_vehicle(VehicleId id) {
    PhysicsVehicle* v = vehicles_.find(id.value);
    if (!v) return;
    // Unlisted first, because the chassis is reached through the vehicle, which the next line
    // destroys.
    std::erase(v->chassis().vehicles, id);
    vehicles_.take(id.value);
}

bool PhysicsWorld::has_vehicle(VehicleId id) const { return vehicles_.find(id.value) != nullptr; }

int PhysicsWorld::wheel_count(VehicleId id) const { return vehicle(id).wheel_count(); }

// The torque is stored per wheel and applied in each following step until it is changed; it does
// not wake the chassis.
void PhysicsWorld::set_motor_torque(VehicleId id, int wheel, float newton_metres) {
    vehicle(id).set_motor_torque(wheel, newton_metres);
}

// Negative values are clamped to zero, which releases the brake and lets the motor torque act
// again.
void PhysicsWorld::set_brake_torque(VehicleId id, int wheel, float newton_metres) {
    vehicle(id).set_brake_torque(wheel, newton_metres);
}

// Steering goes to Bullet at once, while motor and brake torque wait for the next step.
void PhysicsWorld::set_steer_angle(VehicleId id, int wheel, float degrees) {
    vehicle(id).set_steer_angle(wheel, degrees);
}

// Not a pure read despite the const: it has Bullet refresh the wheel's pose first, so the result
// matches the latest spin.
WheelState PhysicsWorld::wheel_state(VehicleId id, int wheel) const { return vehicle(id).wheel_state(wheel); }

float PhysicsWorld::vehicle_speed(VehicleId id) const { return vehicle(id).speed(); }

// One m/s is 3.6 km/h, so 15 m/s reads 54; the sign stays negative in reverse.
float PhysicsWorld::vehicle_speed_kmh(VehicleId id) const { return vehicle(id).speed() * 3.6f; }

void PhysicsWorld::set_vehicle_keep_awake(VehicleId id, bool keep) { vehicle(id).set_keep_awake(keep); }

bool PhysicsWorld::vehicle_keep_awake(VehicleId id) const { return vehicle(id).keep_awake(); }

}  // namespace velmora
