#pragma once

namespace velmora {

struct PhysicsBody;
struct PhysicsCollider;

// Hung on every Bullet collision object as its user pointer. A body's own rigid body
// (the compound of its solid colliders) has `collider` null; a collider with its own
// object (standalone, or a trigger riding on a body) has `collider` set and `body` the owner.
struct PhysicsObjectTag {
    PhysicsBody* body = nullptr;
    PhysicsCollider* collider = nullptr;
};

}  // namespace velmora
