#pragma once
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsObjectTag.h"
#include "engine/physics/PhysicsTypes.h"

namespace velmora {

// Internal state of one collider. A solid collider on a body lives in the body's
// compound; a standalone collider, or a trigger on a body, has its own static,
// contact-free (for triggers) rigid body in `object`.
struct PhysicsCollider {
    PhysicsCollider(const ColliderDesc& desc, bool static_mesh) : geometry(desc, static_mesh) {}

    ColliderId id;
    std::uint32_t slot = 0;           // pair bookkeeping key
    PhysicsBody* body = nullptr;      // owner, null when standalone
    PhysicsObjectTag tag;
    ColliderGeometry geometry;
    btTransform local;                // shape frame in the body's frame, or in the world when standalone
    btVector3 center{0, 0, 0};        // shape centre in the collider's own frame
    bool enabled = true;
    bool trigger = false;
    std::uint64_t user_id = 0;
    float friction = 0.5f;
    float restitution = 0.0f;
    std::unique_ptr<btRigidBody> object;
    bool in_world = false;            // `object` added to the dynamics world
    bool moved = false;               // standalone, moved this step: awake until the step ends

    bool in_compound() const { return body && !trigger; }
    // Whether it belongs to a body that can move: only such colliders make events.
    bool on_moving_body() const;
    // Broadphase group of `object`.
    int object_group() const;
};

}  // namespace velmora
