#pragma once
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsObjectTag.h"
#include "engine/physics/PhysicsTypes.h"

namespace velmora {

// Internal state of one body. Its solid colliders are the children of one compound
// shape, so the body moves as one rigid piece; its triggers ride along as own objects.
struct PhysicsBody {
    enum class Kind { Static, Kinematic, Dynamic };

    BodyId id;
    Kind kind = Kind::Dynamic;
    float mass = 0.0f;
    float linear_drag = 0.0f;
    float angular_drag = 0.0f;
    PhysicsObjectTag tag;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<PhysicsCollider*> colliders;          // every attached collider
    std::vector<PhysicsCollider*> compound_children;  // enabled solids, in compound child order
    std::vector<VehicleId> vehicles;                  // vehicles using this body as chassis

    bool is_static() const { return kind == Kind::Static; }
    int group() const;
};

}  // namespace velmora
