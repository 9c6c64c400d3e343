#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/System.h"
#include "engine/physics/PhysicsTypes.h"

namespace velmora {

class Engine;
class PhysicsWorld;
class Rigidbody;
class Collider;
class WheelCollider;
class Object;

// The bridge between the scene and the physics world. It mirrors every live Rigidbody,
// Collider and WheelCollider into the PhysicsWorld, and at each fixed step:
//
//   1. puts in the world what went live since the last step (bodies first, then their
//      colliders, then the vehicles built from their wheels);
//   2. carries moves made by game code or engine parts into the world: a kinematic body
//      follows its object, a dynamic body whose object was moved is teleported, a
//      standalone collider whose object moved is moved, and wheel torques and steering
//      go to the vehicles;
//   3. steps the world once;
//   4. writes the poses of awake dynamic bodies back to their objects (untraced), with
//      the body's velocity and the wheels' rpm and ground contact;
//   5. turns the world's events into Engine::dispatch_trigger / dispatch_collision,
//      skipping colliders that are no longer live (a handler may disable a zone).
//
// A collider going dead leaves the world at once, so it makes no exit. A Rigidbody's
// drag is the world's drag (v *= 1 / (1 + drag * dt) per step). Collider sizes are
// scaled by their object's scale. docs/physics.md has the rest.
class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    void fixed_step(double dt) override;
    void component_live(Component& c, bool live) override;
    void component_changed(Component& c) override;
    void scene_loaded() override { apply_pending(); }

    PhysicsWorld& world() { return *world_; }
    // Puts what went live into the world now (the fixed step does it anyway).
    void apply_pending();

    // Handles of the world objects behind components; invalid when there is none.
    BodyId body_of(const Rigidbody& rb) const;
    ColliderId collider_of(const Collider& c) const;
    VehicleId vehicle_of(const Rigidbody& rb) const;

private:
    struct BodyRec {
        Rigidbody* rb = nullptr;
        BodyId id;
        bool dynamic = false, kinematic = false;
        glm::vec3 pos{0.0f};
        glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 velocity{0.0f};
        VehicleId vehicle;
        std::vector<WheelCollider*> wheels;  // in the vehicle's wheel order
        bool vehicle_dirty = false;
    };
    struct ColliderRec {
        Collider* c = nullptr;
        ColliderId id;
        Rigidbody* owner = nullptr;  // null: standalone
        std::uint64_t user = 0;
        glm::vec3 pos{0.0f};
        glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
        std::size_t standalone_index = SIZE_MAX;
    };

    void add_body(Rigidbody& rb);
    void drop_body(Rigidbody& rb);
    void add_collider(Collider& c);
    void drop_collider(Collider& c);
    void rebuild_vehicle(BodyRec& b);
    void mark_vehicle(Rigidbody* rb);
    void sync_in();
    void sync_out(float dt);
    static void place_wheel_visual(WheelCollider& w, const Object& body);
    void dispatch_events();
    Collider* live_collider(std::uint64_t user) const;

    Engine& engine_;
    std::unique_ptr<PhysicsWorld> world_;
    std::unordered_map<Rigidbody*, std::unique_ptr<BodyRec>> bodies_;
    std::unordered_map<Collider*, std::unique_ptr<ColliderRec>> colliders_;
    std::unordered_map<std::uint64_t, Collider*> by_user_;
    std::unordered_map<WheelCollider*, Rigidbody*> wheels_;  // live wheels and the body they were put on
    std::vector<ColliderRec*> standalone_;
    std::uint64_t seen_epoch_ = ~std::uint64_t{0};
    std::vector<BodyRec*> body_list_;
    std::vector<Rigidbody*> pending_bodies_;
    std::vector<Collider*> pending_colliders_;
    std::vector<WheelCollider*> pending_wheels_;
    std::vector<PhysicsEvent> events_;
    std::uint64_t next_user_ = 1;
};

}  // namespace velmora
