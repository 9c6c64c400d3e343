#pragma once
// Plain data shared between the physics layer and the rest of the engine. Nothing here
// includes Bullet: components hold these handles and descriptions and drive PhysicsWorld.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velmora {

// Handles carry a slot index and a generation, so a handle kept after its object was
// removed never reaches a newer object that reuses the slot. Zero is "no object".
struct BodyId {
    std::uint64_t value = 0;
    bool valid() const { return value != 0; }
    friend bool operator==(BodyId, BodyId) = default;
};
struct ColliderId {
    std::uint64_t value = 0;
    bool valid() const { return value != 0; }
    friend bool operator==(ColliderId, ColliderId) = default;
    friend auto operator<=>(ColliderId, ColliderId) = default;
};
struct VehicleId {
    std::uint64_t value = 0;
    bool valid() const { return value != 0; }
    friend bool operator==(VehicleId, VehicleId) = default;
};

// Y up, +Z forward, metres, kilograms, seconds.
struct BodyDesc {
    float mass = 1.0f;            // kg; 0 makes the body static
    float linear_drag = 0.0f;     // 1/s, see PhysicsWorld::set_drag
    float angular_drag = 0.05f;   // 1/s, same formula on the angular velocity
    bool kinematic = false;       // moved by set_pose only; mass is ignored
    float friction = 0.5f;
    float restitution = 0.0f;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 linear_velocity{0.0f};
    glm::vec3 angular_velocity{0.0f};
};

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, Mesh };

struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    BodyId body;                  // none: a standalone collider, static until moved by set_collider_pose
    // Pose of the collider's frame: in the body's frame when attached, in the world when standalone.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 center{0.0f};       // shape centre inside the collider's frame
    glm::vec3 size{1.0f};         // box: full edge lengths
    float radius = 0.5f;          // sphere, capsule
    float height = 2.0f;          // capsule: end to end, caps included
    int direction = 1;            // capsule axis: 0 = X, 1 = Y, 2 = Z
    // Mesh: triangle list. Indices may be left empty when vertices already come in threes.
    // Static meshes (standalone or on a static body) keep their triangles; on a moving body
    // the mesh becomes its convex hull.
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    bool enabled = true;
    bool is_trigger = false;
    std::uint64_t user_id = 0;    // the engine's key back to its component
    float friction = 0.5f;        // standalone colliders only; attached ones use the body's
    float restitution = 0.0f;
};

struct WheelDesc {
    glm::vec3 connection_point{0.0f};   // chassis frame: top of the suspension travel
    float radius = 0.5f;
    float suspension_rest_length = 0.3f;
    // Spring rate in N/m and damper rate in N*s/m per wheel. Zero picks values from the
    // chassis mass: the static load compresses the spring by half its rest length, and the
    // damper is 0.4 of critical for the wheel's share of the mass.
    float suspension_stiffness = 0.0f;
    float suspension_damping = 0.0f;
    float friction = 1.2f;              // tyre grip: the tyre force is capped at friction * load
    float roll_influence = 0.1f;        // 0..1, how much of the side force rolls the chassis
    float max_suspension_force = 0.0f;  // N; zero means chassis mass * g * 3
    bool is_front = false;
};

struct VehicleDesc {
    std::vector<WheelDesc> wheels;
    bool keep_awake = true;   // the driven bus never sleeps; parked traffic may
    // Metres above the wheels' contacts at which the chassis's weight acts for body roll
    // and pitch: cornering leans the body out, braking dips its nose, as if the mass
    // sat this high over the road. 0: the chassis origin's own height, no added lean.
    float mass_height = 0.0f;
};

struct WheelState {
    glm::vec3 position{0.0f};                    // hub centre, world
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world; chassis axes when unsteered and unspun
    float rpm = 0.0f;                            // positive when rolling forward
    float spin_angle = 0.0f;                     // radians rolled so far
    float steer_angle = 0.0f;                    // degrees, as last set
    bool in_contact = false;
    glm::vec3 contact_point{0.0f};
    glm::vec3 contact_normal{0.0f};
    float suspension_length = 0.0f;              // metres from the connection point to the hub
    float suspension_force = 0.0f;               // newtons
};

enum class PhysicsEventType : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

// For trigger events `a` is the trigger (of two triggers, the smaller id) and `b` the other
// collider; the engine tells both components. For collisions `a` has the smaller id, and
// `normal` points from b towards a. Point and normal are set for CollisionEnter only.
struct PhysicsEvent {
    PhysicsEventType type = PhysicsEventType::TriggerEnter;
    ColliderId a;
    ColliderId b;
    std::uint64_t user_a = 0;
    std::uint64_t user_b = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

}  // namespace velmora
