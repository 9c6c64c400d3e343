#pragma once
// The game's physics: rigid bodies, colliders, trigger and collision events and the
// raycast vehicle of the bus, on top of Bullet. Only glm types cross this interface;
// the scene graph's components hold the handles and drive the world every fixed step.
// Units and conventions: docs/physics.md.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SlotMap.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace velmora {

struct PhysicsBody;
struct PhysicsCollider;
class PhysicsVehicle;
class CollisionFilter;
class ContactTracker;
class TriggerDispatch;

class PhysicsWorld {
public:
    static constexpr float kDefaultFixedStep = 1.0f / 50.0f;

    explicit PhysicsWorld(glm::vec3 gravity = {0.0f, -9.81f, 0.0f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step. Returns the events of this step, valid until the next call.
    // A step that is not positive does nothing and returns no events.
    const std::vector<PhysicsEvent>& step(float dt = kDefaultFixedStep);
    const std::vector<PhysicsEvent>& events() const { return events_; }

    // The first static solid (buildings, walls, the ground) on the segment from `from` to
    // `to`, as a fraction of it in [0, 1]; 1 when nothing is in between. Triggers, walkers
    // and moving bodies are not seen.
    float clear_fraction(glm::vec3 from, glm::vec3 to) const;

    void set_gravity(glm::vec3 gravity);
    glm::vec3 gravity() const;

    // Bodies. Calls with an unknown id throw std::invalid_argument; removal of an unknown
    // id does nothing. Removing a body removes its colliders and vehicles, with no events.
    BodyId add_body(const BodyDesc& desc);
    void remove_body(BodyId id);
    bool has_body(BodyId id) const;
    glm::vec3 position(BodyId id) const;
    glm::quat rotation(BodyId id) const;
    void set_position(BodyId id, glm::vec3 position);
    void set_rotation(BodyId id, glm::quat rotation);
    // Teleport: wakes the body and keeps its velocity unless reset_velocity. A kinematic
    // body takes its velocity from the pose change at the next step, so the engine can
    // move walkers by calling this every step; reset_velocity makes it a jump instead.
    void set_pose(BodyId id, glm::vec3 position, glm::quat rotation, bool reset_velocity = false);
    glm::vec3 linear_velocity(BodyId id) const;
    glm::vec3 angular_velocity(BodyId id) const;
    void set_linear_velocity(BodyId id, glm::vec3 velocity);    // ignored on static bodies
    void set_angular_velocity(BodyId id, glm::vec3 velocity);   // radians per second
    // Linear drag is the game's brake. Each step: v *= 1 / (1 + drag * dt).
    void set_drag(BodyId id, float drag);
    float drag(BodyId id) const;
    void set_angular_drag(BodyId id, float drag);
    float angular_drag(BodyId id) const;
    bool is_sleeping(BodyId id) const;
    void wake(BodyId id);

    // Colliders. Throws std::invalid_argument for an unknown id or a malformed desc.
    ColliderId add_collider(const ColliderDesc& desc);
    ColliderId add_static_box(glm::vec3 center, glm::vec3 size, glm::quat rotation = {1.0f, 0.0f, 0.0f, 0.0f},
                              std::uint64_t user_id = 0);
    void remove_collider(ColliderId id);  // no exit events
    bool has_collider(ColliderId id) const;
    // A disabled collider makes no events, and none for what it overlapped when disabled;
    // enabled again it starts over, so an overlap still there gives a new enter.
    void set_collider_enabled(ColliderId id, bool enabled);
    bool collider_enabled(ColliderId id) const;
    // Switching kind forgets the collider's current pairs, like disabling it.
    void set_collider_trigger(ColliderId id, bool is_trigger);
    bool collider_is_trigger(ColliderId id) const;
    // World pose of a standalone collider (a trigger on a walker without a body, a gate).
    // Throws std::invalid_argument for a collider on a body: move the body instead.
    void set_collider_pose(ColliderId id, glm::vec3 position, glm::quat rotation);
    std::uint64_t collider_user_id(ColliderId id) const;

    // Vehicles on a dynamic chassis body. Wheel indices follow VehicleDesc::wheels;
    // an index out of range throws std::out_of_range.
    VehicleId add_vehicle(BodyId chassis, const VehicleDesc& desc);
    void remove_vehicle(VehicleId id);
    bool has_vehicle(VehicleId id) const;
    int wheel_count(VehicleId id) const;
    void set_motor_torque(VehicleId id, int wheel, float newton_metres);
    // While a wheel brakes its motor torque is ignored.
    void set_brake_torque(VehicleId id, int wheel, float newton_metres);
    // Positive turns the wheel about the chassis +Y axis, swinging +Z towards +X.
    void set_steer_angle(VehicleId id, int wheel, float degrees);
    WheelState wheel_state(VehicleId id, int wheel) const;
    float vehicle_speed(VehicleId id) const;       // m/s along the chassis +Z, negative reversing
    float vehicle_speed_kmh(VehicleId id) const;
    // Whether the chassis is kept awake (VehicleDesc::keep_awake), changed at run time.
    void set_vehicle_keep_awake(VehicleId id, bool keep);
    bool vehicle_keep_awake(VehicleId id) const;

private:
    PhysicsBody& body(BodyId id) const;
    PhysicsCollider& collider(ColliderId id) const;
    PhysicsVehicle& vehicle(VehicleId id) const;
    void rebuild_compound(PhysicsBody& b);
    void update_mass(PhysicsBody& b);
    template <class Change>
    void restructure(PhysicsCollider& c, Change change);
    void add_object(PhysicsCollider& c);
    void remove_object(PhysicsCollider& c);
    void sync_attached(PhysicsBody& b, bool awake);
    void drop_collider(PhysicsCollider& c);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<TriggerDispatch> trigger_dispatch_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<CollisionFilter> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<ContactTracker> tracker_;
    SlotMap<PhysicsBody> bodies_;
    SlotMap<PhysicsCollider> colliders_;
    SlotMap<PhysicsVehicle> vehicles_;
    std::vector<PhysicsCollider*> moved_;  // standalone colliders moved since the last step
    std::vector<PhysicsEvent> events_;
};

}  // namespace velmora
